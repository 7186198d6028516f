#ifndef QSUPERNODEKEYCONTENTMANAGERDLG_H
#define QSUPERNODEKEYCONTENTMANAGERDLG_H

#include "halvex_records.h"
#include "listeditorkit.h"

#include <QList>
#include <QWidget>

#include <memory>

class CapacityMeter;

namespace Ui {
class QSuperNodeKeyContentManagerDlg;
}

// The members of one key, with every common node, super node and set of the
// project offered beside them. A super node member row carries only its
// number; the delete restores the full identifier.
class QSuperNodeKeyContentManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSuperNodeKeyContentManagerDlg(QWidget *parent = nullptr);
    ~QSuperNodeKeyContentManagerDlg() override;

    void selectKey(uint superId, uint keyId);
    void refreshContent();
    void refreshCommonNodes();
    void refreshSuperNodes();
    void refreshSets();
    CapacityMeter *superMeter() const { return m_superMeter; }
    CapacityMeter *keyMeter() const { return m_keyMeter; }
    // Reads the super node's record size and the key's members again: after
    // an edit here, and whenever the page is shown, since sets change them
    // from other pages.
    void updateMeters();

public slots:
    void on_addSig(uint id, MemberKind kind);
    void on_deleteContentSig(uint id, MemberKind kind);

private:
    bool refuseOverflow(uint id, MemberKind kind);

    std::unique_ptr<Ui::QSuperNodeKeyContentManagerDlg> m_ui;
    ListEditorKit::ContentLists m_lists;
    CapacityMeter *m_superMeter = nullptr;
    CapacityMeter *m_keyMeter = nullptr;
    // The sets the key lists, as of the last refreshContent.
    QList<uint> m_memberSets;
    uint m_superId = 0;
    uint m_keyId = 0;
};

#endif // QSUPERNODEKEYCONTENTMANAGERDLG_H
