// The game's executable run as a child process, for tests that watch it from outside (folder
// locks, kills mid-save, the window's scripts and shots).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Starts BULWARK_BINARY with `args` and `env` set: no input, its output dropped, its errors
// written to `errFile`. The sanitizers' leak check is off in it, as the window tests need.
inline pid_t StartBulwark(const std::vector<std::string>& args, const std::filesystem::path& errFile,
                          const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err, 2);
        std::string bin = BULWARK_BINARY;
        std::vector<std::string> copy = args;
        std::vector<char*> argv{bin.data()};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// The child's exit status, or 128 + the signal that ended it; -1 when it cannot be waited for.
inline int WaitExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace test_support
