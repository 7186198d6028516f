#include "compare/checker.h"

#include "domain/constants.h"
#include "transfer/set_expansion.h"

#include <sqlite3.h>

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

namespace compare {
namespace {

using halvex::store::IdList;
using halvex::store::MemberRow;
using transfer::NodeSet;
using transfer::superAndKey;

// A read-only connection of the check's own, in no shared cache: to the
// store's connections it is another program, whose reads never take their
// table locks. Its statements stay prepared between checks; SQLite prepares
// one again by itself after a schema change.
class Reader
{
public:
    ~Reader() { close(); }

    bool open(const QString &file)
    {
        close();
        const QByteArray path = file.toUtf8();
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_PRIVATECACHE;
        if (sqlite3_open_v2(path.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            close();
            return false;
        }
        // A writer of the project holds the file for a moment; wait for it
        // as the store's own connections do.
        sqlite3_busy_timeout(m_db, 5000);
        return true;
    }

    void close()
    {
        for (auto &statement : m_statements)
            sqlite3_finalize(statement.second);
        m_statements.clear();
        if (m_db)
            sqlite3_close(m_db);
        m_db = nullptr;
    }

    // Calls perRow(statement) for every row of sql; a statement that cannot
    // run (a table missing, say) gives no rows and counts as failed.
    template<typename PerRow> void rows(const std::string &sql, PerRow &&perRow)
    {
        sqlite3_stmt *statement = prepared(sql);
        if (!statement) {
            failed = true;
            return;
        }
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            perRow(statement);
        if (step != SQLITE_DONE) {
            failed = true;
            forget(sql);
            return;
        }
        sqlite3_reset(statement);
    }

    void exec(const char *sql)
    {
        if (!m_db || sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            failed = true;
    }

    // Changes whenever another connection or process (the store's own
    // connections included) committed to the file since this one last looked.
    qint64 dataVersion()
    {
        qint64 version = -1;
        rows("PRAGMA data_version", [&version](sqlite3_stmt *s) { version = sqlite3_column_int64(s, 0); });
        return version;
    }

    bool failed = false;

private:
    sqlite3_stmt *prepared(const std::string &sql)
    {
        if (!m_db)
            return nullptr;
        const auto found = m_statements.find(sql);
        if (found != m_statements.end())
            return found->second;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        // Tables come and go with the objects they belong to; the statements
        // of dropped ones are not kept for ever.
        if (m_statements.size() > 65536)
            close(false);
        m_statements.emplace(sql, statement);
        return statement;
    }

    void close(bool) // drops every prepared statement, keeping the connection
    {
        for (auto &statement : m_statements)
            sqlite3_finalize(statement.second);
        m_statements.clear();
    }

    void forget(const std::string &sql)
    {
        const auto found = m_statements.find(sql);
        if (found == m_statements.end())
            return;
        sqlite3_finalize(found->second);
        m_statements.erase(found);
    }

    sqlite3 *m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt *> m_statements;
};

unsigned int idColumn(sqlite3_stmt *s, int column)
{
    return unsigned(sqlite3_column_int64(s, column));
}

std::string number(unsigned int id)
{
    return std::to_string(id);
}

// Reads the table name's number after prefix and up to suffix ("" for the
// end of the name); false when the name is not of that shape.
bool numberIn(const QString &name, const char *prefix, const char *suffix, unsigned int *id, int *end = nullptr)
{
    const QLatin1String head(prefix);
    if (!name.startsWith(head))
        return false;
    int i = head.size();
    quint64 value = 0;
    const int first = i;
    while (i < name.size() && name.at(i).isDigit() && i - first < 10)
        value = value * 10 + quint64(name.at(i++).unicode() - '0');
    if (i == first || value > 0xFFFFFFFFu)
        return false;
    const QLatin1String tail(suffix);
    if (end) {
        *end = i;
    } else if (name.midRef(i) != tail) {
        return false;
    }
    *id = unsigned(value);
    return true;
}

// The rows of the project the picture is made of, as read.
struct Rows {
    IdList rules; // store order
    std::unordered_map<unsigned int, NodeSet> sources;
    std::unordered_map<unsigned int, NodeSet> destinations;
    IdList supers; // store order
    std::unordered_map<unsigned int, IdList> keys; // by super node, store order
    std::map<uint64_t, std::vector<MemberRow>> members; // by super node and key
    transfer::SetMembers sets; // every set read, each kept up to date
    std::vector<std::pair<QString, unsigned int>> matrices; // serial, address; store order
};

} // namespace

struct ProjectCheck::State {
    Reader reader;
    QString file;
    unsigned int generation = 0;
    bool open = false;
    bool valid = false; // rows hold a read of the project
    bool failed = false; // the last read met a failed statement
    bool triggers = false;
    bool verify = false;
    qint64 version = -1;
    int lastRead = 0;
    Rows rows;
    std::shared_ptr<const Picture> picture;
    Outcomes outcomes; // against picture

