#ifndef HALVEX_TOKENIZER_H
#define HALVEX_TOKENIZER_H

// A re-entrant tokenizer with the C library's token rules: runs of delimiter
// characters before a token are skipped, the first delimiter after a token is
// overwritten with NUL, and scanning resumes behind it. The delimiter set may
// change from one call to the next. Each parse keeps its own cursor, so parses
// may interleave freely, unlike the C library's single hidden state.

#include <cstring>

class Tokenizer
{
public:
    // text must be NUL-terminated and writable; it is modified as tokens are cut.
    explicit Tokenizer(char *text) : m_next(text) {}

    // The next token, NUL-terminated inside the text, or nullptr when only
    // delimiters (or nothing) remain.
    char *next(const char *delimiters)
    {
        if (!m_next)
            return nullptr;
        char *start = m_next + std::strspn(m_next, delimiters);
        if (*start == '\0') {
            m_next = nullptr;
            return nullptr;
        }
        char *end = start + std::strcspn(start, delimiters);
        if (*end == '\0') {
            m_next = nullptr;
        } else {
            *end = '\0';
            m_next = end + 1;
        }
        return start;
    }

private:
    char *m_next;
};

#endif // HALVEX_TOKENIZER_H
