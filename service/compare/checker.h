#ifndef HALVEX_COMPARE_CHECKER_H
#define HALVEX_COMPARE_CHECKER_H

// The background check behind MatrixManagerDiffCheckStart: the project read
// on a read-only SQLite connection of its own, kept between checks and read
// again only where it may have changed, and the registry's entries compared
// with the picture made of it, all on a thread of its own.

#include "compare/comparison.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace compare {

// What the application's thread hands the check.
struct CheckRequest {
    QString file; // the open project's file
    unsigned int generation = 0; // projectGeneration() of that project
    bool whole = false; // read everything (a write whose table is unknown)
    bool wrote = false; // this process wrote to the project since the previous request
    QStringList tables; // the tables those writes went to, lower case
    halvex::store::ChangeMark mark;
    // Copies of the entries to compare, each as of its revision.
    std::vector<std::shared_ptr<const MatrixEntry>> matrices;
};

struct CheckResult {
    unsigned int generation = 0;
    halvex::store::ChangeMark mark; // the request's, or invalid after a failed read
    std::shared_ptr<const Picture> picture;
    bool withoutTriggers = false;
    Outcomes outcomes;
};

// The check's side: its connection, the rows it read and the picture and
// outcomes it keeps. Not thread-safe: one thread at a time, the same one for
// as long as it lives.
class ProjectCheck
{
public:
    ProjectCheck();
    ~ProjectCheck();
    ProjectCheck(const ProjectCheck &) = delete;
    ProjectCheck &operator=(const ProjectCheck &) = delete;

    CheckResult run(const CheckRequest &request);
    // Whether a run could have taken another program's commit for one of
    // this process's writes; verify() then reads the whole project again.
    bool needsVerifying() const;
    void verify();

    // How the last run read the project: 0 nothing, 1 some tables, 2 all.
    int lastRead() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace compare

#endif // HALVEX_COMPARE_CHECKER_H
