/*
 * Previews the nodes in a CSV file and imports them on confirmation. The constructor builds the
 * widgets and runs fillPreview, which checks the file and fills the summary, the table of good
 * rows and the list of problems. The check and the import share m_encoding, so both read the file
 * the same way; the GB18030 button changes it and runs the check again. A successful import closes
 * the dialog, and imported() then gives the count.
 */
#include "qnodecsvimportdlg.h"

#include "projectcommands.h"
#include "projecthistory.h"

#include "buttonstyles.h"
#include "halvex.h"
#include "nodetexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name is what connectSlotsByName matches, so it has to equal the middle part of the
// slot's name: m_btnCancel goes with on_m_btnCancel_clicked.
QPushButton *makeButton(const QString &text, const char *objectName, const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setMinimumSize(90, 26);
    button->setStyleSheet(style);
    return button;
}

} // namespace

QNodeCsvImportDlg::QNodeCsvImportDlg(unsigned int projectId, const QString &csvPath, QWidget *parent)
    : QDialog(parent), m_projectId(projectId), m_csvPath(csvPath)
{
    setObjectName(QStringLiteral("QNodeCsvImportDlg"));
    setWindowTitle(tr("导入普通节点"));
    auto *layout = new QVBoxLayout(this);
    m_labelSummary = new QLabel(this);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    layout->addWidget(m_labelSummary);
    m_tableGood = new QTableWidget(0, 4, this);
    m_tableGood->setObjectName(QStringLiteral("m_tableGood"));
    m_tableGood->setHorizontalHeaderLabels({ tr("编号"), tr("区域"), tr("组号"), tr("名字") });
    m_tableGood->horizontalHeader()->setStretchLastSection(true);
    m_tableGood->verticalHeader()->hide();
    m_tableGood->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_tableGood, 3);
    layout->addWidget(new QLabel(tr("不能导入的行"), this));
    m_listBad = new QListWidget(this);
    m_listBad->setObjectName(QStringLiteral("m_listBad"));
    layout->addWidget(m_listBad, 1);
    auto *buttons = new QHBoxLayout;
    m_btnGb18030 = makeButton(tr("按 GB18030 读取"), "m_btnGb18030", ButtonStyles::blueWide(), this);
    m_btnGb18030->hide();
    buttons->addWidget(m_btnGb18030);
    buttons->addStretch();
    m_btnImport = makeButton(tr("导入"), "m_btnImport", ButtonStyles::blueWide(), this);
    buttons->addWidget(m_btnImport);
    buttons->addWidget(makeButton(tr("取消"), "m_btnCancel", ButtonStyles::redWide(), this));
    layout->addLayout(buttons);
    resize(560, 480);
    fillPreview();
    // Comes last because it only finds children that already exist and carry their object names.
    QMetaObject::connectSlotsByName(this);
}

void QNodeCsvImportDlg::fillPreview()
{
    QList<unsigned int> ids;
    QStringList names;
    QStringList problems;
    const int good = MatrixDbCommDevCsvCheckAs(m_projectId, m_csvPath, m_encoding, &ids, &names, &problems);
    m_tableGood->setRowCount(0);
    m_listBad->clear();
    // Stays disabled for zero good rows and for the negative failure codes alike.
    m_btnImport->setEnabled(good > 0);
    // The first problem holds the reason for the refusal. GB18030 is offered only while m_encoding
    // is empty, so a second refusal does not offer the same reading again.
    if (good == -2) {
        // Spreadsheets on Chinese Windows save CSV files as GB18030.
        m_labelSummary->setText(
            tr("无法导入：%1。").arg(problems.value(0))
            + (m_encoding.isEmpty() ? tr("若文件由 Excel 等保存，可按 GB18030 读取。") : QString()));
        m_btnGb18030->setVisible(m_encoding.isEmpty());
        return;
    }
    if (good < 0) {
        m_labelSummary->setText(tr("无法读取 %1").arg(m_csvPath));
        return;
    }
    m_labelSummary->setText(tr("%1 个节点可以导入，%2 行有错误%3。")
                                .arg(good)
                                .arg(problems.size())
                                .arg(m_encoding.isEmpty() ? QString() : tr("（按 %1 读取）").arg(m_encoding)));
    // Painting is held back while the cells are filled, so a long file does not repaint the table
    // row by row.
    m_tableGood->setUpdatesEnabled(false);
    m_tableGood->setRowCount(ids.size());
    for (int row = 0; row < ids.size(); ++row) {
        const unsigned int id = ids.at(row);
        // The id holds the group in its low byte and the zone above it: 773 (0x305) gives zone 3,
        // group 5.
        const QStringList cells
            = { NodeTexts::nodeId(id), QString::number(id >> 8), QString::number(id & 0xFF), names.at(row) };
        for (int column = 0; column < cells.size(); ++column)
            m_tableGood->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    m_tableGood->setUpdatesEnabled(true);
    m_listBad->addItems(problems);
}

void QNodeCsvImportDlg::on_m_btnImport_clicked()
{
    // The step leaves its count in m_imported, which is read as soon as run returns. While that
    // value is negative the dialog stays open with the failure message.
    ProjectHistory::run(ProjectSteps::importCommonNodes([this] {
        m_imported = MatrixDbCommDevCsvImportAs(m_projectId, m_csvPath, m_encoding, nullptr);
        return m_imported;
    }));
    if (m_imported >= 0)
        accept();
    else
        m_labelSummary->setText(tr("导入失败，项目没有改变。"));
}

void QNodeCsvImportDlg::on_m_btnCancel_clicked()
{
    reject();
}

void QNodeCsvImportDlg::on_m_btnGb18030_clicked()
{
    m_encoding = QStringLiteral("GB18030");
    m_btnGb18030->hide();
    fillPreview();
}
