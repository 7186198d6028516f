#include "qmatrixsystemadddlg.h"

#include "halvex.h"
#include "inputcheck.h"
#include "statusline.h"
#include "storedrecords.h"
#include "ui_QMatrixSystemAddDlg.h"

namespace {

// Two tiles of one name cannot be told apart, and blanks around a name do not
// show on a tile.
bool nameTaken(const QString &name)
{
    bool taken = false;
    StoredRecords::forEachStored(
        MatrixDbSystemGetNum(), MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo, MatrixDbSystemGetInfoFree,
        [&](const MATRIX_SYSTEM_INFO &system) { taken = taken || system.name->trimmed() == name.trimmed(); });
    return taken;
}

} // namespace

QMatrixSystemAddDlg::QMatrixSystemAddDlg(int sysID, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::QMatrixSystemAddDlg)
    , m_sysID(sysID)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_ui->verticalLayout->insertWidget(1, new QStatusLineWidget(this));
}

QMatrixSystemAddDlg::~QMatrixSystemAddDlg() = default;

void QMatrixSystemAddDlg::on_m_btnAdd_clicked()
{
    // Blanks around a name are kept; blanks alone are no name.
    const QString text = m_ui->m_lineName->text();
    inputcheck::unmark(m_ui->m_lineName);
    if (text.isEmpty()) {
        inputcheck::refuse(m_ui->m_lineName, QStringLiteral("请输入项目名称"));
        return;
    }
    const QString problem = inputcheck::nameProblem(text);
    if (!problem.isEmpty()) {
        inputcheck::refuse(m_ui->m_lineName, problem);
        return;
    }
    if (nameTaken(text)) {
        inputcheck::refuse(m_ui->m_lineName, QStringLiteral("已有名为“%1”的项目，请换一个名称").arg(text.trimmed()));
        return;
    }
    m_name = text;
    m_added = true;
    close();
}

void QMatrixSystemAddDlg::on_m_btnClose_clicked()
{
    m_added = false;
    close();
}
