// A private X server for window tests and benchmarks: started once, stopped with its owner.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    // Starts the server and points DISPLAY at it; returns why not, or "" once it accepts
    // connections. Xvfb picks a free display itself (-displayfd), so test processes running side
    // by side never share or race for a display number.
    std::string Start(const char* screen = "1280x800x24") {
        int fds[2];
        if (pipe(fds) != 0) return "cannot make a pipe for Xvfb";
        const pid_t pid = fork();
        if (pid < 0) return "cannot start a process for Xvfb";
        if (pid == 0) {
            // The server must not outlive the test run, nor hold its output open.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        // The server writes its display number and a newline once it accepts connections.
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            waitpid(pid, nullptr, 0);
            return "Xvfb cannot be started (is the xvfb package installed?)";
        }
        m_pid = pid;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return "";
    }

    ~XvfbServer() { Stop(); }

    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};
