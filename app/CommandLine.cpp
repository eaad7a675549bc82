#include "CommandLine.h"

#include <set>

namespace {
const std::set<std::string> kValueFlags = {"--seconds", "--data-dir", "--content-dir", "--world", "--level",
                                           "--difficulty", "--bot", "--seed", "--out", "--seeds", "--jobs",
                                           "--size", "--popup", "--minutes", "--frames"};
}

std::optional<std::string> CommandLine::Get(const std::string& flag) const {
    auto it = options.find(flag);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

CommandLine ParseCommandLine(int argc, char** argv, std::string* error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            std::string value;
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            } else if (kValueFlags.count(arg)) {
                if (i + 1 >= argc) {
                    if (error) *error = arg + " needs a value";
                    return cl;
                }
                value = argv[++i];
            }
            cl.options[arg] = value;
        } else if (cl.command.empty() && cl.positional.empty()) {
            cl.command = arg;
        } else {
            cl.positional.push_back(arg);
        }
    }
    return cl;
}
