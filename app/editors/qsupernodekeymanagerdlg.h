#ifndef QSUPERNODEKEYMANAGERDLG_H
#define QSUPERNODEKEYMANAGERDLG_H

#include <QPointer>
#include <QWidget>

#include <memory>

class CapacityMeter;
class QKeyNameDownload;

class QLabel;

namespace ListEditorKit {
class RecordList;
}

namespace Ui {
class QSuperNodeKeyManagerdlg;
}

// The keys of the super node chosen in the main window's tree. Keys are stored
// by index k from 0 and shown and chosen by number k + 1; the download button
// broadcasts all key names on a worker thread.
class QSuperNodeKeyManagerdlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSuperNodeKeyManagerdlg(QWidget *parent = nullptr);
    ~QSuperNodeKeyManagerdlg() override;

    void selectSuperNode(uint superId);
    void refreshList();
    void appendRow(uint keyIndex, const QString &name);
    CapacityMeter *meter() const { return m_meter; }
    // Reads the super node's record size again: on selection, after a delete
    // and whenever the page is shown, since members are edited elsewhere.
    void updateMeter();

signals:
    void addKeySig(int SuperID, int KeyID);
    void deleteKeySig(int SuperID, int KeyID);

public slots:
    void on_deleteKeySig(int ID);

private slots:
    void on_m_btnAdd_clicked();
    void on_m_btnDownload_clicked();
    void on_downloandProgressSig(uint percent);

private:
    std::unique_ptr<Ui::QSuperNodeKeyManagerdlg> m_ui;
    QLabel *m_heading = nullptr;
    CapacityMeter *m_meter = nullptr;
    uint m_superId = 0;
    ListEditorKit::RecordList *m_list = nullptr;
    QPointer<QKeyNameDownload> m_worker;
};

#endif // QSUPERNODEKEYMANAGERDLG_H
