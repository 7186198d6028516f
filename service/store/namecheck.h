#ifndef HALVEX_STORE_NAMECHECK_H
#define HALVEX_STORE_NAMECHECK_H

// What may be stored as a name, judged alike by the editors (through
// MatrixDbNameProblem) and by the project import, so that an imported project
// holds nothing the editors would have refused.

#include <QString>

namespace halvex {
namespace store {

// The longest text the editors' fields take (a line edit's own maximum).
constexpr int NameMaxLength = 32767;

enum class NameRule {
    Plain, // no control characters, line or paragraph separators, direction
           // controls or lone surrogates; not only blanks; NameMaxLength at most
    KeyName // Plain, and no "=": key names travel as "index=name" lines
};

// Empty when name may be stored; otherwise why not, in the program's words.
// An empty name is not judged here: adds refuse it themselves, renames of
// some kinds may store it.
QString nameProblem(const QString &name, NameRule rule = NameRule::Plain);

} // namespace store
} // namespace halvex

#endif // HALVEX_STORE_NAMECHECK_H
