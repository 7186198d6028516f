/*
 * Defines the constant table that ties each command name to its run function, its help text and
 * its need for the network. main() looks a name up here, prints the rows as help, and takes the
 * port lock and starts the matrix registry only if the row's last field is true; usageError()
 * reads the same rows for its usage line. The header must stay included: its extern declaration
 * gives this const array external linkage, without which the other users of the table could not
 * link to it.
 */
#include "commands.h"

namespace cli {

// Fields are positional: name, usage, summary, run, opensNetwork. A command without arguments has
// "" for usage, not a null pointer, since the help and usageError() read its first character to
// decide on the space after the name. The summary's first line must stand alone, because the
// command list cuts it at the first line feed; it is decoded as UTF-8. The list pads names to 12
// columns. A run function passes its own name to usageError(), so the two spellings must match,
// and "report" is also compared in main.cpp to choose a GUI application. Loops stop at the null
// name, so new rows go above it.
const Command commands[] = {
    { "projects", "", "Lists the projects as id<TAB>name lines, in ascending id.", runProjects, false },
    { "export", "ID FILE.json",
      "Writes a project as one JSON document.\n"
      "The document holds every zone, common node, super node with its keys and key\n"
      "members, set with its members, static rule and matrix of project ID.",
      runExport, false },
    { "import", "FILE.json",
      "Adds a project document as a new project; prints the new id.\n"
      "Every record is checked first: a document with a bad record is refused,\n"
      "naming its line and field, and then nothing is written.",
      runImport, false },
    { "report", "ID FILE.pdf",
      "Writes a project's printed sheets as a PDF file.\n"
      "The sheets of project ID: a key sheet per super node (keys, names and the\n"
      "members each key reaches, sets expanded), the routing table and the matrix list.",
      runReport, false },
    { "matrices", "[--wait SECONDS]",
      "Listens for the matrices and prints one JSON object per matrix heard.\n"
      "After SECONDS (default 3) each matrix heard is printed on a line of its own:\n"
      "serial, senderIp and statedIp, version, depth, the numbers of rules and\n"
      "superNodes it reported, and its warnings (\"address mismatch\", \"conflict\",\n"
      "\"foreign subnet\": on a subnet none of this host's addresses is on).",
      runMatrices, true },
    { "diff", "ID SERIAL [--wait SECONDS]",
      "Prints what differs between a matrix and project ID as one JSON object.\n"
      "Listens for SECONDS (default 3), then compares the matrix's rules, super node\n"
      "keys (sets expanded as the download sends them) and address with the project.\n"
      "Exit code 0 when the matrix agrees, 3 when it differs, 1 when it was not heard.",
      runDiff, true },
    { "capacity", "ID [SERIAL] [--json]",
      "Prints how full each frame of a download of project ID would be.\n"
      "The static rules: the download text and the matrix's report that repeats the\n"
      "list, each against its limit (1459 characters), and the binding limit of the\n"
      "two; for the report, the other lines of SERIAL's report, or of the registered\n"
      "matrix with the least room, at their longest (no matrix is listened to). Each\n"
      "super node: its record against one frame (1460 bytes) and its largest key\n"
      "against 63 members, members counted with sets expanded as the download does.\n"
      "Size, limit and percentage per part; --json prints one JSON object instead.\n"
      "Exit code 0 when every part fits, 4 when one does not (it is named).",
      runCapacity, false },
    { "download", "ID SERIAL rules|supers|base [--wait SECONDS]",
      "Sends a matrix the static rules, super node programming or base settings of a project.\n"
      "rules and supers send what project ID holds (rules without sources or\n"
      "destinations are left out); base sends back the base settings the matrix last\n"
      "reported. Waits up to SECONDS (default 3) to hear the matrix first, and as long\n"
      "again for its confirmation; nothing is sent to a matrix heard from two addresses.\n"
      "Prints one line: what was sent to whom and whether the matrix confirmed it. A\n"
      "part that does not fit its frame (see capacity) is refused, naming it, and\n"
      "nothing at all is sent: exit code 4.",
      runDownload, true },
    { "apply", "ID [--dry-run] [--matrix SERIAL...] [--base] [--json] [--wait SECONDS]",
      "Sends project ID to its registered matrices, one after the other.\n"
      "Listens up to SECONDS (default 3) for the matrices, then prints a pre-flight line\n"
      "per matrix (serial, verdict ready/warning/blocked, the reason, and what it saw:\n"
      "online or not, what differs, whether it fits its frame, the senders of a serial\n"
      "heard from two addresses). A matrix that is offline, in conflict, whose address\n"
      "is in doubt or whose parts would not fit is blocked and sent nothing. Every\n"
      "other matrix is sent only what differs (static rules, super node programming;\n"
      "with --base also the registered address as base settings, which moves it), and\n"
      "the run waits up to 10 s for it to report the new state before the next; a line\n"
      "per matrix says confirmed or not confirmed and why, then a summary line.\n"
      "--matrix limits the run to the serials named; --dry-run prints the pre-flight and\n"
      "sends nothing; --json prints one JSON object (preflight, results, summary).\n"
      "Only one apply runs on a project at a time (program or command line).\n"
      "Ctrl-C cancels it as the program's cancel does: the wait for the matrix at its\n"
      "turn ends (not confirmed), the rest are skipped, and the summary follows; before\n"
      "the run, nothing is sent.\n"
      "Exit code 0 when every selected matrix confirmed (for --dry-run: none is\n"
      "blocked), 5 when one was blocked or did not confirm, 130 when Ctrl-C cancelled it.",
      runApply, true },
    { "pull", "SERIAL [--name NAME] [--wait SECONDS]",
      "Adds a new project holding what a matrix reports; prints the new id.\n"
      "Listens for SECONDS (default 3), then builds the project from the matrix's\n"
      "channel list (its static rules) and super node programming (super nodes with\n"
      "their keys and members), with the common nodes and zones these reach and the\n"
      "matrix itself. Everything is named by its identifier, to be renamed in the\n"
      "program. The project takes the lowest free id and is named NAME (default\n"
      "\"矩阵 SERIAL\", numbered past the names in use); a NAME another project has\n"
      "is refused. What the editors cannot hold (a node outside the zones and groups,\n"
      "a super node outside 6 to 32) is left out and named on stderr.\n"
      "Exit code 0 when the project was added, 1 when the matrix was not heard, was\n"
      "heard from two addresses, or the project could not be added.",
      runPull, true },
    { "log", "ID [--since TIME] [--csv]",
      "Prints the event log of project ID, newest first.\n"
      "One line per event: local time, serial (empty where no matrix is concerned),\n"
      "kind and text, separated by tabs. The log holds the newest 10,000 events: a\n"
      "matrix that came online, went offline, was heard from two addresses or changed\n"
      "its address; downloads sent, confirmed, not confirmed or refused and why; whole\n"
      "network runs with their summary; projects imported or restored, CSV imports;\n"
      "and every message the program showed. --since TIME (2027-01-01, or\n"
      "2027-01-01T08:30:00, local time unless an offset is given) leaves out older\n"
      "events; --csv prints the CSV file the program exports instead (UTF-8 with a\n"
      "byte-order mark). A damaged log is set aside, said so on stderr, and a new\n"
      "one started. Exit code 0, 1 when the project or its log cannot be read.",
      runLog, false },
    { nullptr, nullptr, nullptr, nullptr, false },
};

} // namespace cli
