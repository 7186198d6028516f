#include "transfer/sent_record_log.h"

#include "wire/superrecord.h"

namespace transfer {

QStringList superRecordCheckLines(const char *record, int length)
{
    QStringList lines;
    if (!record || length < 1 || record[0] != 1)
        return lines;
    lines << QStringLiteral("\n check send ...");
    struct Log {
        QStringList &lines;
        void super(unsigned int id) { lines << QStringLiteral("Super ID %1").arg(id); }
        void key(int key) { lines << QStringLiteral("Key ID %1").arg(key); }
        void count(int members) { lines << QStringLiteral("Node num %1").arg(members) << QStringLiteral("Node id"); }
        void member(unsigned int node) { lines << QStringLiteral("    %1").arg(node); }
    };
    halvex::wire::walkSuperRecord(record, length, Log { lines });
    return lines;
}

} // namespace transfer
