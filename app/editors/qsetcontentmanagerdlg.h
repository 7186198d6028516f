#ifndef QSETCONTENTMANAGERDLG_H
#define QSETCONTENTMANAGERDLG_H

#include "halvex_records.h"
#include "listeditorkit.h"

#include <QList>
#include <QScopedPointer>
#include <QWidget>

class CapacityMeter;

namespace Ui {
class QSetContentManagerDlg;
}

// The members of one set, chosen from three source tables that offer every
// common node, super node and set of the project.
class QSetContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSetContentManagerDlg(QWidget *parent = nullptr);
    ~QSetContentManagerDlg() override;

    void selectSet(uint setId);
    void refreshContent();
    void refreshCommonNodes();
    void refreshSuperNodes();
    void refreshSets();
    CapacityMeter *meter() const { return m_meter; }
    // Reads again what the set adds to each super node whose keys reach it:
    // after an edit here, and whenever the page is shown.
    void updateMeter();

public slots:
    void on_addSig(uint id, MemberKind kind);
    void on_deleteContentSig(uint id, MemberKind kind);

private:
    bool refuseOverflow(uint id, MemberKind kind);

    const QScopedPointer<Ui::QSetContentManagerDlg> m_ui;
    ListEditorKit::ContentLists m_lists;
    CapacityMeter *m_meter = nullptr;
    // The sets this set lists, as of the last refreshContent.
    QList<uint> m_memberSets;
    // 0 until the main window selects a set: no set has that number.
    uint m_setId = 0;
};

#endif // QSETCONTENTMANAGERDLG_H
