/*
 * Turns a project model into a JSON text and back again. Writing goes through a small text builder
 * that walks the model's lists in a fixed order. Reading checks the text for repeated keys, parses
 * it, then takes each record through strict field, range and name checks while a path records the
 * current place, so that a refusal can name its line and field. Zones are read before the nodes
 * that use them, and links between records are checked once all the lists are in. The first
 * failure ends the read, and the caller's model is replaced only after everything has passed.
 */
#include "domain/constants.h"
#include "jsonlocator.h"
#include "projectmodel.h"
#include "store/namecheck.h"

#include "halvex_platform.h"
#include "halvex_records.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>
#include <functional>
#include <utility>

namespace halvex {
namespace files {

using namespace store;

namespace {

// Written as the first field and compared exactly on reading, so changing it makes files written
// with the old text unreadable.
const char formatName[] = "corvane-project";
// The reader accepts this number alone, neither lower nor higher, so raising it also refuses
// documents that carry the earlier number.
const int formatVersion = 1;

// The ranges the editors enforce.
const unsigned int superNodeBits = halvex::domain::SuperNodeBase;
// These two bounds apply to the id with superNodeBits taken off. The document itself holds the
// full id, with the bits set.
const unsigned int firstSuperNumber = 6;
const unsigned int lastSuperNumber = 32;
// The group is the low byte of a common node's id, so the byte could hold 255 but values over 32
// are refused.
const unsigned int lastGroup = 32;
const unsigned int lastZone = 0xFFFFFF; // a node keeps 24 bits of its zone
const unsigned int allZones = 0xFFFFFF; // the zone of the all-zones common nodes
const unsigned int lastSet = 2999;
const unsigned int lastMatrix = 999;
// Counts, not last indexes: keys are numbered from 0, so the highest key accepted is one less.
const unsigned int wirelessKeys = halvex::domain::KeysPerWirelessSuperNode;
const unsigned int wiredKeys = halvex::domain::KeysPerSuperNode;

// Both directions use this: the writer to print a matrix address, the reader to print the parsed
// address again and compare it with the text it came from. The two must keep the same form, or
// written addresses would be refused.
QString dottedAddress(unsigned int hostOrder)
{
    return QString::fromLatin1(halvex::domain::dottedQuad(hostOrder));
}

// ---- Writing ------------------------------------------------------------------
// Written by hand rather than through QJsonDocument: the fields keep the order
// a reader expects (identifier first), and each record stays on one line.

class Writer
{
public:
    void raw(const char *text) { m_out += text; }
    // The 64-bit type holds every unsigned 32-bit id, so an id such as 0xFFFFFFFF prints as
    // 4294967295 and not as a negative number.
    void number(qint64 value) { m_out += QByteArray::number(value); }
    void string(const QString &text)
    {
        m_out += '"';
        // Works on UTF-8 bytes. The bytes of a character outside ASCII are all 0x80 or above, so
        // none can be taken for a quote, a backslash or a control character, and they are copied
        // as they are.
        for (const char c : text.toUtf8()) {
            switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    m_out += "\\u00" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
                else
                    m_out += c;
            }
        }
        m_out += '"';
    }
    void field(const char *name, qint64 value)
    {
        key(name);
        number(value);
    }
    void field(const char *name, const QString &value)
    {
        key(name);
        string(value);
    }
    // The name is not escaped, so it must be a plain literal without quotes or backslashes.
    void key(const char *name)
    {
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }
    // Writes "name": [ ... ] with one item per line, each through item(index).
    template <typename List, typename Item>
    void list(const char *name, const List &items, const char *indent, Item item, bool last = false)
    {
        // The caller has already ended the line before, so the list starts with its own indent and
        // ends its own line. The last flag leaves out the comma after the closing bracket, which
        // JSON does not allow before a closing brace.
        m_out += indent;
        key(name);
        // An empty list still gets its field, since the reader refuses an object with a field
        // missing.
        if (items.isEmpty()) {
            m_out += last ? "[]\n" : "[],\n";
            return;
        }
        m_out += "[\n";
        for (int i = 0; i < items.size(); ++i) {
            m_out += indent;
            m_out += "  ";
            item(items.at(i));
            m_out += i + 1 < items.size() ? ",\n" : "\n";
        }
        m_out += indent;
        m_out += last ? "]\n" : "],\n";
    }
    void field(const char *name, const QVector<MemberRecord> &members)
    {
        key(name);
        m_out += '[';
        for (int i = 0; i < members.size(); ++i) {
            // The separator goes before each item except the first, so an empty list comes out as
            // [] with no stray comma.
            if (i)
                m_out += ", ";
            object("id", members.at(i).id, "type", members.at(i).type);
        }
        m_out += ']';
    }
    void field(const char *name, const QVector<unsigned int> &ids)
    {
        key(name);
        m_out += '[';
        for (int i = 0; i < ids.size(); ++i) {
            if (i)
                m_out += ", ";
            number(ids.at(i));
        }
        m_out += ']';
    }
    // Writes "a": x, "b": y from name and value pairs, on one line.
    template<typename Value, typename... More> void fields(const char *name, const Value &value, const More &...more)
    {
        // The type of the value picks the field overload: number, text, member list or id list. A
        // new kind of value needs an overload of its own.
        field(name, value);
        // Must be decided at compile time: with the last pair written, a plain if would still have
        // to compile a call to fields with no arguments, and there is no such function.
        if constexpr (sizeof...(more) > 0) {
            m_out += ", ";
            fields(more...);
        }
    }
    // Writes {"a": x, "b": y} from name and value pairs, on one line.
    template<typename... Fields> void object(const Fields &...fields)
    {
        m_out += '{';
        // The parameter pack is also called fields and hides the method, hence the explicit this.
        this->fields(fields...);
        m_out += '}';
    }
    // Moves the text out, so call it once, after the last write.
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

// Unlike the other records, a super node spans several lines: its own fields on the first, then
// one line for each key. The caller has already indented the opening brace by four spaces, which
// is why the closing one is given four here and the key list six.
void writeSuperNode(Writer &w, const SuperNodeRecord &super)
{
    w.raw("{");
    w.fields("id", super.id, "name", super.name, "type", super.type);
    w.raw(",\n");
    w.list(
        "keys", super.keys, "      ",
        [&w](const KeyRecord &key) { w.object("key", key.key, "name", key.name, "members", key.members); }, true);
    w.raw("    }");
}

// ---- Reading ------------------------------------------------------------------

class DocumentReader
{
public:
    // The text is kept by reference and the error by pointer, so both must outlive the reader.
    DocumentReader(const QByteArray &text, QString *error) : m_text(text), m_error(error) {}

