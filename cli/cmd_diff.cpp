/*
 * Compares what a matrix reports with what the project holds and prints the result as one JSON
 * object. The project is loaded, the network is listened to for the whole wait, and only then is
 * the comparison made, since it works on the reports collected meanwhile. A summary supplies the
 * flags and counts, and a separate list gives each difference with the fields that suit its kind.
 * The exit status follows the same agreement flag that is printed.
 */
#include "commands.h"
#include "halvex.h"
#include "listening.h"
#include "nodetexts.h"

#include <QJsonArray>
#include <QVector>

namespace cli {

namespace {

// Kinds without a name here come out as "unknown", so the "kind" field is never empty. The texts
// are part of the JSON output, and rewording one changes what scripts see.
const char *kindName(unsigned int kind)
{
    switch (kind) {
    case MATRIX_DIFF_ADDRESS: return "address";
    case MATRIX_DIFF_RULE_ONLY_IN_PROJECT: return "rule only in project";
    case MATRIX_DIFF_RULE_ONLY_ON_MATRIX: return "rule only on matrix";
    case MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT: return "rule member only in project";
    case MATRIX_DIFF_RULE_MEMBER_ONLY_ON_MATRIX: return "rule member only on matrix";
    case MATRIX_DIFF_SUPER_ONLY_IN_PROJECT: return "super node only in project";
    case MATRIX_DIFF_SUPER_ONLY_ON_MATRIX: return "super node only on matrix";
    case MATRIX_DIFF_KEY_ONLY_IN_PROJECT: return "key only in project";
    case MATRIX_DIFF_KEY_ONLY_ON_MATRIX: return "key only on matrix";
    case MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT: return "key member only in project";
    case MATRIX_DIFF_KEY_MEMBER_ONLY_ON_MATRIX: return "key member only on matrix";
    default: return "unknown";
    }
}

// One difference with only the fields its kind uses; super nodes by their
// number, keys from 1, nodes as "%08X", as the program shows them.
QJsonObject differenceObject(const MATRIX_DIFF_INFO &d)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), QString::fromLatin1(kindName(d.kind)));
    // The cases run from the most specific to the more general and fall through on purpose. A rule
    // member adds its side and node and then the rule's own fields; a key member adds its node,
    // then the key, then the super node. Reordering the cases would drop or mix up fields.
    switch (d.kind) {
    case MATRIX_DIFF_ADDRESS:
        object.insert(QStringLiteral("registered"), NodeTexts::address(d.projectValue));
        object.insert(QStringLiteral("reported"), NodeTexts::address(d.matrixValue));
        break;
    case MATRIX_DIFF_RULE_MEMBER_ONLY_IN_PROJECT:
    case MATRIX_DIFF_RULE_MEMBER_ONLY_ON_MATRIX:
        object.insert(QStringLiteral("side"), d.side == MATRIX_DIFF_SIDE_SOURCE ? QStringLiteral("source")
                                                                               : QStringLiteral("destination"));
        object.insert(QStringLiteral("node"), NodeTexts::nodeId(d.node));
        Q_FALLTHROUGH();
    case MATRIX_DIFF_RULE_ONLY_IN_PROJECT:
    case MATRIX_DIFF_RULE_ONLY_ON_MATRIX:
        // A rule found only on one side has no number on the other, so a zero number is left out
        // instead of being printed as rule 0.
        if (d.rule) {
            object.insert(QStringLiteral("rule"), qint64(d.rule));
            object.insert(QStringLiteral("position"), qint64(d.position));
        }
        if (d.matrixRule)
            object.insert(QStringLiteral("matrixRule"), qint64(d.matrixRule));
        break;
    case MATRIX_DIFF_KEY_MEMBER_ONLY_IN_PROJECT:
    case MATRIX_DIFF_KEY_MEMBER_ONLY_ON_MATRIX:
        object.insert(QStringLiteral("node"), NodeTexts::nodeId(d.node));
        Q_FALLTHROUGH();
    case MATRIX_DIFF_KEY_ONLY_IN_PROJECT:
    case MATRIX_DIFF_KEY_ONLY_ON_MATRIX:
        // Widened before the 1 is added, so the largest unsigned key cannot wrap round to 0.
        object.insert(QStringLiteral("key"), qint64(d.key) + 1);
        Q_FALLTHROUGH();
    // Super node kinds arrive here directly and key kinds by falling through, so both name their
    // super node. An unknown kind gets this field too.
    default:
        object.insert(QStringLiteral("superNode"), qint64(d.super & 0xFFu));
        break;
    }
    return object;
}

QJsonArray differences(const QString &serial)
{
    QJsonArray array;
    const int n = MatrixManagerDiffGetNum(serial);
    // No differences and a failed count both give an empty array, as does a failed allocation
    // below.
    if (n <= 0)
        return array;
    MATRIX_DIFF_INFO *info = MatrixManagerDiffGetInfoMalloc(n);
    if (!info)
        return array;
    // The loop runs over what was actually filled in, which may be less than n; a negative result
    // makes it run zero times. The free below still takes n, the size that was allocated.
    const int filled = MatrixManagerDiffGetInfo(serial, info, n);
    for (int i = 0; i < filled; ++i)
        array.append(differenceObject(info[i]));
    MatrixManagerDiffGetInfoFree(info, n);
    return array;
}

} // namespace

int runDiff(const QStringList &arguments)
{
    QStringList rest = arguments;
    double seconds = 0;
    QString problem;
    if (!takeWait(rest, &seconds, &problem))
        return usageError("diff", problem);
    if (rest.size() != 2)
        return usageError("diff", QStringLiteral("needs a project id and a serial"));
    unsigned int id = 0;
    if (!parseProjectId(rest.at(0), &id))
        return usageError("diff", QStringLiteral("'%1' is not a project id").arg(rest.at(0)));
    if (!loadProject(id, &problem))
        return fail(problem);
    const QString serial = rest.at(1);
    // The whole wait: the super node records come in after the first report.
    listen(seconds);
    // Without a single report there is nothing to compare, so this is a failure and not a
    // difference.
    if (!MatrixManagergetBaseInfoGetFlag(serial))
        return fail(QStringLiteral("matrix %1 was not heard within %2 s").arg(serial).arg(seconds));

    // Comes before both the summary and the list of differences, which compare against the project
    // side loaded here.
    MatrixManagerDiffLoadProject();
    MATRIX_DIFF_SUMMARY summary = {};
    MatrixManagerDiffGetSummary(serial, &summary);
    // The address counts only for a registered matrix, as an unregistered one has no address in
    // the project to agree with. Matching rules and super nodes are therefore enough for it to
    // agree.
    const bool agrees = summary.rulesAgree && summary.supersAgree && (summary.addressAgrees || !summary.registered);
    QJsonObject object = matrixObject(serial);
    object.insert(QStringLiteral("registered"), summary.registered != 0);
    object.insert(QStringLiteral("agrees"), agrees);
    object.insert(QStringLiteral("addressAgrees"), summary.addressAgrees != 0);
    object.insert(QStringLiteral("rulesAgree"), summary.rulesAgree != 0);
    object.insert(QStringLiteral("superNodesAgree"), summary.supersAgree != 0);
    object.insert(QStringLiteral("ruleDiffs"), summary.ruleDiffs);
    object.insert(QStringLiteral("superNodeDiffs"), summary.superDiffs);
    object.insert(QStringLiteral("keyDiffs"), summary.keyDiffs);
    object.insert(QStringLiteral("differences"), differences(serial));
    printJson(object);
    return agrees ? ExitOk : ExitDiffers;
}

} // namespace cli
