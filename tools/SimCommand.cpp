#include "tools/SimCommand.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tools/Simulator.h"

namespace {

int32_t ParseInt(const std::map<std::string, std::string>& o, const char* flag, int32_t def) {
    auto it = o.find(flag);
    if (it == o.end()) return def;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (it->second.empty() || *end != '\0') throw std::runtime_error(std::string(flag) + " needs a whole number");
    return static_cast<int32_t>(v);
}

TheEnumManager::DIFFICUFT ParseDifficulty(const std::string& s) {
    if (s == "easy") return TheEnumManager::DIFFICUFT::Easy;
    if (s == "normal") return TheEnumManager::DIFFICUFT::Normal;
    if (s == "hard") return TheEnumManager::DIFFICUFT::Hard;
    throw std::runtime_error("--difficulty must be easy, normal or hard");
}

}  // namespace

int RunSimCommand(const std::map<std::string, std::string>& options, const BootOptions& boot) {
    SimOptions opts;
    opts.world = ParseInt(options, "--world", 1);
    opts.level = ParseInt(options, "--level", 1);
    if (auto it = options.find("--difficulty"); it != options.end()) opts.difficulty = ParseDifficulty(it->second);
    if (auto it = options.find("--bot"); it != options.end()) opts.bot = it->second;
    opts.seed = static_cast<uint32_t>(ParseInt(options, "--seed", 1));
    if (options.count("--data-dir")) opts.dataDir = boot.dataDir;
    opts.contentDir = boot.contentDir;
    SimResult r = RunSimulation(opts);
    std::printf("%s\n", FormatSimResult(r, options.count("--json") != 0).c_str());
    return 0;
}
