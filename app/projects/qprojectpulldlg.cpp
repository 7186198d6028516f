/*
 * Builds a new project from what a matrix on the network has reported. A timer keeps the combo box
 * in step with the matrices that can be read, and a change of matrix offers a fresh project name
 * as long as the user has not typed one. The button checks the name, runs the pull and closes the
 * dialog, leaving the new id for addedId(). A refusal or failed pull keeps the dialog open and
 * gives its reason at the name field or in the message line.
 */
#include "qprojectpulldlg.h"

#include "nodetexts.h"
#include "projectnames.h"

#include "buttonstyles.h"
#include "confirm.h"
#include "halvex.h"
#include "inputcheck.h"
#include "statusline.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The matrices list again as often as the matrix page checks them.
const int refreshMs = 2000;

// Matrices whose base settings and channel list have come in: the others have
// nothing to read yet.
QStringList readableMatrices()
{
    QStringList serials;
    for (const QString &serial : MatrixManagergetMatrixs()) {
        if (MatrixManagergetBaseInfoGetFlag(serial) && MatrixManagergetRuleGetFlag(serial))
            serials << serial;
    }
    // A fixed order lets listMatrices() compare this list with the combo box entry by entry;
    // otherwise a mere change of order would count as a new list.
    serials.sort();
    return serials;
}

} // namespace

QProjectPullDlg::QProjectPullDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QProjectPullDlg"));
    setWindowTitle(tr("从矩阵读取项目"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("矩阵"), this));
    m_comMatrix = new QComboBox(this);
    m_comMatrix->setObjectName(QStringLiteral("m_comMatrix"));
    layout->addWidget(m_comMatrix);
    m_labelHint = new QLabel(this);
    m_labelHint->setObjectName(QStringLiteral("m_labelHint"));
    m_labelHint->setWordWrap(true);
    layout->addWidget(m_labelHint);
    layout->addWidget(new QLabel(tr("新项目的名称"), this));
    m_lineName = new QLineEdit(this);
    m_lineName->setObjectName(QStringLiteral("m_lineName"));
    layout->addWidget(m_lineName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnPull = new QPushButton(tr("读取为新项目"), this);
    m_btnPull->setObjectName(QStringLiteral("m_btnPull"));
    m_btnPull->setMinimumSize(100, 26);
    m_btnPull->setStyleSheet(ButtonStyles::blueWide());
    m_btnPull->setDefault(true);
    buttons->addWidget(m_btnPull);
    layout->addLayout(buttons);
    layout->addWidget(new QStatusLineWidget(this));
    resize(420, 220);
    // Touches the combo box, the hint, the name field and the button, so it can run only once all
    // four exist.
    listMatrices();
    // Finds the children by object name, so the names set above must match the middle part of the
    // on_..._... slots.
    QMetaObject::connectSlotsByName(this);
    on_m_comMatrix_currentIndexChanged(m_comMatrix->currentIndex());
    m_refresh.setInterval(refreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &QProjectPullDlg::listMatrices);
    m_refresh.start();
}

// Keeps the chosen matrix chosen while others come and go.
void QProjectPullDlg::listMatrices()
{
    const QString chosen = chosenSerial();
    const QStringList serials = readableMatrices();
    QStringList shown;
    for (int i = 0; i < m_comMatrix->count(); ++i)
        shown << m_comMatrix->itemData(i).toString();
    // The box is rebuilt only when the serials differ, so a timer tick without news does not
    // disturb a list the user has open.
    if (shown != serials) {
        // Clearing and refilling would emit index changes for selections nobody made, and each
        // could offer a name for the wrong matrix. The comparison below calls the slot once
        // instead.
        const QSignalBlocker quiet(m_comMatrix);
        m_comMatrix->clear();
        for (const QString &serial : serials)
            m_comMatrix->addItem(
                QStringLiteral("%1  %2").arg(serial, NodeTexts::address(MatrixManagerGetSrcIP(serial))), serial);
        // findData() gives -1 when the chosen matrix has gone, and the first entry takes its
        // place.
        const int at = m_comMatrix->findData(chosen);
        m_comMatrix->setCurrentIndex(at >= 0 ? at : 0);
    }
    // With A chosen and the list going from A, B to B alone, the choice falls to B and the offered
    // name follows it.
    if (chosenSerial() != chosen)
        on_m_comMatrix_currentIndexChanged(m_comMatrix->currentIndex());
    m_btnPull->setEnabled(m_comMatrix->count() > 0);
    m_labelHint->setText(m_comMatrix->count() > 0
                             ? tr("读取矩阵报告的静态规则和超级节点编程，节点以编号命名，之后可以改名。")
                             : tr("还没有收到任何矩阵的报告。矩阵上线后会出现在这里。"));
}

QString QProjectPullDlg::chosenSerial() const
{
    return m_comMatrix->currentData().toString();
}

void QProjectPullDlg::on_m_comMatrix_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    const QString serial = chosenSerial();
    // Both texts start out empty, so the first offer goes through. Once the user has edited the
    // field it differs from m_offered and is left alone.
    if (serial.isEmpty() || m_lineName->text() != m_offered)
        return;
    // The name the library gives a pull without one, which is stored as the
    // project's name and so is the same in either language.
    m_offered = ProjectNames::free(QStringLiteral("矩阵 %1").arg(serial));
    m_lineName->setText(m_offered);
}

bool QProjectPullDlg::checkName(const QString &name)
{
    // Done before the checks, so that a mark from an earlier attempt does not stay on a name since
    // corrected.
    inputcheck::unmark(m_lineName);
    if (name.trimmed().isEmpty())
        return inputcheck::refuse(m_lineName, tr("请输入项目名称"));
    const QString problem = inputcheck::nameProblem(name);
    if (!problem.isEmpty())
        return inputcheck::refuse(m_lineName, problem);
    if (ProjectNames::taken(name))
        return inputcheck::refuse(m_lineName, tr("已有名为“%1”的项目，请换一个名称").arg(name.trimmed()));
    return true;
}

void QProjectPullDlg::on_m_btnPull_clicked()
{
    const QString serial = chosenSerial();
    const QString name = m_lineName->text();
    if (serial.isEmpty() || !checkName(name))
        return;
    QStringList leftOut;
    QString error;
    const int id = MatrixDbProjectPull(serial, 0, name, &leftOut, &error);
    // Only a positive id means a project was added. Code -2 is shown at the name field, as
    // something another name can cure; other codes go to the message line.
    if (id <= 0) {
        if (id == -2)
            inputcheck::refuse(m_lineName, error);
        else
            statusline::post(this, tr("无法从矩阵 %1 读取项目：%2").arg(serial, error), statusline::Kind::Error);
        return;
    }
    // Stored before accept(), because the caller reads it once the dialog has closed. Content left
    // out does not undo the pull: the project exists, so the dialog still accepts after the
    // notice.
    m_added = id;
    if (!leftOut.isEmpty())
        Confirm::notice(this, tr("部分内容未读取"),
                        tr("项目“%1”已添加。矩阵 %2 报告的以下内容超出编辑器的范围，未读取：\n%3")
                            .arg(name, serial, leftOut.join(QLatin1Char('\n'))));
    accept();
}
