/*
 * Gives the network commands their waiting time, their listening loop and the JSON form of a
 * matrix. As in runPull(), takeWait() comes first and its seconds go to listen(); what the library
 * took in meanwhile is then read by serial. warnings() and matrixObject() only query those
 * records, so they show the state at the moment of the call.
 */
#include "listening.h"

#include "commands.h"
#include "halvex.h"
#include "mtxsubnet.h"
#include "nodetexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace cli {

namespace {

} // namespace

// Only the first "--wait" is taken out; a second one stays in arguments for the caller to judge.
// With SERIAL --wait 5, at is 1, *seconds becomes 5 and only SERIAL is left. On false, arguments
// is unchanged.
bool takeWait(QStringList &arguments, double *seconds, QString *problem)
{
    *seconds = 3;
    const int at = arguments.indexOf(QStringLiteral("--wait"));
    if (at < 0)
        return true;
    if (at + 1 >= arguments.size()) {
        *problem = QStringLiteral("--wait needs a number of seconds");
        return false;
    }
    bool ok = false;
    const double value = arguments.at(at + 1).toDouble(&ok);
    if (!ok || value < 0 || value > 3600) {
        *problem = QStringLiteral("--wait takes 0 to 3600 seconds, not '%1'").arg(arguments.at(at + 1));
        return false;
    }
    *seconds = value;
    // The value goes first; removing the option first would shift the value down to index at.
    arguments.removeAt(at + 1);
    arguments.removeAt(at);
    return true;
}

void listen(double seconds, const std::function<bool()> &done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Milliseconds, so 1.5 seconds gives 1500. The limit is checked only when the poll timer
    // fires, so the wait can overrun by about one interval, and 0 still runs the loop until the
    // first tick.
    const qint64 limit = qint64(seconds * 1000);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (elapsed.elapsed() >= limit || (done && done()))
            loop.quit();
    });
    poll.start();
    // Asked once up front, so a condition that already holds returns without entering the loop. An
    // empty done means the full wait.
    if (!(done && done()))
        loop.exec();
}

bool loadProject(unsigned int id, QString *problem)
{
    // An empty name counts as no such project, which keeps that message apart from a failure to
    // load one that exists.
    if (MatrixDbSystemGetName(id).isEmpty()) {
        *problem = QStringLiteral("no project with id '%1'").arg(id);
        return false;
    }
    if (MatrixDbReload(id) != 0) {
        *problem = QStringLiteral("cannot open project %1").arg(id);
        return false;
    }
    return true;
}

QStringList warnings(const QString &serial)
{
    QStringList out;
    MATRIX_HEALTH_INFO health = {};
    // An empty list can thus also mean that there was no health record to judge.
    if (MatrixManagerGetHealth(serial, &health) != 0)
        return out;
    if (health.flags & MATRIX_TRUST_ADDRESS_MISMATCH)
        out << QStringLiteral("address mismatch");
    if (health.flags & MATRIX_TRUST_CONFLICT)
        out << QStringLiteral("conflict");
    // A sender address of 0 is not tested against the local subnets.
    if (health.senderIp != 0 && !MtxSubnet::isOnLocalSubnet(health.senderIp))
        out << QStringLiteral("foreign subnet");
    return out;
}

QJsonObject matrixObject(const QString &serial)
{
    // Both records start zeroed, so a field the library does not fill is reported as 0.
    MATRIX_HEALTH_INFO health = {};
    MatrixManagerGetHealth(serial, &health);
    MATRIX_BASE_CFG cfg = {};
    MatrixManagerGetBaseCfg(serial, &cfg);
    QJsonObject object;
    object.insert(QStringLiteral("serial"), serial);
    object.insert(QStringLiteral("senderIp"), NodeTexts::address(health.senderIp));
    object.insert(QStringLiteral("statedIp"), NodeTexts::address(health.statedIp));
    object.insert(QStringLiteral("version"), cfg.version);
    object.insert(QStringLiteral("depth"), cfg.jbDepth);
    // A negative count is printed as 0.
    object.insert(QStringLiteral("rules"), qMax(0, MatrixManagergetRuleNum(serial)));
    object.insert(QStringLiteral("superNodes"), qMax(0, MatrixManagergetSuperNum(serial)));
    object.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(warnings(serial)));
    return object;
}

void printJson(const QJsonObject &object)
{
    out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
    out().flush();
}

} // namespace cli
