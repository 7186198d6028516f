#ifndef QPROJECTEDITMENU_H
#define QPROJECTEDITMENU_H

#include <QPushButton>

class ProjectHistory;
class QAction;
class QDialog;
class QMenu;

// The main window's "编辑" button and its menu: undo and redo of the open
// project's steps, each entry naming its step ("撤销 删除节点 0x0001A3F2"),
// with their keys (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y), and the history list,
// from which any earlier state can be chosen. A refusal is told in the
// window's message line.
class QProjectEditMenu : public QPushButton
{
    Q_OBJECT

public:
    QProjectEditMenu(ProjectHistory *history, QWidget *parent = nullptr);

    QAction *undoAction() const { return m_undo; }
    QAction *redoAction() const { return m_redo; }
    // The history list, shown on demand; null before it was first asked for.
    QDialog *historyDialog() const { return m_historyDialog; }
    void showHistory();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateActions();

    ProjectHistory *m_history;
    QMenu *m_menu;
    QAction *m_undo;
    QAction *m_redo;
    QDialog *m_historyDialog = nullptr;
};

#endif // QPROJECTEDITMENU_H
