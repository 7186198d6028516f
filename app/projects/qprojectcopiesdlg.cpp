/*
 * Makes new projects out of existing ones, either by duplicating the chosen project or by
 * restoring one of its snapshots. Choosing a project in the combo box reloads the snapshot list
 * below it. A duplicate is made in one call, while a restore is prepared in the background and
 * then installed. Both ways end in added(), which records the new id for addedIds(), rebuilds the
 * combo box and posts the result.
 */
#include "qprojectcopiesdlg.h"

#include "projectnames.h"

#include "backgroundwork.h"
#include "buttonstyles.h"
#include "halvex.h"
#include "statusline.h"
#include "storedrecords.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton *makeButton(const QString &text, const char *objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setMinimumSize(100, 26);
    button->setStyleSheet(ButtonStyles::blueWide());
    return button;
}

// "matrix_system_3_20261221-024455-123.db" is shown as its time, UTC.
QString snapshotTime(const QString &name)
{
    // Everything after the third underscore, up to the first dot: the name above yields
    // "20261221-024455-123".
    const QString stamp = name.section(QLatin1Char('_'), 3).section(QLatin1Char('.'), 0, 0);
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QDateTime utc = when;
    // Changes only the zone the reading belongs to, not the reading itself; toLocalTime then does
    // the shift. At UTC+8, 02:44:55 is shown as 10:44:55. A name whose stamp does not parse is
    // shown unchanged.
    utc.setTimeSpec(Qt::UTC);
    return when.isValid() ? utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : name;
}

} // namespace

QProjectCopiesDlg::QProjectCopiesDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QProjectCopiesDlg"));
    setWindowTitle(tr("复制与恢复项目"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("项目"), this));
    m_comProject = new QComboBox(this);
    m_comProject->setObjectName(QStringLiteral("m_comProject"));
    layout->addWidget(m_comProject);
    layout->addWidget(new QLabel(tr("备份（最新的在前）"), this));
    m_listSnapshots = new QListWidget(this);
    m_listSnapshots->setObjectName(QStringLiteral("m_listSnapshots"));
    layout->addWidget(m_listSnapshots);
    auto *buttons = new QHBoxLayout;
    m_btnDuplicate = makeButton(tr("复制项目"), "m_btnDuplicate", this);
    m_btnRestore = makeButton(tr("恢复为新项目"), "m_btnRestore", this);
    buttons->addWidget(m_btnDuplicate);
    buttons->addWidget(m_btnRestore);
    layout->addLayout(buttons);
    layout->addWidget(new QStatusLineWidget(this));
    resize(420, 360);
    listProjects();
    QMetaObject::connectSlotsByName(this);
    // listProjects ran with signals blocked and before the slots were connected, so the first
    // project's snapshots have to be loaded by a direct call.
    on_m_comProject_currentIndexChanged(m_comProject->currentIndex());
}

void QProjectCopiesDlg::listProjects()
{
    // Clearing and refilling change the current index; without the blocker each such change would
    // reload the snapshot list.
    const QSignalBlocker quiet(m_comProject);
    m_comProject->clear();
    StoredRecords::forEachStored(MatrixDbSystemGetNum(), MatrixDbSystemGetInfoMalloc, MatrixDbSystemGetInfo,
                                 MatrixDbSystemGetInfoFree, [this](const MATRIX_SYSTEM_INFO &system) {
                                     m_comProject->addItem(QStringLiteral("%1  %2").arg(system.id).arg(*system.name),
                                                           system.id);
                                 });
}

unsigned int QProjectCopiesDlg::chosenProject() const
{
    // With no entry in the combo box the data is an invalid QVariant, which converts to 0; the
    // duplicate slot takes 0 as no project.
    return m_comProject->currentData().toUInt();
}

void QProjectCopiesDlg::on_m_comProject_currentIndexChanged(int index)
{
    Q_UNUSED(index)
    m_listSnapshots->clear();
    QStringList names;
    MatrixDbBackupGetList(chosenProject(), &names);
    for (const QString &name : qAsConst(names)) {
        auto *item = new QListWidgetItem(snapshotTime(name), m_listSnapshots);
        // The row's text is only the time, so the snapshot's real name is kept as item data for
        // the restore.
        item->setData(Qt::UserRole, name);
    }
    if (m_listSnapshots->count() > 0)
        m_listSnapshots->setCurrentRow(0);
}

void QProjectCopiesDlg::added(int id)
{
    m_added << id;
    // Has to be read before listProjects, which empties the combo box.
    const int keep = m_comProject->currentIndex();
    listProjects();
    m_comProject->setCurrentIndex(keep);
    statusline::post(this, tr("已添加项目 %1：%2").arg(id).arg(MatrixDbSystemGetName(unsigned(id))),
                     statusline::Kind::Success);
}

void QProjectCopiesDlg::on_m_btnDuplicate_clicked()
{
    const unsigned int source = chosenProject();
    if (source == 0)
        return;
    const QString name = ProjectNames::free(MatrixDbSystemGetName(source) + QStringLiteral(" 副本"));
    const int id = MatrixDbSystemDuplicate(source, 0, name);
    if (id > 0)
        added(id);
    else
        statusline::post(this, tr("无法复制项目 %1").arg(source), statusline::Kind::Error);
}

void QProjectCopiesDlg::on_m_btnRestore_clicked()
{
    const QListWidgetItem *item = m_listSnapshots->currentItem();
    if (!item)
        return;
    const QString name
        = ProjectNames::free(QStringLiteral("%1 (恢复 %2)").arg(MatrixDbSystemGetName(chosenProject()), item->text()));
    // A large project's snapshot takes seconds to check and copy: that runs
    // aside, and only the listing of the restored project happens here.
    const std::unique_ptr<MatrixDbPreparedProject, void (*)(MatrixDbPreparedProject *)> prepared(
        MatrixDbPreparedMalloc(), MatrixDbPreparedFree);
    // Taken from the list before the work starts, so the background job touches no widget.
    const QString backup = item->data(Qt::UserRole).toString();
    int result = 0;
    backgroundwork::run(this, tr("正在恢复备份……"), [&](const backgroundwork::Cancelled &cancelled) {
        result = MatrixDbBackupRestorePrepare(backup, name, prepared.get(), cancelled);
    });
    // Only a preparation that returned 0 is installed. Otherwise its code becomes the id, so the
    // chain below handles failures of both steps: -6 for a cancelled restore, -5 for a damaged
    // snapshot. The prepared project is freed on leaving the method, whatever the outcome.
    const int id = result == 0 ? MatrixDbPreparedInstall(prepared.get(), 0, nullptr) : result;
    if (id > 0)
        added(id);
    else if (id == -6)
        statusline::post(this, tr("已取消恢复，未添加项目"), statusline::Kind::Warning);
    else if (id == -5)
        statusline::post(this, tr("该备份已损坏（不完整或未通过检查），未恢复"), statusline::Kind::Error);
    else
        statusline::post(this, tr("无法恢复该备份"), statusline::Kind::Error);
}
