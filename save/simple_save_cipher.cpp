/*
 * Turns save text into Base64 of its Triple DES encryption and back again. Both directions derive
 * the cipher key anew on each call from the key text in the shared save state, so a value decrypts
 * properly only under the key text it was encrypted with. `ConfiguredKeyText` just chooses a key
 * text, from the environment or the built-in one, and leaves storing it to the caller.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/crypto_error.h"
#include "platform/crypto/md5.h"
#include "platform/crypto/triple_des.h"
#include "platform/nrbf/utf8.h"
#include "save/simple_save.h"
#include "save/simple_save_state.h"

namespace save {
namespace {

constexpr std::size_t kKeyTextLength = 12;
static_assert(SimpleSave::DEFAULT_ENCRYPT_KEY.size() == kKeyTextLength, "SKYSWING_ENCRYPT_KEY must be 12 characters");

// The lambda takes `unsigned char` because `isprint` is undefined for the negative values a plain
// `char` can hold.
bool IsKeyText(std::string_view text) {
    return text.size() == kKeyTextLength &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isprint(c) != 0; });
}

// MD5 gives 16 bytes whatever the text's length, exactly the two 8-byte keys that two-key Triple
// DES needs. The state's mutex is not recursive, so `Encrypt` and `Decrypt` must not be called
// while holding it.
platform::crypto::TwoKeyTripleDesKey CipherKey() {
    std::string keyText;
    {
        const std::lock_guard lock(SaveState().mutex);
        keyText = SaveState().fields.encrpytKey;
    }
    return platform::crypto::Md5(keyText);
}

}  // namespace

// ECB is the only mode the store offers, so `method` selects nothing yet.
std::string SimpleSave::Encrypt(const std::string& rawValue, BlockCipherMode /*method*/) {
    const std::vector<std::uint8_t> plain(rawValue.begin(), rawValue.end());
    return platform::crypto::Base64Encode(platform::crypto::TripleDesEcbEncrypt(CipherKey(), plain));
}

std::string SimpleSave::Decrypt(const std::string& encrpytedValue, BlockCipherMode /*method*/) {
    const auto plain =
        platform::crypto::TripleDesEcbDecrypt(CipherKey(), platform::crypto::Base64Decode(encrpytedValue));
    std::string text(plain.begin(), plain.end());
    // A wrong key can still leave valid padding; its garbage must not reach the table.
    if (!platform::nrbf::IsValidUtf8(text)) throw platform::crypto::CryptoError("the decrypted text is not UTF-8");
    return text;
}

std::string SimpleSave::ConfiguredKeyText() {
    const char* overrideText = std::getenv("SKYSWING_ENCRYPT_KEY");
    // An empty variable counts as unset and falls back without an error in the log.
    if (!overrideText || !*overrideText) return std::string(DEFAULT_ENCRYPT_KEY);
    if (!IsKeyText(overrideText)) {
        platform::Log::Error("SKYSWING_ENCRYPT_KEY must be 12 printable ASCII characters; using the built-in key text.");
        return std::string(DEFAULT_ENCRYPT_KEY);
    }
    return overrideText;
}

}  // namespace save
