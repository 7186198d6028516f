#ifndef HALVEX_TEXTREPORT_H
#define HALVEX_TEXTREPORT_H

// The text report a matrix announces itself with: "key:value" lines.

#include "halvex_records.h"

#include <QVarLengthArray>

// One report, tokenised once. Values stay text until asked for, because the
// report of a known matrix is usually thrown away after its serial is read.
class TextReportScan
{
public:
    static constexpr int SerialMax = 27;
    static constexpr int ChannelListMax = 4095;

    // Scans length bytes of payload (the text ends at the first NUL or at the
    // end). False unless the text holds "DevType:" followed by the number 2.
    // Nothing outside payload is read.
    bool scan(const char *payload, int length);

    // Cut to SerialMax characters; empty when the report has no serial.
    void serial(char (&out)[SerialMax + 1]) const;
    // Keys not given leave their field 0; a repeated key gives its last value.
    void baseCfg(MATRIX_BASE_CFG *out) const;
    // The "IPAddress" value as inet_addr gives it (network order), 0 when absent.
    unsigned int statedAddress() const { return address(IPAddress); }
    // Cut to ChannelListMax characters.
    void channelList(char (&out)[ChannelListMax + 1]) const;

private:
    enum Key { Serial, IPAddress, Netmask, Gateway, ManagerIp, BackupMsIp, Version, JBDepth, MtxChannelList, KeyCount };
    static int keyOf(const char *key, size_t length);
    unsigned int address(Key key) const;
    int number(Key key) const;

    QVarLengthArray<char, 1461> m_text;
    const char *m_values[KeyCount] = {};
};

// The whole report converted, for callers that want every field.
struct TextReport {
    char serial[TextReportScan::SerialMax + 1];
    MATRIX_BASE_CFG base;
    char channelList[TextReportScan::ChannelListMax + 1];
};

// Parses into *report; false, with *report unspecified, as TextReportScan::scan.
bool parseTextReport(const char *payload, int length, TextReport *report);

#endif // HALVEX_TEXTREPORT_H
