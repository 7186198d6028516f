/*
 * Gives each registered or heard matrix one State with a short reason, and keeps a short history
 * of which were online. collect() goes through the registered matrices in the order given and then
 * adds those that are only heard. For a registered matrix the first finding wins: not heard,
 * doubtful sender, address other than the registered one, then differing rules or keys.
 * History::record() takes such a result, adds one sample per entry and discards what has left the
 * time window.
 */
#include "networkstate.h"

#include "halvex.h"
#include "nodetexts.h"

#include <QCoreApplication>
#include <QSet>

namespace NetworkState {

namespace {

// Conflict and address mismatch, as the registry judges the senders.
bool trustWarning(const QString &serial, Matrix *entry)
{
    MATRIX_HEALTH_INFO health = {};
    // Returning here leaves entry untouched, so the state the caller set beforehand stands.
    if (MatrixManagerGetHealth(serial, &health) != 0 || health.flags == 0)
        return false;
    // With both flags set only the conflict is shown; any other set flag ends up in the address
    // branch.
    if (health.flags & MATRIX_TRUST_CONFLICT) {
        entry->state = State::Conflict;
        // The tile's address line already names the first sender.
        entry->detail
            = QCoreApplication::translate("NetworkState", "%1 也在上报").arg(NodeTexts::address(health.otherSenderIp));
    } else {
        entry->state = State::AddressMismatch;
        entry->detail = QCoreApplication::translate("NetworkState", "自称 %1").arg(NodeTexts::address(health.statedIp));
    }
    return true;
}

} // namespace

QVector<Matrix> collect(bool compare)
{
    // Passing false makes the first comparison take a new picture of the project.
    return collect(ProjectMatrices::read(), compare, false);
}

QVector<Matrix> collect(const QList<ProjectMatrices::Matrix> &registered, bool compare, bool projectLoaded)
{
    QVector<Matrix> result;
    const QStringList heard = MatrixManagergetMatrixs();
    // The set serves the lookups in the loop; the list is kept for the order of the unregistered
    // matrices further down.
    const QSet<QString> heardSet(heard.cbegin(), heard.cend());
    QSet<QString> registeredSet;
    // The project's picture is loaded at most once per call, and only when a matrix gets as far as
    // being compared. If all are offline it is not loaded.
    bool projectRead = projectLoaded;

    for (const ProjectMatrices::Matrix &matrix : registered) {
        registeredSet.insert(matrix.serial);
        Matrix entry;
        entry.serial = matrix.serial;
        entry.name = matrix.name;
        entry.registered = true;
        // The registered address stands in until the matrix proves to be heard; then the sender's
        // address replaces it.
        entry.ip = matrix.ip;
        // Being listed is not enough: a serial without its base info flag counts as offline too.
        if (!heardSet.contains(matrix.serial) || !MatrixManagergetBaseInfoGetFlag(matrix.serial)) {
            entry.state = State::Offline;
            entry.detail = QCoreApplication::translate("NetworkState", "未收到上报");
            result.append(entry);
            continue;
        }
        entry.ip = MatrixManagerGetSrcIP(matrix.serial);
        entry.state = State::Online;
        if (trustWarning(matrix.serial, &entry)) {
            // A doubled or lying sender outranks every other finding.
        } else if (entry.ip != matrix.ip) {
            // The registry raised no doubt here, so what differs is the sender's address and the
            // one the project has registered.
            entry.state = State::AddressMismatch;
            entry.detail = QCoreApplication::translate("NetworkState", "地址与登记不符");
        } else if (compare) {
            if (!projectRead) {
                MatrixManagerDiffLoadProject();
                projectRead = true;
            }
            MATRIX_DIFF_SUMMARY summary = {};
            MatrixManagerDiffGetSummary(matrix.serial, &summary);
            const bool rules = summary.rulesAgree != 0;
            const bool keys = summary.supersAgree != 0;
            if (!rules || !keys) {
                entry.state = State::Disagrees;
                entry.detail = !rules && !keys ? QCoreApplication::translate("NetworkState", "规则、按键不一致")
                                               : (!rules ? QCoreApplication::translate("NetworkState", "规则不一致")
                                                         : QCoreApplication::translate("NetworkState", "按键不一致"));
            }
        }
        result.append(entry);
    }

    for (const QString &serial : heard) {
        // Registered matrices already have their entry from the first loop.
        if (registeredSet.contains(serial))
            continue;
        Matrix entry;
        entry.serial = serial;
        entry.ip = MatrixManagerGetSrcIP(serial);
        entry.state = State::Unregistered;
        entry.detail = QCoreApplication::translate("NetworkState", "未登记");
        // The result can be ignored: without a doubt the entry stays Unregistered, and with one
        // the conflict or mismatch replaces that state.
        trustWarning(serial, &entry);
        result.append(entry);
    }
    return result;
}

QString stateText(State state)
{
    switch (state) {
    case State::Online:
        return QCoreApplication::translate("NetworkState", "在线");
    case State::Offline:
        return QCoreApplication::translate("NetworkState", "离线");
    case State::Conflict:
        return QCoreApplication::translate("NetworkState", "序列号冲突");
    case State::AddressMismatch:
        return QCoreApplication::translate("NetworkState", "地址不符");
    case State::Disagrees:
        return QCoreApplication::translate("NetworkState", "配置不一致");
    case State::Unregistered:
        return QCoreApplication::translate("NetworkState", "未登记");
    }
    return QString();
}

void History::record(const QVector<Matrix> &matrices, qint64 nowMs)
{
    QSet<QString> present;
    for (const Matrix &matrix : matrices) {
        present.insert(matrix.serial);
        QVector<Sample> &samples = m_samples[matrix.serial];
        // Every state but Offline counts as online. An unregistered matrix has an entry only while
        // it is heard, so when it falls silent its samples stop instead of turning to offline.
        samples.append({ nowMs, matrix.state != State::Offline });
    }
    // Old samples go; so does a matrix that has not been seen for the whole window.
    for (auto it = m_samples.begin(); it != m_samples.end();) {
        QVector<Sample> &samples = it.value();
        int drop = 0;
        // Samples are appended in order of time, so the old ones sit at the front; this relies on
        // nowMs not running backwards. The window is 600000 ms: at 1000000 a sample from 399999
        // goes and one from 400000 stays.
        while (drop < samples.size() && samples.at(drop).atMs < nowMs - WindowMs)
            ++drop;
        samples.remove(0, drop);
        // erase() already returns the next entry, so the iterator is advanced only when nothing
        // was erased.
        if (samples.isEmpty() || (!present.contains(it.key()) && samples.last().atMs < nowMs - WindowMs))
            it = m_samples.erase(it);
        else
            ++it;
    }
}

} // namespace NetworkState
