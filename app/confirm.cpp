#include "confirm.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Confirm {

const char *const BoxName = "confirmDestroy";
const char *const GoOnName = "m_btnConfirm";
const char *const CancelName = "m_btnCancel";
const char *const NoticeName = "noticeBox";

namespace {

bool askWith(QWidget *parent, const QString &title, const QString &question, const QStringList &details,
             const QString &goOnText, const QString &cancelText)
{
    QMessageBox box(parent);
    box.setObjectName(QLatin1String(BoxName));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Warning);
    // Names typed by the user and serials heard on the network appear in
    // the text; none of it may be taken for markup. The box's informative
    // text guesses its format, so the details go into the plain main text.
    box.setTextFormat(Qt::PlainText);
    box.setText(details.isEmpty() ? question
                                  : question + QStringLiteral("\n\n") + details.join(QLatin1Char('\n')));
    QPushButton *goOn = box.addButton(goOnText, QMessageBox::DestructiveRole);
    goOn->setObjectName(QLatin1String(GoOnName));
    QPushButton *cancel = box.addButton(cancelText, QMessageBox::RejectRole);
    cancel->setObjectName(QLatin1String(CancelName));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == goOn;
}

} // namespace

bool askDestroy(QWidget *parent, const QString &question, const QStringList &details, const QString &goOnText)
{
    return askWith(parent, QCoreApplication::translate("Confirm", "确认删除"), question, details, goOnText,
                   QCoreApplication::translate("Confirm", "取消"));
}

bool ask(QWidget *parent, const QString &title, const QString &question, const QString &goOnText,
         const QString &cancelText)
{
    return askWith(parent, title, question, QStringList(), goOnText, cancelText);
}

void notice(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(parent);
    box.setObjectName(QLatin1String(NoticeName));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.addButton(QCoreApplication::translate("Confirm", "确定"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace Confirm
