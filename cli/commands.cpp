#include "commands.h"

namespace cli {

const Command commands[] = {
    {"projects", "", "Lists the projects as id<TAB>name lines, in ascending id.", runProjects, false},
    {nullptr, nullptr, nullptr, nullptr, false},
};

} // namespace cli
