#ifndef PROJECT_FIXTURE_H
#define PROJECT_FIXTURE_H

// A fresh project in a temporary directory, loaded in the store.

#include "halvex.h"
#include "store/datadir.h"
#include "temporaryproject.h"

class ProjectFixture : public testsupport::TemporaryProject
{
public:
    bool open() { return startProject(1, QStringLiteral("transfer")); }
};

#endif // PROJECT_FIXTURE_H