    void readMatrices()
    {
        rows.matrices.clear();
        reader.rows("select serial, ip from matrix_list", [this](sqlite3_stmt *s) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
            rows.matrices.emplace_back(QString::fromUtf8(text ? text : ""), idColumn(s, 1));
        });
    }

    void readRuleSide(unsigned int rule, bool sources)
    {
        NodeSet &side = (sources ? rows.sources : rows.destinations)[rule];
        side.clear();
        reader.rows("select id from static_rule_" + number(rule) + (sources ? "_src" : "_dst"),
                    [&side](sqlite3_stmt *s) { side.push_back(idColumn(s, 0)); });
    }

    // The rule list; the members of rules not read before.
    void readRules()
    {
        rows.rules.clear();
        reader.rows("select id from static_rule_list",
                    [this](sqlite3_stmt *s) { rows.rules.push_back(idColumn(s, 0)); });
        const QSet<unsigned int> listed(rows.rules.begin(), rows.rules.end());
        for (auto *sides : { &rows.sources, &rows.destinations }) {
            for (auto it = sides->begin(); it != sides->end();)
                it = listed.contains(it->first) ? std::next(it) : sides->erase(it);
        }
        for (const unsigned int rule : rows.rules) {
            if (!rows.sources.count(rule))
                readRuleSide(rule, true);
            if (!rows.destinations.count(rule))
                readRuleSide(rule, false);
        }
    }

    void readMembers(unsigned int super, unsigned int key)
    {
        std::vector<MemberRow> &members = rows.members[superAndKey(super, key)];
        members.clear();
        reader.rows("select id, type from super_dev_" + number(super) + "_key_" + number(key),
                    [&members](sqlite3_stmt *s) {
                        MemberRow row;
                        row.id = idColumn(s, 0);
                        row.type = idColumn(s, 1);
                        members.push_back(row);
                    });
    }

    // The keys of super node super; the members of keys not read before.
    void readKeys(unsigned int super)
    {
        IdList &keys = rows.keys[super];
        keys.clear();
        reader.rows("select id from super_dev_" + number(super) + "_key",
                    [&keys](sqlite3_stmt *s) { keys.push_back(idColumn(s, 0)); });
        const QSet<unsigned int> listed(keys.begin(), keys.end());
        const auto first = rows.members.lower_bound(superAndKey(super, 0));
        const auto last = rows.members.upper_bound(superAndKey(super, 0xFFFFFFFFu));
        for (auto it = first; it != last;)
            it = listed.contains(unsigned(it->first & 0xFFFFFFFFu)) ? std::next(it) : rows.members.erase(it);
        for (const unsigned int key : keys) {
            if (!rows.members.count(superAndKey(super, key)))
                readMembers(super, key);
        }
    }

    // The super node list; the keys of super nodes not read before.
    void readSupers()
    {
        rows.supers.clear();
        reader.rows("select id from super_device_list",
                    [this](sqlite3_stmt *s) { rows.supers.push_back(idColumn(s, 0)); });
        const QSet<unsigned int> listed(rows.supers.begin(), rows.supers.end());
        for (auto it = rows.keys.begin(); it != rows.keys.end();)
            it = listed.contains(it->first) ? std::next(it) : rows.keys.erase(it);
        for (auto it = rows.members.begin(); it != rows.members.end();)
            it = listed.contains(unsigned(it->first >> 32)) ? std::next(it) : rows.members.erase(it);
        for (const unsigned int super : rows.supers) {
            if (!rows.keys.count(super))
                readKeys(super);
        }
    }

    void readSet(unsigned int set)
    {
        std::vector<MemberRow> &members = rows.sets[set];
        members.clear();
        reader.rows("select type, id from set_" + number(set), [&members](sqlite3_stmt *s) {
            MemberRow row;
            row.type = idColumn(s, 0);
            row.id = idColumn(s, 1);
            members.push_back(row);
        });
    }

