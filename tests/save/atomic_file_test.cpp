// A write killed at any point leaves either the old file or the new one, whole.
#include <unistd.h>

#include "platform/core/atomic_file.h"
#include "save_test_support.h"

namespace {

using platform::WriteStep;

const std::vector<std::uint8_t> kOld(100, 'o');
const std::vector<std::uint8_t> kNew(5000, 'n');

class AtomicFileTest : public TempFolderTest {
protected:
    void WriteOld() { platform::ReplaceFileAtomically(Target(), kOld); }
    [[nodiscard]] std::string Target() const { return InFolder("00000000.sd"); }
    [[nodiscard]] std::string Content() const { return ReadText(Target()); }
};

const std::vector<WriteStep> kSteps = {WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::SyncFile,
                                       WriteStep::CloseFile,       WriteStep::Rename,     WriteStep::SyncFolder};

TEST_F(AtomicFileTest, KilledBeforeAnyStepLeavesOldOrNewWhole) {
    // The child must write in this test's folder, so it is forked, not started afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (std::size_t k = 0; k <= kSteps.size(); ++k) {
        WriteOld();
        // The child process dies just before step k (after the last step when k is the count).
        EXPECT_EXIT(
            {
                std::size_t reached = 0;
                platform::ReplaceFileAtomically(Target(), kNew, [&](WriteStep) {
                    if (reached++ == k) std::_Exit(7);
                    return true;
                });
                std::_Exit(7);
            },
            ::testing::ExitedWithCode(7), "");
        const bool renamed = k > 4;  // the rename is step 4
        const auto& expected = renamed ? kNew : kOld;
        EXPECT_TRUE(Content() == std::string(expected.begin(), expected.end())) << "killed before step " << k;
    }
}

TEST_F(AtomicFileTest, AFailedStepThrowsNamingItAndCleansUp) {
    for (const WriteStep failing : kSteps) {
        WriteOld();
        try {
            platform::ReplaceFileAtomically(Target(), kNew, [&](WriteStep step) { return step != failing; });
            ADD_FAILURE() << "no error for step " << static_cast<int>(failing);
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Content().size(), failing == WriteStep::SyncFolder ? kNew.size() : kOld.size());
        EXPECT_FALSE(std::filesystem::exists(platform::TemporaryPathFor(Target())));
    }
}

}  // namespace
