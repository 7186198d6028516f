#ifndef CONFIRMANSWER_H
#define CONFIRMANSWER_H

// Answers the program's "are you sure" question the way a user does: it waits
// for the question box to open, remembers what it says, and clicks one of its
// two buttons from inside the box's own event loop.

#include "confirm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace ConfirmTest {

enum class Choice { GoOn, Cancel };

class Answer
{
public:
    explicit Answer(Choice choice)
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this, choice] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String(Confirm::BoxName))
                return;
            ++m_asked;
            m_text = box->text();
            auto *goOn = box->findChild<QAbstractButton *>(QLatin1String(Confirm::GoOnName));
            auto *cancel = box->findChild<QPushButton *>(QLatin1String(Confirm::CancelName));
            m_goOnText = goOn ? goOn->text() : QString();
            m_cancelIsDefault = cancel && box->defaultButton() == cancel;
            QAbstractButton *pressed = choice == Choice::GoOn ? goOn : cancel;
            if (pressed)
                pressed->click();
            else
                box->reject();
        });
        m_poll.start();
    }

    // How many questions were answered; a test expects one, or none.
    int asked() const { return m_asked; }
    QString text() const { return m_text; }
    QString goOnText() const { return m_goOnText; }
    bool cancelWasDefault() const { return m_cancelIsDefault; }

private:
    QTimer m_poll;
    int m_asked = 0;
    QString m_text;
    QString m_goOnText;
    bool m_cancelIsDefault = false;
};

// Reads and closes the next notice (the one-button box that says why
// something did not happen).
class Notice
{
public:
    Notice()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QLatin1String(Confirm::NoticeName))
                return;
            ++m_shown;
            m_text = box->text();
            box->accept();
        });
        m_poll.start();
    }

    int shown() const { return m_shown; }
    QString text() const { return m_text; }

private:
    QTimer m_poll;
    int m_shown = 0;
    QString m_text;
};

} // namespace ConfirmTest

#endif // CONFIRMANSWER_H
