#include "tools/BalanceCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "tools/LevelGenerator.h"
#include "tools/StopSignal.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;
    size_t run = 0;
    std::string text;
    std::chrono::steady_clock::time_point started;
};

std::vector<std::string> SimArgs(const BalanceOptions& o, const BalanceRun& r) {
    std::vector<std::string> args{"bulwark", "sim", "--world", std::to_string(r.world), "--level",
                                  std::to_string(r.level), "--difficulty", r.difficulty, "--bot", o.bot,
                                  "--seed", std::to_string(r.seed), "--json"};
    if (!o.contentDir.empty()) {
        args.push_back("--content-dir");
        args.push_back(o.contentDir.string());
    }
    return args;
}

// Starts `exe` with its output on a pipe and its log lines dropped; no shell in between.
Child Spawn(const BalanceOptions& o, const BalanceRun& r, size_t index) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addclose(&fa, fds[1]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto args = SimArgs(o, r);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child c;
    c.run = index;
    c.started = std::chrono::steady_clock::now();
    const std::string exe = o.exe.string();
    int err = posix_spawn(&c.pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + exe + ": " + std::strerror(err));
    }
    c.out = fds[0];
    return c;
}

void ParseResult(const std::string& text, BalanceRun& run) {
    // The result is the one JSON line of the output, the last line that opens with a brace.
    size_t start = text.rfind("\n{");
    start = start != std::string::npos ? start + 1 : (text.rfind('{', 0) == 0 ? 0 : std::string::npos);
    if (start == std::string::npos) {
        run.error = "no result";
        return;
    }
    auto doc = nlohmann::json::parse(text.substr(start), nullptr, false);
    if (doc.is_discarded() || !doc.contains("result") || !doc.contains("hearts")) {
        run.error = "unreadable result";
        return;
    }
    run.finished = true;
    run.win = doc["result"] == "win";
    run.hearts = doc["hearts"].get<int32_t>();
    if (doc.contains("defenders") && doc["defenders"].is_object())
        for (const auto& [kind, n] : doc["defenders"].items())
            if (n.is_number_integer()) run.defenders[kind] = n.get<int32_t>();
}

// Redrawn in place on a terminal; elsewhere (a log file) only every tenth of the way.
void DrawProgress(size_t done, size_t total) {
    constexpr int kWidth = 40;
    static const bool tty = isatty(STDERR_FILENO) != 0;
    int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    if (!tty) {
        if (total && done != total && (10 * done / total) == (10 * (done - (done ? 1 : 0)) / total) && done) return;
        std::fprintf(stderr, "%zu/%zu runs\n", done, total);
        return;
    }
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %zu/%zu runs", bar, done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Collects what a finished or timed-out child left and reaps it.
void Finish(Child& c, BalanceRun& run, bool timedOut) {
    if (timedOut) kill(c.pid, SIGKILL);
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.out);
    if (timedOut) run.error = "timed out";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ParseResult(c.text, run);
    else run.error = "exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

std::vector<int32_t> Levels(const BalanceOptions& o) {
    if (!o.levels.empty()) return o.levels;
    std::vector<int32_t> all;
    for (int32_t l = 1; l <= LevelGenerator::kLevelsPerWorld; ++l) all.push_back(l);
    return all;
}

using CellKey = std::tuple<std::string, int32_t, int32_t>;  // difficulty, world, level

std::map<CellKey, BalanceCell> Cells(const std::vector<BalanceRun>& runs) {
    std::map<CellKey, BalanceCell> cells;
    for (const BalanceRun& r : runs) {
        BalanceCell& c = cells[{r.difficulty, r.world, r.level}];
        ++c.runs;
        c.wins += r.finished && r.win;
        c.hearts += r.finished ? r.hearts : 0;
    }
    return cells;
}

void Append(std::string& out, const char* fmt, double a, double b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    out += buf;
}

// --- PNG ---------------------------------------------------------------------------------

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png.data() + start, png.size() - start));
}

struct Canvas {
    int w, h;
    std::vector<uint8_t> rgb;
    Canvas(int width, int height) : w(width), h(height), rgb(static_cast<size_t>(width) * height * 3, 255) {}
    void Set(int x, int y, std::array<uint8_t, 3> c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::copy(c.begin(), c.end(), rgb.begin() + (static_cast<size_t>(y) * w + x) * 3);
    }
    void Rect(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, c);
    }
    void Line(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c) {
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            Rect(x0, y0, x0 + 1, y0 + 1, c);
            if (x0 == x1 && y0 == y1) break;
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
};

std::array<uint8_t, 3> DifficultyColour(const std::string& d) {
    if (d == "easy") return {40, 160, 60};
    if (d == "normal") return {230, 150, 20};
    if (d == "hard") return {200, 40, 40};
    return {60, 60, 200};
}

}  // namespace

