/*
 * Checks the store's text cipher and its one-time key rename. Each cipher test goes through
 * SimpleSaveTestAccess, since Encrypt and Decrypt are private to the store, and takes its key from
 * the preceding Init or reset. Expected ciphertexts come from a tab-separated file, so agreement
 * does not rest on this code decrypting its own output. The rename tests instead use the public
 * calls and look at the table, the log and the file written.
 */
#include <sstream>

#include "platform/crypto/base64.h"
#include "platform/crypto/crypto_error.h"
#include "save/save_file.h"
#include "save_test_support.h"

namespace {

using platform::crypto::CryptoError;
using save::SimpleSave;
using save::SimpleSaveTestAccess;

struct Vector {
    std::string key, plain, base64;
};

std::vector<Vector> CipherVectors() {
    std::ifstream in(std::string(SKYSWING_INTEROP_DIR) + "/cipher-vectors.tsv");
    std::vector<Vector> vectors;
    std::string line;
    // Without this read the header row would be tested as a vector.
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Vector v;
        std::getline(fields, v.key, '\t');
        std::getline(fields, v.plain, '\t');
        std::getline(fields, v.base64, '\t');
        vectors.push_back(v);
    }
    return vectors;
}

TEST_F(StoreTest, CipherMatchesAnIndependentImplementation) {
    const auto vectors = CipherVectors();
    // A vector file that cannot be opened gives an empty list, and the loop below would then pass
    // without checking anything.
    ASSERT_FALSE(vectors.empty());
    for (const auto& v : vectors) {
        // The reset drops the previous vector's key before Init sets the next one.
        SimpleSave::ResetForTests();
        SimpleSave::Init("00000000", v.key);
        EXPECT_EQ(SimpleSaveTestAccess::Encrypt(v.plain), v.base64) << v.plain;
        EXPECT_EQ(SimpleSaveTestAccess::Decrypt(v.base64), v.plain);
    }
}

TEST_F(StoreTest, CipherRoundTripsAndPadsToWholeBlocks) {
    for (const std::string text : {"", "1520", "1234567", "12345678", "värde ✓ 🏙️", "0123456789abcdefX"}) {
        const std::string encrypted = SimpleSaveTestAccess::Encrypt(text);
        // Padding adds one to eight bytes, so text that already fills a block grows by a whole
        // one: 7 bytes give 8, 8 give 16 and 17 give 24. The size is in bytes, not characters,
        // which matters for the accented and emoji text.
        EXPECT_EQ(platform::crypto::Base64Decode(encrypted).size(), 8 * (text.size() / 8 + 1)) << text;
        EXPECT_EQ(SimpleSaveTestAccess::Decrypt(encrypted), text);
    }
}

TEST_F(StoreTest, DecryptRefusesBadBase64BadPaddingAndTextThatIsNotUtf8) {
    for (const std::string bad : {"not base64!", "AAAA=AAA", "AAAAAAAAAA==" /* 7 bytes: not whole blocks */}) {
        EXPECT_THROW((void)SimpleSaveTestAccess::Decrypt(bad), CryptoError) << bad;
    }
    SimpleSave::Init("00000000", "first-key-12");
    const std::string encrypted = SimpleSaveTestAccess::Encrypt("1520");
    SimpleSave::ResetForTests();
    SimpleSave::Init("00000000", "other-key-12");
    // A wrong key may fail the padding or UTF-8 check, or may happen to give other valid text. The
    // marker lets both outcomes pass and only the original text fail.
    std::string decrypted = "<threw>";
    try {
        decrypted = SimpleSaveTestAccess::Decrypt(encrypted);
    } catch (const CryptoError&) {
    }
    EXPECT_NE(decrypted, "1520");
    EXPECT_THROW((void)SimpleSaveTestAccess::Decrypt(SimpleSaveTestAccess::Encrypt("\xFF\xFE")), CryptoError);
}

TEST_F(StoreTest, UpdateEntryKeysMovesHighScoreAndRequestsASave) {
    SimpleSave::Init("00000000", SimpleSave::ConfiguredKeyText());
    SimpleSave::Save("HighScore", "1520");
    SimpleSave::UpdateEntryKeys();
    EXPECT_FALSE(SimpleSave::ExistKey("HighScore"));
    EXPECT_EQ(SimpleSave::Load("HighScoreV2", "0"), "1520");
    // The test makes no SaveFile call, so the write awaited here is the one UpdateEntryKeys asked
    // for.
    FinishWrites();
    EXPECT_EQ(log_.Count("FILE SAVED"), 1);
    const auto file = save::ReadSaveTable(InFolder("00000000.sd"));
    EXPECT_NE(std::find(file.begin(), file.end(), std::pair<std::string, std::string>{"HighScoreV2", "1520"}), file.end());
}

TEST_F(StoreTest, UpdateEntryKeysStopsAtAMissingOrTakenKeyWithoutSaving) {
    SimpleSave::Init("00000000", SimpleSave::ConfiguredKeyText());
    // HighScore does not exist yet, which gives the first of the two errors counted below. The
    // second call finds HighScoreV2 taken and gives the other, leaving both values as they were.
    SimpleSave::UpdateEntryKeys();
    SimpleSave::Save("HighScore", "10");
    SimpleSave::Save("HighScoreV2", "20");
    SimpleSave::UpdateEntryKeys();
    FinishWrites();
    EXPECT_EQ(log_.Count("FILE SAVED"), 0);
    const auto lines = log_.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.level == platform::LogLevel::Error; }), 2);
    EXPECT_EQ(SimpleSave::Load("HighScore", ""), "10");
    EXPECT_EQ(SimpleSave::Load("HighScoreV2", ""), "20");
}

}  // namespace
