// Reading a file that a person hands the game (content, scripts) without trusting it: only a
// regular file, and only up to a size, so a folder, a device or a runaway file in its place is
// refused with a reason instead of read without end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole file, or nothing with `why` set to the reason, e.g. "is a folder, not a file",
// "is larger than 1048576 bytes", "cannot be opened".
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string& why);

} // namespace engine
