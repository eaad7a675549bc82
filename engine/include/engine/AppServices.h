// Services of the hosting platform: the date, the version, outside links, quit and the
// screen-awake flag. The flags are only recorded here; the backend acts on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace engine {

// Hands an accepted link to whatever opens links on this platform.
class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// Keeps every link it is given, in order; the opener of tests and headless runs.
class RecordingLinkOpener : public ILinkOpener {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};

// Starts `xdg-open URL` directly (no shell) and does not wait for it. Finished children are
// reaped on the next Open, by ReapFinished, and when the opener is destroyed.
class SystemLinkOpener : public ILinkOpener {
public:
    explicit SystemLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemLinkOpener() override;
    bool Open(const std::string& url) override;
    void ReapFinished();
    std::size_t RunningChildren() const { return children_.size(); }

private:
    std::string program_; // looked up on PATH
    std::vector<pid_t> children_;
};

class AppServices {
public:
    struct Date {
        int32_t year = 1970, month = 1, day = 1; // month 1 to 12, day 1 to 31
        bool operator==(const Date&) const = default;
    };

    // Today's date in UTC, or the override when one is set.
    static Date UtcToday();
    static void SetDateOverride(std::optional<Date> date);

    static std::string Version();

    // Opens http://, https:// (with a host) and mailto: links (scheme in any case) through the
    // link opener. Anything else, and any link with control characters or leading blanks, is
    // refused with the log line "OpenLink refused: <reason>"; the refused link itself is not
    // logged, since a mail link may carry personal text. Returns whether the link was opened.
    static bool OpenLink(const std::string& url);
    // Reason a link would be refused, or nothing when it is acceptable.
    static std::optional<std::string> CheckLink(const std::string& url);
    // The opener stays owned by the caller; nullptr restores the built-in recording opener.
    static void SetLinkOpener(ILinkOpener* opener);
    static ILinkOpener& LinkOpener();
    static RecordingLinkOpener& DefaultLinkOpener();

    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();

    static void KeepScreenAwake(bool keep);
    static bool ScreenKeptAwake();
};

} // namespace engine
