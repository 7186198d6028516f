#ifndef SHELLTESTSUPPORT_H
#define SHELLTESTSUPPORT_H

// A fresh data directory per test holding the project list, and, on request,
// a loaded project; plus a way to act on a modal dialog while exec() runs.

#include "store/datadir.h"
#include "store/stores.h"

#include "halvex.h"
#include "rawsql.h"
#include "windowfixture.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace shelltest {

// init, cleanup, startEmpty, startProject and the paths come from the shared
// fixture.
class Fixture : public windowtest::Fixture
{
public:
    // Lists the projects straight in the list file, without project files:
    // the dialog reads only the list.
    bool listProjects(const QList<int> &ids)
    {
        QStringList statements;
        for (int id : ids)
            statements << QStringLiteral("insert into matrix_system_list values (%1, 'p%1')").arg(id);
        return testsupport::runSql(listFile(), statements);
    }
};

// Calls action with the first visible top-level widget of type T as soon as
// one appears, while the caller sits in a modal exec(). Keeps looking until
// it finds one or the returned guard is destroyed. Every action is meant to
// end the dialog; one still open after it (a press that failed) is closed
// here, so that the caller's exec() returns and its test fails at once
// instead of waiting for the test runner's timeout; leftOpen() tells.
template<typename T> class WhenShown
{
public:
    explicit WhenShown(std::function<void(T *)> action)
        : m_timer(new QTimer)
    {
        QObject::connect(m_timer.get(), &QTimer::timeout, [this, action]() {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                T *found = qobject_cast<T *>(widget);
                if (found && found->isVisible()) {
                    m_timer->stop();
                    m_seen = true;
                    QPointer<T> dialog(found);
                    action(found);
                    if (dialog && dialog->isVisible()) {
                        m_leftOpen = true;
                        dialog->close();
                    }
                    return;
                }
            }
        });
        m_timer->start(5);
    }

    bool seen() const { return m_seen; }
    bool leftOpen() const { return m_leftOpen; }

private:
    std::unique_ptr<QTimer> m_timer;
    bool m_seen = false;
    bool m_leftOpen = false;
};

} // namespace shelltest

#endif // SHELLTESTSUPPORT_H