    bool read(const QJsonValue &root, ProjectModel *project);

private:
    // Marks a step into the document for as long as it lives.
    class Step
    {
    public:
        // Steps nest like the scopes they live in, and the destructor removes whatever is last, so
        // they must end in the reverse order of their making. Keep each one in a named local: an
        // unnamed one would be gone by the end of its statement and leave the path unchanged.
        Step(DocumentReader *reader, const JsonStep &step) : m_reader(reader) { m_reader->m_path.append(step); }
        ~Step() { m_reader->m_path.removeLast(); }

    private:
        DocumentReader *m_reader;
    };
    // Returned as an unnamed value, which C++17 builds directly in the caller's variable. A real
    // copy would remove a step from the path twice. A step has either a name, with index -1, or an
    // index, with an empty name.
    Step key(const QString &name) { return Step(this, {name, -1}); }
    Step index(int i) { return Step(this, {QString(), i}); }

    // Returns false so that a caller can refuse in one statement. Call it while the steps to the
    // fault are still alive, since both line and field come from the path. Parsed JSON values do
    // not remember where they stood, so the line is looked up in the text again. Field and reason
    // go into one arg call, which fills both places at once, so a % sign within the field name is
    // not taken for a placeholder.
    bool fail(const QString &what)
    {
        const int line = jsonLineOf(m_text, m_path);
        const QString field = jsonPathText(m_path);
        *m_error = field.isEmpty()
            ? QCoreApplication::translate("ProjectDocument", "第 %1 行：%2").arg(line).arg(what)
            : QCoreApplication::translate("ProjectDocument", "第 %1 行 %2：%3").arg(line).arg(field, what);
        return false;
    }

    // Only the named fields, each present.
    bool fields(const QJsonValue &value, const QStringList &names, QJsonObject *object)
    {
        if (!value.isObject())
            return fail(QCoreApplication::translate("ProjectDocument", "应为对象"));
        *object = value.toObject();
        // Unknown fields are refused before missing ones are looked for, so a misspelt name is
        // reported at the misspelling itself and not as an absence.
        for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
            if (!names.contains(it.key())) {
                const Step s = key(it.key());
                return fail(QCoreApplication::translate("ProjectDocument", "未知字段"));
            }
        }
        // A missing field has no place in the text, so the error points at the object that should
        // hold it. Once this has passed, the later value(name) lookups can count on the field
        // being there.
        for (const QString &name : names)
            if (!object->contains(name))
                return fail(QCoreApplication::translate("ProjectDocument", "缺少字段 %1").arg(name));
        return true;
    }

