#ifndef HALVEX_TOKENIZER_H
#define HALVEX_TOKENIZER_H

// A re-entrant tokenizer with the C library's token rules: runs of delimiter
// characters before a token are skipped, the first delimiter after a token is
// overwritten with NUL, and scanning resumes behind it. The delimiter set may
// change from one call to the next. Each parse keeps its own cursor, so parses
// may interleave freely, unlike the C library's single hidden state.

#include <cstddef>

class Tokenizer
{
public:
    // text must be NUL-terminated and writable; it is modified as tokens are cut.
    explicit Tokenizer(char *text)
        : m_next(text)
    {
    }

    // The next token, NUL-terminated inside the text, or nullptr when only
    // delimiters (or nothing) remain.
    char *next(const char *delimiters)
    {
        m_length = 0;
        if (!m_next)
            return nullptr;
        char *start = m_next;
        while (*start != '\0' && isDelimiter(*start, delimiters))
            ++start;
        if (*start == '\0') {
            m_next = nullptr;
            return nullptr;
        }
        char *end = start + 1;
        while (*end != '\0' && !isDelimiter(*end, delimiters))
            ++end;
        m_length = size_t(end - start);
        if (*end == '\0') {
            m_next = nullptr;
        } else {
            *end = '\0';
            m_next = end + 1;
        }
        return start;
    }

    // Length of the token next() returned last.
    size_t length() const { return m_length; }

private:
    // The sets are one or two characters; a plain scan beats strspn's table.
    static bool isDelimiter(char c, const char *delimiters)
    {
        for (const char *d = delimiters; *d != '\0'; ++d) {
            if (*d == c)
                return true;
        }
        return false;
    }

    char *m_next;
    size_t m_length = 0;
};

#endif // HALVEX_TOKENIZER_H
