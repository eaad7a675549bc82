/*
 * Reads a whole file into memory unless it exceeds a byte limit, giving the reason in `why` on
 * failure. A missing file passes the type checks and fails at the open.
 */
#include "engine/BoundedFile.h"

#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        why = "is not a regular file";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return std::nullopt;
    }
    // The size can change between the look and the read: never take more than the limit.
    std::string text;
    // On error file_size returns the largest uintmax_t, so the size counts only when ec is clear.
    text.reserve(static_cast<size_t>(ec ? 0 : size));
    char buf[16384];
    // The last, short block makes read fail but still sets gcount, so the second test keeps those
    // bytes. The text overshoots the limit by at most one buffer before being refused.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            why = "is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return text;
}

} // namespace engine
