#ifndef QSUPERNODEMANAGERDLG_H
#define QSUPERNODEMANAGERDLG_H

#include <QWidget>

#include <memory>

class CapacityMeter;
class KeyPanelWidget;

namespace ListEditorKit {
class RecordList;
}

namespace Ui {
class QSuperNodeManagerDlg;
}

// The super node list. A super node is shown by its number n (6 to 32) and
// stored as n | 0xFFFFFE00; every change is announced so that the main window
// rebuilds its tree.
class QSuperNodeManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSuperNodeManagerDlg(QWidget *parent = nullptr);
    ~QSuperNodeManagerDlg() override;

    void refreshList();
    void appendRow(uint id, const QString &name, uint type);
    // The picture of the chosen super node's keys below the list.
    KeyPanelWidget *keyPanel() const { return m_keyPanel; }
    // How full the chosen super node's record is, above its panel.
    CapacityMeter *panelMeter() const { return m_panelMeter; }

signals:
    void addSuperNode(uint SuperNodeID);
    void deleteSuperNode(uint SuperNodeID);
    void openKeySig(uint SuperNodeID, int KeyID);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_m_btnAdd_clicked();
    void on_deleteSuperNodeSig(uint ID);

private:
    void showChosenPanel();

    std::unique_ptr<Ui::QSuperNodeManagerDlg> m_ui;
    KeyPanelWidget *m_keyPanel = nullptr;
    ListEditorKit::RecordList *m_list = nullptr;
    CapacityMeter *m_panelMeter = nullptr;
};

#endif // QSUPERNODEMANAGERDLG_H
