// libFuzzer target for the save file as the game meets it: the input is the file at the save
// path. Loading must never throw; whatever it leaves in the table must write back; the file
// written must read back to exactly that table; and a file that could not be read is kept,
// byte for byte, under a name that says so before it is replaced.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/tasks.h"
#include "platform/fuzz/scratch_folder.h"
#include "platform/nrbf/string_map.h"
#include "save/save_file.h"
#include "save/simple_save.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The store's data folder for the whole run; the store logs nothing here.
const std::string& Folder() {
    static const platform::fuzz::ScratchFolder folder("skyswing-save-fuzz");
    static const bool ready = [] {
        platform::DataFolder::SetOverride(folder.path());
        platform::Log::SetSink([](const platform::LogLine&) {});
        return true;
    }();
    (void)ready;
    return folder.path();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = Folder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path file = folder / "00000000.sd";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << input;

    save::SimpleSave::ResetForTests();
    save::SimpleSave::Init("00000000", std::string(save::SimpleSave::DEFAULT_ENCRYPT_KEY));
    bool readable = true;
    try {
        (void)save::ReadSaveTable(file.string());
    } catch (const std::exception&) {
        readable = false;
    }
    save::SimpleSave::LoadFile("");
    const auto handle = save::SimpleSave::SaveFile("");
    platform::Tasks::WaitIdle();
    platform::MainThreadQueue::Drain();
    // A stream may name one text many times; written out in full, the table may pass the limit.
    if (!handle.get().Ok()) {
        Require(handle.get().error.find("a save file may hold") != std::string::npos);
        return 0;
    }

    // The table as it stands after the write (the write stamps its two entries into it).
    const save::SaveTable written = save::ReadSaveTable(file.string());
    for (const auto& [key, value] : written) Require(save::SimpleSave::Load(key, "\x01<absent>") == value);
    std::size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("00000000.sd.unreadable-", 0) != 0) continue;
        ++copies;
        Require(ReadText(entry.path()) == input);
    }
    Require(copies == (readable ? 0u : 1u));
    return 0;
}
