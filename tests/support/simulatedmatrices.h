#ifndef SIMULATEDMATRICES_H
#define SIMULATEDMATRICES_H

// Simulated matrices for a test over the real transport, each on a 127.x
// address of its own (the library listens on 127.0.0.1), kept until the
// test's cleanup clears them. A test that starts one runs inside a network
// namespace of its own (NETNS in add_unit_test) and links matrix_sim.

#include "link/qwxap.h"
#include "link/wxap.h"
#include "qmatrixsim.h"

#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

class SimulatedMatrices
{
public:
    // A matrix that answers as serial from address and reports every
    // reportMs milliseconds (0: only when asked to, or after it applied a
    // configuration); prepare sets it up before it starts. Null, with a
    // warning that says why, when it could not start.
    QMatrixSim *start(const QString &serial, const char *address, int reportMs,
                      const std::function<void(QMatrixSim &)> &prepare = {})
    {
        auto sim = std::make_unique<QMatrixSim>(serial, QHostAddress(QLatin1String(address)));
        sim->setReportInterval(reportMs);
        if (prepare)
            prepare(*sim);
        if (!sim->start()) {
            qWarning("cannot start the simulator on %s (run inside tests/netns-run): %s", address,
                     qPrintable(sim->errorString()));
            return nullptr;
        }
        m_sims.push_back(std::move(sim));
        return m_sims.back().get();
    }

    // Every matrix stopped and gone, and what they sent heard: a report still
    // waiting in the library's socket would otherwise be taken in after the
    // caller empties the registry, and the registry takes a matrix's rules
    // from the first report it hears, so the next test's matrix of the same
    // serial would seem to hold this one's.
    void clear()
    {
        m_sims.clear();
        if (QWxap *link = wxapInstance())
            link->drainSockets(10000);
    }

private:
    std::vector<std::unique_ptr<QMatrixSim>> m_sims;
};

} // namespace testsupport

#endif // SIMULATEDMATRICES_H