    bool integer(const QJsonValue &value, qint64 low, qint64 high, qint64 *out)
    {
        // Gives 0 for a value that is not a number, which is why isDouble is tested as well. With
        // a range of 1 to 32, 6 and 6.0 pass, while 6.5, 33 and the text "6" are refused. Doubles
        // hold whole numbers exactly up to 2^53, so no 32-bit id loses digits on the way.
        const double number = value.toDouble();
        if (!value.isDouble() || std::floor(number) != number || number < double(low) || number > double(high))
            return fail(QCoreApplication::translate("ProjectDocument", "应为 %1 到 %2 之间的整数").arg(low).arg(high));
        *out = qint64(number);
        return true;
    }

    bool integerField(const QJsonObject &object, const QString &name, qint64 low, qint64 high, qint64 *out)
    {
        // The step lasts until integer has returned, so an error raised in there names this field.
        const Step s = key(name);
        return integer(object.value(name), low, high, out);
    }

    bool unsignedField(const QJsonObject &object, const QString &name, unsigned int low, unsigned int high,
                       unsigned int *out)
    {
        // Goes through 64 bits so that limits up to 0xFFFFFFFF fit; the range check has already
        // made sure that the cast back loses nothing.
        qint64 value = 0;
        if (!integerField(object, name, low, high, &value))
            return false;
        *out = static_cast<unsigned int>(value);
        return true;
    }

    // A text judged as the editors judge names (serials included: a serial
    // is written into the first line of the texts sent to its matrix).
    bool stringField(const QJsonObject &object, const QString &name, bool mayBeEmpty, QString *out,
                     NameRule rule = NameRule::Plain)
    {
        const Step s = key(name);
        const QJsonValue value = object.value(name);
        if (!value.isString())
            return fail(QCoreApplication::translate("ProjectDocument", "应为字符串"));
        *out = value.toString();
        if (!mayBeEmpty && out->isEmpty())
            return fail(QCoreApplication::translate("ProjectDocument", "不能为空"));
        // An empty text that is allowed is still judged by the rule. The output is filled before
        // the checks, so after a refusal it may hold the refused text.
        const QString problem = nameProblem(*out, rule);
        if (!problem.isEmpty())
            return fail(problem);
        return true;
    }

    // Each item of the array field through item(value); items must be unique by
    // the identifier it reports.
    bool arrayField(const QJsonObject &object, const QString &name,
                    const std::function<bool(const QJsonValue &, qint64 *id)> &item)
    {
        const Step s = key(name);
        const QJsonValue value = object.value(name);
        if (!value.isArray())
            return fail(QCoreApplication::translate("ProjectDocument", "应为数组"));
        const QJsonArray array = value.toArray();
        // A fresh set for each array, so identifiers need to be unique only within their own list:
        // two super nodes may both have a key 0.
        QSet<qint64> seen;
        for (int i = 0; i < array.size(); ++i) {
            // Alive while item runs, so errors deeper down carry the index too, and a repeated
            // identifier is reported at its later appearance.
            const Step at = index(i);
            qint64 id = 0;
            // The item function has usually stored its record by the time the repeat is noticed.
            // That does no harm, because the failure ends the whole read and the half-filled model
            // is dropped.
            if (!item(array.at(i), &id))
                return false;
            if (seen.contains(id))
                return fail(QCoreApplication::translate("ProjectDocument", "编号 %1 重复").arg(id));
            seen.insert(id);
        }
        return true;
    }

    bool members(const QJsonObject &object, QVector<MemberRecord> *out)
    {
        // Checks only the form of each member. Whether the named record exists is left to
        // references, since a set may name one that stands later in the document.
        return arrayField(object, QStringLiteral("members"), [&](const QJsonValue &value, qint64 *id) {
            QJsonObject member;
            MemberRecord record;
            if (!fields(value, { QStringLiteral("id"), QStringLiteral("type") }, &member)
                || !unsignedField(member, QStringLiteral("id"), 1, 0xFFFFFFFFu, &record.id)
                || !unsignedField(member, QStringLiteral("type"), memberKindValue(MemberKind::CommonNode),
                                  memberKindValue(MemberKind::Set), &record.type))
                return false;
            *id = record.id;
            out->append(record);
            return true;
        });
    }

