// A damaged stream gives back the entries read whole before the damage, and never more.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/nrbf/string_map.h"

namespace {

using platform::nrbf::RecoverStringMap;
using platform::nrbf::StringMap;

std::vector<std::uint8_t> TypicalFile() {
    std::ifstream in(std::string(SKYSWING_INTEROP_DIR) + "/nrbf/typical.sd", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether `part` is the first entries of `whole`, values and all.
bool IsLeadingPart(const StringMap& part, const StringMap& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

TEST(NrbfRecovery, ATruncatedStreamGivesTheEntriesReadWholeBeforeTheCut) {
    const auto bytes = TypicalFile();
    const StringMap whole = platform::nrbf::ReadStringMap(bytes);
    std::size_t best = 0;
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        const auto recovered = RecoverStringMap(cut);
        EXPECT_FALSE(recovered.fault.empty()) << length;
        EXPECT_TRUE(IsLeadingPart(recovered.entries, whole)) << "cut at " << length;
        EXPECT_GE(recovered.entries.size(), best) << "a longer part never gives fewer entries; cut at " << length;
        best = recovered.entries.size();
    }
    const std::vector<std::uint8_t> lastByteLost(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(RecoverStringMap(lastByteLost).entries, whole);
}

TEST(NrbfRecovery, AByteThatIsNotTextStopsTheEntriesBeforeIt) {
    const auto bytes = TypicalFile();
    const StringMap whole = platform::nrbf::ReadStringMap(bytes);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        auto damaged = bytes;
        damaged[at] = 0xFF;
        const auto recovered = RecoverStringMap(damaged);
        if (recovered.fault.empty()) continue;  // the byte was already 0xFF, or still read as a whole map
        EXPECT_TRUE(IsLeadingPart(recovered.entries, whole)) << "0xFF at " << at;
    }
    // The coin count's value, the second entry's: the first entry survives.
    const std::string text(bytes.begin(), bytes.end());
    auto damaged = bytes;
    damaged[text.find("37")] = 0xFF;
    EXPECT_EQ(RecoverStringMap(damaged).entries, (StringMap{whole[0]}));
}

}  // namespace
