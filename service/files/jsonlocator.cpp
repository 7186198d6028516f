/*
 * Maps places in a JSON text to line numbers and finds names that occur twice in one object.
 * jsonLineOf runs a Scanner over the bytes: each step of the path moves it from the start of a
 * value to the start of one of its children. jsonRepeatedKey makes a separate pass with its own
 * stack of open containers, because its text may not be well formed. Both pass string tokens to
 * QJsonDocument to decode escapes.
 */
#include "jsonlocator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>
#include <QVector>

#include <cstring>

namespace halvex {
namespace files {

namespace {

// Walks the text without building anything; the text has already been parsed
// by Qt, so it is well formed and only needs to be stepped through.
class Scanner
{
public:
    explicit Scanner(const QByteArray &text) : m_text(text) {}

    int find(const JsonPath &path)
    {
        skipSpace();
        for (const JsonStep &step : path) {
            // Saved before entering, since a failed search moves m_line on to where it gave up,
            // and the answer is the line of the value that lacks the child.
            const int found = m_line;
            if (!(step.key.isNull() ? enterIndex(step.index) : enterKey(step.key)))
                return found;
            skipSpace();
        }
        return m_line;
    }

private:
    char peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : '\0'; }
    // m_pos changes only here, which keeps m_line in step with it.
    void advance()
    {
        if (peek() == '\n')
            ++m_line;
        ++m_pos;
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n'))
            advance();
    }

    // The raw bytes of a string token (without its quotes), decoded.
    QString readString()
    {
        const int start = m_pos;
        advance();
        while (m_pos < m_text.size() && peek() != '"') {
            // A backslash takes the next byte with it, so an escaped quote does not end the token.
            if (peek() == '\\')
                advance();
            advance();
        }
        advance();
        // The slice still has both quotes; the brackets turn the lone string into an array, which
        // fromJson accepts as a document.
        const QJsonDocument one = QJsonDocument::fromJson('[' + m_text.mid(start, m_pos - start) + ']');
        return one.array().at(0).toString();
    }

    // Stops just past the value and leaves a following comma or bracket unread, because the
    // callers decide by that byte whether another item comes.
    void skipValue()
    {
        skipSpace();
        const char c = peek();
        if (c == '"') {
            readString();
        } else if (c == '{' || c == '[') {
            // Strings are skipped whole, so brackets inside them do not count: in {"a":"}"} depth
            // is 1 after the first brace, stays 1 through both strings and reaches 0 at the last
            // brace.
            int depth = 0;
            do {
                const char d = peek();
                if (d == '"') {
                    readString();
                    continue;
                }
                if (d == '{' || d == '[')
                    ++depth;
                else if (d == '}' || d == ']')
                    --depth;
                advance();
            } while (depth > 0 && m_pos < m_text.size());
        } else {
            while (m_pos < m_text.size() && !std::strchr(",}] \t\r\n", peek()))
                advance();
        }
    }

    // Starts on the value's first byte and, on success, ends on the first byte of the member's
    // value. The first matching name wins.
    bool enterKey(const QString &key)
    {
        if (peek() != '{')
            return false;
        advance();
        for (;;) {
            skipSpace();
            if (peek() != '"')
                return false;
            const QString name = readString();
            skipSpace();
            advance(); // the colon
            skipSpace();
            if (name == key)
                return true;
            skipValue();
            skipSpace();
            if (peek() != ',')
                return false;
            advance();
        }
    }

    bool enterIndex(int index)
    {
        if (peek() != '[')
            return false;
        advance();
        for (int i = 0;; ++i) {
            skipSpace();
            // Tested before the index, so index 0 of an empty array fails.
            if (peek() == ']')
                return false;
            if (i == index)
                return true;
            skipValue();
            skipSpace();
            if (peek() != ',')
                return false;
            advance();
        }
    }

    // Borrowed: the text must outlive the Scanner.
    const QByteArray &m_text;
    int m_pos = 0;
    int m_line = 1;
};

} // namespace

int jsonLineOf(const QByteArray &text, const JsonPath &path)
{
    return Scanner(text).find(path);
}

// A newline at offset itself belongs to the line it ends: in "a", newline, "b", offset 1 gives 1
// and offset 2 gives 2.
int lineAtOffset(const QByteArray &text, int offset)
{
    return 1 + text.left(offset).count('\n');
}

QString jsonPathText(const JsonPath &path)
{
    QString text;
    for (const JsonStep &step : path) {
        if (step.key.isNull()) {
            text += QStringLiteral("[%1]").arg(step.index);
        } else {
            if (!text.isEmpty())
                text += QLatin1Char('.');
            text += step.key;
        }
    }
    return text;
}

bool jsonRepeatedKey(const QByteArray &text, int *line, QString *key)
{
    // One per open brace or bracket. expectKey holds from an opening brace or comma to the next
    // string, which tells a name from a string value; keys belongs to one object, so {"a":{"a":1}}
    // has no repeat.
    struct Container {
        bool object = false;
        bool expectKey = false;
        QSet<QByteArray> keys;
    };
    QVector<Container> open;
    int lineNow = 1;
    const int size = text.size();
    for (int pos = 0; pos < size; ++pos) {
        const char c = text.at(pos);
        switch (c) {
        case '\n':
            ++lineNow;
            break;
        case '{':
        case '[':
            open.append(Container());
            open.last().object = c == '{';
            open.last().expectKey = c == '{';
            break;
        case '}':
        case ']':
            if (!open.isEmpty())
                open.removeLast();
            break;
        case ',':
            if (!open.isEmpty() && open.last().object)
                open.last().expectKey = true;
            break;
        case '"': {
            const int start = pos;
            const int startLine = lineNow;
            bool escaped = false;
            // Ends on the closing quote, so that the outer loop's ++pos steps past it instead of
            // taking it for the start of another string.
            for (++pos; pos < size && text.at(pos) != '"'; ++pos) {
                if (text.at(pos) == '\n')
                    ++lineNow;
                if (text.at(pos) == '\\') {
                    escaped = true;
                    ++pos;
                }
            }
            if (open.isEmpty() || !open.last().object || !open.last().expectKey)
                break;
            open.last().expectKey = false;
            QByteArray name = text.mid(start + 1, pos - start - 1);
            // An escaped name is compared as it reads: "a" and "\u0061" are one.
            if (escaped) {
                const QString decoded
                    = QJsonDocument::fromJson('[' + text.mid(start, pos + 1 - start) + ']').array().at(0).toString();
                if (!decoded.isNull())
                    name = decoded.toUtf8();
            }
            if (open.last().keys.contains(name)) {
                *line = startLine;
                *key = QString::fromUtf8(name);
                return true;
            }
            open.last().keys.insert(name);
            break;
        }
        default:
            break;
        }
    }
    return false;
}

} // namespace files
} // namespace halvex
