/*
 * Encrypts and decrypts whole buffers with Triple DES through OpenSSL's EVP interface. Both public
 * functions go through Run, which widens the key, passes all the input to one update call and then
 * makes the final call that adds or checks the padding. Each call makes its own cipher context, so
 * no state carries over between calls.
 */
#include "platform/crypto/triple_des.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/crypto/crypto_error.h"

namespace platform::crypto {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::vector<std::uint8_t> Run(const TwoKeyTripleDesKey& key, const std::vector<std::uint8_t>& input, bool encrypt) {
    // Three-key form with key 3 = key 1: the same cipher, and always in OpenSSL's default provider.
    std::array<std::uint8_t, 24> threeKeys{};
    std::copy(key.begin(), key.end(), threeKeys.begin());
    std::copy(key.begin(), key.begin() + 8, threeKeys.begin() + 16);

    // Owned by a smart pointer so that the throws below still free it.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, threeKeys.data(), nullptr, encrypt ? 1 : 0) != 1)
        throw CryptoError("Triple DES setup failed");
    // Padding adds 1 to 8 bytes: 16 bytes of input encrypt to 24, as a full last block gains a
    // whole padding block.
    std::vector<std::uint8_t> output(input.size() + 8);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), output.data() + written, &finalWritten) != 1)
        throw CryptoError(encrypt ? "Triple DES encryption failed" : "Triple DES decryption failed: bad length or padding");
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::vector<std::uint8_t> TripleDesEcbEncrypt(const TwoKeyTripleDesKey& key, const std::vector<std::uint8_t>& plain) {
    return Run(key, plain, true);
}

std::vector<std::uint8_t> TripleDesEcbDecrypt(const TwoKeyTripleDesKey& key, const std::vector<std::uint8_t>& cipher) {
    return Run(key, cipher, false);
}

}  // namespace platform::crypto
