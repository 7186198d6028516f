#ifndef QPROJECTCOPIESDLG_H
#define QPROJECTCOPIESDLG_H

#include <QDialog>
#include <QList>

class QComboBox;
class QListWidget;
class QPushButton;

// Copies of projects, from the project chooser: duplicate a project, or bring
// back one of its snapshots (taken each time it is opened and before every
// import) as a new project. Both keep the original as it is.
class QProjectCopiesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit QProjectCopiesDlg(QWidget *parent = nullptr);

    // The ids of the projects this dialog added, in order.
    QList<int> addedIds() const { return m_added; }

private slots:
    void on_m_comProject_currentIndexChanged(int index);
    void on_m_btnDuplicate_clicked();
    void on_m_btnRestore_clicked();

private:
    unsigned int chosenProject() const;
    void listProjects();
    void added(int id);

    QComboBox *m_comProject;
    QListWidget *m_listSnapshots;
    QPushButton *m_btnDuplicate;
    QPushButton *m_btnRestore;
    QList<int> m_added;
};

#endif // QPROJECTCOPIESDLG_H
