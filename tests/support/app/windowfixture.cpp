#include "windowfixture.h"

#include "halvex.h"

namespace windowtest {

Fixture::Fixture(Registry registry, Backing backing)
    : testsupport::TemporaryProject(backing)
    , m_registry(registry)
{
}

bool Fixture::init()
{
    if (m_registry == Registry::Emptied) {
        // The registry lives until the process ends; starting it again keeps it.
        MatrixManagerInitial();
        MatrixManagerclearMatrix();
    }
    return startProject();
}

void Fixture::cleanup()
{
    if (m_registry == Registry::Emptied)
        MatrixManagerclearMatrix();
    stop();
}

} // namespace windowtest
