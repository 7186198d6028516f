#ifndef CONFIRM_H
#define CONFIRM_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QWidget;

// The one question asked before anything is destroyed. A click that erases
// work must never be a single careless click, so the safe answer is the
// default button and the Escape key's.
namespace Confirm {

// Object names tests find the question and its buttons by.
extern const char *const BoxName;       // "confirmDestroy"
extern const char *const GoOnName;      // "m_btnConfirm"
extern const char *const CancelName;    // "m_btnCancel"
extern const char *const NoticeName;    // "noticeBox"

// Shows a modal question over parent (or over the active window when parent
// is null): question on top, the lines of details below it, and two buttons,
// goOnText and "取消". "取消" is the default. True only when the user chose
// goOnText; closing the box any other way answers false.
bool askDestroy(QWidget *parent, const QString &question, const QStringList &details = QStringList(),
                const QString &goOnText = QCoreApplication::translate("Confirm", "删除"));

// The same question for a change that is not a deletion: its own title and
// both button texts; the cancelling one is again the default.
bool ask(QWidget *parent, const QString &title, const QString &question, const QString &goOnText,
         const QString &cancelText);

// Tells the user, modally, why something they asked for did not happen, where
// no message line can (before the main window exists). One button, "确定".
void notice(QWidget *parent, const QString &title, const QString &text);

} // namespace Confirm

#endif // CONFIRM_H
