#ifndef QPROJECTFILESMENU_H
#define QPROJECTFILESMENU_H

#include <QPushButton>
#include <QString>

#include "language.h"
#include "projectreport.h"

class QMenu;

// The main window's "文件" button and its menu: back to the project choice,
// the open project out to a JSON document and a document in as a new project,
// common nodes from a CSV file,
// the printed sheets as a print preview or a PDF file, and the language of
// the texts from the next start on. Each action reports
// its outcome in the window's message line.
class QProjectFilesMenu : public QPushButton
{
    Q_OBJECT

public:
    explicit QProjectFilesMenu(QWidget *parent = nullptr);

    // The project the actions work on: the one the program opened.
    void setProjectId(unsigned int id) { m_projectId = id; }
    unsigned int projectId() const { return m_projectId; }

    // The actions' work once a file has been chosen.
    bool exportProject(const QString &path);
    // The new project's id, or -1 when the document was refused.
    int importProject(const QString &path);
    // Nodes added, or -1 when the preview was closed without importing.
    int importNodes(const QString &csvPath);
    bool exportPdf(const QString &path);

    // What the sheets say about each registered matrix, as the matrix page
    // would show it now.
    static ProjectReport::MatrixStates matrixStates();

signals:
    // Common nodes were added to the open project.
    void nodesImported();
    // The user asked to close this project and choose another.
    void switchProjectRequested();

private:
    void addAction(const QString &text, const char *objectName, void (QProjectFilesMenu::*slot)());
    void addLanguageMenu();
    // Kept for the next start; the open windows keep their texts.
    void chooseLanguage(language::Language value);
    void chooseExport();
    void chooseImport();
    void chooseNodes();
    void choosePdf();
    void openEventLog();
    void preview();
    QString projectName() const;

    QMenu *m_menu;
    unsigned int m_projectId = 0;
};

#endif // QPROJECTFILESMENU_H
