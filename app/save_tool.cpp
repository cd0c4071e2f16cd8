/*
 * Runs one command on a save file: print it, read, set or delete a key, or check that it can be
 * read. RunSaveTool finds the command in a table, checks the number of arguments and calls its
 * function, which reads the whole file into a table of key and value pairs. The commands that
 * change something take the folder's lock first, edit the table in memory and write all of it
 * back. Failures travel up as exceptions, and RunSaveTool turns them into a message and status 1.
 */
#include "app/save_tool.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "platform/core/atomic_file.h"
#include "platform/core/regular_file.h"
#include "platform/nrbf/utf8.h"
#include "save/save_file.h"

namespace app {
namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "Usage: skyswing-save COMMAND FILE [KEY [VALUE]]\n"
    "Reads and edits Skyswing save files (.sd).\n"
    "\n"
    "Commands:\n"
    "  dump FILE            print the save as a JSON object, entries in file order\n"
    "  get FILE KEY         print the value stored under KEY\n"
    "  set FILE KEY VALUE   store VALUE under KEY and rewrite the file safely (a missing\n"
    "                       FILE is created)\n"
    "  delete FILE KEY      remove KEY and rewrite the file safely\n"
    "  check FILE           exit 0 if FILE is a readable save, else 1 with the reason\n"
    "  --help               show this help\n"
    "\n"
    "set and delete wait for any other writer of the folder (the game, or another\n"
    "skyswing-save) to finish, so that no change is lost; a symbolic link is written\n"
    "through to its target.\n";

// RunSaveTool calls run only with exactly operands + 1 arguments, the command name being args[0],
// so the functions index args without checking its size.
struct Command {
    const char* name;
    std::size_t operands;  // after the command name
    int (*run)(const std::vector<std::string>& args, std::ostream& out);
};

// Failures the tool reports to the user as "skyswing-save: <message>".
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives every failure a message that starts with the path. With missingIsEmpty only a file that
// does not exist counts as an empty table; one that is there but can't be read is still an error,
// so set never replaces it with a new save.
save::SaveTable ReadTable(const std::string& path, bool missingIsEmpty = false) {
    try {
        return save::ReadSaveTable(path);
    } catch (const platform::FileReadError& e) {
        if (missingIsEmpty && e.kind() == platform::FileReadError::Kind::Missing) return {};
        if (e.kind() == platform::FileReadError::Kind::NotRegular) throw ToolError(path + " " + e.what());
        throw ToolError(path + " is not a readable save: " + e.what());
    } catch (const std::exception& e) {
        throw ToolError(path + " is not a readable save: " + e.what());
    }
}

// Searches from the front and returns the first entry with the key, or end() when there is none.
save::SaveTable::iterator Find(save::SaveTable& table, const std::string& key) {
    return std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == key; });
}

save::SaveTable::iterator FindExisting(save::SaveTable& table, const std::string& path, const std::string& key) {
    const auto found = Find(table, key);
    if (found == table.end()) throw ToolError(path + " has no key \"" + key + "\"");
    return found;
}

void WriteTable(const std::string& path, const save::SaveTable& table) {
    try {
        save::WriteSaveTable(path, table);
    } catch (const std::exception& e) {
        throw ToolError("could not write " + path + ": " + e.what() + " (the file is unchanged)");
    }
}

int Dump(const std::vector<std::string>& args, std::ostream& out) {
    // The ordered kind of JSON object keeps keys as they were inserted, where the plain one would
    // sort them. The text is built in full before it is printed, so a value that can't be written
    // as JSON throws with nothing sent to out.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : ReadTable(args[1])) object[key] = value;
    out << object.dump(2) << "\n";
    return 0;
}

int Get(const std::vector<std::string>& args, std::ostream& out) {
    auto table = ReadTable(args[1]);
    out << FindExisting(table, args[1], args[2])->second << "\n";
    return 0;
}

// Held across reading, changing and rewriting, so that two writers never lose each other's change.
platform::FolderLock LockFolderOf(const std::string& path) {
    try {
        return platform::FolderLock(path);
    } catch (const std::exception& e) {
        throw ToolError("cannot edit " + path + ": " + e.what());
    }
}

int Set(const std::vector<std::string>& args, std::ostream&) {
    // The lock needs a name to live until the function returns; as a temporary it would be
    // released before the file is read.
    const auto lock = LockFolderOf(args[1]);
    auto table = ReadTable(args[1], /*missingIsEmpty=*/true);
    // An existing key is changed where it stands and a new one goes to the end, so the order of
    // the other entries is kept.
    if (auto found = Find(table, args[2]); found != table.end())
        found->second = args[3];
    else
        table.emplace_back(args[2], args[3]);
    WriteTable(args[1], table);
    return 0;
}

int Delete(const std::vector<std::string>& args, std::ostream&) {
    const auto lock = LockFolderOf(args[1]);
    auto table = ReadTable(args[1]);
    // A key that is not there throws here, before the write, so the file is not touched.
    table.erase(FindExisting(table, args[1], args[2]));
    WriteTable(args[1], table);
    return 0;
}

// An unreadable file never gets past ReadTable, whose exception becomes status 1. A save without
// SAVE_VERSION still passes and is only reported as missing it.
int Check(const std::vector<std::string>& args, std::ostream& out) {
    auto table = ReadTable(args[1]);
    const auto version = Find(table, "SAVE_VERSION");
    out << args[1] << ": readable save, " << table.size() << " entries, SAVE_VERSION "
        << (version != table.end() ? "\"" + version->second + "\"" : "missing") << "\n";
    return 0;
}

constexpr Command kCommands[] = {
    {"dump", 1, Dump}, {"get", 2, Get}, {"set", 3, Set}, {"delete", 2, Delete}, {"check", 1, Check},
};

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for among all the arguments before the command is, so "set FILE --help" shows the
    // help and changes nothing.
    if (std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        out << kUsage;
        return 0;
    }
    const Command* command = nullptr;
    if (!args.empty())
        for (const Command& c : kCommands)
            if (args[0] == c.name) command = &c;
    // The command is tested first because its operands can't be read when none matched. For set,
    // with 3 operands, 4 arguments are right.
    if (!command || args.size() != command->operands + 1) {
        err << "skyswing-save: "
            << platform::nrbf::Printable(args.empty() ? "no command given"
                                         : !command   ? "unknown command \"" + args[0] + "\""
                                                      : "wrong number of arguments for " + args[0])
            << "\n\n"
            << kUsage;
        return kBadUsage;
    }
    try {
        return command->run(args, out);
    } catch (const std::exception& e) {
        err << "skyswing-save: " << platform::nrbf::Printable(e.what()) << "\n";
        return kFailed;
    }
}

}  // namespace app
