/*
 * Turns the report that the registry holds for one matrix into a new listed project. pullProject
 * first checks that the report is complete and comes from one address, then settles the name, and
 * projectFromMatrix walks the rules and super nodes through a Builder. The Builder collects zones
 * and nodes as a side effect of the rules and keys that mention them, and notes what it rejects in
 * the caller's leftOut list. The result goes through the project document format and back before
 * installProject builds the database and lists it.
 */
#include "files/projectpull.h"

#include "domain/constants.h"
#include "projectfiles.h"
#include "registry/registry.h"
#include "store/matrixsystemlistdb.h"
#include "store/stores.h"

#include "halvex_files.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace halvex {
namespace files {

namespace {

using namespace store;

// The ranges the editors enforce, which a project document is held to as well.
const unsigned int firstSuperNumber = 6;
const unsigned int lastSuperNumber = 32;
const unsigned int lastGroup = 32;
// The upper 24 bits all set: a common node may carry this zone, but it gets no zone record of its
// own.
const unsigned int allZones = 0xFFFFFF;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Looks at the upper 24 bits only, so an identifier with a super node number out of range is still
// recognised as one of that family.
bool looksLikeSuperNode(unsigned int id)
{
    return (id & 0xFFFFFF00u) == domain::SuperNodeBase;
}

bool isSuperNode(unsigned int id)
{
    const unsigned int number = id & 0xFFu;
    return looksLikeSuperNode(id) && number >= firstSuperNumber && number <= lastSuperNumber;
}

// The upper 24 bits are the zone and must not be 0; the low byte is the group, 0 to 32. So 0x0120
// (zone 1, group 32) passes, while 0x0121 and 0x0020 fail.
bool isCommonNode(unsigned int id)
{
    return (id >> 8) != 0 && (id & 0xFFu) <= lastGroup;
}

QString superName(unsigned int id)
{
    return QString::number(id & 0xFFu);
}

// Collects the project while the matrix's lists are walked; every identifier
// came over the network, so each is checked before it names anything.
class Builder
{
public:
    // leftOut may be null, which drops the notes; it is not owned and must outlive the builder.
    explicit Builder(QStringList *leftOut)
        : m_leftOut(leftOut)
    {
    }

    // A common node of a rule or key, with its zone; false when it cannot be one.
    bool commonNode(unsigned int id)
    {
        if (!isCommonNode(id))
            return false;
        if (!m_nodes.contains(id))
            m_nodes.insert(id, domain::nodeText(id));
        // For 0x0503 this gives zone 5, listed under the name "5"; the map keeps one record
        // however many nodes share the zone.
        const unsigned int zone = id >> 8;
        if (zone != allZones && !m_zones.contains(zone))
            m_zones.insert(zone, QString::number(zone));
        return true;
    }

    void rule(const RuleEntry &entry)
    {
        // Tested while still signed: a negative number cast to unsigned would pass as a large
        // valid one.
        if (entry.id <= 0) {
            leaveOut(
                QCoreApplication::translate("MatrixDbProjectPull", "规则编号 %1 无效，未读取该规则").arg(entry.id));
            return;
        }
        RuleRecord rule;
        rule.id = unsigned(entry.id);
        side(entry.id, entry.src, &rule.sources);
        side(entry.id, entry.dst, &rule.destinations);
        // The rule is kept even when some of its members were left out; whether what remains is
        // acceptable is decided by parseProjectDocument in pullProject.
        m_rules.append(rule);
    }

