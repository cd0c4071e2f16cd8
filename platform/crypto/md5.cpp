/*
 * Computes an MD5 digest in one OpenSSL call and throws CryptoError if the call fails or the
 * length is not 16 bytes.
 */
#include "platform/crypto/md5.h"

#include <openssl/evp.h>

#include "platform/crypto/crypto_error.h"

namespace platform::crypto {

std::array<std::uint8_t, 16> Md5(std::string_view bytes) {
    std::array<std::uint8_t, 16> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        throw CryptoError("MD5 digest failed");
    return digest;
}

}  // namespace platform::crypto
