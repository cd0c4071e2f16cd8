/*
 * Converts between bytes and padded Base64 text using OpenSSL's block functions. Decoding checks
 * length and alphabet before the OpenSSL call, then trims the bytes that padding stood for.
 */
#include "platform/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>

#include "platform/crypto/crypto_error.h"

namespace platform::crypto {
namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(const std::vector<std::uint8_t>& bytes) {
    // Four characters for each started group of three bytes, so 4 bytes give 8. The zero that
    // EVP_EncodeBlock appends lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    // EVP_DecodeBlock accepts white space and stray padding and does not drop padded bytes,
    // so the text is checked here first.
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    // At most two trailing "=" are set aside; one anywhere else fails IsBase64Char.
    if (text.size() % 4 != 0 || !std::all_of(text.begin(), text.end() - static_cast<std::ptrdiff_t>(padding), IsBase64Char))
        throw CryptoError("not valid Base64 text");
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) throw CryptoError("not valid Base64 text");
    // A padded group still counts as three bytes: "QQ==" reports 3, and taking off 2 leaves 1.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace platform::crypto
