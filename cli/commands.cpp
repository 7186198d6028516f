#include "commands.h"

namespace cli {

const Command commands[] = {
    {"projects", "", "Lists the projects as id<TAB>name lines, in ascending id.", runProjects, false},
    {"export", "ID FILE.json",
     "Writes a project as one JSON document.\n"
     "The document holds every zone, common node, super node with its keys and key\n"
     "members, set with its members, static rule and matrix of project ID.",
     runExport, false},
    {"import", "FILE.json",
     "Adds a project document as a new project; prints the new id.\n"
     "Every record is checked first: a document with a bad record is refused,\n"
     "naming its line and field, and then nothing is written.",
     runImport, false},
    {"report", "ID FILE.pdf",
     "Writes a project's printed sheets as a PDF file.\n"
     "The sheets of project ID: a key sheet per super node (keys, names and the\n"
     "members each key reaches, sets expanded), the routing table and the matrix list.",
     runReport, false},
    {nullptr, nullptr, nullptr, nullptr, false},
};

} // namespace cli