    void superNode(const SuperEntry &entry)
    {
        const unsigned int id = unsigned(entry.id);
        const bool programmed
            = std::any_of(entry.keys.begin(), entry.keys.end(), [](const KeyEntry &key) { return !key.nodes.empty(); });
        // Comes before the identifier check, so a super node without programming is passed over
        // with no note, whatever its identifier.
        if (!programmed)
            return;
        if (!isSuperNode(id)) {
            leaveOut(
                QCoreApplication::translate("MatrixDbProjectPull", "超级节点 %1 不在 %2 到 %3 之间，未读取它的编程")
                    .arg(domain::nodeText(id))
                    .arg(firstSuperNumber)
                    .arg(lastSuperNumber));
            return;
        }
        QVector<KeyRecord> keys;
        for (const KeyEntry &key : entry.keys) {
            if (key.nodes.empty())
                continue;
            // The sign is tested before the cast. Key numbers count from 0 here and from 1 in
            // names and notes, hence the + 1.
            if (key.id < 0 || unsigned(key.id) >= domain::KeysPerSuperNode) {
                leaveOut(QCoreApplication::translate("MatrixDbProjectPull", "超级节点 %1 的键 %2 超出 %3 个键，未读取")
                             .arg(superName(id))
                             .arg(key.id + 1)
                             .arg(domain::KeysPerSuperNode));
                continue;
            }
            keys.append(this->key(id, key));
        }
        std::sort(keys.begin(), keys.end(), [](const KeyRecord &a, const KeyRecord &b) { return a.key < b.key; });
        // Looked up only now, because key() may itself insert into m_supers. Assigning just the
        // keys works whether or not another super node's key has already created this entry.
        m_supers[id].keys = keys;
    }

    ProjectModel project(const MatrixEntry &matrix)
    {
        ProjectModel project;
        // QMap iterates in ascending key order, so zones and nodes come out sorted without a step
        // of their own.
        for (auto it = m_zones.constBegin(); it != m_zones.constEnd(); ++it)
            project.zones.append({ int(it.key()), it.value() });
        for (auto it = m_nodes.constBegin(); it != m_nodes.constEnd(); ++it)
            project.commonNodes.append({ it.key(), it.value() });
        for (auto it = m_supers.constBegin(); it != m_supers.constEnd(); ++it) {
            SuperNodeRecord super = it.value();
            // Identifier, name and type are filled in here for every entry, since those created in
            // key() and superNode() hold only defaults.
            super.id = it.key();
            super.name = superName(super.id);
            super.type = SUPER_DEVICE_TYPE_WIRED;
            project.superNodes.append(super);
        }
        project.rules = m_rules;
        std::sort(project.rules.begin(), project.rules.end(),
                  [](const RuleRecord &a, const RuleRecord &b) { return a.id < b.id; });
        project.matrices.append({ 1, matrix.serial, matrix.serial, matrix.srcIp });
        return project;
    }

private:
    void leaveOut(const QString &text)
    {
        if (m_leftOut)
            m_leftOut->append(text);
    }

    void side(int rule, const NodeList &nodes, QVector<unsigned int> *out)
    {
        for (const unsigned int node : nodes) {
            // Compares with accepted nodes only: a repeated valid node is dropped silently, a
            // repeated invalid one is noted each time.
            if (out->contains(node))
                continue;
            if (commonNode(node))
                out->append(node);
            else
                leaveOut(
                    QCoreApplication::translate("MatrixDbProjectPull", "规则 %1 的成员 %2 不是有效的普通节点，未读取")
                        .arg(rule)
                        .arg(domain::nodeText(node)));
        }
    }

    KeyRecord key(unsigned int super, const KeyEntry &entry)
    {
        KeyRecord key;
        key.key = unsigned(entry.id);
        key.name = QString::number(entry.id + 1);
        QSet<unsigned int> seen;
        for (const unsigned int node : entry.nodes) {
            if (seen.contains(node))
                continue;
            // Recorded before the node is judged, so an invalid member that is repeated is noted
            // once.
            seen.insert(node);
            // A key reaches other super nodes by their identifiers; a super
            // node named only as a member comes in without programming.
            if (isSuperNode(node)) {
                // Creates an empty entry if there is none and leaves existing keys alone, so the
                // order in which super nodes arrive does not matter.
                m_supers[node];
                key.members.append({ node, memberKindValue(MemberKind::SuperNode) });
            } else if (!looksLikeSuperNode(node) && commonNode(node)) {
                key.members.append({ node, memberKindValue(MemberKind::CommonNode) });
            } else {
                // Super node identifiers numbered outside 6 to 32 also end here: they are kept
                // from commonNode(), which looks only at zone and group.
                leaveOut(QCoreApplication::translate("MatrixDbProjectPull",
                                                     "超级节点 %1 的键 %2 的成员 %3 不是有效的节点，未读取")
                             .arg(superName(super))
                             .arg(entry.id + 1)
                             .arg(domain::nodeText(node)));
            }
        }
        return key;
    }

