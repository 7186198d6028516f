/*
 * Puts undo, redo and the history list of one ProjectHistory behind a menu button. Triggered
 * actions go to the history, and its stack's signals come back to updateActions(), which sets what
 * the entries say and whether they can be chosen. An application-wide event filter decides whether
 * a text field or the project gets the undo and redo keys.
 */
#include "qprojecteditmenu.h"

#include "projecthistory.h"
#include "statusline.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

QProjectEditMenu::QProjectEditMenu(ProjectHistory *history, QWidget *parent)
    : QPushButton(tr("编辑"), parent)
    , m_history(history)
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("m_btnEdit"));
    m_menu->setObjectName(QStringLiteral("m_menuEdit"));
    // The same look as the 文件 menu beside it.
    m_menu->setStyleSheet(QStringLiteral("QMenu { background: white; color: black; border: 1px solid #9fb3cf; }"
                                         "QMenu::item { padding: 5px 28px 5px 16px; background: transparent; }"
                                         "QMenu::item:selected { background: #dde6f3; }"
                                         "QMenu::item:disabled { color: #9a9a9a; }"
                                         "QMenu::separator { height: 1px; background: #c8d3e3; margin: 3px 6px; }"));
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; padding: 0 12px; }"
                                 "QPushButton::menu-indicator { image: none; }"));

    m_undo = m_menu->addAction(tr("撤销"));
    m_undo->setObjectName(QStringLiteral("m_actUndo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo = m_menu->addAction(tr("重做"));
    m_redo->setObjectName(QStringLiteral("m_actRedo"));
    m_redo->setShortcuts({ QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y) });
    m_menu->addSeparator();
    QAction *list = m_menu->addAction(tr("历史记录…"));
    list->setObjectName(QStringLiteral("m_actHistory"));
    // Held by the button as well, so that the keys work while the menu is closed.
    addAction(m_undo);
    addAction(m_redo);
    connect(m_undo, &QAction::triggered, m_history, &ProjectHistory::undo);
    connect(m_redo, &QAction::triggered, m_history, &ProjectHistory::redo);
    connect(list, &QAction::triggered, this, &QProjectEditMenu::showHistory);
    connect(m_history, &ProjectHistory::refused, this,
            [this](const QString &text) { statusline::post(this, text, statusline::Kind::Error); });
    QUndoStack *stack = m_history->stack();
    connect(stack, &QUndoStack::indexChanged, this, &QProjectEditMenu::updateActions);
    connect(stack, &QUndoStack::cleanChanged, this, &QProjectEditMenu::updateActions);
    // The stack signals only its next change, so without this call both entries would start out
    // enabled even on an empty stack.
    updateActions();
    setMenu(m_menu);
    // Installed on the application because the key event goes to whichever field has the focus.
    // Every event of the program therefore passes through eventFilter(), which drops the others by
    // type first.
    qApp->installEventFilter(this);
}

// A line edit claims the undo and redo keys for its own text even when it has
// nothing to undo, and the name fields keep the focus after a click on a row's
// button: the keys then reach the project's history unless the field has text
// edits of its own to take back.
bool QProjectEditMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    // Fields in other windows, such as dialogs, keep their keys, as this menu acts only for its
    // own window.
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || field->window() != window())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    // The platform's standard redo keys may lack one of the two set on the action, so both are
    // tested. Ctrl+Y, for example, arrives as Key_Y with the control modifier, and the two
    // combined equal the action's second shortcut.
    const bool redo = key->matches(QKeySequence::Redo)
        || m_redo->shortcuts().contains(QKeySequence(key->key() | int(key->modifiers())));
    // Returning true keeps the event from the field, and leaving it ignored tells Qt that nobody
    // claimed the key, so it goes on to the action's shortcut.
    if ((undo && !field->isUndoAvailable()) || (redo && !field->isRedoAvailable())) {
        event->ignore();
        return true;
    }
    return false;
}

void QProjectEditMenu::updateActions()
{
    const QUndoStack *stack = m_history->stack();
    m_undo->setEnabled(stack->canUndo());
    m_redo->setEnabled(stack->canRedo());
    m_undo->setText(stack->canUndo() ? tr("撤销 %1").arg(stack->undoText()) : tr("撤销"));
    m_redo->setText(stack->canRedo() ? tr("重做 %1").arg(stack->redoText()) : tr("重做"));
}

void QProjectEditMenu::showHistory()
{
    // Built on first request and then kept, since closing only hides it. It belongs to the window
    // and is shown without blocking, so the project can be edited beside it.
    if (!m_historyDialog) {
        m_historyDialog = new QDialog(window());
        m_historyDialog->setObjectName(QStringLiteral("QProjectHistoryDlg"));
        m_historyDialog->setWindowTitle(tr("历史记录"));
        auto *layout = new QVBoxLayout(m_historyDialog);
        // The view works on the stack itself: choosing a row moves the stack's index, running each
        // undo or redo in between, and the menu follows through indexChanged.
        auto *view = new QUndoView(m_history->stack(), m_historyDialog);
        view->setObjectName(QStringLiteral("m_viewHistory"));
        view->setEmptyLabel(tr("打开项目时"));
        layout->addWidget(view);
        m_historyDialog->resize(360, 420);
    }
    m_historyDialog->show();
    m_historyDialog->raise();
}
