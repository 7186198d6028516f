// Feeds arbitrary text to the project document reader, which the import runs
// on any file the user picks. A refusal must name its line; a document taken
// in must obey what the editors enforce and must come out of the writer as a
// document the reader takes in again unchanged.

#include "fuzz_support.h"

#include "halvex_records.h"

#include "files/projectmodel.h"
#include "store/namecheck.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace {

using namespace halvex::files;
using halvex::store::nameProblem;
using halvex::store::NameRule;

bool nameAllowed(const QString &name, NameRule rule = NameRule::Plain)
{
    return nameProblem(name, rule).isEmpty();
}

void checkMembers(const QVector<MemberRecord> &members, const QSet<unsigned int> &nodes,
                  const QSet<unsigned int> &supers, const QSet<unsigned int> &sets)
{
    for (const MemberRecord &member : members) {
        FUZZ_CHECK(member.id != 0);
        const std::optional<MemberKind> kind = memberKindOf(member.type);
        FUZZ_CHECK(kind);
        const QSet<unsigned int> &named = kind == MemberKind::CommonNode ? nodes
            : kind == MemberKind::SuperNode                              ? supers
                                                                         : sets;
        FUZZ_CHECK(named.contains(member.id));
    }
}

// What the reader promises about a project it returns.
void checkAccepted(const ProjectModel &project)
{
    FUZZ_CHECK(nameAllowed(project.name));
    QSet<unsigned int> zones, nodes, supers, sets;
    for (const ZoneRecord &zone : project.zones) {
        FUZZ_CHECK(zone.id >= 1 && zone.id <= 0xFFFFFF);
        FUZZ_CHECK(!zone.name.isEmpty() && nameAllowed(zone.name));
        zones.insert(unsigned(zone.id));
    }
    for (const NodeRecord &node : project.commonNodes) {
        FUZZ_CHECK((node.id & 0xFF) <= 32);
        FUZZ_CHECK((node.id >> 8) == 0xFFFFFF || zones.contains(node.id >> 8));
        FUZZ_CHECK(!node.name.isEmpty() && nameAllowed(node.name));
        nodes.insert(node.id);
    }
    for (const SuperNodeRecord &super : project.superNodes) {
        FUZZ_CHECK((super.id & 0xFFFFFF00u) == 0xFFFFFE00u);
        FUZZ_CHECK(nameAllowed(super.name));
        supers.insert(super.id);
    }
    for (const SetRecord &set : project.sets) {
        FUZZ_CHECK(set.id >= 1 && set.id <= 2999);
        FUZZ_CHECK(nameAllowed(set.name));
        sets.insert(set.id);
    }
    for (const SuperNodeRecord &super : project.superNodes) {
        for (const KeyRecord &key : super.keys) {
            FUZZ_CHECK(key.key < (super.type == 1 ? 8u : 32u));
            FUZZ_CHECK(nameAllowed(key.name, NameRule::KeyName));
            checkMembers(key.members, nodes, supers, sets);
        }
    }
    for (const SetRecord &set : project.sets) {
        checkMembers(set.members, nodes, supers, sets);
        for (const MemberRecord &member : set.members)
            FUZZ_CHECK(memberKindOf(member.type) != MemberKind::Set || member.id != set.id);
    }
    for (const RuleRecord &rule : project.rules) {
        for (unsigned int node : rule.sources + rule.destinations)
            FUZZ_CHECK(nodes.contains(node));
    }
    QSet<QString> serials;
    for (const MatrixRecord &matrix : project.matrices) {
        FUZZ_CHECK(matrix.ip != 0 && matrix.ip != 0xFFFFFFFFu);
        FUZZ_CHECK(nameAllowed(matrix.name) && nameAllowed(matrix.serial));
        FUZZ_CHECK(!serials.contains(matrix.serial));
        serials.insert(matrix.serial);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Real documents are larger, but what the reader does with one record it
    // does with every other: a bound keeps each run quick.
    if (size > 64 * 1024)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    ProjectModel project;
    QString error;
    if (!parseProjectDocument(text, &project, &error)) {
        FUZZ_CHECK(error.startsWith(QStringLiteral("第 ")));
        return 0;
    }
    FUZZ_CHECK(error.isEmpty());
    checkAccepted(project);

    // Written out and read back, nothing changes.
    const QByteArray written = projectDocument(project);
    ProjectModel again;
    QString againError;
    FUZZ_CHECK(parseProjectDocument(written, &again, &againError));
    FUZZ_CHECK(projectDocument(again) == written);
    return 0;
}
