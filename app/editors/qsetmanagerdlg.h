#ifndef QSETMANAGERDLG_H
#define QSETMANAGERDLG_H

#include <QScopedPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace ListEditorKit {
class RecordList;
}

namespace Ui {
class QSetManagerDlg;
}

// The list of the project's sets: a set is added under a number the user
// types (1 to 2999), renamed in its name cell and deleted from its row. Every
// change is announced so that the main window rebuilds its set branch.
class QSetManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QSetManagerDlg(QWidget *parent = nullptr);
    ~QSetManagerDlg() override;

    void appendRow(int id, const QString &name);
    void refreshList();

signals:
    void addSetSig(int ID);
    void deleteSetSig(int ID);

public slots:
    void on_deleteSetSig(int ID);

private slots:
    void on_m_btnAdd_clicked();

private:
    // The store's set identifiers, in order; name gets the name of set id.
    std::vector<qint64> storedIds(int id, QString *name) const;
    void insertRowOf(int id);
    void removeRowOf(int id);

    const QScopedPointer<Ui::QSetManagerDlg> m_ui;
    ListEditorKit::RecordList *m_list = nullptr;
};

#endif // QSETMANAGERDLG_H
