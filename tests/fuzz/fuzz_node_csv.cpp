// Feeds arbitrary files to the CSV reader of common nodes, as UTF-8 and as
// GB18030, against a small project, and checks what it makes of them: every
// node it would add is a valid, new node of a zone the project has, named,
// and each line is either taken or reported, never both.

#include "fuzz_support.h"

#include "files/nodecsvreader.h"
#include "files/projectfiles.h"

#include <QSet>

namespace {

const QSet<int> zones { 1, 7, 0xFFFFFF };
const QSet<unsigned int> nodes { 0x101, 0x720 };

void check(const QByteArray &bytes, const QString &encoding)
{
    halvex::files::NodeCsv result;
    const int read = halvex::files::readNodeCsv(bytes, encoding, zones, nodes, &result);
    if (read != halvex::files::FilesOk) {
        FUZZ_CHECK(read == halvex::files::FilesRefused);
        FUZZ_CHECK(result.ids.isEmpty() && result.problems.size() == 1);
        return;
    }
    FUZZ_CHECK(result.ids.size() == result.names.size());
    QSet<unsigned int> seen;
    for (int i = 0; i < result.ids.size(); ++i) {
        const unsigned int id = result.ids.at(i);
        FUZZ_CHECK(zones.contains(int(id >> 8)));
        FUZZ_CHECK((id & 0xFFu) <= 32u);
        FUZZ_CHECK(!nodes.contains(id));
        FUZZ_CHECK(!seen.contains(id));
        seen.insert(id);
        const QString &name = result.names.at(i);
        FUZZ_CHECK(!name.isEmpty() && name == name.trimmed() && !name.contains(QChar(0)));
    }
    for (const QString &problem : result.problems)
        FUZZ_CHECK(problem.startsWith(QStringLiteral("第 ")) && !problem.contains(QChar(0)));
    // Each line is taken or reported at most once. In UTF-8 and GB18030 the
    // byte 0x0A is only ever a line break; UTF-16 is told by its mark.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF"))
        FUZZ_CHECK(result.ids.size() + result.problems.size() <= bytes.count('\n') + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    check(bytes, QString());
    check(bytes, QStringLiteral("GB18030"));
    return 0;
}