    bool ids(const QJsonObject &object, const QString &name, QVector<unsigned int> *out)
    {
        return arrayField(object, name, [&](const QJsonValue &value, qint64 *id) {
            // Array items have no field name, so this uses integer directly under the index step
            // set by arrayField. A 0 passes here but fails later in references, as no common node
            // has an id below 0x100.
            if (!integer(value, 0, 0xFFFFFFFFu, id))
                return false;
            out->append(static_cast<unsigned int>(*id));
            return true;
        });
    }

    // After everything is read: what members, sources and destinations name
    // exists, and no set contains itself, directly or through other sets.
    bool references(const ProjectModel &project);
    bool member(const MemberRecord &member, const QSet<unsigned int> &nodes, const QSet<unsigned int> &supers,
                const QHash<unsigned int, int> &sets);
    bool setCycle(const ProjectModel &project, const QHash<unsigned int, int> &sets);

    // Each of these reads one array item: it checks the fields, reports the identifier through id
    // for the repeat check, and appends the finished record. Records thus keep the document's
    // order, which references needs to turn a place in a list back into a path.
    bool zone(const QJsonValue &value, qint64 *id, ProjectModel *project);
    bool commonNode(const QJsonValue &value, qint64 *id, ProjectModel *project);
    bool superNode(const QJsonValue &value, qint64 *id, ProjectModel *project);
    bool key(const QJsonValue &value, const SuperNodeRecord &super, qint64 *id, KeyRecord *out);
    bool set(const QJsonValue &value, qint64 *id, ProjectModel *project);
    bool rule(const QJsonValue &value, qint64 *id, ProjectModel *project);
    bool matrix(const QJsonValue &value, qint64 *id, ProjectModel *project);

