#pragma once
#include <stdexcept>

namespace platform::nrbf {

// Raised for any stream that is not a well-formed [MS-NRBF] stream of the supported records,
// and for any content that a well-formed stream cannot carry (such as text that is not UTF-8).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform::nrbf