    // Reads every set the keys reach, directly or through other sets, that
    // has not been read yet: the expansion then never needs the store.
    void readReachedSets()
    {
        std::vector<unsigned int> wanted;
        QSet<unsigned int> asked;
        const auto want = [&](const std::vector<MemberRow> &members) {
            for (const MemberRow &member : members) {
                if (memberKindOf(member.type) == MemberKind::Set && !rows.sets.contains(member.id)
                    && !asked.contains(member.id)) {
                    asked.insert(member.id);
                    wanted.push_back(member.id);
                }
            }
        };
        for (const auto &key : rows.members)
            want(key.second);
        // A set read again may name a set not read yet.
        for (auto it = rows.sets.cbegin(); it != rows.sets.cend(); ++it)
            want(it.value());
        while (!wanted.empty()) {
            const unsigned int set = wanted.back();
            wanted.pop_back();
            readSet(set);
            want(rows.sets.value(set));
        }
    }

    void readWhole()
    {
        rows = Rows();
        int found = 0;
        reader.rows("select count(*) from sqlite_master where type='trigger'",
                    [&found](sqlite3_stmt *s) { found = sqlite3_column_int(s, 0); });
        triggers = found > 0;
        readMatrices();
        readRules();
        readSupers();
        readReachedSets();
    }

    // Reads again what writes to tables may have changed; *read tells
    // whether any of them is one the picture is made of. False when a table
    // is not one the check can place: then everything is read.
    bool readTables(const QStringList &tables, bool *read)
    {
        *read = false;
        bool rules = false, supers = false, matrices = false;
        std::vector<std::pair<unsigned int, bool>> sides;
        std::vector<unsigned int> keyLists, sets;
        std::vector<std::pair<unsigned int, unsigned int>> keys;
        for (const QString &table : tables) {
            unsigned int id = 0, key = 0;
            int end = 0;
            if (table == QLatin1String("proxy_list") || table == QLatin1String("comm_device_list")
                || table == QLatin1String("set_list")) {
                continue;
            } else if (table == QLatin1String("matrix_list")) {
                matrices = true;
            } else if (table == QLatin1String("static_rule_list")) {
                rules = true;
            } else if (table == QLatin1String("super_device_list")) {
                supers = true;
            } else if (numberIn(table, "static_rule_", "_src", &id)) {
                sides.emplace_back(id, true);
            } else if (numberIn(table, "static_rule_", "_dst", &id)) {
                sides.emplace_back(id, false);
            } else if (numberIn(table, "set_", "", &id)) {
                sets.push_back(id);
            } else if (numberIn(table, "super_dev_", "_key", &id)) {
                keyLists.push_back(id);
            } else if (numberIn(table, "super_dev_", nullptr, &id, &end)
                       && table.midRef(end).startsWith(QLatin1String("_key_"))
                       && numberIn(table.mid(end), "_key_", "", &key)) {
                keys.emplace_back(id, key);
            } else {
                return false;
            }
            *read = true;
        }
        if (!*read)
            return true;
        // Lists first: they tell which members belong to the project now.
        if (matrices)
            readMatrices();
        if (rules)
            readRules();
        if (supers)
            readSupers();
        const QSet<unsigned int> listedSupers(rows.supers.begin(), rows.supers.end());
        for (const unsigned int super : keyLists) {
            if (listedSupers.contains(super))
                readKeys(super);
        }
        for (const auto &side : sides) {
            if (std::find(rows.rules.begin(), rows.rules.end(), side.first) != rows.rules.end())
                readRuleSide(side.first, side.second);
        }
        for (const auto &key : keys) {
            const auto listed = rows.keys.find(key.first);
            if (listed != rows.keys.end()
                && std::find(listed->second.begin(), listed->second.end(), key.second) != listed->second.end())
                readMembers(key.first, key.second);
        }
        for (const unsigned int set : sets) {
            if (rows.sets.contains(set))
                readSet(set);
        }
        readReachedSets();
        return true;
    }

