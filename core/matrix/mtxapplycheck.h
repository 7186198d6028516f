#ifndef MTXAPPLYCHECK_H
#define MTXAPPLYCHECK_H

#include "halvex.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// Before the whole project goes to the network: for every registered matrix,
// whether it is there, what differs, whether what would be sent fits its
// frame and whether anyone else claims its serial, and from that a verdict.
// The program's dialog and the command line show the same rows.
//
// What a matrix is sent is only what differs: the static rules, the super
// node programming (every super node), and, when asked, the base settings
// with the registered address, since those move the matrix to another
// address. The comparison is the library's, against the picture of the
// project it holds; the capacity is the downloads' own measure.
// Call from the thread that called WxapInitial, like every registry call.
class MtxApplyCheck
{
    Q_DECLARE_TR_FUNCTIONS(MtxApplyCheck)

public:
    // The parts an apply can send, as bits.
    enum Part { Rules = 1, SuperNodes = 2, BaseSettings = 4 };

    enum class Verdict {
        Ready, // something to send, and everything that differs will be
        Warning, // selectable, but nothing to send or some difference stays
        Blocked, // nothing may or can be sent
    };

    struct Options {
        bool baseSettings = false; // send the registered address where it differs
    };

    struct Row {
        QString serial;
        QString name;
        unsigned int registeredIp = 0; // host order
        bool online = false;
        unsigned int heardIp = 0; // host order: where its reports come from; 0 when never heard
        unsigned int otherSenderIp = 0; // host order: the second sender of its serial, 0 when none
        MATRIX_DIFF_SUMMARY summary = {};
        int differs = 0; // Part bits of what disagrees with the project
        int toSend = 0; // Part bits the apply would send
        QString differsText; // what differs, in one line
        QString fitsText; // whether it fits the wire; the refusal when not
        QString sendersText; // the addresses its serial is heard from, when two
        Verdict verdict = Verdict::Blocked;
        QString reason; // the verdict in words
    };

    // One row per registered matrix, in store order. Reads the project's
    // capacity once, and per matrix only where the tightest matrix's limit
    // would refuse its rules.
    static QList<Row> check(const Options &options);
    // The same for one serial; the capacity is read for it alone.
    static Row checkOne(const QString &serial, const Options &options);

    // "就绪", "注意", "受阻".
    static QString verdictText(Verdict verdict);
    // "静态规则", "超级节点配置", "基本设置", joined with "、".
    static QString partsText(int parts);

private:
    struct Capacity;
    static Row checkWith(const QString &serial, const QString &name, unsigned int ip, const Options &options,
                         Capacity &capacity);
};

#endif // MTXAPPLYCHECK_H