    QStringList *m_leftOut;
    QMap<unsigned int, QString> m_zones;
    QMap<unsigned int, QString> m_nodes;
    QMap<unsigned int, SuperNodeRecord> m_supers;
    QVector<RuleRecord> m_rules;
};

// Names compare as the project tiles show them, blanks around either aside.
bool nameTaken(const QStringList &names, const QString &name)
{
    const QString wanted = name.trimmed();
    return std::any_of(names.begin(), names.end(), [&](const QString &n) { return n.trimmed() == wanted; });
}

QString freeName(const QStringList &names, const QString &base)
{
    QString name = base;
    // With the base name and "base (2)" both taken, the result is "base (3)".
    for (int n = 2; nameTaken(names, name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

// The name the new project is listed under: the caller's, unless another
// project has it; for a blank one the default, numbered past those taken.
int chooseName(const QString &serial, const QString &name, QString *named, QString *error)
{
    QMatrixSystemListDB *list = stores().systemList;
    int read = 0;
    const QStringList names = list ? list->names(&read) : QStringList();
    // A failed read must stop here: its list could lack names, and a taken name would then pass as
    // free.
    if (!list || read < 0) {
        setError(error, QCoreApplication::translate("MatrixDbProjectPull", "无法读取项目列表"));
        return FilesWriteFailed;
    }
    if (name.trimmed().isEmpty()) {
        *named = freeName(names, pulledProjectName(serial));
        return FilesOk;
    }
    if (nameTaken(names, name)) {
        setError(
            error,
            QCoreApplication::translate("MatrixDbProjectPull", "已有名为“%1”的项目，请换一个名称").arg(name.trimmed()));
        return FilesRefused;
    }
    *named = name;
    return FilesOk;
}

} // namespace

// Appends to leftOut without clearing it; pullProject does that before calling.
ProjectModel projectFromMatrix(const MatrixEntry &matrix, QStringList *leftOut)
{
    Builder builder(leftOut);
    for (const RuleEntry &rule : matrix.rules)
        builder.rule(rule);
    for (const SuperEntry &super : matrix.supers)
        builder.superNode(super);
    return builder.project(matrix);
}

// Stored as the project's name, so the same in either language.
QString pulledProjectName(const QString &serial)
{
    return QStringLiteral("矩阵 %1").arg(serial);
}

// Returns what installProject answers: the chosen id when newId is 0, FilesOk for a given id, or a
// negative FilesResult. leftOut may hold notes even when a later step fails.
int pullProject(const QString &serial, unsigned int newId, const QString &name, QStringList *leftOut, QString *error)
{
    if (leftOut)
        leftOut->clear();
    const MatrixEntry *matrix = registry::readEntry(serial);
    if (!matrix || !matrix->baseInfoGetFlag || !matrix->ruleGetFlag) {
        setError(error, QCoreApplication::translate("MatrixDbProjectPull", "没有收到矩阵 %1 的报告").arg(serial));
        return FilesReadFailed;
    }
    // Two matrices answering for one serial: their reports mix in one entry,
    // and nobody could say which one the project would describe.
    if (registry::instance()->sendRefusal(serial) == -4) {
        setError(
            error,
            QCoreApplication::translate("MatrixDbProjectPull", "矩阵 %1 同时从两个地址报告，无法确定读到的是哪一台")
                .arg(serial));
        return FilesReadFailed;
    }
    QString named;
    const int chosen = chooseName(serial, name, &named, error);
    if (chosen != FilesOk)
        return chosen;
    ProjectModel project = projectFromMatrix(*matrix, leftOut);
    project.name = named;
    // What came over the network meets the checks an imported document
    // meets, whatever the walk above let through.
    ProjectModel checked;
    QString why;
    if (!parseProjectDocument(projectDocument(project), &checked, &why)) {
        setError(error, why);
        return FilesRefused;
    }
    return installProject(
        newId, named,
        [&](const QString &target) {
            // Writes checked, the parsed copy, and not project, so the database holds exactly what
            // passed the checks. The local string lets error stay null.
            QString failure;
            const bool written = writeProjectDatabase(target, checked, &failure);
            if (!written)
                setError(error, failure);
            return written;
        },
        error);
}

} // namespace files
} // namespace halvex
