#ifndef WINDOWFIXTURE_H
#define WINDOWFIXTURE_H

// The set-up the tests of the program's windows share, from a test's init()
// and cleanup(): a project of its own for each test function (project 1,
// "project", in a data directory of its own, which the program's settings
// file goes to as well), opened in the store, and, for a test whose windows
// read the registry of matrices heard, that registry started and empty. The
// offscreen platform and the check for Qt warnings come from add_unit_test.

#include "temporaryproject.h"

namespace windowtest {

class Fixture : public testsupport::TemporaryProject
{
public:
    enum class Registry {
        Unused,
        // Started once, emptied before and after every test function.
        Emptied,
    };

    explicit Fixture(Registry registry = Registry::Unused, Backing backing = Backing::Disk);

    // From init(): the registry emptied, a new project opened. False when
    // the project could not be made.
    bool init();
    // From cleanup(), once the test's own windows are deleted (they may still
    // read the project): the registry emptied, every store released, the
    // directory removed.
    void cleanup();

    QString databasePath() const { return projectFile(1); }

private:
    Registry m_registry;
};

} // namespace windowtest

#endif // WINDOWFIXTURE_H
