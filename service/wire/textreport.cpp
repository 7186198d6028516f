/*
 * Turns a datagram of "key:value" lines into typed fields in two stages. The scan copies the
 * payload, checks its device type and keeps one pointer per known key into that copy. The getters
 * convert or copy a value only when asked, so they need a scan that returned true and a scan
 * object that still exists. parseTextReport runs both stages on a local scan object, and its
 * result stays valid because the texts are copied out.
 */
#include "wire/textreport.h"

#include "halvex_platform.h"
#include "wire/tokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// atoi's result, without atoi's undefined behaviour on overflow.
int decimal(const char *text)
{
    // Conversion stops at the first character that is not a digit, and text without a leading
    // number gives 0.
    return int(std::strtol(text, nullptr, 10));
}

// N comes from the array itself, so the limit cannot drift from the buffer: a 30-character serial
// into char[28] keeps 27 characters and gets its NUL at index 27.
template<size_t N> void copyCut(char (&to)[N], const char *from)
{
    const size_t n = from ? strnlen(from, N - 1) : 0;
    if (n > 0)
        std::memcpy(to, from, n);
    to[n] = '\0';
}

} // namespace

// Choosing by length first keeps memcmp inside the token.
int TextReportScan::keyOf(const char *key, size_t length)
{
    // Keys are compared as whole words, case-sensitive.
    switch (length) {
    case 6:
        return std::memcmp(key, "Serial", 6) == 0 ? Serial : -1;
    case 7:
        if (std::memcmp(key, "Netmask", 7) == 0)
            return Netmask;
        if (std::memcmp(key, "Gateway", 7) == 0)
            return Gateway;
        if (std::memcmp(key, "Version", 7) == 0)
            return Version;
        if (std::memcmp(key, "JBDepth", 7) == 0)
            return JBDepth;
        return -1;
    case 9:
        if (std::memcmp(key, "IPAddress", 9) == 0)
            return IPAddress;
        return std::memcmp(key, "ManagerIp", 9) == 0 ? ManagerIp : -1;
    case 10:
        return std::memcmp(key, "BackupMsIp", 10) == 0 ? BackupMsIp : -1;
    case 14:
        return std::memcmp(key, "MtxChannelList", 14) == 0 ? MtxChannelList : -1;
    default:
        return -1;
    }
}

bool TextReportScan::scan(const char *payload, int length)
{
    if (!payload || length <= 0)
        return false;
    // A NUL-terminated working copy: the tokenizer cuts it, and the C
    // conversions must never run past the datagram.
    const char *end = static_cast<const char *>(std::memchr(payload, '\0', size_t(length)));
    const int size = end ? int(end - payload) : length;
    m_text.resize(size + 1);
    std::memcpy(m_text.data(), payload, size_t(size));
    m_text[size] = '\0';

    // Must run before the tokenizer, whose first cut would end the text for strstr.
    const char *devType = std::strstr(m_text.data(), "DevType:");
    if (!devType || decimal(devType + 8) != 2)
        return false;

    std::fill(std::begin(m_values), std::end(m_values), nullptr);
    Tokenizer tokens(m_text.data());
    for (;;) {
        const char *key = tokens.next(":");
        if (!key)
            break;
        // Read now, because the next call overwrites the length.
        const size_t keyLength = tokens.length();
        const char *value = tokens.next("\n");
        if (!value)
            break;
        const int k = keyOf(key, keyLength);
        if (k >= 0)
            m_values[k] = value;
    }
    return true;
}

unsigned int TextReportScan::address(Key key) const
{
    // Text that is no address gives INADDR_NONE, all bits set, not 0.
    return m_values[key] ? inet_addr(m_values[key]) : 0;
}

int TextReportScan::number(Key key) const
{
    return m_values[key] ? decimal(m_values[key]) : 0;
}

void TextReportScan::serial(char (&out)[SerialMax + 1]) const
{
    copyCut(out, m_values[Serial]);
}

void TextReportScan::baseCfg(MATRIX_BASE_CFG *out) const
{
    out->version = number(Version);
    out->ipAddress = address(IPAddress);
    out->netmask = address(Netmask);
    out->gateway = address(Gateway);
    out->managerIp = address(ManagerIp);
    out->backupMsIp = address(BackupMsIp);
    out->jbDepth = number(JBDepth);
}

void TextReportScan::channelList(char (&out)[ChannelListMax + 1]) const
{
    copyCut(out, m_values[MtxChannelList]);
}

bool parseTextReport(const char *payload, int length, TextReport *report)
{
    TextReportScan scan;
    if (!scan.scan(payload, length))
        return false;
    scan.serial(report->serial);
    scan.baseCfg(&report->base);
    scan.channelList(report->channelList);
    return true;
}
