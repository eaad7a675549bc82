// A fresh folder under the system's temporary directory, removed with everything in it when the
// object goes. Runs that must not touch the player's own data (simulations, shots, soaks, tests)
// play in one; the store reads a private copy of a damaged file in one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class TempDir {
public:
    // <temp>/<prefix>-XXXXXX. Throws std::runtime_error when it cannot be made: for tools, tests
    // and benchmarks, where no folder means the run cannot go on.
    explicit TempDir(const std::string& prefix);
    // The same without the throw: nothing when the folder cannot be made, *error (when given)
    // then holds the errno value.
    static std::optional<TempDir> Make(const std::string& prefix, int* error = nullptr);

    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    TempDir() = default;
    void Remove() noexcept;

    std::filesystem::path m_path;
};

} // namespace engine
