/*
 * Reports how much of the download limits a project's static rules and super node keys use, and
 * whether all of it fits. The library does the measuring and fills one record for the rules and
 * one for each super node. The same records then go either to the JSON builders or to the text
 * printers, so both forms show the same figures. The overall verdict is worked out before the
 * output form is chosen and also sets the exit status, which lets a script skip the output
 * altogether.
 */
#include "commands.h"
#include "halvex.h"
#include "listening.h"
#include "nodetexts.h"

#include <QJsonArray>
#include <QLocale>

#include <vector>

namespace cli {

namespace {

// The English locale is fixed so that digits are grouped with commas whatever the user's locale
// is: 12345 becomes "12,345".
QString number(int value)
{
    return QLocale(QLocale::English).toString(value);
}

// Rounds to one decimal by scaling to tenths of a percent first: 1 of 3 is 333.3, rounded to 333,
// giving 33.3. A limit of 0 or less gives 0 instead of a division by zero. The product is computed
// in double, so large sizes do not overflow an int.
double percent(int size, int limit)
{
    return limit > 0 ? qRound(1000.0 * size / limit) / 10.0 : 0;
}

QString percentText(int size, int limit)
{
    return QString::number(percent(size, limit), 'f', 1) + QLatin1Char('%');
}

// Clears the marker bits of a super node's id, leaving the number that users see.
unsigned int superNumber(unsigned int super)
{
    return super & ~NodeTexts::SuperNodeBits;
}

// Sizes the buffer from the device count, then trusts the number the library returns. If that is
// larger than the buffer, the buffer grows and is filled a second time. With room for 4 and an
// answer of 6, it is resized to 6 and asked again.
std::vector<MATRIX_SUPER_CAPACITY> superCapacities()
{
    std::vector<MATRIX_SUPER_CAPACITY> supers(size_t(qMax(0, MatrixDbSuperDevGetDeviceNum())));
    int n = MatrixDbCapacitySupers(supers.data(), int(supers.size()));
    if (n > int(supers.size())) {
        supers.resize(size_t(n));
        n = MatrixDbCapacitySupers(supers.data(), n);
    }
    // Cuts the vector to the entries in use. The bounds turn a negative answer into an empty list
    // and keep a count that grew between the two calls from adding blank entries.
    supers.resize(size_t(qBound(0, n, int(supers.size()))));
    return supers;
}

QJsonObject rulesObject(const MATRIX_RULE_CAPACITY &r)
{
    QJsonObject object;
    object.insert(QStringLiteral("textSize"), r.textSize);
    object.insert(QStringLiteral("textLimit"), r.textLimit);
    object.insert(QStringLiteral("textPercent"), percent(r.textSize, r.textLimit));
    object.insert(QStringLiteral("reportSize"), r.reportSize);
    object.insert(QStringLiteral("reportLimit"), r.reportLimit);
    object.insert(QStringLiteral("reportPercent"), percent(r.reportSize, r.reportLimit));
    object.insert(QStringLiteral("reportHeard"), r.reportHeard != 0);
    object.insert(QStringLiteral("limit"), r.limit);
    // The frame and the report each set a limit; this names the one that limit was taken from, and
    // "percent" below is measured against it.
    object.insert(QStringLiteral("limitedBy"), r.limitedByReport ? QStringLiteral("report") : QStringLiteral("frame"));
    object.insert(QStringLiteral("percent"), percent(r.textSize, r.limit));
    object.insert(QStringLiteral("rules"), r.rules);
    object.insert(QStringLiteral("members"), r.members);
    // Without a largest rule both fields are left out, so a reader of the JSON must not expect
    // them. The value written is the rule's position, while largestRule itself only serves as the
    // test.
    if (r.largestRule) {
        object.insert(QStringLiteral("largestRule"), qint64(r.largestPosition));
        object.insert(QStringLiteral("largestRuleMembers"), r.largestMembers);
    }
    object.insert(QStringLiteral("fits"), r.fits != 0);
    // The refusal text is present only when the rules do not fit.
    if (!r.fits)
        object.insert(QStringLiteral("refusal"), MatrixDbCapacityRuleText(&r));
    return object;
}

QJsonObject superObject(const MATRIX_SUPER_CAPACITY &s)
{
    QJsonObject object;
    object.insert(QStringLiteral("superNode"), qint64(superNumber(s.super)));
    object.insert(QStringLiteral("id"), NodeTexts::nodeId(s.super));
    object.insert(QStringLiteral("sent"), s.sent != 0);
    object.insert(QStringLiteral("size"), s.size);
    object.insert(QStringLiteral("limit"), s.limit);
    object.insert(QStringLiteral("percent"), percent(s.size, s.limit));
    object.insert(QStringLiteral("keys"), s.keys);
    // A key with no members is not worth naming, so the pair is left out. Keys count from 0 in the
    // record and from 1 in the output: largestKey 0 is shown as 1.
    if (s.largestKeyMembers > 0) {
        object.insert(QStringLiteral("largestKey"), qint64(s.largestKey + 1));
        object.insert(QStringLiteral("largestKeyMembers"), s.largestKeyMembers);
    }
    if (s.largestSet) {
        object.insert(QStringLiteral("largestSet"), qint64(s.largestSet));
        object.insert(QStringLiteral("largestSetMembers"), s.largestSetMembers);
    }
    object.insert(QStringLiteral("keyLimit"), s.keyLimit);
    object.insert(QStringLiteral("keysOver"), s.keysOver);
    object.insert(QStringLiteral("fits"), s.fits != 0);
    if (!s.fits)
        object.insert(QStringLiteral("refusal"), MatrixDbCapacitySuperText(&s));
    return object;
}

void printRules(const MATRIX_RULE_CAPACITY &r)
{
    // When no report has been heard, the size of its other lines is an upper estimate, and the
    // output says so next to the figure.
    const QString heard
        = r.reportHeard ? QStringLiteral("as last heard") : QStringLiteral("at their longest: not heard");
    out() << "static rules: " << r.rules << " rules, " << number(r.members) << " members\n"
          << "  download text " << number(r.textSize) << " / " << number(r.textLimit) << " characters  "
          << percentText(r.textSize, r.textLimit) << '\n'
          << "  report        " << number(r.reportSize) << " / " << number(r.reportLimit) << " characters  "
          << percentText(r.reportSize, r.reportLimit) << "  (its other lines " << heard << ")\n"
          << "  binding limit " << number(r.textSize) << " / " << number(r.limit) << " characters  "
          << percentText(r.textSize, r.limit) << (r.limitedByReport ? "  (the report's)" : "  (the frame's)") << '\n';
    if (!r.fits)
        out() << "  over: " << MatrixDbCapacityRuleText(&r) << '\n';
}

void printSuper(const MATRIX_SUPER_CAPACITY &s)
{
    out() << "super node " << superNumber(s.super) << ": ";
    // A super node without keys is not sent, so sizes and limits are left out for it.
    if (!s.sent) {
        out() << "no keys, not sent\n";
        return;
    }
    out() << number(s.size) << " / " << number(s.limit) << " bytes  " << percentText(s.size, s.limit);
    if (s.largestKeyMembers > 0)
        out() << "  largest key " << s.largestKey + 1 << ": " << s.largestKeyMembers << " / " << s.keyLimit
              << " members";
    out() << '\n';
    if (!s.fits)
        out() << "  over: " << MatrixDbCapacitySuperText(&s) << '\n';
}

} // namespace

int runCapacity(const QStringList &arguments)
{
    QStringList rest = arguments;
    // Removes every --json wherever it stands, so that only the id and the optional serial are
    // left to count.
    const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
    if (rest.isEmpty() || rest.size() > 2)
        return usageError("capacity", QStringLiteral("needs a project id and at most one serial"));
    unsigned int id = 0;
    if (!parseProjectId(rest.at(0), &id))
        return usageError("capacity", QStringLiteral("'%1' is not a project id").arg(rest.at(0)));
    QString problem;
    if (!loadProject(id, &problem))
        return fail(problem);
    MATRIX_RULE_CAPACITY rules = {};
    // value(1) gives an empty string when no serial was named, where at(1) would be out of range.
    MatrixDbCapacityRules(rest.value(1), &rules);
    const std::vector<MATRIX_SUPER_CAPACITY> supers = superCapacities();
    // One part over its limit is enough to make the whole project not fit; with no super nodes the
    // rules alone decide.
    bool fits = rules.fits != 0;
    for (const MATRIX_SUPER_CAPACITY &super : supers)
        fits = fits && super.fits;

    if (json) {
        QJsonArray superArray;
        for (const MATRIX_SUPER_CAPACITY &super : supers)
            superArray.append(superObject(super));
        QJsonObject object;
        object.insert(QStringLiteral("rules"), rulesObject(rules));
        object.insert(QStringLiteral("superNodes"), superArray);
        object.insert(QStringLiteral("fits"), fits);
        printJson(object);
    } else {
        printRules(rules);
        for (const MATRIX_SUPER_CAPACITY &super : supers)
            printSuper(super);
        out().flush();
    }
    return fits ? ExitOk : ExitOverCapacity;
}

} // namespace cli
