/*
 * Shows one project's event log in a table, narrowed by a matrix box and a kind box. A changed
 * box, the refresh button and setFilter all lead to refresh(), which rebuilds the matrix choices,
 * reads the matching events and updates the model, the count and the problem line. While m_filling
 * is set, changes the code itself makes to the boxes start no further refresh. Selecting a message
 * and exporting work on the events the last refresh put in the model.
 */
#include "qeventlogdlg.h"

#include "buttonstyles.h"
#include "eventlogmodel.h"
#include "eventtexts.h"
#include "framelesswindow.h"
#include "halvex.h"
#include "projectmatrices.h"
#include "statusline.h"
#include "ui_QEventLogDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QSet>

QEventLogDlg::QEventLogDlg(int projectId, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QEventLogDlg)
    , m_projectId(projectId)
    , m_model(new EventLogModel(this))
{
    m_ui->setupUi(this);
    makeFramelessShadowed(this, Qt::Dialog);
    for (QPushButton *button : { m_ui->m_btnRefresh, m_ui->m_btnExportCsv, m_ui->m_btnClose })
        button->setStyleSheet(ButtonStyles::blue());

    QTableView *table = m_ui->m_tableEvents;
    table->setModel(m_model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Fixed widths: fitting the columns to their contents would measure
    // every one of ten thousand rows.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView *header = table->horizontalHeader();
    const QFontMetrics metrics(table->font());
    // One and a half times the font height: at a height of 16 pixels this is 48 / 2 = 24.
    const int padding = 3 * metrics.height() / 2;
    header->resizeSection(EventLogModel::TimeColumn,
                          metrics.horizontalAdvance(QStringLiteral("2027-01-01 00:00:00")) + padding);
    header->resizeSection(EventLogModel::SerialColumn,
                          metrics.horizontalAdvance(QStringLiteral("CV00000000000")) + padding);
    int kindWidth = 0;
    for (int kind : EventTexts::kinds())
        kindWidth = qMax(kindWidth, metrics.horizontalAdvance(EventTexts::kindName(kind)));
    header->resizeSection(EventLogModel::KindColumn, kindWidth + padding);
    header->setStretchLastSection(true);
    header->setFixedHeight(32);

    // The item data 0 is what chosenKind() returns for no filter on the kind. The boxes get their
    // first items before the signals are connected, so only the refresh() below reads the log.
    m_ui->m_comKind->addItem(tr("全部类型"), 0);
    for (int kind : EventTexts::kinds())
        m_ui->m_comKind->addItem(EventTexts::kindName(kind), kind);
    m_ui->m_comMatrix->addItem(tr("全部矩阵"), QString());
    const auto changed = [this] {
        if (!m_filling)
            refresh();
    };
    connect(m_ui->m_comMatrix, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(m_ui->m_comKind, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    refresh();
}

// Defined here because QScopedPointer needs the complete Ui class to delete it, and the header
// only declares that class.
QEventLogDlg::~QEventLogDlg() = default;

QString QEventLogDlg::chosenSerial() const
{
    return m_ui->m_comMatrix->currentData().toString();
}

int QEventLogDlg::chosenKind() const
{
    return m_ui->m_comKind->currentData().toInt();
}

// The matrices to choose from: the project's, then any other the log names.
void QEventLogDlg::fillMatrices(const QString &keep)
{
    // Clearing and filling the box changes its current index. Without the flag that would call
    // refresh(), which calls this method again.
    m_filling = true;
    QComboBox *box = m_ui->m_comMatrix;
    box->clear();
    box->addItem(tr("全部矩阵"), QString());
    QSet<QString> listed;
    for (const ProjectMatrices::Matrix &matrix : ProjectMatrices::read()) {
        box->addItem(matrix.name.isEmpty() ? matrix.serial : QStringLiteral("%1 %2").arg(matrix.serial, matrix.name),
                     matrix.serial);
        listed.insert(matrix.serial);
    }
    // Read without a filter, so that every matrix the log names stays on offer whichever one is
    // chosen now.
    QList<MATRIX_EVENT_INFO> all;
    MatrixDbEventGetList(m_projectId, QString(), 0, 0, 0, &all);
    QStringList others;
    for (const MATRIX_EVENT_INFO &event : qAsConst(all)) {
        // One set keeps out both the project's matrices and repeats: with A and B in the project
        // and events from B, C and C, only a single C is added.
        if (!event.serial.isEmpty() && !listed.contains(event.serial)) {
            listed.insert(event.serial);
            others << event.serial;
        }
    }
    others.sort();
    for (const QString &serial : qAsConst(others))
        box->addItem(serial, serial);
    // findData gives -1 when the kept serial is no longer listed; the choice then falls back to
    // index 0, all matrices.
    box->setCurrentIndex(qMax(0, box->findData(keep)));
    m_filling = false;
}

void QEventLogDlg::refresh()
{
    // The serial is taken before the box is cleared. The query below asks the box again, because
    // the choice may have fallen back to all matrices.
    fillMatrices(chosenSerial());
    QList<MATRIX_EVENT_INFO> events;
    const int read = MatrixDbEventGetList(m_projectId, chosenSerial(), chosenKind(), 0, 0, &events);
    m_model->setEvents(events);
    m_ui->m_labCount->setText(tr("%n 条事件", nullptr, events.size()));
    QString problem;
    // The status call comes first because it can fill problem. The general text is used only when
    // the log counts as sound and the read still failed, so it does not replace a more exact
    // message.
    if (MatrixDbEventLogStatus(m_projectId, &problem) == MATRIX_EVENT_LOG_SOUND && read < 0)
        problem = tr("事件日志无法读取");
    m_ui->m_labProblem->setText(problem);
    m_ui->m_labProblem->setVisible(!problem.isEmpty());
}

void QEventLogDlg::setFilter(const QString &serial, int kind)
{
    // Both boxes are set under the flag, so the log is read once at the end instead of once per
    // box. A serial or kind that is not listed selects the first item, which means all.
    m_filling = true;
    m_ui->m_comMatrix->setCurrentIndex(qMax(0, m_ui->m_comMatrix->findData(serial)));
    m_ui->m_comKind->setCurrentIndex(qMax(0, m_ui->m_comKind->findData(kind)));
    m_filling = false;
    refresh();
}

bool QEventLogDlg::selectMessage(qint64 msSinceEpoch, const QString &text)
{
    // The filters are opened first, since a row they hide could not be found; this also reads the
    // log again.
    setFilter(QString(), 0);
    const int row = m_model->rowOf(msSinceEpoch, text);
    if (row < 0)
        return false;
    m_ui->m_tableEvents->selectRow(row);
    m_ui->m_tableEvents->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
    return true;
}

bool QEventLogDlg::exportCsv(const QString &path)
{
    QString error;
    // Writes the rows the model holds, not a new reading of the log, so the file matches the
    // table. An error text stays until the next refresh or failed export.
    if (!EventTexts::writeCsv(path, m_model->events(), &error)) {
        m_ui->m_labProblem->setText(error);
        m_ui->m_labProblem->show();
        return false;
    }
    statusline::post(
        this, tr("已将 %n 条事件导出到 %1", nullptr, m_model->events().size()).arg(QDir::toNativeSeparators(path)),
        statusline::Kind::Success);
    return true;
}

void QEventLogDlg::openAt(QWidget *window, int projectId, qint64 msSinceEpoch, const QString &text)
{
    QEventLogDlg dialog(projectId, window);
    // The row is selected before exec() blocks, so the dialog opens at the message. Without a text
    // it opens with no row selected.
    if (!text.isEmpty())
        dialog.selectMessage(msSinceEpoch, text);
    dialog.exec();
}

// setupUi connects this slot and the two below by their names, so renaming a button in the form
// means renaming its slot.
void QEventLogDlg::on_m_btnRefresh_clicked()
{
    refresh();
}

void QEventLogDlg::on_m_btnExportCsv_clicked()
{
    const QString name = MatrixDbSystemGetName(unsigned(m_projectId));
    const QString path = QFileDialog::getSaveFileName(this, tr("导出事件日志"), tr("%1 事件日志.csv").arg(name),
                                                      tr("CSV 文件 (*.csv)"));
    if (!path.isEmpty())
        exportCsv(path);
}

void QEventLogDlg::on_m_btnClose_clicked()
{
    close();
}
