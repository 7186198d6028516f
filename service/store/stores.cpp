#include "stores.h"

#include "events/eventlog.h"

#include "commdevicelistdb.h"
#include "datadir.h"
#include "files/projectfiles.h"
#include "matrixlistdb.h"
#include "matrixsystemlistdb.h"
#include "projectstore.h"
#include "setdb.h"
#include "staticruledb.h"
#include "superdevicedb.h"

namespace halvex {
namespace store {

Stores &stores()
{
    // Plain pointers, never deleted at exit: the connections must not outlive
    // the Qt SQL plugin, which may already be gone when statics are destroyed.
    static Stores instance;
    return instance;
}

namespace {
unsigned int loadedProjects = 0;
} // namespace

// Grows by one with each openProject call, even when the same id is opened again.
unsigned int projectGeneration()
{
    return loadedProjects;
}

QString projectFilePath(unsigned int id)
{
    return dataFilePath(QStringLiteral("matrix_system_%1.db").arg(id));
}

namespace {

// Appends the decimal digits of value at out; returns the end.
char *appendDecimal(char *out, unsigned int value)
{
    // Ten digits hold the largest 32-bit value, 4294967295. The do loop runs at least once, so 0
    // gives "0".
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    while (n)
        *out++ = digits[--n];
    return out;
}

QString fillStatement(const char *statement, const unsigned int *ids, int idCount)
{
    // Every statement of the store is far shorter; a longer one takes arg's way.
    char text[512];
    char *out = text;
    // One pass writes at most ten characters, so a pass that starts below this limit cannot run
    // past the array.
    char *const end = text + sizeof text - 2 * 10;
    for (const char *in = statement; *in; ++in) {
        if (out >= end) {
            QString slow = QLatin1String(statement);
            for (int i = 0; i < idCount; ++i)
                slow = slow.arg(tableId(ids[i]));
            return slow;
        }
        // A '%' at the very end reads the terminating zero, which gives a negative index, and the
        // '%' is copied as it stands.
        const int index = in[0] == '%' ? in[1] - '1' : -1;
        if (index >= 0 && index < idCount) {
            out = appendDecimal(out, ids[index]);
            ++in;
        } else {
            *out++ = *in;
        }
    }
    return QString::fromLatin1(text, int(out - text));
}

template <typename T>
void destroy(T *&object)
{
    delete object;
    object = nullptr;
}

} // namespace

QString tableStatement(const char *statement, unsigned int first)
{
    return fillStatement(statement, &first, 1);
}

QString tableStatement(const char *statement, unsigned int first, unsigned int second)
{
    const unsigned int ids[] = {first, second};
    return fillStatement(statement, ids, 2);
}

void releaseProjectStores()
{
    Stores &s = stores();
    destroy(s.proxyList);
    destroy(s.staticRule);
    destroy(s.staticRuleList);
    destroy(s.set);
    destroy(s.setList);
    destroy(s.superDeviceKeyContent);
    destroy(s.superDeviceKey);
    destroy(s.superDeviceList);
    destroy(s.commDeviceList);
    destroy(s.matrixList);
    s.projectId = 0;
}

ChangeMark projectChangeMark()
{
    Stores &s = stores();
    ChangeMark mark;
    if (!s.proxyList)
        return mark;
    QVariant version;
    // SQLite counts data_version per connection, so two values compare only when read through the
    // same proxyList; reloads tells when that was replaced.
    mark.valid = s.proxyList->lookup(QStringLiteral("PRAGMA data_version"), {}, &version) == 1;
    mark.writes = s.writes;
    mark.reloads = s.reloads;
    mark.dataVersion = version.toLongLong();
    return mark;
}

// With writes at 41, "insert into static_rule_list ..." files 42 under static_rule_list, replacing
// that table's older number. A text whose table can't be told moves untoldWrite instead, which
// counts against every table.
void noteWrite(const QString &sql)
{
    Stores &s = stores();
    ++s.writes;
    const QString table = writtenTable(sql);
    if (table.isEmpty())
        s.untoldWrite = s.writes;
    else
        s.writtenTables.insert(table, s.writes);
}

QString writtenTable(const QString &sql)
{
    static const char *const shapes[] = {
        "insert into ", "delete from ", "update ", "create table if not exists ", "drop table if exists ",
    };
    const QString text = sql.trimmed();
    for (const char *shape : shapes) {
        const QLatin1String prefix(shape);
        if (!text.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        int end = prefix.size();
        // isLetterOrNumber also accepts letters beyond ASCII, hence the separate limit.
        while (end < text.size() && text.at(end).unicode() < 128
               && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
            ++end;
        // A quoted, qualified or otherwise unusual name is left untold.
        const bool plainEnd = end == text.size() || text.at(end).isSpace() || text.at(end) == QLatin1Char('(');
        if (end == prefix.size() || !plainEnd)
            return QString();
        return text.mid(prefix.size(), end - prefix.size()).toLower();
    }
    return QString();
}

bool writtenOnlySince(const ChangeMark &since, const ChangeMark &mark, bool (*skip)(const QString &table))
{
    if (!since.valid || !mark.valid || since.reloads != mark.reloads || since.dataVersion != mark.dataVersion
        || since.writes > mark.writes)
        return false;
    // These numbers are the current ones, so a write made after mark was taken also counts and can
    // only turn the answer to false.
    const Stores &s = stores();
    if (s.untoldWrite > since.writes)
        return false;
    for (auto it = s.writtenTables.cbegin(); it != s.writtenTables.cend(); ++it) {
        // If since.writes is 10, a table last written at 12 needs skip's consent and one at 9 does
        // not. Names reach skip in lower case.
        if (it.value() > since.writes && !skip(it.key()))
            return false;
    }
    return true;
}

// Returns 1 or 0, or a negative StoreResult when the question could not be answered, so test the
// sign before using it as a yes.
int projectHasTriggers()
{
    Stores &s = stores();
    if (!s.proxyList)
        return StoreOpenFailed;
    const int found = s.proxyList->count(QStringLiteral("select count(*) from sqlite_master where type='trigger'"));
    return found < 0 ? found : int(found > 0);
}

void releaseAllStores()
{
    releaseProjectStores();
    destroy(stores().systemList);
    // The logs open in the directory being left go too.
    events::EventLog::closeAllIfRunning();
}

void openProjectList()
{
    // An installed program starts with no list in the user's directory, and a
    // portable copy may have lost its own; a directory set by a test or a tool
    // is used exactly as given.
    if (!dataDirectoryIsSet())
        provideProjectList(dataDirectory());
    files::removeUnfinishedFiles();
    Stores &s = stores();
    delete s.systemList;
    s.systemList = nullptr;
    s.systemList = new QMatrixSystemListDB;
}

void openProject(unsigned int id)
{
    // The old objects go first: their connection names are the new ones'.
    releaseProjectStores();
    ++loadedProjects;
    const QString file = projectFilePath(id);
    Stores &s = stores();
    s.matrixList = new QMatrixListDB(file);
    s.commDeviceList = new QCommDeviceListDB(file);
    s.superDeviceList = new QSuperDeviceListDB(file);
    s.superDeviceKey = new QSuperDeviceKeyDB(file);
    s.superDeviceKeyContent = new QSuperDeviceKeyContentDB(file);
    s.setList = new QSetListDb(file);
    s.set = new QSetDB(file);
    s.staticRuleList = new QStaticRuleListDB(file);
    s.staticRule = new QStaticRule(file);
    s.proxyList =
        new StoreConnection(QStringLiteral("proxy_list_db"), file, StoreConnection::Opening::AtCreation);
    s.projectFile = file;
    s.projectId = id;
    ++s.reloads;
}

} // namespace store
} // namespace halvex
