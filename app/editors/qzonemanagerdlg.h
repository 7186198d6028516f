#ifndef QZONEMANAGERDLG_H
#define QZONEMANAGERDLG_H

#include <QDialog>
#include <QWidget>

#include <memory>

namespace ListEditorKit {
class RecordList;
}

namespace Ui {
class QZoneManagerDlg;
class QZoneManagerAddDlg;
}

// The zone list: identifier in decimal and hexadecimal, name edited in place,
// a delete button per row (or Delete on the selected rows); zones are added through QZoneManagerAddDlg.
class QZoneManagerDlg : public QWidget
{
    Q_OBJECT

public:
    explicit QZoneManagerDlg(QWidget *parent = nullptr);
    ~QZoneManagerDlg() override;

    void refreshList();
    void appendRow(int id, const QString &name);

public slots:
    void on_deleteClicked(uint ID);

private slots:
    void on_m_btnAdd_clicked();

private:
    std::unique_ptr<Ui::QZoneManagerDlg> m_ui;
    ListEditorKit::RecordList *m_list = nullptr;
};

// The frameless modal dialog in which a zone number and name are typed.
class QZoneManagerAddDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QZoneManagerAddDlg(QWidget *parent = nullptr);
    ~QZoneManagerAddDlg() override;

private slots:
    void on_m_btnAdd_clicked();
    void on_m_btnClose_clicked();

private:
    std::unique_ptr<Ui::QZoneManagerAddDlg> m_ui;
};

#endif // QZONEMANAGERDLG_H
