#ifndef INSTANCELOCK_H
#define INSTANCELOCK_H

#include <QLockFile>
#include <QString>

#include <memory>

// One program per host on the matrices' port. Two programs bound to the same
// port both seem to work, but unicast reports and super node answers reach
// only the newer one. The first program holds a lock file in the runtime
// directory for as long as it runs; a lock left behind by a program that died
// is recognised by its dead process and taken over.
//
// The port belongs to a network namespace, not to the machine, so the lock's
// name carries the namespace: programs in separate namespaces never meet.
namespace InstanceLock {

enum class Outcome {
    Held,          // this process holds the lock now
    HeldElsewhere, // another live program holds it
    Unavailable,   // no lock could be made (directory missing or read-only)
};

struct Claim {
    Outcome outcome = Outcome::Unavailable;
    std::unique_ptr<QLockFile> lock; // set while held; releasing it frees the port's lock
    qint64 holderPid = 0;            // the other program's process, when held elsewhere
    QString path;                    // the lock file
};

// The lock file for this host's matrices' port in directory, or in the user's
// runtime directory when directory is empty.
QString lockPath(const QString &directory = QString());

// Tries once, without waiting, to take the lock in directory (the runtime
// directory when empty).
Claim claim(const QString &directory = QString());

} // namespace InstanceLock

#endif // INSTANCELOCK_H
