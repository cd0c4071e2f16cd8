// libFuzzer target for the [MS-NRBF] codec and the engine's file layer. For every input:
// - the reader refuses it with a FormatError or reads a map; the salvaging reader gives, for any
//   cut of a readable stream, the first entries of its map and never more;
// - a map read is written back byte for byte the same as the writer's first output, and
//   replacing a file with it, failing at a step the input picks, leaves the old file or the new
//   one whole and no temporary file;
// - a short input picks a thing at a path (a file, a folder, a pipe, links) for the plain-file
//   reader, which must answer at once with the right kind; "B" and two bytes build a
//   map past the last listed bucket count (17,519 entries) and round-trips it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/atomic_file.h"
#include "platform/core/regular_file.h"
#include "platform/fuzz/scratch_folder.h"
#include "platform/nrbf/format_error.h"
#include "platform/nrbf/string_map.h"

namespace {

namespace fs = std::filesystem;
using platform::FileReadError;
using platform::nrbf::FormatError;
using platform::nrbf::StringMap;
using Bytes = std::vector<std::uint8_t>;

void Require(bool condition) {
    if (!condition) std::abort();
}

const std::string& Folder() {
    static const platform::fuzz::ScratchFolder folder("skyswing-fuzz");
    return folder.path();
}

bool IsLeadingPart(const StringMap& part, const StringMap& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

Bytes ReadBack(const std::string& path) { return platform::ReadRegularFile(path, std::size_t{64} << 20); }

void ReplaceWithAFailure(const Bytes& oldBytes, const Bytes& newBytes, std::uint8_t pick) {
    const std::string target = Folder() + "/save.sd";
    platform::ReplaceFileAtomically(target, oldBytes);
    const int failing = pick % 7;  // a step from CreateTemporary to SyncFolder, or none
    const int error = pick & 0x80 ? ENOSPC : EIO;
    bool threw = false;
    try {
        platform::ReplaceFileAtomically(target, newBytes, [&](platform::WriteStep step) {
            return static_cast<int>(step) == failing ? error : 0;
        });
    } catch (const std::system_error& e) {
        threw = true;
        Require(e.code().value() == error);
    }
    Require(threw == (failing < 6));
    const bool replaced = failing >= 5;  // only the folder sync failed, or nothing did
    Require(ReadBack(target) == (replaced ? newBytes : oldBytes));
    for (const auto& entry : fs::directory_iterator(Folder()))
        Require(entry.path().filename().string().rfind("save.sd.partial-", 0) != 0);
}

void CheckCodec(std::span<const std::uint8_t> bytes) {
    StringMap map;
    try {
        map = platform::nrbf::ReadStringMap(bytes);
    } catch (const FormatError&) {
        try {
            (void)platform::nrbf::RecoverStringMap(bytes);
        } catch (const FormatError&) {
        }
        return;
    }
    const Bytes written = platform::nrbf::WriteStringMap(map);
    Require(platform::nrbf::ReadStringMap(written) == map);
    Require(platform::nrbf::WriteStringMap(platform::nrbf::ReadStringMap(written)) == written);
    Require(platform::nrbf::RecoverStringMap(bytes).entries == map);
    const std::size_t cut = bytes.empty() ? 0 : bytes.back() * bytes.size() / 256;
    Require(IsLeadingPart(platform::nrbf::RecoverStringMap(bytes.first(cut)).entries, map));
    ReplaceWithAFailure(Bytes(bytes.begin(), bytes.end()), written, bytes.empty() ? 0 : bytes[bytes.size() / 2]);
}

// Keys that differ in their index, so the map is valid whatever the input holds.
void CheckLargeMap(std::span<const std::uint8_t> bytes) {
    const std::size_t extra = bytes.empty() ? 1 : bytes[0] * 16 + 1;
    const std::string text(bytes.begin(), bytes.end());
    StringMap map;
    for (std::size_t i = 0; i < 17519 + extra; ++i) map.emplace_back(std::to_string(i) + text, text);
    Bytes written;
    try {
        written = platform::nrbf::WriteStringMap(map);
    } catch (const FormatError&) {
        return;  // text that is not UTF-8
    }
    Require(platform::nrbf::ReadStringMap(written) == map);
}

// The plain-file reader facing what may stand at a save path.
void CheckThingAtAPath(std::uint8_t pick) {
    const std::string path = Folder() + "/thing";
    std::error_code ignored;
    fs::remove_all(path, ignored);
    using Kind = FileReadError::Kind;
    Kind expected = Kind::Missing;
    switch (pick % 6) {
        case 0: break;
        case 1: fs::create_directory(path); expected = Kind::NotRegular; break;
        case 2: Require(::mkfifo(path.c_str(), 0600) == 0); expected = Kind::NotRegular; break;
        case 3: fs::create_symlink("thing", path); expected = Kind::Failed; break;  // a loop
        case 4: fs::create_symlink("nowhere", path); break;                         // dangling
        case 5: platform::ReplaceFileAtomically(path, Bytes(pick, 'x')); expected = Kind::TooLarge; break;
    }
    try {
        (void)platform::ReadRegularFile(path, pick / 2);
        Require(false);  // nothing here is a readable file within the limit
    } catch (const FileReadError& e) {
        Require(e.kind() == expected);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckCodec(bytes);
    if (size > 8) return 0;
    CheckThingAtAPath(size == 0 ? 0 : data[0]);
    // A large map costs a fifth of a second here: only three-byte inputs marked "B" build one.
    if (size == 3 && data[0] == 'B') CheckLargeMap(bytes.subspan(1));
    return 0;
}
