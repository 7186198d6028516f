#include "confirm.h"

#include <QMessageBox>
#include <QPushButton>

namespace Confirm {

const char *const BoxName = "confirmDestroy";
const char *const GoOnName = "m_btnConfirm";
const char *const CancelName = "m_btnCancel";
const char *const NoticeName = "noticeBox";

bool askDestroy(QWidget *parent, const QString &question, const QStringList &details, const QString &goOnText)
{
    QMessageBox box(parent);
    box.setObjectName(QLatin1String(BoxName));
    box.setWindowTitle(QStringLiteral("确认删除"));
    box.setIcon(QMessageBox::Warning);
    // Names typed by the user and serials heard on the network appear in
    // the text; none of it may be taken for markup. The box's informative
    // text guesses its format, so the details go into the plain main text.
    box.setTextFormat(Qt::PlainText);
    box.setText(details.isEmpty() ? question
                                  : question + QStringLiteral("\n\n") + details.join(QLatin1Char('\n')));
    QPushButton *goOn = box.addButton(goOnText, QMessageBox::DestructiveRole);
    goOn->setObjectName(QLatin1String(GoOnName));
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    cancel->setObjectName(QLatin1String(CancelName));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == goOn;
}

void notice(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(parent);
    box.setObjectName(QLatin1String(NoticeName));
    box.setWindowTitle(title);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace Confirm
