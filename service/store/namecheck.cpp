/*
 * Judges whether a text can be stored as a name and, if not, returns the message to show.
 * nameProblem checks the length, then the characters one by one, then the surrogates, then for
 * blanks only, and returns at the first problem, so a name with several gets a single message.
 */
#include "namecheck.h"

#include <QCoreApplication>

namespace halvex {
namespace store {

namespace {

bool isLineOrControl(QChar ch)
{
    const QChar::Category category = ch.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

// The characters that reorder the text around them: a name holding one can
// show in a list as something other than what it is.
bool isDirectionControl(QChar ch)
{
    const ushort c = ch.unicode();
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Steps over a high unit together with the low one right after it. A surrogate still met by the
// loop therefore has no partner: a low one on its own, or a high one at the end or before anything
// but a low one.
bool hasLoneSurrogate(const QString &name)
{
    for (int i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

QString nameProblem(const QString &name, NameRule rule)
{
    if (name.size() > NameMaxLength)
        return QCoreApplication::translate("NameCheck", "名字有 %1 个字符，最多 %2 个")
            .arg(name.size())
            .arg(NameMaxLength);
    bool blankOnly = true;
    for (const QChar ch : name) {
        if (isLineOrControl(ch))
            return QCoreApplication::translate("NameCheck", "名字不能含有换行、制表符等控制字符");
        if (isDirectionControl(ch))
            return QCoreApplication::translate("NameCheck", "名字不能含有改变文字方向的控制字符");
        if (rule == NameRule::KeyName && ch == QLatin1Char('='))
            return QCoreApplication::translate("NameCheck", "按键名字不能含有“=”");
        blankOnly = blankOnly && ch.isSpace();
    }
    if (hasLoneSurrogate(name))
        return QCoreApplication::translate("NameCheck", "名字含有无效的字符（不成对的代理项）");
    // blankOnly is still true after the loop for an empty name, so the emptiness test is what lets
    // that one pass.
    if (!name.isEmpty() && blankOnly)
        return QCoreApplication::translate("NameCheck", "名字不能只有空白");
    return QString();
}

} // namespace store
} // namespace halvex
