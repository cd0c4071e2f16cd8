#include "save/save_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace save {
namespace {

// Far above any real save; keeps a stray huge file from being read into memory whole.
constexpr std::streamoff kMaxSaveFileBytes = 16 * 1024 * 1024;

}  // namespace

SaveTable ReadSaveTable(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error(std::string("cannot open the file: ") + std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("cannot read the file");
    if (size > kMaxSaveFileBytes) throw std::runtime_error("the file is too large to be a save");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) throw std::runtime_error("cannot read the file");
    return platform::nrbf::ReadStringMap(bytes);
}

void WriteSaveTable(const std::string& path, const SaveTable& table, const platform::WriteStepHook& hook) {
    platform::ReplaceFileAtomically(path, platform::nrbf::WriteStringMap(table), hook);
}

}  // namespace save
