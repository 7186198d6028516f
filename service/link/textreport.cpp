/*
 * Turns a matrix's "key:value" text into a TextReport. The payload is first copied into a
 * terminated buffer, since parsing writes into the text. Once the device type matches, keys and
 * values are cut in turn, and each pair fills the field its key names.
 */
#include "textreport.h"

#include "halvex_platform.h"
#include "tokenizer.h"

#include <QVarLengthArray>

#include <cstdlib>
#include <cstring>

namespace {

// atoi's result, without atoi's undefined behaviour on overflow.
int decimal(const char *text)
{
    return int(std::strtol(text, nullptr, 10));
}

void copyCut(char *to, const char *from, int max)
{
    // With max 27, a 30-character value copies 27 bytes and puts the NUL at to[27], so the target
    // needs max + 1 bytes.
    const size_t n = strnlen(from, size_t(max));
    std::memcpy(to, from, n);
    to[n] = '\0';
}

void storeValue(const char *key, const char *value, TextReport *report)
{
    MATRIX_BASE_CFG &base = report->base;
    // Keys must match exactly, case included; pairs with other keys, DevType among them, are
    // ignored.
    if (std::strcmp(key, "Serial") == 0)
        copyCut(report->serial, value, TextReport::SerialMax);
    else if (std::strcmp(key, "IPAddress") == 0)
        base.ipAddress = inet_addr(value);
    else if (std::strcmp(key, "Netmask") == 0)
        base.netmask = inet_addr(value);
    else if (std::strcmp(key, "Gateway") == 0)
        base.gateway = inet_addr(value);
    else if (std::strcmp(key, "ManagerIp") == 0)
        base.managerIp = inet_addr(value);
    else if (std::strcmp(key, "BackupMsIp") == 0)
        base.backupMsIp = inet_addr(value);
    else if (std::strcmp(key, "Version") == 0)
        base.version = decimal(value);
    else if (std::strcmp(key, "JBDepth") == 0)
        base.jbDepth = decimal(value);
    else if (std::strcmp(key, "MtxChannelList") == 0)
        copyCut(report->channelList, value, TextReport::ChannelListMax);
}

} // namespace

bool parseTextReport(const char *payload, int length, TextReport *report)
{
    if (!payload || length <= 0)
        return false;
    // A NUL-terminated working copy: the tokenizer cuts it, and the C
    // conversions below must never run past the datagram.
    QVarLengthArray<char, 1461> text(length + 1);
    const char *end = static_cast<const char *>(std::memchr(payload, '\0', size_t(length)));
    const int size = end ? int(end - payload) : length;
    std::memcpy(text.data(), payload, size_t(size));
    text[size] = '\0';

    // This search must precede the tokenizer, which overwrites the first colon with NUL and would
    // hide later text. The 8 skips "DevType:" itself.
    const char *devType = std::strstr(text.data(), "DevType:");
    if (!devType || decimal(devType + 8) != 2)
        return false;

    std::memset(report, 0, sizeof *report);
    Tokenizer tokens(text.data());
    for (;;) {
        const char *key = tokens.next(":");
        if (!key)
            break;
        // Only a newline ends a value, so later colons stay part of it.
        const char *value = tokens.next("\n");
        if (!value)
            break;
        storeValue(key, value, report);
    }
    return true;
}
