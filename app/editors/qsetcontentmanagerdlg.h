#ifndef QSETCONTENTMANAGERDLG_H
#define QSETCONTENTMANAGERDLG_H

#include "halvex_records.h"

#include <QScopedPointer>
#include <QWidget>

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

public slots:
    void on_addSig(uint id, uint type);
    void on_deleteContentSig(uint id, SET_TYPE type);

private:
    const QScopedPointer<Ui::QSetContentManagerDlg> m_ui;
    // 0 until the main window selects a set: no set has that number.
    uint m_setId = 0;
};

#endif // QSETCONTENTMANAGERDLG_H