    const QByteArray &m_text;
    QString *m_error;
    // The way from the root to the value being checked; empty at the root itself, in which case
    // the error names only the line.
    JsonPath m_path;
    // Filled by zone and looked up by commonNode, so the zones have to be read first.
    QSet<unsigned int> m_zones;
    QHash<QString, int> m_serials; // serial to its place in the matrices
};

QString memberText(const MemberRecord &member)
{
    const std::optional<MemberKind> kind = memberKindOf(member.type);
    if (kind == MemberKind::CommonNode)
        return QCoreApplication::translate("ProjectDocument", "普通节点 %1").arg(halvex::domain::nodeText(member.id));
    if (kind == MemberKind::SuperNode)
        return QCoreApplication::translate("ProjectDocument", "超级节点 %1").arg(member.id & ~superNodeBits);
    // Whatever is neither a common node nor a super node is described as a set, matching the
    // lookup in member.
    return QCoreApplication::translate("ProjectDocument", "集合 %1").arg(member.id);
}

bool DocumentReader::member(const MemberRecord &member, const QSet<unsigned int> &nodes,
                            const QSet<unsigned int> &supers, const QHash<unsigned int, int> &sets)
{
    const std::optional<MemberKind> kind = memberKindOf(member.type);
    const bool present = kind == MemberKind::CommonNode ? nodes.contains(member.id)
        : kind == MemberKind::SuperNode                 ? supers.contains(member.id)
                                                        : sets.contains(member.id);
    // The message is built only when the member is absent. The caller has set the path to the
    // member, so the error points at its line.
    return present || fail(QCoreApplication::translate("ProjectDocument", "%1 不在项目中").arg(memberText(member)));
}

bool DocumentReader::references(const ProjectModel &project)
{
    // The ids are gathered before any check, because super nodes may name sets, and sets may name
    // other sets further down. Hashes also spare a walk through the lists for each member.
    QSet<unsigned int> nodes;
    for (const NodeRecord &node : project.commonNodes)
        nodes.insert(node.id);
    QSet<unsigned int> supers;
    for (const SuperNodeRecord &super : project.superNodes)
        supers.insert(super.id);
    QHash<unsigned int, int> sets; // set to its place in the document
    for (int i = 0; i < project.sets.size(); ++i)
        sets.insert(project.sets.at(i).id, i);

    {
        // The model has no text positions, so the path is rebuilt from list indexes while walking
        // it. The braces end the steps of one list before the next begins; otherwise the path
        // would start with two lists.
        const Step list = key(QStringLiteral("superNodes"));
        for (int i = 0; i < project.superNodes.size(); ++i) {
            const Step at = index(i);
            const Step keys = key(QStringLiteral("keys"));
            const QVector<KeyRecord> &records = project.superNodes.at(i).keys;
            for (int k = 0; k < records.size(); ++k) {
                const Step keyAt = index(k);
                const Step members = key(QStringLiteral("members"));
                for (int m = 0; m < records.at(k).members.size(); ++m) {
                    const Step memberAt = index(m);
                    if (!member(records.at(k).members.at(m), nodes, supers, sets))
                        return false;
                }
            }
        }
    }
    {
        const Step list = key(QStringLiteral("sets"));
        for (int i = 0; i < project.sets.size(); ++i) {
            const Step at = index(i);
            const Step members = key(QStringLiteral("members"));
            const SetRecord &set = project.sets.at(i);
            for (int m = 0; m < set.members.size(); ++m) {
                const Step memberAt = index(m);
                const MemberRecord &record = set.members.at(m);
                // Direct containment gets a plainer message than a longer cycle, and is caught
                // here before setCycle runs.
                if (memberKindOf(record.type) == MemberKind::Set && record.id == set.id)
                    return fail(QCoreApplication::translate("ProjectDocument", "集合 %1 包含它自己").arg(set.id));
                if (!member(record, nodes, supers, sets))
                    return false;
            }
        }
    }
    // Static rules route between common nodes only, as their editor offers.
    {
        const Step list = key(QStringLiteral("staticRules"));
        for (int i = 0; i < project.rules.size(); ++i) {
            const Step at = index(i);
            const RuleRecord &rule = project.rules.at(i);
            for (const auto &side : { std::make_pair(QStringLiteral("sources"), &rule.sources),
                                      std::make_pair(QStringLiteral("destinations"), &rule.destinations) }) {
                const Step name = key(side.first);
                for (int m = 0; m < side.second->size(); ++m) {
                    const Step memberAt = index(m);
                    // Sources and destinations are bare ids with no type, so each is wrapped as a
                    // common node to share the same lookup and message.
                    if (!member({ side.second->at(m), memberKindValue(MemberKind::CommonNode) }, nodes, supers, sets))
                        return false;
                }
            }
        }
    }
    // Comes last, when each set named as a member is known to exist and none names itself.
    return setCycle(project, sets);
}

// A set that reaches itself through other sets: the download would expand it
// once and go on, but no editor lets the user build one, and the user could
// not tell which member to take out. Refused at the first set of the first
// cycle, naming the sets around it.
bool DocumentReader::setCycle(const ProjectModel &project, const QHash<unsigned int, int> &sets)
{
    // Unseen sets have not been entered, OnPath sets are on the branch being followed, and Done
    // sets have had all they reach walked without a cycle. Only meeting an OnPath set is a cycle:
    // when two sets both contain a third, the second finds it Done and goes on.
    enum State : char { Unseen, OnPath, Done };
    QVector<char> state(project.sets.size(), Unseen);
    struct Frame {
        // The place of the set in project.sets, not its id, followed by the next member to look
        // at.
        int set;
        int member;
    };
    for (int start = 0; start < project.sets.size(); ++start) {
        // Already walked from an earlier start, so each set is entered only once however many sets
        // contain it.
        if (state.at(start) != Unseen)
            continue;
        // Depth first without recursion: chains of sets may be long.
        QVector<Frame> path { { start, 0 } };
        state[start] = OnPath;
        while (!path.isEmpty()) {
            // This reference is not valid after path grows or shrinks, which is why each append
            // and removeLast below is followed at once by continue.
            Frame &top = path.last();
            const QVector<MemberRecord> &members = project.sets.at(top.set).members;
            if (top.member >= members.size()) {
                state[top.set] = Done;
                path.removeLast();
                continue;
            }
            // The counter moves on before the member is followed, so the walk resumes at the next
            // one after coming back. It also means that the member just followed is at member - 1,
            // which the error below relies on.
            const MemberRecord &record = members.at(top.member++);
            if (memberKindOf(record.type) != MemberKind::Set)
                continue;
            const int next = sets.value(record.id, -1);
            if (next < 0 || state.at(next) == Done)
                continue;
            if (state.at(next) == Unseen) {
                state[next] = OnPath;
                path.append({ next, 0 });
                continue;
            }
            // next is on the path: the cycle runs from there to here.
            int from = 0;
            // Skips the sets that only lead into the cycle. With 10 containing 20, 20 containing
            // 30 and 30 containing 20, the path is 10, 20, 30 when 20 turns up again; from becomes
            // 1 and the text reads 20 → 30 → 20.
            while (path.at(from).set != next)
                ++from;
            QStringList around;
            for (int i = from; i < path.size(); ++i)
                around << QString::number(project.sets.at(path.at(i).set).id);
            around << QString::number(record.id);
            const Step list = key(QStringLiteral("sets"));
            const Step at = index(next);
            const Step membersStep = key(QStringLiteral("members"));
            // Points at the member of the cycle's first set that leads on round it: in the example
            // above, the entry for 30 within set 20.
            const Step memberAt = index(path.at(from).member - 1);
            return fail(
                QCoreApplication::translate("ProjectDocument", "集合循环：%1").arg(around.join(QStringLiteral(" → "))));
        }
    }
    return true;
}

bool DocumentReader::zone(const QJsonValue &value, qint64 *id, ProjectModel *project)
{
    QJsonObject object;
    ZoneRecord zone;
    if (!fields(value, { QStringLiteral("id"), QStringLiteral("name") }, &object)
        || !integerField(object, QStringLiteral("id"), 1, lastZone, id)
        || !stringField(object, QStringLiteral("name"), false, &zone.name))
        return false;
    zone.id = int(*id);
    // Makes the zone known to the common nodes read after it.
    m_zones.insert(unsigned(zone.id));
    project->zones.append(zone);
    return true;
}

bool DocumentReader::commonNode(const QJsonValue &value, qint64 *id, ProjectModel *project)
{
    QJsonObject object;
    NodeRecord node;
    // Zone in the upper bits (a positive zone number), group 0 to 32 below.
    if (!fields(value, {QStringLiteral("id"), QStringLiteral("name")}, &object)
        || !unsignedField(object, QStringLiteral("id"), 0x100, 0xFFFFFFFFu, &node.id)
        || !stringField(object, QStringLiteral("name"), false, &node.name))
        return false;
    // An id is zone * 256 + group: 517 (0x205) is zone 2, group 5, and passes if zone 2 exists,
    // while 545 (0x221) has group 33 and is refused.
    if ((node.id & 0xFF) > lastGroup) {
        // The step made while reading the id ended with that call, so the path has to be led back
        // to the field for these later checks.
        const Step s = key(QStringLiteral("id"));
        return fail(QCoreApplication::translate("ProjectDocument", "组号 %1 不在 0 到 %2 之间")
                        .arg(node.id & 0xFF)
                        .arg(lastGroup));
    }
    const unsigned int zone = node.id >> 8;
    // The all-zones value needs no zone record, so 0xFFFFFF05, group 5 in all zones, passes
    // whatever the zone list holds. The lower limit of 0x100 on the id has already ruled out zone
    // 0.
    if (zone != allZones && !m_zones.contains(zone)) {
        const Step s = key(QStringLiteral("id"));
        return fail(QCoreApplication::translate("ProjectDocument", "区域 %1 不在项目中").arg(zone));
    }
    *id = node.id;
    project->commonNodes.append(node);
    return true;
}

bool DocumentReader::key(const QJsonValue &value, const SuperNodeRecord &super, qint64 *id, KeyRecord *out)
{
    QJsonObject object;
    // The key limit depends on the type of the super node, so superNode must have read the type
    // before it reads the keys.
    const unsigned int keys = super.type == 1 ? wirelessKeys : wiredKeys;
    if (!fields(value, { QStringLiteral("key"), QStringLiteral("name"), QStringLiteral("members") }, &object)
        || !unsignedField(object, QStringLiteral("key"), 0, keys - 1, &out->key)
        || !stringField(object, QStringLiteral("name"), true, &out->name, NameRule::KeyName)
        || !members(object, &out->members))
        return false;
    *id = out->key;
    return true;
}

bool DocumentReader::superNode(const QJsonValue &value, qint64 *id, ProjectModel *project)
{
    QJsonObject object;
    SuperNodeRecord super;
    if (!fields(value, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("keys")},
                &object)
        || !unsignedField(object, QStringLiteral("id"), 0, 0xFFFFFFFFu, &super.id)
        || !stringField(object, QStringLiteral("name"), false, &super.name)
        || !unsignedField(object, QStringLiteral("type"), 1, 2, &super.type))
        return false;
    const unsigned int number = super.id & ~superNodeBits;
    // Both halves are tested: all the base bits must be set, and what remains must be 6 to 32. A
    // bare 6 without the base bits is refused, and the message therefore gives the range in both
    // forms.
    if ((super.id & superNodeBits) != superNodeBits || number < firstSuperNumber || number > lastSuperNumber) {
        const Step s = key(QStringLiteral("id"));
        return fail(QCoreApplication::translate("ProjectDocument", "超级节点编号须为 %1 到 %2（%3 到 %4）")
                        .arg(firstSuperNumber)
                        .arg(lastSuperNumber)
                        .arg(superNodeBits | firstSuperNumber)
                        .arg(superNodeBits | lastSuperNumber));
    }
    if (!arrayField(object, QStringLiteral("keys"), [&](const QJsonValue &item, qint64 *keyId) {
            KeyRecord record;
            // The keys go into the local record, which reaches the model only after all of them
            // have passed.
            if (!key(item, super, keyId, &record))
                return false;
            super.keys.append(record);
            return true;
        }))
        return false;
    *id = super.id;
    project->superNodes.append(super);
    return true;
}

bool DocumentReader::set(const QJsonValue &value, qint64 *id, ProjectModel *project)
{
    QJsonObject object;
    SetRecord set;
    if (!fields(value, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("members")}, &object)
        || !unsignedField(object, QStringLiteral("id"), 1, lastSet, &set.id)
        || !stringField(object, QStringLiteral("name"), false, &set.name) || !members(object, &set.members))
        return false;
    *id = set.id;
    project->sets.append(set);
    return true;
}

