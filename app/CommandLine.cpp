/*
 * Turns argv into a filled CommandLine or an exit status. Small validator factories check values
 * as text while CLI11 parses, so the conversions after the parse work on input already known to be
 * well formed. ParseCommandLine binds the options to local variables, parses, and turns the
 * library's exceptions into one-line usage errors. It then refuses repeated flags, answers help
 * and version, refuses the game's own flags on a command, and last copies the locals into the
 * CommandLine. Commands share locals such as the seed text and the output path, which works
 * because a run accepts at most one command.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "engine/AppServices.h"
#include "game/battle/ReplayFile.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/FrontEndScenes.h"
#include "tools/Bots.h"
#include "tools/ScriptCommand.h"

namespace fs = std::filesystem;

namespace {

// Written by hand and printed for --help and the help command, while a command's own --help is
// built by CLI11 from the options declared below. A flag changed in ParseCommandLine has to be
// changed here as well.
const char* kUsage =
    "Bulwark - a tower-defence game.\n"
    "\n"
    "usage:\n"
    "  bulwark [--data-dir DIR] [--content-dir DIR]      play the game\n"
    "  bulwark --headless [--seconds S]                   run the game without a window at the\n"
    "                                                     fixed step for S seconds of game time\n"
    "  bulwark shot SCENE [--popup SCREEN] [world=W level=L difficulty=D] [--out FILE.png] [--size WxH]\n"
    "                                                     draw a scene offscreen into a PNG picture\n"
    "  bulwark prefs                                      print every stored key and value (changes\n"
    "                                                     nothing; status 1 when it cannot read them)\n"
    "  bulwark sim --world W --level L --difficulty easy|normal|hard --bot idle|basic|strong\n"
    "              --seed N [--json] [--record FILE]      play one level headless and print the outcome\n"
    "                                                     (--record: write the battle's replay)\n"
    "  bulwark replay FILE [--window [--out FILE.png]] [--json]\n"
    "                                                     play a recorded battle again and print its end;\n"
    "                                                     status 1 when it ends otherwise than recorded\n"
    "                                                     (--out: the window's last frame as a picture)\n"
    "  bulwark script FILE [--seed N] [--window [--size WxH]]\n"
    "                                                     run a script of player actions and checks\n"
    "                                                     (in a window: presses go through its events,\n"
    "                                                     and shot FILE.png lines save pictures)\n"
    "  bulwark balance [--bot NAME[,NAME]] [--seeds K] [--difficulty easy|normal|hard|all] [--world W]\n"
    "                  [--level L] [--jobs N] [--out DIR]\n"
    "                                                     play every level with K seeds, write a report\n"
    "  bulwark gen-levels [--out DIR]                     write the level files from the generator\n"
    "  bulwark monkey [--minutes M | --frames N] [--seed S]\n"
    "                                                     play random legal inputs, checking the\n"
    "                                                     game's invariants every frame\n"
    "  bulwark icon [--out FILE.png] [--size PX]          draw the game's icon into a PNG picture\n"
    "  bulwark --version | --help                         (COMMAND --help: that command's flags)\n"
    "\n"
    "Every command accepts --data-dir DIR (default: $XDG_DATA_HOME/bulwark or\n"
    "~/.local/share/bulwark) and --content-dir DIR (default: the content beside the build\n"
    "or in the install prefix). One game at a time owns a data folder: another command on it\n"
    "exits with status 75 while it runs. Seeds are whole numbers from 0 to 4294967295. SIGINT and\n"
    "SIGTERM stop sim, monkey and balance at the end of a frame, with exit status 130 and 143.\n"
    "A usage error exits 2.\n";

// The largest uint32_t, held in 64 bits: seeds are range-checked as int64_t and then cast to
// uint32_t, and this bound keeps that cast from losing anything.
constexpr int64_t kMaxSeed = 4294967295;
constexpr double kMaxGameSeconds = 86400.0;      // a day of game time
constexpr double kMaxMonkeyMinutes = 1440.0;     // a day
constexpr int64_t kMaxMonkeyFrames = 60 * 86400; // a day at 60 frames a second

// CLI11 takes the word after a flag as its value even when it is the next flag.
CLI::Validator NotAFlag() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            // A minus before a digit is let through, so "--seed -5" reaches the range check and is
            // told the allowed range, while "--seed --json" is stopped here.
            if (value.size() > 1 && value[0] == '-' && !std::isdigit(static_cast<unsigned char>(value[1])))
                return "needs a value, found the flag \"" + value + "\"";
            return {};
        },
        "");
}

CLI::Validator NotEmpty() {
    // The code after the parse reads an empty string as "flag not given", so an empty value let
    // through here would silently select the default.
    return CLI::Validator([](std::string& value) -> std::string { return value.empty() ? "must not be empty" : ""; },
                          "");
}

// Plain decimal digits only: the library reads "0x10" as 16 and "010" as 8.
CLI::Validator WholeNumber(int64_t lo, int64_t hi) {
    return CLI::Validator(
        [lo, hi](std::string& value) -> std::string {
            const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
            static const std::regex digits("0|[1-9][0-9]*");
            int64_t n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // Each test catches something the others miss. For "99999999999999999999" from_chars
            // leaves n at 0, which a range starting at 0 would accept, so ec must be looked at;
            // "007" converts cleanly to 7 and only the pattern refuses it.
            if (!std::regex_match(value, digits) || ec != std::errc() || end != value.data() + value.size() || n < lo ||
                n > hi)
                return "expected a whole number " + range + ", got \"" + value + "\"";
            return {};
        },
        "");
}

// Digits with an optional fraction: no exponent, no "inf" or "nan".
CLI::Validator Decimal(double lo, double hi, bool above) {
    return CLI::Validator(
        [lo, hi, above](std::string& value) -> std::string {
            char range[96];
            std::snprintf(range, sizeof range, "%s %g to %g", above ? "above" : "from", lo, hi);
            static const std::regex number("(0|[1-9][0-9]{0,9})(\\.[0-9]{1,9})?");
            // Text that does not match becomes -1 and is never given to strtod, which would accept
            // "1e3" or "inf".
            const double v = std::regex_match(value, number) ? std::strtod(value.c_str(), nullptr) : -1.0;
            // With above set the lower bound itself is refused: --minutes 0 is an error, while
            // --seconds 0 is accepted.
            if (!std::regex_match(value, number) || v < lo || v > hi || (above && v <= lo))
                return std::string("expected a number ") + range + ", got \"" + value + "\"";
            return {};
        },
        "");
}

// "a,b,c" as its parts.
std::vector<std::string> CommaList(const std::string& value) {
    std::vector<std::string> parts;
    // The <= keeps an empty last part: "a," has size 2, from becomes 2 after the first part, and
    // one more pass adds "". An empty value likewise gives one empty part, so the bot check sees a
    // stray comma instead of losing it.
    for (size_t from = 0; from <= value.size();) {
        const size_t comma = std::min(value.find(',', from), value.size());
        parts.push_back(value.substr(from, comma - from));
        from = comma + 1;
    }
    return parts;
}

CLI::Validator OneOf(std::vector<std::string> names) {
    return CLI::Validator(
        [names](std::string& value) -> std::string {
            for (const auto& n : names)
                if (value == n) return {};
            std::string list;
            // Joins the names as a sentence would: {"easy", "normal", "hard"} reads "easy, normal
            // or hard".
            for (size_t i = 0; i < names.size(); ++i)
                list += (i ? (i + 1 == names.size() ? " or " : ", ") : "") + names[i];
            return "must be " + list + ", got \"" + value + "\"";
        },
        "");
}

CLI::Validator InputFile(std::uintmax_t maxBytes) {
    return CLI::Validator(
        [maxBytes](std::string& value) -> std::string {
            std::error_code ec;
            // The error_code overload reports failure through the status instead of throwing
            // through the parser. It follows links, so a link to a regular file is accepted, while
            // folders, pipes and devices are refused below.
            const auto st = fs::status(value, ec);
            if (!fs::exists(st)) return "no file \"" + value + "\"";
            if (!fs::is_regular_file(st)) return "\"" + value + "\" is not a regular file";
            // When the size cannot be read, file_size returns the largest uintmax_t, so such a
            // file is refused here as too large.
            if (fs::file_size(value, ec) > maxBytes)
                return "\"" + value + "\" is larger than " + std::to_string(maxBytes) + " bytes";
            return {};
        },
        "");
}

CLI::Validator Size() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            // At most four digits a side keeps std::stoi from overflowing, and the first digit
            // rules out zero and leading zeros. The pattern still admits 9999, hence the separate
            // test against 8192.
            static const std::regex size("([1-9][0-9]{0,3})x([1-9][0-9]{0,3})");
            std::smatch m;
            if (!std::regex_match(value, m, size) || std::stoi(m[1]) > 8192 || std::stoi(m[2]) > 8192)
                return "expected WIDTHxHEIGHT, each from 1 to 8192, got \"" + value + "\"";
            return {};
        },
        "");
}

template <class T>
CLI::Option* Value(CLI::App* app, const std::string& name, T& into, const std::string& help, const char* type) {
    // CLI11 keeps a reference to the target and writes to it during the parse, so the variable
    // must live until then. The option is returned so that callers can chain further checks and
    // relations.
    return app->add_option(name, into, help)->type_name(type)->check(NotAFlag());
}

struct Folders {
    std::string data, content;
};

void AddFolders(CLI::App* app, Folders& f) {
    Value(app, "--data-dir", f.data, "the data folder", "DIR")->check(NotEmpty());
    // The content folder must already exist; the data folder is only checked for an empty value.
    // The blank description keeps the validator's own text out of the command's help.
    Value(app, "--content-dir", f.content, "the content folder (holding Data/)", "DIR")
        ->check(NotEmpty())
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
}

TheEnumManager::DIFFICUFT Difficulty(const std::string& s) {
    if (s == "normal") return TheEnumManager::DIFFICUFT::Normal;
    if (s == "hard") return TheEnumManager::DIFFICUFT::Hard;
    // Whatever is not normal or hard becomes Easy. OneOf has refused other names during the parse,
    // so what arrives here is "easy", typed or by default.
    return TheEnumManager::DIFFICUFT::Easy;
}

// Returns the exit status, so that a caller can print and leave in one statement.
int UsageError(const std::string& message) {
    std::fprintf(stderr, "bulwark: %s\n(bulwark --help lists every command and flag)\n", message.c_str());
    return 2;
}

} // namespace

// NOLINTNEXTLINE(readability-function-cognitive-complexity): one flat list of every command's options
int ParseCommandLine(int argc, char** argv, CommandLine& cl) {
    const int32_t worlds = TheEnumManager::Count<TheEnumManager::MAP>;
    const int32_t levels = scenes::kLevelsPerWorld;

    CLI::App app("Bulwark - a tower-defence game.", "bulwark");
    app.set_help_flag(); // the main help is the usage text above
    // Repeats are refused below, with one message for every flag.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    bool help = false, version = false;
    // On the main parser --help is an ordinary flag, so it throws nothing and is answered after
    // the parse. A command's --help is CLI11's own and ends in the CallForHelp handler.
    app.add_flag("--help", help);
    app.add_flag("--version", version);
    CLI::Option* headless = app.add_flag("--headless", cl.headless, "run the game without a window");
    std::string seconds;
    Value(&app, "--seconds", seconds, "seconds of game time", "S")
        ->check(Decimal(0, kMaxGameSeconds, false))
        ->needs(headless);
    // Growing a deque at its end leaves references to its elements valid. In a vector, the next
    // command's emplace_back could move the strings that earlier options write to. Element 0
    // belongs to the main parser.
    std::deque<Folders> folders(1); // options keep pointers into it
    AddFolders(&app, folders[0]);

    // Adds a command with its own --help and folder flags, so the folders may be named before or
    // after the command's name. A subcommand copies the parser's option defaults when it is
    // created, so the repeat policy has to be set before this runs.
    auto command = [&](const char* name, const char* about) {
        CLI::App* sub = app.add_subcommand(name, about);
        sub->set_help_flag("--help", "this command's flags");
        folders.emplace_back();
        AddFolders(sub, folders.back());
        return sub;
    };
    app.add_subcommand("help", "the usage text");
    command("prefs", "print every stored key and value");

    CLI::App* sim = command("sim", "play one level headless and print the outcome");
    // The seed stays text so that "not given" can be told from 0; sim, script and monkey share it.
    std::string simDifficulty = "easy", seedText;
    int64_t world = 1, level = 1;
    Value(sim, "--world", world, "world", "W")->check(WholeNumber(1, worlds));
    Value(sim, "--level", level, "level of the world", "L")->check(WholeNumber(1, levels));
    Value(sim, "--difficulty", simDifficulty, "easy, normal or hard", "NAME")->check(OneOf({"easy", "normal", "hard"}));
    Value(sim, "--bot", cl.sim.bot, "who plays", "NAME")->check(OneOf(BotNames()));
    Value(sim, "--seed", seedText, "seed of the battle", "N")->check(WholeNumber(0, kMaxSeed));
    sim->add_flag("--json", cl.json, "one JSON line");
    CLI::Option* batch = sim->add_flag(
        "--batch", cl.simBatch,
        "play the battles named on standard input (\"WORLD LEVEL DIFFICULTY SEED [BOT]\" a line), one JSON line each");
    std::string record;
    // A recording goes to one file while --batch plays a list of battles, so the two flags exclude
    // each other.
    Value(sim, "--record", record, "write the battle's replay there", "FILE")->check(NotEmpty())->excludes(batch);

    std::string out; // replay, shot, balance, gen-levels, icon
    CLI::App* replay = command("replay", "play a recorded battle again and print its end");
    replay->add_option("FILE", cl.replayFile, "the replay")
        ->type_name("")
        ->required()
        ->check(NotAFlag())
        ->check(InputFile(kMaxReplayBytes));
    CLI::Option* replayWindow = replay->add_flag("--window", cl.window, "play it in a window");
    replay->add_flag("--json", cl.json, "one JSON line");
    Value(replay, "--out", out, "the window's last frame as a picture", "PATH")->check(NotEmpty())->needs(replayWindow);

    CLI::App* script = command("script", "run a script of player actions and checks");
    script->add_option("FILE", cl.scriptFile, "the script")
        ->type_name("")
        ->required()
        ->check(NotAFlag())
        ->check(InputFile(kMaxScriptBytes));
    Value(script, "--seed", seedText, "seed of the game's randomness", "N")->check(WholeNumber(0, kMaxSeed));
    script->add_flag("--window", cl.window, "play in a real window");
    std::string scriptSize;
    Value(script, "--size", scriptSize, "the window's size (with --window)", "SIZE")->check(Size());

    CLI::App* shot = command("shot", "draw a scene offscreen into a PNG picture");
    std::string size;
    shot->add_option("SCENE", cl.shot.scene, "the scene")->type_name("")->required()->check(NotAFlag());
    shot->add_option("PLACE", cl.shot.place, "world=W level=L difficulty=D")->type_name("");
    std::string popup;
    Value(shot, "--popup", popup, "a popup shown over the scene", "SCREEN")->check(NotEmpty());
    Value(shot, "--out", out, "the picture", "PATH")->check(NotEmpty());
    Value(shot, "--size", size, "the picture's size", "SIZE")->check(Size());

    CLI::App* balance = command("balance", "play every level with several seeds, write a report");
    std::string balanceDifficulty = "all", balanceBot = "strong";
    // The zeros lie outside the ranges checked below, so after the parse 0 can only mean that the
    // flag was not given.
    int64_t seeds = 3, jobs = 0, balanceWorld = 0, balanceLevel = 0;
    // Several bots, each on every level, share one report.
    Value(balance, "--bot", balanceBot, "who plays; several with commas", "NAME[,NAME]")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                const auto parts = CommaList(value);
                const auto names = BotNames();
                for (size_t i = 0; i < parts.size(); ++i) {
                    // An empty part, as in "basic,", is not among the names and is refused here
                    // too.
                    if (std::find(names.begin(), names.end(), parts[i]) == names.end())
                        return "must be idle, basic or strong, or several of them with commas, got \"" + value + "\"";
                    // Looks only at the parts before this one: in "basic,strong,basic" the third
                    // part is found at index 0 and reported as named twice.
                    if (std::find(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i), parts[i]) !=
                        parts.begin() + static_cast<std::ptrdiff_t>(i))
                        return "names \"" + parts[i] + "\" twice";
                }
                return {};
            },
            ""));
    Value(balance, "--seeds", seeds, "seeds per level", "K")->check(WholeNumber(1, 1000));
    Value(balance, "--difficulty", balanceDifficulty, "easy, normal, hard or all", "NAME")
        ->check(OneOf({"easy", "normal", "hard", "all"}));
    Value(balance, "--world", balanceWorld, "only this world", "W")->check(WholeNumber(1, worlds));
    Value(balance, "--level", balanceLevel, "only this level of each world", "L")->check(WholeNumber(1, levels));
    Value(balance, "--jobs", jobs, "simulations at once", "N")->check(WholeNumber(1, 256));
    Value(balance, "--out", out, "the report's folder", "PATH")->check(NotEmpty());

    CLI::App* gen = command("gen-levels", "write the level files from the generator");
    Value(gen, "--out", out, "the levels folder", "PATH")->check(NotEmpty());

    CLI::App* monkey = command("monkey", "play random legal inputs, checking the game's invariants");
    std::string minutes;
    // 0 is below the accepted range and marks the flag as absent, which later selects a run
    // limited by time.
    int64_t frames = 0;
    CLI::Option* minutesOpt =
        Value(monkey, "--minutes", minutes, "minutes of real time", "M")->check(Decimal(0, kMaxMonkeyMinutes, true));
    Value(monkey, "--frames", frames, "frames to play", "N")
        ->check(WholeNumber(1, kMaxMonkeyFrames))
        ->excludes(minutesOpt);
    Value(monkey, "--seed", seedText, "seed of the run", "N")->check(WholeNumber(0, kMaxSeed));

    CLI::App* icon = command("icon", "draw the game's icon into a PNG picture");
    int64_t iconSize = 256;
    Value(icon, "--out", out, "the picture", "PATH")->check(NotEmpty());
    Value(icon, "--size", iconSize, "width and height in pixels", "SIZE")->check(WholeNumber(16, 1024));

    // No command at all means playing the game.
    app.require_subcommand(0, 1);
    try {
        // The handlers below run from the specific to the general: the first three types derive
        // from ParseError, so catching that one earlier would hide them.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ExtrasError&) {
        const CLI::App* where = &app;
        // At most one command was parsed, so this picks it or stays on the main parser. "bulwark
        // sim --foo" then reports sim: unknown flag "--foo", and "bulwark foo" reports unknown
        // command "foo".
        for (const CLI::App* sub : app.get_subcommands()) where = sub;
        const std::vector<std::string> extra = where->remaining();
        const std::string first = extra.empty() ? "" : extra.front();
        const std::string prefix = where == &app ? "" : where->get_name() + ": ";
        if (!first.empty() && first[0] == '-') return UsageError(prefix + "unknown flag \"" + first + "\"");
        if (where == &app) return UsageError("unknown command \"" + first + "\"");
        return UsageError(prefix + "unexpected argument \"" + first + "\"");
    } catch (const CLI::ArgumentMismatch& e) { // the last word of the line was a flag wanting a value
        // The library's message starts with the option's name and a colon; the rest is cut off, so
        // "bulwark sim --seed" reports that --seed needs a value.
        const std::string what = e.what();
        return UsageError(what.substr(0, what.find(':')) + " needs a value");
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }

    const CLI::App* chosen = nullptr;
    for (const CLI::App* sub : app.get_subcommands()) chosen = sub;
    cl.command = chosen ? chosen->get_name() : "";
    // Each flag says one thing once.
    for (const CLI::App* a : {static_cast<const CLI::App*>(&app), chosen}) {
        if (!a) continue;
        // The TakeLast policy lets repeats through the parse, so they are counted here.
        // Positionals are skipped because the PLACE of shot may rightly hold several words.
        for (const CLI::Option* o : a->get_options())
            if (o->nonpositional() && o->count() > 1)
                return UsageError((a == &app ? "" : a->get_name() + ": ") + o->get_name() + " given more than once");
    }
    if (help || cl.command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (version) {
        std::printf("%s\n", engine::AppServices::Version().c_str());
        return 0;
    }
    // The seconds are tested as text, so even "--seconds 0" counts as given.
    if (chosen && (cl.headless || !seconds.empty()))
        return UsageError(std::string(cl.headless ? "--headless" : "--seconds") + " is for playing the game, not for " +
                          cl.command);
    // The repeat check above counts within one parser, so it does not see "--data-dir a sim
    // --data-dir b". Here the second folder finds the target already filled and is refused. This
    // relies on the caller passing a CommandLine whose folders are still empty.
    for (const Folders& f : folders) {
        for (auto [value, into, flag] : {std::tuple{&f.data, &cl.dataDir, "--data-dir"},
                                         std::tuple{&f.content, &cl.contentDir, "--content-dir"}}) {
            if (value->empty()) continue;
            if (!into->empty()) return UsageError(std::string(flag) + " given more than once");
            // Relative to the working folder of the shell that gave it.
            *into = fs::absolute(*value);
        }
    }

    if (!seconds.empty()) cl.seconds = std::strtod(seconds.c_str(), nullptr);
    const uint32_t seed = seedText.empty() ? 1u : static_cast<uint32_t>(std::strtoull(seedText.c_str(), nullptr, 10));
    // The narrowing casts from here on lose nothing, because the ranges were checked during the
    // parse. A bare "bulwark sim" plays world 1, level 1 on easy with seed 1.
    cl.sim.world = static_cast<int32_t>(world);
    cl.sim.level = static_cast<int32_t>(level);
    cl.sim.difficulty = Difficulty(simDifficulty);
    cl.sim.seed = seed;
    cl.sim.dataDir = cl.dataDir; // empty: a temporary folder
    if (!record.empty()) cl.sim.recordFile = fs::absolute(record);
    cl.seed = seed;

    if (!popup.empty()) cl.shot.popup = popup;
    cl.shot.out = out;
    // The Size check has already matched the text, so both numbers are read. Without the flag the
    // 1280 by 720 set in ShotArgs stays.
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &cl.shot.width, &cl.shot.height);
    if (!scriptSize.empty()) std::sscanf(scriptSize.c_str(), "%dx%d", &cl.scriptWidth, &cl.scriptHeight);

    cl.balance.bots = CommaList(balanceBot);
    cl.balance.seeds = static_cast<int32_t>(seeds);
    cl.balance.jobs = static_cast<int32_t>(jobs);
    // A filter is set only when one was asked for; otherwise the value BalanceOptions starts with
    // stays in place.
    if (balanceDifficulty != "all") cl.balance.difficulties = {balanceDifficulty};
    if (balanceWorld) cl.balance.worlds = {static_cast<int32_t>(balanceWorld)};
    if (balanceLevel) cl.balance.levels = {static_cast<int32_t>(balanceLevel)};

    cl.monkey.seed = seed;
    cl.monkey.frames = frames;
    // A frame count turns the time limit off with 0. Otherwise minutes become seconds: "2.5" gives
    // 150, and with neither flag the run lasts 60.
    cl.monkey.wallSeconds = frames ? 0.0 : (minutes.empty() ? 1.0 : std::strtod(minutes.c_str(), nullptr)) * 60.0;
    cl.monkey.dataDir = cl.dataDir;

    // Only balance and icon have a default path here; for the other commands an empty path tells
    // the caller that --out was not given.
    cl.out = out.empty() ? (cl.command == "balance" ? fs::path("docs/balance")
                            : cl.command == "icon"  ? fs::path("bulwark.png")
                                                    : fs::path())
                         : fs::path(out);
    cl.iconSize = static_cast<int32_t>(iconSize);
    // Cannot be mistaken for an exit status, since the other returns give 0 or 2.
    return -1;
}
