#pragma once
#include <stdexcept>

namespace platform::crypto {

// A cipher or encoding step that failed: bad input (invalid Base64, wrong padding) or OpenSSL.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::crypto