bool DocumentReader::rule(const QJsonValue &value, qint64 *id, ProjectModel *project)
{
    QJsonObject object;
    RuleRecord rule;
    if (!fields(value, {QStringLiteral("id"), QStringLiteral("sources"), QStringLiteral("destinations")}, &object)
        || !unsignedField(object, QStringLiteral("id"), 1, 0xFFFFFFFFu, &rule.id)
        || !ids(object, QStringLiteral("sources"), &rule.sources)
        || !ids(object, QStringLiteral("destinations"), &rule.destinations))
        return false;
    *id = rule.id;
    project->rules.append(rule);
    return true;
}

bool DocumentReader::matrix(const QJsonValue &value, qint64 *id, ProjectModel *project)
{
    QJsonObject object;
    MatrixRecord matrix;
    QString ip;
    if (!fields(value, {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("serial"), QStringLiteral("ip")},
                &object)
        || !unsignedField(object, QStringLiteral("id"), 1, lastMatrix, &matrix.id)
        || !stringField(object, QStringLiteral("name"), false, &matrix.name)
        || !stringField(object, QStringLiteral("serial"), false, &matrix.serial)
        || !stringField(object, QStringLiteral("ip"), false, &ip))
        return false;
    // Only the plain dotted quad that the export writes: inet_addr alone would
    // also take shortened and hexadecimal forms. Neither "no address" nor the
    // broadcast address is a matrix's.
    matrix.ip = ntohl(inet_addr(ip.toLatin1().constData()));
    if (dottedAddress(matrix.ip) != ip || matrix.ip == 0 || matrix.ip == 0xFFFFFFFFu) {
        const Step s = key(QStringLiteral("ip"));
        return fail(QCoreApplication::translate("ProjectDocument", "不是有效的 IPv4 地址"));
    }
    // Matrices are found by their serial.
    const auto taken = m_serials.constFind(matrix.serial);
    if (taken != m_serials.constEnd()) {
        const Step s = key(QStringLiteral("serial"));
        return fail(QCoreApplication::translate("ProjectDocument", "序列号 %1 与 matrices[%2] 重复")
                        .arg(matrix.serial)
                        .arg(taken.value()));
    }
    // Must stay ahead of the append: the size before it is the index this matrix is about to get,
    // counted from 0 as in the error text.
    m_serials.insert(matrix.serial, project->matrices.size());
    *id = matrix.id;
    project->matrices.append(matrix);
    return true;
}

