#ifndef QNODECSVIMPORTDLG_H
#define QNODECSVIMPORTDLG_H

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// The preview of a CSV file of common nodes (zone, group, name): the nodes it
// would add and every line it cannot take, with the reason. Nothing is
// written until the import button is pressed; then the good lines go in, in
// one step, after a snapshot of the project. A file that is not UTF-8 is
// refused with the reason, and can be read as GB18030 instead.
class QNodeCsvImportDlg : public QDialog
{
    Q_OBJECT

public:
    QNodeCsvImportDlg(unsigned int projectId, const QString &csvPath, QWidget *parent = nullptr);

    // The number of nodes added, or -1 when nothing was imported.
    int imported() const { return m_imported; }

private slots:
    void on_m_btnImport_clicked();
    void on_m_btnCancel_clicked();
    void on_m_btnGb18030_clicked();

private:
    void fillPreview();

    unsigned int m_projectId;
    QString m_csvPath;
    QString m_encoding; // empty: UTF-8
    QLabel *m_labelSummary;
    QTableWidget *m_tableGood;
    QListWidget *m_listBad;
    QPushButton *m_btnImport;
    QPushButton *m_btnGb18030;
    int m_imported = -1;
};

#endif // QNODECSVIMPORTDLG_H