    // The picture the rows make, as the project reader would make it from
    // the store.
    std::shared_ptr<Picture> build() const
    {
        auto picture = std::make_shared<Picture>();
        transfer::ProjectPicture &project = picture->project;
        project.rules.reserve(rows.rules.size());
        for (const unsigned int id : rows.rules) {
            transfer::ProjectRule rule;
            rule.id = id;
            rule.position = unsigned(project.rules.size() + 1);
            const auto src = rows.sources.find(id);
            const auto dst = rows.destinations.find(id);
            if (src != rows.sources.end())
                rule.src = src->second;
            if (dst != rows.destinations.end())
                rule.dst = dst->second;
            transfer::normalise(rule.src);
            transfer::normalise(rule.dst);
            project.rules.push_back(std::move(rule));
        }
        project.supers = rows.supers;
        transfer::SetExpansions expansions;
        const std::vector<MemberRow> none;
        for (const unsigned int super : rows.supers) {
            const auto keys = rows.keys.find(super);
            if (keys == rows.keys.end())
                continue;
            for (const unsigned int number : keys->second) {
                const auto members = rows.members.find(superAndKey(super, number));
                transfer::ProjectKey key;
                key.super = super;
                key.key = number;
                const QList<unsigned int> nodes = transfer::expandMembers(
                    members != rows.members.end() ? members->second : none, rows.sets, &expansions);
                key.nodes.assign(nodes.cbegin(), nodes.cend());
                key.sorted = key.nodes;
                transfer::normalise(key.sorted);
                project.keys.push_back(std::move(key));
            }
        }
        std::stable_sort(project.keys.begin(), project.keys.end(),
                         [](const transfer::ProjectKey &a, const transfer::ProjectKey &b) {
                             return superAndKey(a.super, a.key) < superAndKey(b.super, b.key);
                         });
        derive(*picture);
        for (const auto &matrix : rows.matrices) {
            // A serial stored twice is looked up by its lowest id: its first row.
            if (!picture->registered.contains(matrix.first))
                picture->registered.insert(matrix.first, matrix.second);
        }
        return picture;
    }

    // Makes the picture of the rows the held one, unless it says what the
    // held one says: then the outcomes compared with that one still hold.
    void rebuild()
    {
        std::shared_ptr<Picture> fresh = build();
        if (picture && sameProject(*picture, *fresh))
            return;
        picture = std::move(fresh);
        outcomes.clear();
    }
};

ProjectCheck::ProjectCheck()
    : d(new State)
{
}

ProjectCheck::~ProjectCheck() = default;

bool ProjectCheck::needsVerifying() const
{
    return d->verify;
}

int ProjectCheck::lastRead() const
{
    return d->lastRead;
}

CheckResult ProjectCheck::run(const CheckRequest &request)
{
    State &s = *d;
    if (request.file != s.file || request.generation != s.generation || !s.open) {
        s.file = request.file;
        s.generation = request.generation;
        s.open = s.reader.open(request.file);
        s.valid = false;
        s.picture.reset();
        s.outcomes.clear();
    }
    s.reader.failed = false;
    // One read transaction: every row read belongs to the same state of the
    // file, the one the data version names.
    s.reader.exec("BEGIN");
    const qint64 version = s.reader.dataVersion();
    // Another program's commit shows only as a new data version. So does a
    // write of this process; when both may have happened the tables this
    // process wrote are read now and the whole project once the check is
    // idle (verify), so that nothing another program wrote in between is
    // kept from view for longer than that.
    const bool others = version != s.version;
    bool whole = !s.valid || s.failed || s.triggers || request.whole || version < 0
        || ((others || s.verify) && !request.wrote);
    bool read = false;
    if (!whole && !request.tables.isEmpty() && !s.readTables(request.tables, &read))
        whole = true;
    if (whole)
        s.readWhole();
    s.reader.exec("COMMIT");
    s.lastRead = whole ? 2 : read ? 1 : 0;
    if (whole)
        s.verify = false;
    else if (others)
        s.verify = true;
    s.version = version;
    s.valid = true;
    s.failed = s.reader.failed || !s.open;
    if (whole || read || !s.picture)
        s.rebuild();

    CheckResult result;
    result.generation = request.generation;
    // A picture that may lack another program's commit (until verified) or
    // that met a failed read is shown, but no one may keep it as a fresh read.
    result.mark = s.failed || s.verify ? halvex::store::ChangeMark() : request.mark;
    result.picture = s.picture;
    result.withoutTriggers = !s.triggers;
    Outcomes outcomes;
    outcomes.reserve(int(request.matrices.size()));
    for (const std::shared_ptr<const MatrixEntry> &matrix : request.matrices) {
        const auto known = s.outcomes.constFind(matrix->serial);
        if (known != s.outcomes.constEnd() && known.value().revision == matrix->revision) {
            outcomes.insert(matrix->serial, known.value());
            continue;
        }
        Outcome outcome;
        outcome.revision = matrix->revision;
        outcome.summary = summarise(*s.picture, *matrix);
        outcomes.insert(matrix->serial, outcome);
    }
    s.outcomes = outcomes;
    result.outcomes = std::move(outcomes);
    return result;
}

void ProjectCheck::verify()
{
    State &s = *d;
    if (!s.verify || !s.open)
        return;
    s.reader.failed = false;
    s.reader.exec("BEGIN");
    const qint64 version = s.reader.dataVersion();
    s.readWhole();
    s.reader.exec("COMMIT");
    s.verify = false;
    s.version = version;
    s.failed = s.reader.failed;
    s.rebuild();
}

} // namespace compare
