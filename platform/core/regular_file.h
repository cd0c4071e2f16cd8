#pragma once
// Reading a whole file that must be a plain file of bounded size: a folder, a pipe or a device
// at the path is refused at once, never read (reading a pipe would wait for ever).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class FileReadError : public std::runtime_error {
public:
    enum class Kind { Missing, NotRegular, TooLarge, Failed };
    FileReadError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    [[nodiscard]] Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The file's bytes, following links. Throws FileReadError: Missing only when nothing is at the
// path (ENOENT); NotRegular saying "is a directory" or "is not a regular file"; TooLarge above
// `maxBytes`; Failed with the system's reason for anything else.
[[nodiscard]] std::vector<std::uint8_t> ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace platform
