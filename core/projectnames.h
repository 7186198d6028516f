#ifndef PROJECTNAMES_H
#define PROJECTNAMES_H

#include <QString>

// Two project tiles of one name cannot be told apart, and blanks around a
// name do not show on a tile; the project dialog and its copies keep names
// apart by these.
namespace ProjectNames {

// Whether a listed project's name equals name, blanks around either aside.
bool taken(const QString &name);

// base, or "base (2)", "base (3)" ... : the first that no project has.
QString free(const QString &base);

} // namespace ProjectNames

#endif // PROJECTNAMES_H
