#ifndef HALVEX_RECORDS_H
#define HALVEX_RECORDS_H

// Records, enumerations and list helpers shared by the Halvex library and the
// programs that link it. Every integer field is 32 bits wide.
//
// Reading a whole table goes through four steps, always in this order:
//   1. Count:    the family's ...GetNum function; stop when it returns 0 or less.
//   2. Allocate: the family's ...Malloc function returns a malloc'd array of n
//                records; every string field points to its own new empty QString.
//                Numeric fields are left uninitialised. Null when out of memory.
//   3. Fill:     the family's ...GetInfo function fills at most n records in the
//                table's row order (ascending id) and returns how many it filled,
//                or a negative code. Strings are assigned into the QStrings the
//                records already point to, so the array must come from step 2.
//   4. Release:  the family's ...Free function deletes the strings of the n
//                records (skipping null pointers) and frees the array; it
//                accepts a null array and always returns 0.
// The caller never frees an array or a string itself.

#include "halvex_export.h"

#include <QList>
#include <QString>

#include <optional>

enum SUPER_DEVICE_TYPE {
    SUPER_DEVICE_TYPE_WIRELESS = 1,
    SUPER_DEVICE_TYPE_WIRED = 2,
};

// What a member of a key or of a set is, numbered as the member tables keep it
// and the matrices carry it. SET_TYPE and SUPER_DEVICE_KEY_CONTENT_TYPE are the
// same numbers under the names the exported functions take.
enum class MemberKind : unsigned int { CommonNode = 1, SuperNode = 2, Set = 3 };

// The number a member record, a table or a datagram holds for kind.
constexpr unsigned int memberKindValue(MemberKind kind)
{
    return static_cast<unsigned int>(kind);
}

// The kind a stored or received number names, or nothing: a number outside the
// three kinds stays unknown and is never treated as one of them.
constexpr std::optional<MemberKind> memberKindOf(unsigned int value)
{
    if (value >= memberKindValue(MemberKind::CommonNode) && value <= memberKindValue(MemberKind::Set))
        return static_cast<MemberKind>(value);
    return std::nullopt;
}

enum SET_TYPE {
    SET_TYPE_COMM_DEVICE = memberKindValue(MemberKind::CommonNode),
    SET_TYPE_SUPER_DEVICE = memberKindValue(MemberKind::SuperNode),
    SET_TYPE_SET = memberKindValue(MemberKind::Set),
};

enum SUPER_DEVICE_KEY_CONTENT_TYPE {
    KEY_CONTENT_TYPE_COMM_DEVICE = memberKindValue(MemberKind::CommonNode),
    KEY_CONTENT_TYPE_SUPER_DEVICE = memberKindValue(MemberKind::SuperNode),
    KEY_CONTENT_TYPE_SET = memberKindValue(MemberKind::Set),
};

// One project of the project list. The name comes first, unlike every other record.
struct MATRIX_SYSTEM_INFO {
    QString *name;
    unsigned int id;
};

// One registered matrix; ip is host order (192.168.1.10 is 3232235786).
struct MATRIX_DB_INFO {
    unsigned int id;
    QString *name;
    QString *serial;
    unsigned int ip;
};

struct COMM_DEVICE_DB_INFO {
    unsigned int id;
    QString *name;
};

// One zone; zones alone have signed identifiers.
struct PROXY_DB_INFO {
    int id;
    QString *name;
};

struct SUPER_DEVICE_DB_INFO {
    unsigned int id;
    QString *name;
    unsigned int type; // a SUPER_DEVICE_TYPE value
};

struct SUPER_DEVICE_KEY_INFO {
    unsigned int id; // key index within its super node
    QString *name;
};

struct SUPER_DEVICE_KEY_CONTENT_INFO {
    unsigned int id;   // member identifier
    unsigned int type; // a MemberKind value (memberKindOf)
};

struct SET_LIST_INFO {
    unsigned int id;
    QString *name;
};

struct SET_INFO {
    unsigned int id;   // member identifier
    unsigned int type; // a MemberKind value (memberKindOf)
};

// A matrix's base settings. The five address fields are in network byte order,
// first octet in the lowest-addressed byte: what inet_addr returns.
struct MATRIX_BASE_CFG {
    int version;
    unsigned int ipAddress;
    unsigned int netmask;
    unsigned int gateway;
    unsigned int managerIp;
    unsigned int backupMsIp;
    int jbDepth;
};

// True when every value of a occurs in b and every value of b in a: the lists
// are compared as sets, order and repetitions ignored. Two empty lists are equal.
HALVEX_API bool IsEqualLists(QList<unsigned int> *a, QList<unsigned int> *b);

// Appends value to list unless list already holds it.
HALVEX_API void InsertNodeToList(unsigned int value, QList<unsigned int> *list);

// InsertNodeToList for each value of from, in its order; from is not changed.
HALVEX_API void InsertListToList(QList<unsigned int> *from, QList<unsigned int> *to);

#endif // HALVEX_RECORDS_H
