// A write killed at any point leaves either the old file or the new one, whole.
#include <sys/stat.h>
#include <sys/wait.h>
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
                    return 0;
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
            platform::ReplaceFileAtomically(Target(), kNew, [&](WriteStep step) { return step == failing ? EIO : 0; });
            ADD_FAILURE() << "no error for step " << static_cast<int>(failing);
        } catch (const std::system_error& e) {
            EXPECT_NE(std::string(e.what()).find("Input/output error"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Content().size(), failing == WriteStep::SyncFolder ? kNew.size() : kOld.size());
        EXPECT_FALSE(HasTemporaries(Target()));
    }
}

TEST_F(AtomicFileTest, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    WriteOld();
    const std::string outside = InFolder("outside.txt");
    std::ofstream(outside) << "precious";
    // Every name this process would try next, each a link to the outside file.
    const std::string prefix = platform::TemporaryPrefixFor(Target()) + std::to_string(::getpid()) + "-";
    std::vector<std::string> planted;
    for (int k = 0; k < 4096; ++k) {
        planted.push_back(prefix + std::to_string(k));
        std::filesystem::create_symlink(outside, planted.back());
    }
    try {
        platform::ReplaceFileAtomically(Target(), kNew);
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("File exists"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadText(outside), "precious");
    for (const auto& link : planted) EXPECT_TRUE(std::filesystem::is_symlink(link)) << "not ours to remove";
}

TEST_F(AtomicFileTest, KeepsTheModeAndWritesThroughALink) {
    const std::string real = InFolder("real.sd");
    platform::ReplaceFileAtomically(real, kOld);
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    std::filesystem::create_symlink("real.sd", Target());
    platform::ReplaceFileAtomically(Target(), kNew);
    EXPECT_TRUE(std::filesystem::is_symlink(Target())) << "the link stays a link";
    EXPECT_EQ(ReadText(real), std::string(kNew.begin(), kNew.end()));
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(AtomicFileTest, TemporariesOfWritersThatDiedAreCleared) {
    WriteOld();
    // A process id that no process holds: a child that has exited and been reaped.
    const pid_t gone = fork();
    if (gone == 0) std::_Exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string stale = platform::TemporaryPrefixFor(Target()) + std::to_string(gone) + "-0";
    const std::string live = platform::TemporaryPrefixFor(Target()) + "1-0";  // init's: never stale
    std::ofstream(stale) << "half";
    std::ofstream(live) << "half";
    platform::ReplaceFileAtomically(Target(), kNew);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
}

}  // namespace