bool DocumentReader::read(const QJsonValue &root, ProjectModel *project)
{
    const QStringList top = {QStringLiteral("format"),     QStringLiteral("version"),     QStringLiteral("project"),
                             QStringLiteral("zones"),      QStringLiteral("commonNodes"), QStringLiteral("superNodes"),
                             QStringLiteral("sets"),       QStringLiteral("staticRules"), QStringLiteral("matrices")};
    QJsonObject object;
    if (!fields(root, top, &object))
        return false;
    {
        const Step s = key(QStringLiteral("format"));
        // A format that is not a string reads as empty text and so fails the comparison as well.
        if (object.value(QStringLiteral("format")).toString() != QLatin1String(formatName))
            return fail(QCoreApplication::translate("ProjectDocument", "不是 Corvane 项目文件"));
    }
    qint64 version = 0;
    // Low and high limit are the same, so this one range check demands the exact version.
    if (!integerField(object, QStringLiteral("version"), formatVersion, formatVersion, &version))
        return false;
    {
        const Step s = key(QStringLiteral("project"));
        QJsonObject header;
        qint64 id = 0;
        if (!fields(object.value(QStringLiteral("project")), {QStringLiteral("id"), QStringLiteral("name")}, &header)
            || !integerField(header, QStringLiteral("id"), 0, 0xFFFFFFFFu, &id)
            || !stringField(header, QStringLiteral("name"), true, &project->name))
            return false;
        project->id = static_cast<unsigned int>(id);
    }
    using namespace std::placeholders;
    // The && chain fixes the order and stops at the first failure, so the error text is written
    // once. Zones must come before commonNodes, and references after all six lists.
    return arrayField(object, QStringLiteral("zones"), std::bind(&DocumentReader::zone, this, _1, _2, project))
        && arrayField(object, QStringLiteral("commonNodes"),
                      std::bind(&DocumentReader::commonNode, this, _1, _2, project))
        && arrayField(object, QStringLiteral("superNodes"),
                      std::bind(&DocumentReader::superNode, this, _1, _2, project))
        && arrayField(object, QStringLiteral("sets"), std::bind(&DocumentReader::set, this, _1, _2, project))
        && arrayField(object, QStringLiteral("staticRules"), std::bind(&DocumentReader::rule, this, _1, _2, project))
        && arrayField(object, QStringLiteral("matrices"), std::bind(&DocumentReader::matrix, this, _1, _2, project))
        && references(*project);
}

} // namespace

