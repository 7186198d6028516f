#ifndef QSUPERNODEKEYCONTENTMANAGERDLG_H
#define QSUPERNODEKEYCONTENTMANAGERDLG_H

#include "halvex_records.h"

#include <QWidget>

#include <memory>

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

public slots:
    void on_addSig(uint id, uint type);
    void on_deleteContentSig(uint id, SUPER_DEVICE_KEY_CONTENT_TYPE type);

private:
    std::unique_ptr<Ui::QSuperNodeKeyContentManagerDlg> m_ui;
    uint m_superId = 0;
    uint m_keyId = 0;
};

#endif // QSUPERNODEKEYCONTENTMANAGERDLG_H
