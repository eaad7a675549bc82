/*
 * Gives the game a date, a version string, link opening, and quit and keep-awake flags. The static
 * calls share one ServiceState, in which the flags are merely recorded for others to read. A link
 * passes CheckLink first, and only an accepted one reaches the current opener: the one set by
 * SetLinkOpener, or else a default that just records links. SystemLinkOpener starts a program for
 * each link and reaps finished children on later calls.
 */
#include "engine/AppServices.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/Log.h"

#ifndef BULWARK_VERSION
#define BULWARK_VERSION "0.0.0"
#endif

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxLinkLength = 8192;

struct ServiceState {
    std::optional<AppServices::Date> dateOverride;
    ILinkOpener* opener = nullptr;
    bool quit = false;
    bool awake = false;
};

ServiceState& State() {
    static ServiceState state;
    return state;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Host of "//[userinfo@]host[:port][/?#...]", without userinfo and port.
std::string HostOf(const std::string& rest) {
    // For "//me@host:80/a" the authority is "me@host:80", dropping the part up to the last @
    // leaves "host:80", and the cut at the colon gives "host". With no terminator, substr clamps
    // the huge length to the end.
    std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // A bracketed IPv6 host contains colons, so it ends at the bracket instead. Without a closing
    // bracket npos + 1 wraps to 0, and the empty result makes CheckLink answer "no host".
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

// xdg-open hands the link to programs that may split on blanks.
std::string EncodeSpaces(const std::string& url) {
    std::string out;
    for (char c : url) out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}

} // namespace

bool RecordingLinkOpener::Open(const std::string& url) {
    opened_.push_back(url);
    return true;
}

SystemLinkOpener::~SystemLinkOpener() { ReapFinished(); }

void SystemLinkOpener::ReapFinished() {
    // WNOHANG keeps this from blocking: waitpid returns 0 for a child still running, which stays
    // listed. ECHILD means there is no such child left to wait for, so its entry goes too.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool SystemLinkOpener::Open(const std::string& url) {
    ReapFinished();
    const std::string link = EncodeSpaces(url);
    std::vector<char*> argv = {program_.data(), const_cast<char*>(link.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        Log::Error("OpenLink: cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }
    // Success means only that the program started. The pid is kept so that a later ReapFinished
    // can collect the exit status and leave no zombie.
    children_.push_back(pid);
    return true;
}

AppServices::Date AppServices::UtcToday() {
    if (State().dateOverride) return *State().dateOverride;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}

void AppServices::SetDateOverride(std::optional<Date> date) { State().dateOverride = date; }

std::string AppServices::Version() { return BULWARK_VERSION; }

std::optional<std::string> AppServices::CheckLink(const std::string& url) {
    if (url.empty()) return "empty link";
    if (url.size() > kMaxLinkLength) return "link too long";
    if (std::isspace(static_cast<unsigned char>(url.front()))) return "leading blank";
    if (std::any_of(url.begin(), url.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
        return "control character in link";
    const auto colon = url.find(':');
    if (colon == std::string::npos) return "no scheme";
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string rest = url.substr(colon + 1);
    if (scheme == "mailto") {
        if (rest.empty() || rest.front() == ' ') return "empty mail link";
        return std::nullopt;
    }
    if (scheme != "http" && scheme != "https") {
        const bool plain = std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
        });
        // Text before the colon that could not be a scheme, or is longer than 32 characters, is
        // reported as "no scheme" and not echoed into the message.
        return plain && scheme.size() <= 32 ? "scheme \"" + scheme + "\" not allowed" : "no scheme";
    }
    if (rest.rfind("//", 0) != 0) return "no host";
    const std::string host = HostOf(rest);
    if (host.empty() || host.find(' ') != std::string::npos) return "no host";
    return std::nullopt;
}

bool AppServices::OpenLink(const std::string& url) {
    if (std::optional<std::string> reason = CheckLink(url)) {
        Log::Error("OpenLink refused: " + *reason);
        return false;
    }
    return LinkOpener().Open(url);
}

// The pointer is not owned: the opener must outlive its use here. Null goes back to the recording
// default, which launches nothing.
void AppServices::SetLinkOpener(ILinkOpener* opener) { State().opener = opener; }

ILinkOpener& AppServices::LinkOpener() { return State().opener ? *State().opener : DefaultLinkOpener(); }

RecordingLinkOpener& AppServices::DefaultLinkOpener() {
    static RecordingLinkOpener opener;
    return opener;
}

void AppServices::Quit() { State().quit = true; }
bool AppServices::QuitRequested() { return State().quit; }
void AppServices::ClearQuit() { State().quit = false; }

void AppServices::KeepScreenAwake(bool keep) { State().awake = keep; }
bool AppServices::ScreenKeptAwake() { return State().awake; }

} // namespace engine
