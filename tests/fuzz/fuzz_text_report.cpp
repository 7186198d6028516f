// Feeds arbitrary payloads to the text report handler and checks that the
// registry took in exactly what the report parser made of them. No transport is
// open, so the super node queries a report triggers go nowhere.

#include "fuzz_support.h"

#include "halvex_registry.h"
#include "link/qwxap.h"
#include "registry/intake.h"
#include "wire/textreport.h"

#include <QtEndian>

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MatrixManagerInitial();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 2 * QWxap::MaxPayload)
        return 0;
    MatrixManagerclearMatrix();

    auto payload = fuzz::exactCopy(data, size);
    halvex::registry::intake()->textReport(0, 0, payload.get(), int(size));

    TextReport report;
    auto again = fuzz::exactCopy(data, size);
    const bool isReport = parseTextReport(again.get(), int(size), &report);
    if (!isReport) {
        FUZZ_CHECK(MatrixManagergetMatrixNum() == 0);
        return 0;
    }
    // One report, one matrix, under a serial that fits its limit.
    FUZZ_CHECK(MatrixManagergetMatrixNum() == 1);
    FUZZ_CHECK(std::strlen(report.serial) <= size_t(TextReportScan::SerialMax));
    FUZZ_CHECK(std::strlen(report.channelList) <= size_t(TextReportScan::ChannelListMax));
    const QString serial = QString::fromLatin1(report.serial);
    FUZZ_CHECK(MatrixManagergetMatrixs().value(0) == serial);

    MATRIX_BASE_CFG stored;
    FUZZ_CHECK(MatrixManagerGetBaseCfg(serial, &stored) == 0);
    FUZZ_CHECK(std::memcmp(&stored, &report.base, sizeof stored) == 0);
    FUZZ_CHECK(MatrixManagerGetSrcIP(serial) == qFromBigEndian(report.base.ipAddress));
    FUZZ_CHECK(MatrixManagergetBaseInfoGetFlag(serial));
    FUZZ_CHECK(MatrixManagergetRuleGetFlag(serial));
    FUZZ_CHECK(MatrixManagergetSuperGetFlag(serial));

    // A second delivery of the same report changes nothing.
    const int rules = MatrixManagergetRuleNum(serial);
    auto third = fuzz::exactCopy(data, size);
    halvex::registry::intake()->textReport(0, 0, third.get(), int(size));
    FUZZ_CHECK(MatrixManagergetMatrixNum() == 1);
    FUZZ_CHECK(MatrixManagergetRuleNum(serial) == rules);
    return 0;
}
