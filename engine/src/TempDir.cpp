/*
 * Owns a uniquely named folder under the system's temporary path and deletes it with its contents
 * on destruction. An empty m_path means nothing is owned, which is the state a move leaves behind.
 */
#include "engine/TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    std::optional<TempDir> made = Make(prefix);
    if (!made) throw std::runtime_error("cannot create a temporary data folder");
    // Emptying the path in made keeps its destructor from deleting the folder just created.
    m_path = std::exchange(made->m_path, {});
}

std::optional<TempDir> TempDir::Make(const std::string& prefix, int* error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        if (error) *error = ec.value();
        return std::nullopt;
    }
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so pattern holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) {
        if (error) *error = errno;
        return std::nullopt;
    }
    TempDir made;
    made.m_path = pattern;
    return made;
}

TempDir::~TempDir() { Remove(); }

TempDir::TempDir(TempDir&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        Remove();
        m_path = std::exchange(other.m_path, {});
    }
    return *this;
}

void TempDir::Remove() noexcept {
    if (m_path.empty()) return;
    std::error_code ec;
    // The error_code overload reports filesystem errors through ec instead of throwing.
    fs::remove_all(m_path, ec);
}

} // namespace engine
