/*
 * Plays a grid of simulated battles in child processes and turns the results into a Markdown
 * report, a PNG chart and an SVG curve. RunBalance lays out the runs as one vector, and a pool of
 * workers fills each entry in place by its index, so the order of the runs does not depend on
 * which worker answers first. The report code then sums those runs into cells by bot, difficulty,
 * world and level, and tables, goals and charts all read from such sums. A run without a result
 * still counts in its cell, with no win and no hearts. RunBalanceCommand ties the steps together;
 * after a stop signal the run list is only partly filled, so it checks for that before it writes a
 * report.
 */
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
#include <optional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "tools/LevelGenerator.h"
#include "tools/StopSignal.h"

// Handed to posix_spawn, so the workers run with this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A `sim --batch` child: battles go in on its standard input one line at a time, and each
// answers with one JSON line, so the process start is paid once per worker, not per battle.
struct Worker {
    pid_t pid = -1;
    // The parent's ends of the two pipes; -1 means not open, and Stop puts them back to -1.
    int in = -1, out = -1;
    bool busy = false;
    // Index into the pool's runs, meaningful only while busy is true.
    size_t run = 0;
    std::string text; // output not yet read as lines
    // Set by Send when the battle is handed over; Collect measures the time limit from here, so
    // each battle has its own.
    std::chrono::steady_clock::time_point started;
};

std::vector<std::string> WorkerArgs(const BalanceOptions& o) {
    // The first entry becomes the child's argv[0] only; the program that is started comes from
    // o.exe in Spawn.
    std::vector<std::string> args{"bulwark", "sim", "--batch"};
    if (!o.contentDir.empty()) {
        args.push_back("--content-dir");
        args.push_back(o.contentDir.string());
    }
    return args;
}

