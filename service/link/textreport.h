#ifndef HALVEX_TEXTREPORT_H
#define HALVEX_TEXTREPORT_H

// The text report a matrix announces itself with: "key:value" lines.

#include "halvex_records.h"

struct TextReport {
    static constexpr int SerialMax = 27;
    static constexpr int ChannelListMax = 4095;

    char serial[SerialMax + 1];              // cut to SerialMax characters
    MATRIX_BASE_CFG base;                    // addresses as inet_addr gives them
    char channelList[ChannelListMax + 1];    // cut to ChannelListMax characters
};

// Parses length bytes of payload (the text ends at the first NUL or at the end)
// into *report. False, with *report unspecified, unless the text holds
// "DevType:" followed by the number 2. Keys not given leave their field 0 or
// empty; a repeated key keeps its last value. Nothing outside payload is read.
bool parseTextReport(const char *payload, int length, TextReport *report);

#endif // HALVEX_TEXTREPORT_H
