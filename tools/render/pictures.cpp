/*
 * Gives the sample project a routing plan and a handful of matrices, then draws three pages from
 * them. fillRouting writes zones, nodes, rules, sets and key members to the store; fillMatrices
 * registers matrices there and feeds the registry what they would have reported, so no device link
 * is needed. renderPictures runs both before it builds its window, then clicks through the static
 * rule, super node and matrix pages.
 */
#include "pictures.h"

#include "domain/constants.h"
#include "halvex.h"
#include "mainwindow.h"
#include "mtxnetworkpanel.h"
#include "qmtxmanagerdlg.h"
#include "registry/qmatrixmanager.h"
#include "save.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <arpa/inet.h>
#include <cstdio>

namespace {

const char *const kZones[] = { "大厅", "一层", "二层", "后台" };
const char *const kNodes[] = { "入口", "服务台", "东侧", "西侧", "舞台", "控制室" };

// Zone 4, group 5 gives 0x405; both count from 1 here, while the name tables start at 0.
unsigned int node(int zone, int group)
{
    return (static_cast<unsigned int>(zone) << 8) | static_cast<unsigned int>(group);
}

// Creates the rule before its members, which refer to it by number.
void addRule(unsigned int rule, std::initializer_list<unsigned int> sources,
             std::initializer_list<unsigned int> destinations)
{
    MatrixDbStaticRuleListAdd(rule);
    for (const unsigned int id : sources)
        MatrixDbStaticRuleAddSrc(rule, id);
    for (const unsigned int id : destinations)
        MatrixDbStaticRuleAddDst(rule, id);
}

void fillRouting()
{
    // Makes 4 x 6 = 24 nodes, each named by its zone and place: node(2, 3) is 一层 followed by 东侧.
    for (int zone = 1; zone <= 4; ++zone) {
        MatrixDbProxyAdd(zone, QString::fromUtf8(kZones[zone - 1]));
        for (int group = 1; group <= 6; ++group)
            MatrixDbCommDevAdd(node(zone, group), QString::fromUtf8(kZones[zone - 1]) + QString::fromUtf8(kNodes[group - 1]));
    }
    addRule(1, { node(1, 1), node(1, 2) }, { node(2, 1), node(2, 2), node(3, 1) });
    addRule(4, { node(1, 2) }, { node(4, 5) });
    addRule(5, { node(4, 6) }, { node(1, 1), node(2, 3), node(3, 4), node(4, 5) });
    addRule(6, { node(2, 4), node(3, 2) }, { node(2, 1) });

    const unsigned int super6 = halvex::domain::superNodeId(6);
    MatrixDbSetContentAdd(1, node(1, 1), SET_TYPE_COMM_DEVICE);
    MatrixDbSetContentAdd(1, node(2, 1), SET_TYPE_COMM_DEVICE);
    // Here 2 is a set id, not a node. Set 1 thus reaches 0x101 and 0x201 directly and 0x301
    // through set 2, and key 0 below gets all three by holding set 1.
    MatrixDbSetContentAdd(1, 2, SET_TYPE_SET);
    MatrixDbSetContentAdd(2, node(3, 1), SET_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(super6, 0, 1, KEY_CONTENT_TYPE_SET);
    MatrixDbSuperDevKeyContentAdd(super6, 1, node(2, 1), KEY_CONTENT_TYPE_COMM_DEVICE);
    MatrixDbSuperDevKeyContentAdd(super6, 1, node(2, 2), KEY_CONTENT_TYPE_COMM_DEVICE);
    // Label and member follow from the same remainders, so they agree: key 7 has 7 % 4 = 3 and 7 %
    // 6 = 1, hence 后台服务台 and node(4, 2).
    for (unsigned int key = 2; key < 12; ++key) {
        MatrixDbSuperDevKeyAdd(super6, key, QString::fromUtf8(kZones[key % 4]) + QString::fromUtf8(kNodes[key % 6]));
        MatrixDbSuperDevKeyContentAdd(super6, key, node(int(key % 4) + 1, int(key % 6) + 1),
                                      KEY_CONTENT_TYPE_COMM_DEVICE);
    }
}

// Registered matrices on two subnets, most of them heard, one silent, one
// heard from elsewhere, and one heard but not registered.
void fillMatrices()
{
    // A null registered address leaves the matrix out of the project; a null heard address leaves
    // it out of the registry.
    struct Matrix {
        const char *serial;
        const char *name;
        const char *registered;
        const char *heard;
    };
    const Matrix matrices[] = {
        { "CV0000000101", "一号机房", "192.168.1.10", "192.168.1.10" },
        { "CV0000000102", "二号机房", "192.168.1.11", "192.168.1.11" },
        { "CV0000000103", "舞台", "192.168.1.12", nullptr },
        { "CV0000000104", "后台", "192.168.2.20", "192.168.2.21" },
        { "CV0000000105", nullptr, nullptr, "192.168.2.30" },
        { "CV0000000106", "广播", "192.168.2.40", "192.168.2.40" },
    };
    unsigned int id = 1;
    for (const Matrix &matrix : matrices) {
        const QString serial = QString::fromLatin1(matrix.serial);
        if (matrix.registered)
            MatrixDbMatrixAdd(id++, QString::fromUtf8(matrix.name), serial, ntohl(inet_addr(matrix.registered)));
        if (!matrix.heard)
            continue;
        Witness witness;
        witness.sender = witness.stated = ntohl(inet_addr(matrix.heard));
        witness.nowMs = trustClockMs();
        matrixManager()->hear(serial, witness);
        MATRIX_BASE_CFG cfg = {};
        // Unlike the witness, the configuration keeps the network order that inet_addr() returns.
        cfg.ipAddress = inet_addr(matrix.heard);
        MatrixManagerReportBaseCfg(serial, &cfg);
        MatrixManagersetBaseInfoGetFlag(serial);
        MatrixManagersetRuleGetFlag(serial);
        MatrixManagersetSuperGetFlag(serial);
    }
    // A second host answering for the last serial: a conflict.
    Witness other;
    // The serial was just heard from .40, and now .41 claims it too.
    other.sender = other.stated = ntohl(inet_addr("192.168.2.41"));
    other.nowMs = trustClockMs();
    matrixManager()->hear(QStringLiteral("CV0000000106"), other);
}

// Null when the window has no such button; the caller tests for it.
QPushButton *button(QWidget *window, const char *name)
{
    return window->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

bool renderPictures(const QString &out)
{
    fillRouting();
    fillMatrices();
    MainWindow window;
    window.resize(1280, 720);
    window.show();
    const QList<QPushButton *> menu = window.findChildren<QPushButton *>(QStringLiteral("m_btn"));
    bool ok = true;

    menu.value(MainWindow::MenuStaticRule)->click();
    if (QPushButton *crosspoints = button(&window, "m_btnCrosspoints")) {
        crosspoints->click();
        ok = save(&window, out, QStringLiteral("crosspoint-grid")) && ok;
    }

    menu.value(MainWindow::MenuSuperNode)->click();
    ok = save(&window, out, QStringLiteral("key-panel")) && ok;

    menu.value(MainWindow::MenuMatrix)->click();
    if (auto *page = window.findChild<QMtxManagerDlg *>()) {
        page->networkPanel()->setShown(true);
        // Two checks, so that the history strips have something to show.
        // The check runs on the library's thread; the page follows when done.
        QEventLoop checked;
        // Connected before runCheck(), so that a check that ends quickly is not missed.
        QObject::connect(page, &QMtxManagerDlg::checked, &checked, &QEventLoop::quit);
        // Ends the wait after ten seconds if the check never reports. With the loop as context,
        // the timer is dropped when the loop is destroyed.
        QTimer::singleShot(10000, &checked, &QEventLoop::quit);
        page->runCheck();
        // A quit() that arrives before exec() has no effect, so the loop is entered only while the
        // check is still running; otherwise it would sit until the timer fires.
        if (page->checking())
            checked.exec();
        ok = save(&window, out, QStringLiteral("network-view")) && ok;
        page->networkPanel()->setShown(false);
    }
    return ok;
}
