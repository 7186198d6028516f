#ifndef CORVANE_CLI_LISTENING_H
#define CORVANE_CLI_LISTENING_H

// What the network commands share: how long to listen, the one-program lock
// on the matrices' port, and a heard matrix as a JSON object.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace cli {

// Takes "--wait SECONDS" out of arguments into *seconds (default 3). False,
// with *problem set, when the value is missing, not a number or negative.
bool takeWait(QStringList &arguments, double *seconds, QString *problem);

// Runs the event loop, in which the library takes in what the matrices report,
// for seconds, or until done() answers true (asked every 50 ms).
void listen(double seconds, const std::function<bool()> &done = {});

// Loads project id as the program does; false with *problem when it does not exist.
bool loadProject(unsigned int id, QString *problem);

// The serial's warnings: "address mismatch", "conflict", "foreign subnet".
QStringList warnings(const QString &serial);

// Serial, addresses, version, depth, counts and warnings of a heard matrix.
QJsonObject matrixObject(const QString &serial);

// Prints object as one line of compact JSON.
void printJson(const QJsonObject &object);

} // namespace cli

#endif // CORVANE_CLI_LISTENING_H
