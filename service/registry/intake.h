#ifndef HALVEX_REGISTRY_INTAKE_H
#define HALVEX_REGISTRY_INTAKE_H

// What a matrix reports becomes registry content here: its text report with
// the base settings and channel list, its super node records, and the queries
// that ask for them. The intake takes the transport's frames as its sink and
// sends its queries through a sender; it never sees a socket.

#include "link/link.h"
#include "registry/qmatrixmanager.h"

#include <QElapsedTimer>
#include <QTimer>

namespace halvex {
namespace registry {

// The group copies of the intake's super node queries. A copy to the group
// names no matrix, so one copy of each of the 32 queries asks every matrix
// asked by address since the copies went out last: they go out in rounds, at
// most one round per RoundMs, however many matrices are admitted meanwhile.
// Where many matrices listen on one host (a simulated network), each group
// copy costs the sender a delivery to every listener, so a round sends one
// copy per pass of the event loop.
class GroupQueries
{
public:
    static constexpr int RoundMs = 500;

    explicit GroupQueries(link::FrameSender &sender);
    // A matrix has just been asked by address; a round follows within RoundMs
    // and the time the round takes.
    void request();
    // A round is under way or due.
    bool pending() const { return m_timer.isActive(); }
    // No round is under way or due any more: the matrices that asked are gone.
    void cancel();

private:
    void step();

    link::FrameSender &m_sender;
    QTimer m_timer;
    QElapsedTimer m_sinceRound;
    bool m_wanted = false;
    int m_next;
};

class Intake : public link::FrameSink
{
public:
    Intake(QMatrixManager &registry, link::FrameSender &sender);

    // 0xA2 frames go to textReport, 0x52 frames to superNodeReport; every
    // other command is ignored.
    void takeFrame(const link::Frame &frame) override;
    // Forgets the matrices that fell silent.
    void caughtUp() override;
    // The registry was emptied: what was still to be asked for its matrices
    // is not sent.
    void registryCleared() { m_groupQueries.cancel(); }

    // One text report from sender (its datagram's source) that arrived on
    // local (host order; 0 when unknown). A sender 0 is believed as stated.
    void textReport(unsigned int sender, unsigned int local, const char *payload, int length);
    // One super node record from sender: taken only from the address a matrix
    // is registered from, and only for a super node it was asked about.
    void superNodeReport(unsigned int sender, const char *payload, int length);
    // Sends the 32 super node queries to the matrix's srcIp and notes that
    // they were asked; their group copies follow in the next round.
    void querySupers(MatrixEntry &matrix);
    const GroupQueries &groupQueries() const { return m_groupQueries; }

private:
    QMatrixManager &m_registry;
    link::FrameSender &m_sender;
    GroupQueries m_groupQueries;
};

// The intake of the library's registry; null before MatrixManagerInitial.
Intake *intake();

// Creates the library's intake on registry and makes it the transport's frame
// sink, unless it exists.
void createIntake(QMatrixManager &registry);

// Reads a NUL-terminated channel list into the matrix's rules, numbered from 1
// (MatrixManagerReportRulesString). text is cut into tokens in place, also
// when matrix is null, which stores nothing; a null text reads as an empty
// list.
void readChannelList(MatrixEntry *matrix, char *text);
// Adds one super node record of length bytes to the matrix's super nodes,
// keys and members (MatrixManagerreportMatrixSuperNode).
void readSuperRecord(MatrixEntry &matrix, const char *record, int length);
// Sends the 32 super node queries (0xFFFFFE01 to 0xFFFFFE20) through sender to
// the matrix's srcIp, or to address 0 for a null matrix, and marks them asked.
void querySupers(link::FrameSender &sender, MatrixEntry *matrix);

} // namespace registry
} // namespace halvex

#endif // HALVEX_REGISTRY_INTAKE_H