std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        throw std::invalid_argument("EncodePng: the pixels do not match the size");
    std::vector<uint8_t> raw;  // each row: filter type 0, then the pixels
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<size_t>(y) * width * 3,
                   rgb.begin() + static_cast<size_t>(y + 1) * width * 3);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || raw.empty();) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

std::vector<BalanceRun> RunBalance(const BalanceOptions& opts) {
    if (opts.seeds < 1) throw std::runtime_error("--seeds must be 1 or more");
    std::vector<BalanceRun> runs;
    for (const std::string& d : opts.difficulties)
        for (int32_t w : opts.worlds)
            for (int32_t l : Levels(opts))
                for (int32_t s = 1; s <= opts.seeds; ++s) {
                    BalanceRun run;
                    run.world = w;
                    run.level = l;
                    run.seed = s;
                    run.difficulty = d;
                    runs.push_back(std::move(run));
                }
    const size_t jobs = opts.jobs > 0 ? static_cast<size_t>(opts.jobs)
                                      : std::max(1u, std::thread::hardware_concurrency());
    std::vector<Child> live;
    size_t next = 0, done = 0;
    if (opts.progress) DrawProgress(0, runs.size());
    while (done < runs.size()) {
        if (stop::Requested()) {
            // Children started by this run go with it; a report of part of the runs is none.
            for (Child& c : live) {
                kill(c.pid, SIGTERM);
                waitpid(c.pid, nullptr, 0);
                close(c.out);
            }
            if (opts.progress) std::fputc('\n', stderr);
            return runs;
        }
        while (live.size() < jobs && next < runs.size()) {
            live.push_back(Spawn(opts, runs[next], next));
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Child& c : live) fds.push_back({c.out, POLLIN, 0});
        poll(fds.data(), fds.size(), 200);
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = live.size(); i-- > 0;) {
            Child& c = live[i];
            bool ended = false;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                char buf[4096];
                ssize_t n = read(c.out, buf, sizeof buf);
                if (n > 0) c.text.append(buf, static_cast<size_t>(n));
                else ended = true;
            }
            bool late = std::chrono::duration<double>(now - c.started).count() > opts.childTimeoutSeconds;
            if (ended || late) {
                Finish(c, runs[c.run], !ended);
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
                ++done;
                if (opts.progress) DrawProgress(done, runs.size());
            }
        }
    }
    return runs;
}

std::string BalanceMarkdown(const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    auto cells = Cells(runs);
    std::string out = "# Balance\n\nBot `" + opts.bot + "`, " + std::to_string(opts.seeds) +
                      " seed(s) per level and difficulty. Each cell: win rate / mean hearts left (of 15).\n\n"
                      "![win rate (top) and mean hearts left (bottom) per level, worlds left to right; "
                      "green easy, orange normal, red hard](balance.png)\n\n";
    auto header = [&](const char* first) {
        out += std::string("| ") + first + " |";
        for (const auto& d : opts.difficulties) out += " " + d + " |";
        out += "\n|---|";
        for (size_t i = 0; i < opts.difficulties.size(); ++i) out += "---|";
        out += "\n";
    };
    // Runs of a difficulty in a world (0: every world) whose level passes `keep`.
    auto sum = [&](const std::string& d, int32_t w, auto keep) {
        BalanceCell total;
        for (const auto& [key, c] : cells)
            if (std::get<0>(key) == d && (w == 0 || std::get<1>(key) == w) && keep(std::get<2>(key)))
                total.runs += c.runs, total.wins += c.wins, total.hearts += c.hearts;
        return total;
    };
    out += "## Per world\n\n";
    header("World");
    std::vector<int32_t> rows = opts.worlds;
    if (rows.size() > 1) rows.push_back(0);
    for (int32_t w : rows) {
        out += "| " + (w ? std::to_string(w) : std::string("all")) + " |";
        for (const auto& d : opts.difficulties) {
            const BalanceCell c = sum(d, w, [](int32_t) { return true; });
            Append(out, " %.0f %% / %.1f |", 100.0 * c.WinRate(), c.MeanHearts());
        }
        out += "\n";
    }
    out += "\n## Through each world\n\nMean hearts left over the first, middle and last ten levels of a world: "
           "the later levels of a world should leave fewer.\n\n";
    header("World");
    for (int32_t w : opts.worlds) {
        out += "| " + std::to_string(w) + " |";
        for (const auto& d : opts.difficulties) {
            for (int32_t third = 0; third < 3; ++third) {
                const BalanceCell c =
                    sum(d, w, [&](int32_t l) { return (l - 1) * 3 / LevelGenerator::kLevelsPerWorld == third; });
                if (c.runs) Append(out, third ? " / %.1f" : " %.1f", c.MeanHearts());
                else out += third ? " / -" : " -";
            }
            out += " |";
        }
        out += "\n";
    }
    // What the bot chose to build: a kind that took nearly every spot would dominate the others.
    std::map<std::string, int64_t> mix;
    int64_t built = 0;
    for (const BalanceRun& r : runs)
        for (const auto& [kind, n] : r.defenders) mix[kind] += n, built += n;
    if (built > 0) {
        out += "\n## Build mix\n\nDefenders on the field by kind, counted when the field held the most, over "
               "every run.\n\n| Kind | Defenders | Share |\n|---|---|---|\n";
        std::vector<std::pair<std::string, int64_t>> order(mix.begin(), mix.end());
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [kind, n] : order) {
            char row[160];
            std::snprintf(row, sizeof row, "| %s | %lld | %.1f %% |\n", kind.c_str(), static_cast<long long>(n),
                          100.0 * static_cast<double>(n) / static_cast<double>(built));
            out += row;
        }
    }
    out += "\n## Per level\n\n| World | Level |";
    for (const auto& d : opts.difficulties) out += " " + d + " |";
    out += "\n|---|---|";
    for (size_t i = 0; i < opts.difficulties.size(); ++i) out += "---|";
    out += "\n";
    for (int32_t w : opts.worlds)
        for (int32_t l : Levels(opts)) {
            out += "| " + std::to_string(w) + " | " + std::to_string(l) + " |";
            for (const auto& d : opts.difficulties) {
                const BalanceCell& c = cells[{d, w, l}];
                Append(out, " %.0f %% / %.1f |", 100.0 * c.WinRate(), c.MeanHearts());
            }
            out += "\n";
        }
    size_t failed = 0;
    for (const BalanceRun& r : runs) failed += !r.finished;
    if (failed) {
        out += "\n## Runs without a result\n\n";
        for (const BalanceRun& r : runs)
            if (!r.finished)
                out += "- world " + std::to_string(r.world) + " level " + std::to_string(r.level) + " " + r.difficulty +
                       " seed " + std::to_string(r.seed) + ": " + r.error + " (counted as lost)\n";
    }
    return out;
}