QByteArray projectDocument(const ProjectModel &project)
{
    // Nothing is checked on the way out. Field names and nesting must match what DocumentReader
    // asks for, since it refuses both unknown and missing fields; a field added here has to be
    // added there as well.
    Writer w;
    w.raw("{\n  ");
    w.field("format", QLatin1String(formatName));
    w.raw(",\n  ");
    w.field("version", formatVersion);
    w.raw(",\n  ");
    w.key("project");
    w.object("id", project.id, "name", project.name);
    w.raw(",\n");
    w.list("zones", project.zones, "  ", [&w](const ZoneRecord &zone) { w.object("id", zone.id, "name", zone.name); });
    w.list("commonNodes", project.commonNodes, "  ",
           [&w](const NodeRecord &node) { w.object("id", node.id, "name", node.name); });
    // The lambda passes the same writer on, so the nested key list lands in the middle of the
    // record.
    w.list("superNodes", project.superNodes, "  ", [&w](const SuperNodeRecord &super) { writeSuperNode(w, super); });
    w.list("sets", project.sets, "  ",
           [&w](const SetRecord &set) { w.object("id", set.id, "name", set.name, "members", set.members); });
    w.list("staticRules", project.rules, "  ", [&w](const RuleRecord &rule) {
        w.object("id", rule.id, "sources", rule.sources, "destinations", rule.destinations);
    });
    w.list(
        "matrices", project.matrices, "  ",
        [&w](const MatrixRecord &matrix) {
            w.object("id", matrix.id, "name", matrix.name, "serial", matrix.serial, "ip", dottedAddress(matrix.ip));
        },
        true);
    w.raw("}\n");
    return w.take();
}

bool parseProjectDocument(const QByteArray &text, ProjectModel *project, QString *error)
{
    int repeatedLine = 0;
    QString repeated;
    // Has to work on the raw text: QJsonObject keeps a single value for each name, so after
    // parsing a repeated field could no longer be seen and one of its values would be lost
    // silently.
    if (jsonRepeatedKey(text, &repeatedLine, &repeated)) {
        *error = QCoreApplication::translate("ProjectDocument", "第 %1 行：字段 %2 在同一个对象中出现了两次")
                     .arg(repeatedLine)
                     .arg(repeated);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QCoreApplication::translate("ProjectDocument", "第 %1 行：JSON 格式错误（%2）")
                     .arg(lineAtOffset(text, parseError.offset))
                     .arg(parseError.errorString());
        return false;
    }
    // Read into a local model and moved out at the end, so a refused document leaves the caller's
    // project as it was. The error text is set only on failure.
    ProjectModel parsed;
    DocumentReader reader(text, error);
    // A root that is not an object is passed on as an array, so that the reader's first check
    // refuses it with the same kind of message as other errors.
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    if (!reader.read(root, &parsed))
        return false;
    *project = std::move(parsed);
    return true;
}

} // namespace files
} // namespace halvex
