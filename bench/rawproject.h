#ifndef RAWPROJECT_H
#define RAWPROJECT_H

// The floor the project-reading benchmarks compare against: a project file
// read with SQLite's C API alone, every statement prepared once, and sets
// expanded the way the downloads expand them.

#include "halvex_records.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RawProject
{
public:
    using Nodes = std::vector<unsigned int>;

    // who names the benchmark in its messages.
    RawProject(const std::string &file, const char *who)
        : m_who(who)
    {
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: raw open failed: %s\n", m_who, sqlite3_errmsg(m_db));
    }
    ~RawProject()
    {
        for (auto &statement : m_statements)
            sqlite3_finalize(statement.second);
        sqlite3_close(m_db);
    }
    RawProject(const RawProject &) = delete;
    RawProject &operator=(const RawProject &) = delete;

protected:
    static unsigned int column(sqlite3_stmt *s, int i) { return unsigned(sqlite3_column_int64(s, i)); }

    static void appendOnce(Nodes &nodes, unsigned int node)
    {
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
    }

    // Runs sql, handing each row to row; counts the rows.
    void run(const std::string &sql, const std::function<void(sqlite3_stmt *)> &row)
    {
        sqlite3_stmt *&statement = m_statements[sql];
        if (!statement && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: cannot prepare %s: %s\n", m_who, sql.c_str(), sqlite3_errmsg(m_db));
            return;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            row(statement);
            ++m_rows;
        }
        sqlite3_reset(statement);
    }

    // A set's nodes as the download expands them: depth first, a nested set
    // where it stands, each set entered once and each node kept once; every
    // set expanded once per pass.
    const Nodes &expand(unsigned int set)
    {
        const auto found = m_expanded.find(set);
        if (found != m_expanded.end())
            return found->second;
        Nodes nodes, entered;
        walk(set, nodes, entered);
        return m_expanded[set] = std::move(nodes);
    }

    // A new pass: sets are expanded afresh and rows counted from 0.
    void startPass()
    {
        m_expanded.clear();
        m_rows = 0;
    }
    size_t rows() const { return m_rows; }

private:
    void walk(unsigned int set, Nodes &nodes, Nodes &entered)
    {
        entered.push_back(set);
        std::vector<std::pair<unsigned int, unsigned int>> members;
        run("select type, id from set_" + std::to_string(set),
            [&members](sqlite3_stmt *s) { members.emplace_back(column(s, 0), column(s, 1)); });
        for (const auto &member : members) {
            if (memberKindOf(member.first) != MemberKind::Set)
                appendOnce(nodes, member.second);
            else if (std::find(entered.begin(), entered.end(), member.second) == entered.end())
                walk(member.second, nodes, entered);
        }
    }

    const char *m_who;
    sqlite3 *m_db = nullptr;
    std::map<std::string, sqlite3_stmt *> m_statements;
    std::map<unsigned int, Nodes> m_expanded;
    size_t m_rows = 0;
};

} // namespace benchsupport

#endif // RAWPROJECT_H