std::vector<uint8_t> BalanceChartPng(const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    auto cells = Cells(runs);
    const auto levels = Levels(opts);
    const int columns = static_cast<int>(opts.worlds.size() * levels.size());
    const int kMargin = 20, kPanel = 220, kGap = 30;
    const int plotW = std::max(1, columns - 1) * 8;
    Canvas cv(plotW + 2 * kMargin, 2 * kPanel + kGap + 2 * kMargin);
    const std::array<uint8_t, 3> grid{220, 220, 220}, axis{120, 120, 120};
    for (int p = 0; p < 2; ++p) {
        int top = kMargin + p * (kPanel + kGap);
        for (int q = 0; q <= 4; ++q) cv.Rect(kMargin, top + q * kPanel / 4, kMargin + plotW, top + q * kPanel / 4, grid);
        for (size_t w = 0; w <= opts.worlds.size(); ++w) {
            int x = kMargin + static_cast<int>(w * levels.size()) * 8 - (w == opts.worlds.size() ? 8 : 0);
            cv.Rect(x, top, x, top + kPanel, axis);
        }
        cv.Rect(kMargin, top + kPanel, kMargin + plotW, top + kPanel, axis);
    }
    for (const std::string& d : opts.difficulties) {
        auto colour = DifficultyColour(d);
        for (int p = 0; p < 2; ++p) {
            int top = kMargin + p * (kPanel + kGap);
            int px = -1, py = -1;
            for (int i = 0; i < columns; ++i) {
                int32_t w = opts.worlds[static_cast<size_t>(i) / levels.size()];
                int32_t l = levels[static_cast<size_t>(i) % levels.size()];
                const BalanceCell& c = cells[{d, w, l}];
                double v = p == 0 ? c.WinRate() : std::min(1.0, c.MeanHearts() / 15.0);
                int x = kMargin + i * 8, y = top + kPanel - static_cast<int>(std::lround(v * kPanel));
                if (px >= 0) cv.Line(px, py, x, y, colour);
                px = x, py = y;
            }
        }
    }
    return EncodePng(cv.w, cv.h, cv.rgb);
}

int RunBalanceCommand(BalanceOptions opts, const std::filesystem::path& out, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    opts.progress = true;

    auto runs = RunBalance(opts);
    if (stop::Requested()) {
        std::fprintf(stderr, "bulwark: balance stopped by signal %d; no report written\n", stop::Signal());
        return stop::ExitStatus();
    }
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) throw std::runtime_error("cannot create " + out.string() + ": " + ec.message());
    auto write = [](const fs::path& file, const void* data, size_t size) {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        f.close();
        if (!f) throw std::runtime_error("cannot write " + file.string());
    };
    const std::string md = BalanceMarkdown(runs, opts);
    write(out / "README.md", md.data(), md.size());
    const auto png = BalanceChartPng(runs, opts);
    write(out / "balance.png", png.data(), png.size());
    size_t wins = 0, failed = 0;
    for (const auto& r : runs) wins += r.win, failed += !r.finished;
    std::printf("%zu runs, %zu won, %zu without a result; report in %s\n", runs.size(), wins, failed,
                out.string().c_str());
    return failed ? 1 : 0;
}
