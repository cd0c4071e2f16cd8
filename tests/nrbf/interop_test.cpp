// Files written by an independent [MS-NRBF] implementation: we read each to its expected map
// and write the same bytes from the same entries.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/nrbf/string_map.h"

namespace {

using platform::nrbf::StringMap;

// Opened in binary mode because text mode may translate line endings on some platforms and spoil
// the comparison. A missing file is reported but still yields an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

StringMap ExpectedMap(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    StringMap map;
    // The ordered variant keeps the entries in file order. Plain json would sort the keys, and
    // both the comparison of maps and the bytes written depend on that order.
    const auto json = nlohmann::ordered_json::parse(in);
    for (const auto& [key, value] : json.items()) map.emplace_back(key, value);
    return map;
}

// Each name stands for a pair of files, .sd and .json, and runs through both tests below, so a new
// name needs both files.
class InteropFile : public ::testing::TestWithParam<std::string> {
protected:
    std::string Path(const std::string& ext) const { return std::string(SKYSWING_INTEROP_DIR) + "/nrbf/" + GetParam() + ext; }
};

TEST_P(InteropFile, ReadsToItsJson) {
    EXPECT_EQ(platform::nrbf::ReadStringMap(ReadBytes(Path(".sd"))), ExpectedMap(Path(".json")));
}

TEST_P(InteropFile, WriterReproducesItsBytes) {
    EXPECT_EQ(platform::nrbf::WriteStringMap(ExpectedMap(Path(".json"))), ReadBytes(Path(".sd")));
}

INSTANTIATE_TEST_SUITE_P(Nrbf, InteropFile, ::testing::Values("empty", "typical", "unicode"));

}  // namespace
