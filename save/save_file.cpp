/*
 * Joins the size-capped file reader and the atomic replacement to the string-map codec, so callers
 * deal in tables or raw bytes.
 */
#include "save/save_file.h"

#include <stdexcept>

#include "platform/core/regular_file.h"

namespace save {

std::vector<std::uint8_t> ReadSaveBytes(const std::string& path) {
    return platform::ReadRegularFile(path, kMaxSaveFileBytes);
}

SaveTable ReadSaveTable(const std::string& path) { return platform::nrbf::ReadStringMap(ReadSaveBytes(path)); }

void WriteSaveTable(const std::string& path, const SaveTable& table, const platform::WriteStepHook& hook) {
    const std::vector<std::uint8_t> bytes = platform::nrbf::WriteStringMap(table);
    // Checked before the replacement begins, so an oversized table throws with the old file
    // untouched; exactly kMaxSaveFileBytes still passes.
    if (bytes.size() > kMaxSaveFileBytes) {
        throw std::runtime_error("the save would be " + std::to_string(bytes.size()) + " bytes, more than the " +
                                 std::to_string(kMaxSaveFileBytes) + " a save file may hold");
    }
    platform::ReplaceFileAtomically(path, bytes, hook);
}

}  // namespace save
