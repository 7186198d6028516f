#ifndef NETWORKSTATE_H
#define NETWORKSTATE_H

#include "projectmatrices.h"

#include <QHash>
#include <QString>
#include <QVector>

// What the network picture shows of each matrix: every matrix the project
// registers and every matrix heard on the network, with the one state that
// matters most to an installer looking at it.
namespace NetworkState {

enum class State {
    Online,          // heard, registered, and agrees with the project
    Offline,         // registered, not heard
    Conflict,        // one serial heard from two senders
    AddressMismatch, // heard from another address than it states or is registered with
    Disagrees,       // heard, but its rules or keys differ from the project
    Unregistered,    // heard, not in the project
};

struct Matrix {
    QString serial;
    QString name; // the registered name; empty when unregistered
    unsigned int ip = 0; // host order: where it is heard from, else its registered address
    bool registered = false;
    State state = State::Offline;
    QString detail; // one line on why it is in that state
};

// Reads the registry and the project. With compare false the rules and keys
// are not compared (an online matrix then counts as agreeing), which keeps
// the sampling cheap while nobody looks at the picture.
QVector<Matrix> collect(bool compare);
// The same for the registered matrices a caller has just read; projectLoaded
// says the library's picture of the project was taken in this same run, so
// it is not taken again.
QVector<Matrix> collect(const QList<ProjectMatrices::Matrix> &registered, bool compare, bool projectLoaded);

QString stateText(State state);

// Whether each matrix was online, sampled at every check, over the last ten
// minutes.
class History
{
public:
    static const qint64 WindowMs = 10 * 60 * 1000;
    struct Sample {
        qint64 atMs;
        bool online;
    };

    void record(const QVector<Matrix> &matrices, qint64 nowMs);
    QVector<Sample> of(const QString &serial) const { return m_samples.value(serial); }

private:
    QHash<QString, QVector<Sample>> m_samples;
};

} // namespace NetworkState

#endif // NETWORKSTATE_H