// Starts `exe` with both ends on pipes and its log lines dropped; no shell in between.
Worker Spawn(const BalanceOptions& o) {
    // In each pair, index 0 is the read end and index 1 the write end. The child writes to
    // outFds[1] and reads from inFds[0]; the parent keeps the other two.
    int outFds[2], inFds[2];
    // Close-on-exec, so no worker holds another one's pipes open past their closing.
    if (pipe2(outFds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    if (pipe2(inFds, O_CLOEXEC) != 0) {
        close(outFds[0]);
        close(outFds[1]);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child carries these actions out in the order they are added, so the pipe ends must be
    // copied onto standard output and input before the originals are closed. The copies do not
    // inherit close-on-exec and so survive into the new program.
    posix_spawn_file_actions_adddup2(&fa, outFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, inFds[0], STDIN_FILENO);
    for (int fd : {outFds[0], outFds[1], inFds[0], inFds[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto args = WorkerArgs(o);
    std::vector<char*> argv;
    // argv only points into the strings of args, so args must stay alive and unchanged until
    // posix_spawn has returned. The list must end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Worker w;
    const std::string exe = o.exe.string();
    // posix_spawn returns the error number itself, so the message below is built from err and not
    // from errno.
    int err = posix_spawn(&w.pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The child's ends are closed here whether or not the start worked. If the parent kept
    // outFds[1], the read end would never report the end of output after a worker died; if it kept
    // inFds[0], writing to a dead worker would not fail.
    close(outFds[1]);
    close(inFds[0]);
    if (err != 0) {
        close(outFds[0]);
        close(inFds[1]);
        throw std::runtime_error("cannot start " + exe + ": " + std::strerror(err));
    }
    w.out = outFds[0];
    w.in = inFds[1];
    return w;
}

// Hands the worker one battle; false when it can no longer be written to.
bool Send(Worker& w, const BalanceRun& r, size_t index) {
    // Five fields split by spaces and ended by a newline, for example "4 21 hard 3 basic" for
    // world 4, level 21, seed 3. A space inside a difficulty or bot name would shift the fields.
    const std::string line = std::to_string(r.world) + " " + std::to_string(r.level) + " " + r.difficulty + " " +
                             std::to_string(r.seed) + " " + r.bot + "\n";
    // These are set before the write, so that after a failed one Finish still knows which run to
    // charge.
    w.busy = true;
    w.run = index;
    w.started = std::chrono::steady_clock::now();
    // A short write counts as failure too, since half a line is no battle. Writing to a dead
    // worker returns an error only because RunBalance ignores SIGPIPE; otherwise the signal would
    // end this process.
    return write(w.in, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

// Stops a worker (a closed input ends it; `kill` for one that must not finish) and reaps it.
void Stop(Worker& w, bool killIt) {
    // The input must be closed before the wait below: without a kill, the end of its input is what
    // tells an idle worker to leave, and waitpid blocks until it has.
    if (w.in >= 0) close(w.in);
    if (killIt) kill(w.pid, SIGKILL);
    int status = 0;
    waitpid(w.pid, &status, 0);
    if (w.out >= 0) close(w.out);
    w.in = w.out = -1;
}

// Fills the run from a worker's answer. On each early return error holds the reason and finished
// is not set, which is how the report tells a missing result from a lost battle.
void ParseResult(const std::string& text, BalanceRun& run) {
    // The result is the one JSON line of the output, the last line that opens with a brace.
    size_t start = text.rfind("\n{");
    // With "log\n{...}" the search finds position 3, and adding 1 steps over the newline to the
    // brace at 4. A text that opens with the brace has no newline before it, so position 0 is
    // tested separately; Answer passes single lines of that kind.
    start = start != std::string::npos ? start + 1 : (text.rfind('{', 0) == 0 ? 0 : std::string::npos);
    if (start == std::string::npos) {
        run.error = "no result";
        return;
    }
    // The last argument turns parse exceptions off; bad JSON gives a discarded value, which has to
    // be tested before the document is used.
    auto doc = nlohmann::json::parse(text.substr(start), nullptr, false);
    // An error reported by the worker is taken first, so that its own words reach the report
    // instead of "unreadable result".
    if (!doc.is_discarded() && doc.contains("error") && doc["error"].is_string()) {
        run.error = doc["error"].get<std::string>();
        return;
    }
    if (doc.is_discarded() || !doc.contains("result") || !doc.contains("hearts")) {
        run.error = "unreadable result";
        return;
    }
    run.finished = true;
    // Any result other than "win" is a loss.
    run.win = doc["result"] == "win";
    run.hearts = doc["hearts"].get<int32_t>();
    // The defender counts are optional: without them the run is still finished, and entries that
    // are not integers are skipped.
    if (doc.contains("defenders") && doc["defenders"].is_object())
        for (const auto& [kind, n] : doc["defenders"].items())
            if (n.is_number_integer()) run.defenders[kind] = n.get<int32_t>();
}

// Redrawn in place on a terminal; elsewhere (a log file) only every tenth of the way.
void DrawProgress(size_t done, size_t total) {
    constexpr int kWidth = 40;
    // Looked up once, on the first call, and kept for the rest of the process.
    static const bool tty = isatty(STDERR_FILENO) != 0;
    // Integer arithmetic: 3 of 12 runs fill 40 * 3 / 12 = 10 places. With no runs at all the bar
    // is full, which also avoids dividing by zero.
    int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    if (!tty) {
        // Prints only when the number of whole tenths differs from that of the previous run. With
        // 200 runs, 20 done gives 1 against 0 for 19 and is printed, while 21 gives 1 against 1
        // and is not. The first and last calls print regardless. This counts on done growing by
        // one per call.
        if (total && done != total && (10 * done / total) == (10 * (done - (done ? 1 : 0)) / total) && done) return;
        std::fprintf(stderr, "%zu/%zu runs\n", done, total);
        return;
    }
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kWidth] = '\0';
    // The carriage return goes back to the start of the line, so each bar covers the one before;
    // the newline comes only with the last.
    std::fprintf(stderr, "\r[%s] %zu/%zu runs", bar, done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// An empty list in the options stands for every level of a world. Planning and reporting both come
// through here, so they walk the same levels in the same order.
std::vector<int32_t> Levels(const BalanceOptions& o) {
    if (!o.levels.empty()) return o.levels;
    std::vector<int32_t> all;
    for (int32_t l = 1; l <= LevelGenerator::kLevelsPerWorld; ++l) all.push_back(l);
    return all;
}

using CellKey = std::tuple<std::string, std::string, int32_t, int32_t>; // bot, difficulty, world, level

// Seeds are folded together: they are not part of the key. A win with 12 hearts, a loss with 0 and
// a run that timed out give a cell of 3 runs, 1 win and 12 hearts.
std::map<CellKey, BalanceCell> Cells(const std::vector<BalanceRun>& runs) {
    std::map<CellKey, BalanceCell> cells;
    for (const BalanceRun& r : runs) {
        BalanceCell& c = cells[{r.bot, r.difficulty, r.world, r.level}];
        ++c.runs;
        c.wins += r.finished && r.win;
        c.hearts += r.finished ? r.hearts : 0;
    }
    return cells;
}

// Both numbers are passed whatever the format asks for; snprintf ignores surplus arguments, so a
// format with a single conversion works too. Results longer than 63 characters are cut.
void Append(std::string& out, const char* fmt, double a, double b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    out += buf;
}

// --- PNG ---------------------------------------------------------------------------------

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    // The table is built on the first call and shared afterwards. Each entry is what one byte
    // value becomes after eight single-bit steps, so the loop below can handle a whole byte at a
    // time.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverted on the way in and again on the way out. The two cancel between calls, so a checksum
    // returned earlier can be passed as crc to carry on over more data.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Highest byte first, as PNG and the zlib checksum need: 0x01020304 is appended as 1, 2, 3, 4.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

// Appends one PNG chunk: length, type, data, checksum. The type must have four characters, as
// exactly four are copied.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length, and the length counts the data alone.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc32(png.data() + start, png.size() - start));
}

// A white RGB picture, three bytes per pixel, stored row by row from the top: the layout EncodePng
// expects. Set ignores points outside the picture, and the other shapes draw through it, so they
// may run over the edge.
struct Canvas {
    int w, h;
    std::vector<uint8_t> rgb;
    Canvas(int width, int height) : w(width), h(height), rgb(static_cast<size_t>(width) * height * 3, 255) {}
    void Set(int x, int y, std::array<uint8_t, 3> c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::copy(c.begin(), c.end(), rgb.begin() + (static_cast<size_t>(y) * w + x) * 3);
    }
    // The corners may come in either order and both are included, so equal x values draw a line
    // one pixel wide.
    void Rect(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, c);
    }
    // Bresenham's line in integers, with dy kept negative so that one error term serves both
    // directions. Every step stamps a two by two square, which makes the line two pixels thick.
    void Line(int x0, int y0, int x1, int y1, std::array<uint8_t, 3> c) {
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            Rect(x0, y0, x0 + 1, y0 + 1, c);
            if (x0 == x1 && y0 == y1) break;
            // Doubled once, before either test, so that a step in x does not disturb the decision
            // about y. From (0,0) to (8,-3), err starts at 5: the first step moves x only, the
            // second moves both and reaches (2,-1).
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
    // Any other difficulty is drawn in this blue.
    return {60, 60, 200};
}

} // namespace

// Writes a PNG without a compression library: the rows go into the zlib stream as stored blocks,
// so the file is slightly larger than the pixels. Sizes of zero or less, or a pixel count that
// does not fit them, throw before anything is built.
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        throw std::invalid_argument("EncodePng: the pixels do not match the size");
    std::vector<uint8_t> raw; // each row: filter type 0, then the pixels
    raw.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<size_t>(y) * width * 3,
                   rgb.begin() + static_cast<size_t>(y + 1) * width * 3);
    }
    // The two bytes of the zlib header; the stored blocks and then the checksum of the raw data
    // follow.
    std::vector<uint8_t> z{0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || raw.empty();) {
        // A stored block gives its length in 16 bits, so it holds at most 65535 bytes. 100000 raw
        // bytes become blocks of 65535 and 34465, and only the second is marked as last.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its bitwise complement, which decoders
        // compare with it. For 34465, or 0x86A1, the four bytes are A1 86 5E 79.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    // Adler-32 over the raw bytes, not over the blocks. The bytes 0 and 10 take a to 1 and then
    // 11, and b to 1 and then 12, so 0x000C000B is stored. Reducing at every byte keeps both sums
    // far from overflow.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

namespace {

// Every battle of the options, in their order: bot, difficulty, world, level, seed.
std::vector<BalanceRun> PlannedRuns(const BalanceOptions& opts) {
    // The size is the product of the choices: 1 bot, 2 difficulties, 3 worlds, 2 levels and 5
    // seeds make 60 runs. Seeds count from 1.
    std::vector<BalanceRun> runs;
    for (const std::string& b : opts.bots)
        for (const std::string& d : opts.difficulties)
            for (int32_t w : opts.worlds)
                for (int32_t l : Levels(opts))
                    for (int32_t s = 1; s <= opts.seeds; ++s) {
                        BalanceRun run;
                        run.bot = b;
                        run.world = w;
                        run.level = l;
                        run.seed = s;
                        run.difficulty = d;
                        runs.push_back(std::move(run));
                    }
    return runs;
}

// The workers playing the runs: each is handed one battle at a time, and its answer line fills
// the battle's run. A worker that dies or is killed for a late battle costs that battle only: a
// fresh one takes its place.
class WorkerPool {
public:
    // Keeps references to both arguments, so they must outlive the pool, and runs must not change
    // size while it plays. The job count is capped by the number of runs; zero or less asks for
    // one job per hardware thread, with at least 1 because the library may report 0. Ten runs with
    // jobs 0 on 16 threads give 10.
    WorkerPool(const BalanceOptions& opts, std::vector<BalanceRun>& runs)
        : m_opts(opts), m_runs(runs),
          m_jobs(std::min(runs.size(), opts.jobs > 0 ? static_cast<size_t>(opts.jobs)
                                                     : std::max<size_t>(1, std::thread::hardware_concurrency()))) {}

    // Plays every run; false when a signal stopped the pool first.
    bool Play() {
        if (m_opts.progress) DrawProgress(0, m_runs.size());
        // Each round tops up the workers, gives the idle ones a battle and then gathers output.
        // Staff comes first because Collect may have removed workers in the round before.
        while (m_done < m_runs.size()) {
            if (stop::Requested()) {
                StopAll();
                return false;
            }
            Staff();
            HandOut();
            Collect();
        }
        // With every run finished no worker has a battle in hand, so closing the input is enough
        // to end them.
        for (Worker& w : m_workers) Stop(w, false);
        return true;
    }

private:
    // Workers started by this run go with it; a report of part of the runs is none.
    void StopAll() {
        for (Worker& w : m_workers) {
            // The signal goes out before Stop, which would otherwise wait for a worker to play its
            // battle to the end.
            kill(w.pid, SIGTERM);
            Stop(w, false);
        }
        // Leaves the line of the unfinished progress bar, so that the next message starts on its
        // own line.
        if (m_opts.progress) std::fputc('\n', stderr);
    }

    // As many workers as jobs, but never more than battles left to play.
    void Staff() {
        // The battles left include those already in hand. With 8 jobs and 97 of 100 runs done, the
        // limit for starting is 3, so a worker lost near the end is replaced only if there is
        // still work for the new one. Workers above the limit are not stopped here.
        while (m_workers.size() < m_jobs && m_workers.size() < m_runs.size() - m_done)
            m_workers.push_back(Spawn(m_opts));
    }

    void HandOut() {
        for (Worker& w : m_workers)
            if (!w.busy && m_next < m_runs.size()) {
                // The index only moves forward, so no battle is handed out twice, and one that
                // failed is not tried again.
                const size_t index = m_next++;
                // After a failed send the run is closed with an error, but the worker stays in the
                // list; Collect removes it once its output has ended.
                if (!Send(w, m_runs[index], index)) Finish(w, "the worker went away", "");
            }
    }

    // Waits a little for output, then reads what came; retires the workers that ended or are late.
    void Collect() {
        // Built afresh each round in the order of the workers, so that fds[i] belongs to
        // m_workers[i] below.
        std::vector<pollfd> fds;
        for (const Worker& w : m_workers) fds.push_back({w.out, POLLIN, 0});
        // Waits at most 200 milliseconds, so that Play gets to look for a stop request and late
        // battles are noticed even when no worker writes.
        poll(fds.data(), fds.size(), 200);
        const auto now = std::chrono::steady_clock::now();
        // Goes backwards because erase moves the later workers down by one; the indexes still to
        // be visited keep matching fds.
        for (size_t i = m_workers.size(); i-- > 0;) {
            Worker& w = m_workers[i];
            // Read is called only when poll reported something on this pipe, since it would block
            // otherwise.
            const bool ended = (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !Read(w);
            // Comes before the test for lateness: an answer read in this round clears busy and so
            // counts, even when the time limit has just passed.
            Answer(w);
            const bool late =
                w.busy && std::chrono::duration<double>(now - w.started).count() > m_opts.childTimeoutSeconds;
            if (ended || late) {
                // A worker that ended while idle has no battle to lose. When it is both late and
                // ended, the time limit is the reason recorded.
                if (w.busy) Finish(w, late ? "timed out" : "the worker ended without a result", "");
                // Killed even when its output has ended, because a process can close its output
                // and live on, and waiting for it would hold up the whole pool.
                Stop(w, true);
                m_workers.erase(m_workers.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    // Appends what the worker wrote; false when its output has ended.
    static bool Read(Worker& w) {
        char buf[4096];
        // One read per round, as a second could block. Whatever does not fit in the buffer makes
        // poll report the pipe again next time.
        const ssize_t n = read(w.out, buf, sizeof buf);
        // Zero is the end of the output and a negative value an error; either way the worker is
        // given up.
        if (n <= 0) return false;
        w.text.append(buf, static_cast<size_t>(n));
        return true;
    }

    // Every whole line that opens with a brace answers the battle in hand; log lines in between
    // are skipped.
    void Answer(Worker& w) {
        // Stops at the first answer, since Finish clears busy. An incomplete last line stays in
        // the text until the rest of it arrives.
        for (size_t eol; w.busy && (eol = w.text.find('\n')) != std::string::npos;) {
            const std::string line = w.text.substr(0, eol);
            w.text.erase(0, eol + 1);
            if (!line.empty() && line[0] == '{') Finish(w, "", line);
        }
        // Drops what followed the answer, so that it cannot be taken for the answer to the next
        // battle.
        if (!w.busy) w.text.clear();
    }

    // Closes the battle in hand, either with the worker's answer or with an error. It is the one
    // place where m_done grows, so it must be called exactly once per battle handed out, or Play
    // would stop early or never.
    void Finish(Worker& w, const std::string& error, const std::string& line) {
        if (error.empty())
            ParseResult(line, m_runs[w.run]);
        else
            m_runs[w.run].error = error;
        w.busy = false;
        ++m_done;
        if (m_opts.progress) DrawProgress(m_done, m_runs.size());
    }

    const BalanceOptions& m_opts;
    std::vector<BalanceRun>& m_runs;
    const size_t m_jobs;
    std::vector<Worker> m_workers;
    // m_next is the first battle not yet handed out and m_done the number closed; m_done never
    // passes m_next, and the difference is what the workers have in hand.
    size_t m_next = 0, m_done = 0;
};

} // namespace

// Throws on bad options before any worker is started.
std::vector<BalanceRun> RunBalance(const BalanceOptions& opts) {
    if (opts.seeds < 1) throw std::runtime_error("--seeds must be 1 or more");
    if (opts.bots.empty()) throw std::runtime_error("no bot to play with");
    std::vector<BalanceRun> runs = PlannedRuns(opts);
    WorkerPool pool(opts, runs);
    // Writing to a worker that died must not end this process.
    signal(SIGPIPE, SIG_IGN);
    // The return value is not passed on. A caller that needs to know whether the runs are complete
    // has to ask stop::Requested(), as RunBalanceCommand does.
    pool.Play();
    return runs;
}

namespace {

constexpr int32_t kThirds = 3;

// Counts thirds from 0. With 30 levels per world, level 10 gives 9 * 3 / 30 = 0, level 11 gives 1
// and level 30 gives 2. Multiplying before dividing is what keeps the integer division exact at
// the borders.
int32_t ThirdOf(int32_t level) { return (level - 1) * kThirds / LevelGenerator::kLevelsPerWorld; }

// Rounded for display only. The goals compare the unrounded rate, so 0.946 shows as "95 %" while a
// goal of at least 95 % is not met.
std::string Percent(double rate) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f %%", 100.0 * rate);
    return buf;
}

// Sums over the runs, answering the questions the report and its goals ask.
class Tally {
public:
    // The cells are summed once, here, while Mix and MostBuilt go back to the runs. The runs must
    // therefore outlive the tally and stay as they are.
    explicit Tally(const std::vector<BalanceRun>& runs) : m_runs(runs), m_cells(Cells(runs)) {}

    // Runs of a bot and difficulty in a world (0: every world) whose level passes `keep`.
    template <typename Keep>
    BalanceCell Sum(const std::string& bot, const std::string& d, int32_t w, Keep keep) const {
        // Adds up counts rather than averaging rates, so each run weighs the same however many a
        // level had. If nothing matches, runs is zero, which callers use to skip what was not
        // played.
        BalanceCell total;
        for (const auto& [key, c] : m_cells)
            if (std::get<0>(key) == bot && std::get<1>(key) == d && (w == 0 || std::get<2>(key) == w) &&
                keep(std::get<3>(key)))
                total.runs += c.runs, total.wins += c.wins, total.hearts += c.hearts;
        return total;
    }
    BalanceCell World(const std::string& bot, const std::string& d, int32_t w) const {
        return Sum(bot, d, w, [](int32_t) { return true; });
    }
    BalanceCell Third(const std::string& bot, const std::string& d, int32_t w, int32_t third) const {
        return Sum(bot, d, w, [&](int32_t l) { return ThirdOf(l) == third; });
    }
    BalanceCell Level(const std::string& bot, const std::string& d, int32_t w, int32_t l) const {
        auto it = m_cells.find({bot, d, w, l});
        // A level that was not played gives an empty cell and does not add one to the map.
        return it == m_cells.end() ? BalanceCell{} : it->second;
    }
    bool Has(const std::string& bot, const std::string& d) const { return World(bot, d, 0).runs > 0; }

    // Defenders of a bot by kind, every kind it could build included.
    std::map<std::string, int64_t> Mix(const std::string& bot) const {
        std::map<std::string, int64_t> mix;
        // Adding a count of 0 still creates the entry, so a kind reported but not built stays in
        // the list; StrongMixTargets needs this to find a share of zero.
        for (const BalanceRun& r : m_runs)
            if (r.bot == bot)
                for (const auto& [kind, n] : r.defenders) mix[kind] += n;
        return mix;
    }
    // Levels on which a kind is the bot's most built, strictly (all runs of the level summed).
    std::map<std::string, int32_t> MostBuilt(const std::string& bot) const {
        // Counts are first summed per world and level over all difficulties and seeds, and only
        // then compared, so a level is credited once at most.
        std::map<std::pair<int32_t, int32_t>, std::map<std::string, int64_t>> perLevel;
        for (const BalanceRun& r : m_runs)
            if (r.bot == bot)
                for (const auto& [kind, n] : r.defenders) perLevel[{r.world, r.level}][kind] += n;
        std::map<std::string, int32_t> levels;
        for (const auto& [where, mix] : perLevel) {
            const std::string* top = nullptr;
            int64_t most = 0;
            bool tie = false;
            for (const auto& [kind, n] : mix) {
                // A higher count clears an earlier tie: 5, 5, 7 has a clear winner, while 7, 5, 7
                // ends in a tie and the level goes to no kind.
                if (n > most)
                    top = &kind, most = n, tie = false;
                else if (n == most && n > 0)
                    tie = true;
            }
            // Kinds that never come out on top get no entry, so users of the result look them up
            // with find or count.
            if (top && !tie) ++levels[*top];
        }
        return levels;
    }

private:
    const std::vector<BalanceRun>& m_runs;
    std::map<CellKey, BalanceCell> m_cells;
};

// Asks what was requested in the options, whereas Tally::Has asks whether runs exist.
bool Played(const BalanceOptions& o, const std::string& bot) {
    return std::find(o.bots.begin(), o.bots.end(), bot) != o.bots.end();
}

std::string WorldLabel(int32_t w, double rate) { return "world " + std::to_string(w) + ": " + Percent(rate); }

// The world with the lowest win rate of a bot and difficulty over the worlds played, and the rate.
std::pair<int32_t, double> LowestWorld(const Tally& t, const BalanceOptions& opts, const std::string& bot,
                                       const std::string& d) {
    // Starts above any possible rate, so the first world with runs replaces it. On equal rates the
    // earlier world stays. BalanceTargets checks Has first, so there is a world to pick.
    std::pair<int32_t, double> pick{0, 2.0};
    for (int32_t w : opts.worlds)
        if (const BalanceCell c = t.World(bot, d, w); c.runs && c.WinRate() < pick.second) pick = {w, c.WinRate()};
    return pick;
}

// Each step adds the goals of one bot and difficulty, in the report's order.
using Targets = std::vector<BalanceTarget>;

void BasicEasyTargets(const Tally& t, const BalanceOptions& opts, Targets& out) {
    auto [w, rate] = LowestWorld(t, opts, "basic", "easy");
    out.push_back({"basic wins at least 95 % of every world on easy", "lowest " + WorldLabel(w, rate), rate >= 0.95});
    std::string lost;
    // Lists levels as world-level, such as "2-7", when they were played and no seed won. One win
    // in five seeds keeps a level off the list.
    for (int32_t ww : opts.worlds)
        for (int32_t l : Levels(opts))
            if (const BalanceCell c = t.Level("basic", "easy", ww, l); c.runs && c.wins == 0)
                lost += (lost.empty() ? "" : ", ") + std::to_string(ww) + "-" + std::to_string(l);
    out.push_back(
        {"basic loses no level of easy on every seed", lost.empty() ? "none" : "lost: " + lost, lost.empty()});
}

// The largest rise of basic's normal win rate between two thirds in the order a player meets
// them, world after world, with where it is ("1.3 to 2.1"); below -1 when fewer than two thirds ran.
std::pair<double, std::string> LargestRise(const Tally& t, const BalanceOptions& opts) {
    // No rise can be lower than -1.0, so this value comes back unchanged when there is nothing to
    // compare.
    double rise = -1.0;
    std::string where;
    std::optional<std::pair<std::string, double>> before;
    for (int32_t w : opts.worlds)
        for (int32_t third = 0; third < kThirds; ++third) {
            const BalanceCell c = t.Third("basic", "normal", w, third);
            // A third without runs leaves the earlier one in place, so the next third is compared
            // with the last one that was played.
            if (!c.runs) continue;
            const std::string here = std::to_string(w) + "." + std::to_string(third + 1);
            // With 80, 70, 50 and 90 percent for 1.1, 1.2, 1.3 and 2.1, the steps are -10, -20 and
            // +40 points, and the result is 0.40 at "1.3 to 2.1". Of equal rises the first is
            // kept.
            if (before && c.WinRate() - before->second > rise)
                rise = c.WinRate() - before->second, where = before->first + " to " + here;
            before = {{here, c.WinRate()}};
        }
    return {rise, where};
}

void BasicNormalTargets(const Tally& t, const BalanceOptions& opts, Targets& out) {
    if (std::find(opts.worlds.begin(), opts.worlds.end(), 1) != opts.worlds.end()) {
        const double rate = t.World("basic", "normal", 1).WinRate();
        out.push_back({"basic wins at least 95 % of world 1 on normal", Percent(rate), rate >= 0.95});
    }
    // Left out when the run covered no such level, so a partial run is not judged on levels it
    // skipped.
    if (const BalanceCell c = t.Sum("basic", "normal", 4, [](int32_t l) { return l > 20; }); c.runs) {
        const double rate = c.WinRate();
        out.push_back(
            {"basic wins 40 % to 60 % of world 4 levels 21-30 on normal", Percent(rate), rate >= 0.40 && rate <= 0.60});
    }
    if (const auto [rise, where] = LargestRise(t, opts); rise > -1.0) {
        char now[96];
        std::snprintf(now, sizeof now, "largest rise %+.0f points (third %s)", 100.0 * rise, where.c_str());
        // The small allowance keeps rounding from failing an exact 10 points: in doubles, 0.4 -
        // 0.3 comes out slightly above 0.10.
        out.push_back({"basic's normal win rate never rises more than 10 points from one third to the next", now,
                       rise <= 0.10 + 1e-9});
    }
}

void StrongNormalTargets(const Tally& t, const BalanceOptions& opts, Targets& out) {
    auto [w, rate] = LowestWorld(t, opts, "strong", "normal");
    out.push_back(
        {"strong wins at least 98 % of every world on normal", "lowest " + WorldLabel(w, rate), rate >= 0.98});
}

void StrongHardTargets(const Tally& t, const BalanceOptions& opts, Targets& out) {
    // World 0 asks Tally for all worlds together, so a weak world can be offset by the others
    // here.
    const double rate = t.World("strong", "hard", 0).WinRate();
    out.push_back({"strong wins at least 85 % of hard", Percent(rate), rate >= 0.85});
    std::string fails;
    // Tells "every world passed" apart from "no world had runs in its last third"; in the second
    // case the goal is left out.
    bool any = false;
    for (int32_t w : opts.worlds) {
        const BalanceCell last = t.Third("strong", "hard", w, kThirds - 1);
        if (!last.runs) continue;
        any = true;
        // An earlier third with the same mean already breaks the goal: 9, 6, 6 fails because the
        // last third must be strictly lowest. The break keeps a world from being listed twice.
        for (int32_t third = 0; third + 1 < kThirds; ++third)
            if (const BalanceCell c = t.Third("strong", "hard", w, third);
                c.runs && c.MeanHearts() <= last.MeanHearts()) {
                fails += (fails.empty() ? "" : ", ") + std::to_string(w);
                break;
            }
    }
    if (any)
        out.push_back({"strong keeps the fewest hearts on hard in the last third of each world",
                       fails.empty() ? "every world" : "not in world " + fails, fails.empty()});
}

void BasicHardTargets(const Tally& t, Targets& out) {
    for (int32_t w : {3, 4})
        if (const BalanceCell c = t.World("basic", "hard", w); c.runs)
            out.push_back({"basic wins at most 35 % of world " + std::to_string(w) + " on hard", Percent(c.WinRate()),
                           c.WinRate() <= 0.35});
}

// The share of each kind among strong's defenders, and the kinds it builds most on some level.
void StrongMixTargets(const Tally& t, Targets& out) {
    const auto mix = t.Mix("strong");
    int64_t built = 0;
    for (const auto& [kind, n] : mix) built += n;
    // Without any defender there are no shares to judge, and the division below needs a total
    // above zero.
    if (built <= 0) return;
    // The start value is above any share. Counts of 50, 46 and 4 give a lowest share of 4.0 %,
    // which misses the 8 % goal.
    std::pair<std::string, double> lowest{"", 2.0};
    for (const auto& [kind, n] : mix)
        if (double share = static_cast<double>(n) / static_cast<double>(built); share < lowest.second)
            lowest = {kind, share};
    char now[96];
    std::snprintf(now, sizeof now, "lowest %s: %.1f %%", lowest.first.c_str(), 100.0 * lowest.second);
    out.push_back({"every kind is at least 8 % of strong's defenders", now, lowest.second >= 0.08});
    const auto most = t.MostBuilt("strong");
    std::string never;
    for (const auto& [kind, n] : mix)
        if (!most.count(kind)) never += (never.empty() ? "" : ", ") + kind;
    out.push_back({"every kind is strong's most built on at least one level",
                   never.empty() ? "every kind" : "never: " + never, never.empty()});
}

void IdleTargets(const std::vector<BalanceRun>& runs, Targets& out) {
    int32_t wins = 0;
    for (const BalanceRun& r : runs) wins += r.bot == "idle" && r.win;
    out.push_back({"idle loses every level", wins ? std::to_string(wins) + " runs won" : "every run lost", wins == 0});
}

} // namespace

// Goals on win rates appear only when that bot and difficulty have runs, so a partial run is not
// marked as failing what it did not play. The order of these calls is the order of the rows in the
// report.
std::vector<BalanceTarget> BalanceTargets(const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    const Tally t(runs);
    Targets out;
    if (t.Has("basic", "easy")) BasicEasyTargets(t, opts, out);
    if (t.Has("basic", "normal")) BasicNormalTargets(t, opts, out);
    if (t.Has("strong", "normal")) StrongNormalTargets(t, opts, out);
    if (t.Has("strong", "hard")) StrongHardTargets(t, opts, out);
    if (t.Has("basic", "hard")) BasicHardTargets(t, out);
    if (Played(opts, "strong")) StrongMixTargets(t, out);
    if (Played(opts, "idle")) IdleTargets(runs, out);
    return out;
}

namespace {

void TargetsSection(std::string& out, const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    const auto targets = BalanceTargets(runs, opts);
    // Returns before the heading, so the report has no empty section.
    if (targets.empty()) return;
    out += "## Targets\n\n| Goal | Now | Met |\n|---|---|---|\n";
    for (const BalanceTarget& g : targets)
        out += "| " + g.goal + " | " + g.now + " | " + (g.met ? "yes" : "**no**") + " |\n";
    out += "\n";
}

// "| first | a | b |" and its rule, one column per difficulty.
void DifficultyHeader(std::string& out, const char* first, const BalanceOptions& opts) {
    out += std::string("| ") + first + " |";
    for (const auto& d : opts.difficulties) out += " " + d + " |";
    out += "\n|---|";
    for (size_t i = 0; i < opts.difficulties.size(); ++i) out += "---|";
    out += "\n";
}

void CurveSection(std::string& out, const Tally& t, const BalanceOptions& opts) {
    out += "## Curve\n\nWin rate in % over the first, middle and last ten levels of each world, in the order a "
           "player meets them.\n\n| World | Difficulty |";
    for (const std::string& b : opts.bots) out += " " + b + " |";
    out += "\n|---|---|";
    for (size_t i = 0; i < opts.bots.size(); ++i) out += "---|";
    out += "\n";
    for (int32_t w : opts.worlds)
        for (const std::string& d : opts.difficulties) {
            out += "| " + std::to_string(w) + " | " + d + " |";
            for (const std::string& b : opts.bots) {
                for (int32_t third = 0; third < kThirds; ++third) {
                    const BalanceCell c = t.Third(b, d, w, third);
                    // Three numbers share one table cell, as in " 80 / 55 / - |". The dash marks a
                    // third that was not played, which differs from a win rate of 0.
                    out += third ? " / " : " ";
                    if (c.runs)
                        Append(out, "%.0f", 100.0 * c.WinRate());
                    else
                        out += "-";
                }
                out += " |";
            }
            out += "\n";
        }
    // The two image names must match the files RunBalanceCommand writes beside the report.
    out += "\n![win rate per third of each world, worlds left to right; green easy, orange normal, red hard; "
           "one line style per bot](curve.svg)\n\n"
           "![per bot: win rate (top) and mean hearts left (bottom) per level, worlds left to right; "
           "green easy, orange normal, red hard](balance.png)\n";
}

void PerWorldSection(std::string& out, const Tally& t, const std::string& bot, const BalanceOptions& opts) {
    out += "\n## Bot `" + bot + "`\n\n### Per world\n\n";
    DifficultyHeader(out, "World", opts);
    std::vector<int32_t> rows = opts.worlds;
    // World 0 makes Tally sum every world, and its row is labelled "all". With a single world it
    // would only repeat the row above.
    if (rows.size() > 1) rows.push_back(0);
    for (int32_t w : rows) {
        out += "| " + (w ? std::to_string(w) : std::string("all")) + " |";
        for (const auto& d : opts.difficulties) {
            const BalanceCell c = t.World(bot, d, w);
            Append(out, " %.0f %% / %.1f |", 100.0 * c.WinRate(), c.MeanHearts());
        }
        out += "\n";
    }
}

void ThroughWorldsSection(std::string& out, const Tally& t, const std::string& bot, const BalanceOptions& opts) {
    out += "\n### Through each world\n\nMean hearts left over the first, middle and last ten levels of a world: "
           "the later levels of a world should leave fewer.\n\n";
    DifficultyHeader(out, "World", opts);
    for (int32_t w : opts.worlds) {
        out += "| " + std::to_string(w) + " |";
        for (const auto& d : opts.difficulties) {
            for (int32_t third = 0; third < kThirds; ++third) {
                const BalanceCell c = t.Third(bot, d, w, third);
                if (c.runs)
                    Append(out, third ? " / %.1f" : " %.1f", c.MeanHearts());
                else
                    out += third ? " / -" : " -";
            }
            out += " |";
        }
        out += "\n";
    }
}

// What the bot chose to build: a kind that took nearly every spot would dominate the others.
void BuildMixSection(std::string& out, const Tally& t, const std::string& bot) {
    const auto mix = t.Mix(bot);
    const auto most = t.MostBuilt(bot);
    int64_t built = 0;
    for (const auto& [kind, n] : mix) built += n;
    // Leaves the section out, heading included, when the bot built nothing; it also guards the
    // share below against dividing by zero.
    if (built <= 0) return;
    out += "\n### Build mix\n\nDefenders on the field by kind, counted when the field held the most, over "
           "every run; and the levels on which the kind is the most built, all runs of a level "
           "together.\n\n| Kind | Defenders | Share | Most built on |\n|---|---|---|---|\n";
    std::vector<std::pair<std::string, int64_t>> order(mix.begin(), mix.end());
    // The pairs come from a map and so start in order of name; the stable sort keeps that order
    // among equal counts, so the report reads the same each time.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [kind, n] : order) {
        char row[200];
        auto m = most.find(kind);
        // The cast gives %lld the type it needs on every platform. A kind missing from the
        // MostBuilt result was top on no level and shows 0.
        std::snprintf(row, sizeof row, "| %s | %lld | %.1f %% | %d |\n", kind.c_str(), static_cast<long long>(n),
                      100.0 * static_cast<double>(n) / static_cast<double>(built), m == most.end() ? 0 : m->second);
        out += row;
    }
}

void PerLevelSection(std::string& out, const Tally& t, const std::string& bot, const BalanceOptions& opts) {
    out += "\n### Per level\n\n| World | Level |";
    for (const auto& d : opts.difficulties) out += " " + d + " |";
    out += "\n|---|---|";
    for (size_t i = 0; i < opts.difficulties.size(); ++i) out += "---|";
    out += "\n";
    // Rows follow the options and not the runs, so every requested level has its row.
    for (int32_t w : opts.worlds)
        for (int32_t l : Levels(opts)) {
            out += "| " + std::to_string(w) + " | " + std::to_string(l) + " |";
            for (const auto& d : opts.difficulties) {
                const BalanceCell c = t.Level(bot, d, w, l);
                Append(out, " %.0f %% / %.1f |", 100.0 * c.WinRate(), c.MeanHearts());
            }
            out += "\n";
        }
}

void FailedRunsSection(std::string& out, const std::vector<BalanceRun>& runs) {
    size_t failed = 0;
    for (const BalanceRun& r : runs) failed += !r.finished;
    // Counted beforehand so that a report with all results in has no such heading.
    if (!failed) return;
    out += "\n## Runs without a result\n\n";
    for (const BalanceRun& r : runs)
        if (!r.finished)
            out += "- " + r.bot + " world " + std::to_string(r.world) + " level " + std::to_string(r.level) + " " +
                   r.difficulty + " seed " + std::to_string(r.seed) + ": " + r.error + " (counted as lost)\n";
}

} // namespace

// Puts the sections together in reading order. The options should be the ones the runs were played
// with, since they choose the rows and columns that are looked up.
std::string BalanceMarkdown(const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    const Tally t(runs);
    std::string bots;
    for (const std::string& b : opts.bots) bots += (bots.empty() ? "`" : ", `") + b + "`";
    std::string out = "# Balance\n\nBot" + std::string(opts.bots.size() > 1 ? "s " : " ") + bots + ", " +
                      std::to_string(opts.seeds) +
                      " seed(s) per level and difficulty. Each cell: win rate / mean hearts left (of 15).\n\n";
    TargetsSection(out, runs, opts);
    CurveSection(out, t, opts);
    for (const std::string& bot : opts.bots) {
        PerWorldSection(out, t, bot, opts);
        ThroughWorldsSection(out, t, bot, opts);
        BuildMixSection(out, t, bot);
        PerLevelSection(out, t, bot, opts);
    }
    FailedRunsSection(out, runs);
    return out;
}

// Draws two panels per bot, win rate above mean hearts, with one column per level 8 pixels apart.
// Two worlds of 30 levels and one bot give 60 columns, a plot 59 * 8 = 472 wide and a picture of
// 512 by 510.
std::vector<uint8_t> BalanceChartPng(const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    auto cells = Cells(runs);
    const auto levels = Levels(opts);
    const int columns = static_cast<int>(opts.worlds.size() * levels.size());
    const int kMargin = 20, kPanel = 220, kGap = 30;
    // The points span one gap fewer than there are columns; at least one gap is kept so that a
    // single level still has a plot.
    const int plotW = std::max(1, columns - 1) * 8;
    const int panels = 2 * static_cast<int>(opts.bots.size());
    Canvas cv(plotW + 2 * kMargin, panels * kPanel + (panels - 1) * kGap + 2 * kMargin);
    const std::array<uint8_t, 3> grid{220, 220, 220}, axis{120, 120, 120};
    for (int p = 0; p < panels; ++p) {
        int top = kMargin + p * (kPanel + kGap);
        for (int q = 0; q <= 4; ++q)
            cv.Rect(kMargin, top + q * kPanel / 4, kMargin + plotW, top + q * kPanel / 4, grid);
        for (size_t w = 0; w <= opts.worlds.size(); ++w) {
            // A line at the first level of each world, and one at the right edge. That last one is
            // pulled back a column to meet the final point: with two worlds of 30 levels the
            // offsets are 0, 240 and 480 - 8 = 472.
            int x = kMargin + static_cast<int>(w * levels.size()) * 8 - (w == opts.worlds.size() ? 8 : 0);
            cv.Rect(x, top, x, top + kPanel, axis);
        }
        cv.Rect(kMargin, top + kPanel, kMargin + plotW, top + kPanel, axis);
    }
    for (size_t b = 0; b < opts.bots.size(); ++b)
        for (const std::string& d : opts.difficulties) {
            auto colour = DifficultyColour(d);
            for (int p = 0; p < 2; ++p) {
                int top = kMargin + (2 * static_cast<int>(b) + p) * (kPanel + kGap);
                // A negative px means there is no earlier point yet, so each curve begins without
                // a line leading to it.
                int px = -1, py = -1;
                for (int i = 0; i < columns; ++i) {
                    // The quotient picks the world and the remainder the level: with 30 levels,
                    // column 35 is the second world's sixth level.
                    int32_t w = opts.worlds[static_cast<size_t>(i) / levels.size()];
                    int32_t l = levels[static_cast<size_t>(i) % levels.size()];
                    const BalanceCell& c = cells[{opts.bots[b], d, w, l}];
                    // Hearts are scaled so that 15 reaches the top of the panel, and anything more
                    // is held there.
                    double v = p == 0 ? c.WinRate() : std::min(1.0, c.MeanHearts() / 15.0);
                    // Rows count downwards, so the height is taken off the bottom edge: 0.5 lies
                    // 110 pixels above it.
                    int x = kMargin + i * 8, y = top + kPanel - static_cast<int>(std::lround(v * kPanel));
                    if (px >= 0) cv.Line(px, py, x, y, colour);
                    px = x, py = y;
                }
            }
        }
    return EncodePng(cv.w, cv.h, cv.rgb);
}

std::string BalanceCurveSvg(const std::vector<BalanceRun>& runs, const BalanceOptions& opts) {
    const Tally t(runs);
    const int columns = static_cast<int>(opts.worlds.size()) * kThirds;
    // Wide enough for 60 units per third but never under 480: four worlds have 12 columns and get
    // 800, two worlds would need 440 and get 480.
    const double left = 56, right = 24, top = 40, plotH = 300, width = std::max(480, 60 * columns + 80);
    const double plotW = width - left - right, bottom = top + plotH;
    const double legendRows = static_cast<double>(opts.bots.size());
    const double height = bottom + 56 + 20 * legendRows;
    // Places a point in the middle of its column. With four worlds the plot is 720 wide, so the
    // first point lies at 56 + 720 * 0.5 / 12 = 86.
    auto x = [&](int i) { return left + plotW * (i + 0.5) / columns; };
    // SVG counts y downwards from the top, so a rate of 0.5 lies at 340 - 150 = 190.
    auto y = [&](double rate) { return bottom - plotH * rate; };
    auto hex = [](const std::string& d) {
        auto c = DifficultyColour(d);
        // Eight characters hold the hash sign, six digits and the closing zero exactly.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
        return std::string(buf);
    };
    // The strong bot solid, the basic one dashed, the idle one dotted: the curves read without
    // colour too.
    auto dash = [&](size_t bot) {
        const std::string& name = opts.bots[bot];
        return std::string(name == "strong" ? "" : name == "basic" ? "8 5" : "2 4");
    };
    std::string svg;
    // The arguments go straight to snprintf, so strings have to be passed as c_str(), numbers must
    // match their conversions, and a literal percent sign is written twice.
    auto add = [&](const char* fmt, auto... args) {
        char buf[512];
        std::snprintf(buf, sizeof buf, fmt, args...);
        svg += buf;
    };
    add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" "
        "font-family=\"sans-serif\" font-size=\"12\">\n",
        width, height, width, height);
    add("<rect width=\"%.0f\" height=\"%.0f\" fill=\"white\"/>\n", width, height);
    add("<text x=\"%.0f\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Win rate per third of each world</text>\n",
        left);
    for (int q = 0; q <= 4; ++q) {
        add("<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#dddddd\"/>\n", left, y(q / 4.0),
            left + plotW, y(q / 4.0));
        add("<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\">%d %%</text>\n", left - 6, y(q / 4.0) + 4, q * 25);
    }
    // There is one border line more than there are worlds; the last round draws the right edge and
    // has no label.
    for (size_t w = 0; w <= opts.worlds.size(); ++w) {
        const double wx = left + plotW * static_cast<double>(w) / static_cast<double>(opts.worlds.size());
        add("<line x1=\"%.1f\" y1=\"%.0f\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#888888\"/>\n", wx, top, wx, bottom);
        if (w < opts.worlds.size())
            add("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\" font-weight=\"bold\">World %d</text>\n",
                wx + plotW / static_cast<double>(opts.worlds.size()) / 2, bottom + 34, opts.worlds[w]);
    }
    for (int i = 0; i < columns; ++i) {
        // One label per third, so the list must have kThirds entries. The texts assume worlds of
        // 30 levels.
        static const char* kThird[] = {"1-10", "11-20", "21-30"};
        add("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\" fill=\"#555555\">%s</text>\n", x(i), bottom + 16,
            kThird[i % kThirds]);
    }
    for (size_t b = 0; b < opts.bots.size(); ++b)
        for (const std::string& d : opts.difficulties) {
            std::string points;
            for (int i = 0; i < columns; ++i) {
                const BalanceCell c =
                    t.Third(opts.bots[b], d, opts.worlds[static_cast<size_t>(i / kThirds)], i % kThirds);
                // A third without runs gets no point, so the curve runs straight from its
                // neighbour on the left to the one on the right.
                if (!c.runs) continue;
                char p[48];
                std::snprintf(p, sizeof p, "%s%.1f,%.1f", points.empty() ? "" : " ", x(i), y(c.WinRate()));
                points += p;
                add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", x(i), y(c.WinRate()), hex(d).c_str());
            }
            add("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" stroke-dasharray=\"%s\" points=\"%s\"/>\n",
                hex(d).c_str(), dash(b).c_str(), points.c_str());
        }
    // One legend row per bot and one entry per difficulty, using the same colour and dash as the
    // curves. The height above already allows 20 units for each row.
    for (size_t b = 0; b < opts.bots.size(); ++b) {
        const double ly = bottom + 56 + 20 * static_cast<double>(b);
        double lx = left;
        for (const std::string& d : opts.difficulties) {
            add("<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" stroke=\"%s\" stroke-width=\"2.5\" "
                "stroke-dasharray=\"%s\"/>\n",
                lx, ly - 4, lx + 34, ly - 4, hex(d).c_str(), dash(b).c_str());
            add("<text x=\"%.0f\" y=\"%.0f\">%s %s</text>\n", lx + 40, ly, opts.bots[b].c_str(), d.c_str());
            lx += 150;
        }
    }
    svg += "</svg>\n";
    return svg;
}

// Runs the whole command and returns its exit status: 0 when every run has a result, 1 when some
// have none, or the stop status after a signal. The options are a copy, so the changes below do
// not reach the caller.
int RunBalanceCommand(BalanceOptions opts, const std::filesystem::path& out, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    opts.progress = true;

    auto runs = RunBalance(opts);
    // Checked before the directory is touched, so a stopped run leaves an earlier report as it
    // was.
    if (stop::Requested()) {
        std::fprintf(stderr, "bulwark: balance stopped by signal %d; no report written\n", stop::Signal());
        return stop::ExitStatus();
    }
    std::error_code ec;
    // A directory that already exists is not an error here.
    fs::create_directories(out, ec);
    if (ec) throw std::runtime_error("cannot create " + out.string() + ": " + ec.message());
    auto write = [](const fs::path& file, const void* data, size_t size) {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closed before the test, because buffered data may only reach the disk at this point and
        // a full disk would otherwise go unnoticed.
        f.close();
        if (!f) throw std::runtime_error("cannot write " + file.string());
    };
    const std::string md = BalanceMarkdown(runs, opts);
    write(out / "README.md", md.data(), md.size());
    const auto png = BalanceChartPng(runs, opts);
    write(out / "balance.png", png.data(), png.size());
    const std::string svg = BalanceCurveSvg(runs, opts);
    write(out / "curve.svg", svg.data(), svg.size());
    size_t wins = 0, failed = 0;
    for (const auto& r : runs) wins += r.win, failed += !r.finished;
    std::printf("%zu runs, %zu won, %zu without a result; report in %s\n", runs.size(), wins, failed,
                out.string().c_str());
    // Only missing results change the status. Goals that were not met show up in the report alone.
    return failed ? 1 : 0;
}
