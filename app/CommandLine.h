// Parsing of the bulwark command line: one optional subcommand, then --flags with values.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string command;  // "", "prefs", "sim", "script", ...
    std::map<std::string, std::string> options;  // "--seconds" -> "5"; switches map to ""
    std::vector<std::string> positional;

    bool Has(const std::string& flag) const { return options.count(flag) != 0; }
    std::optional<std::string> Get(const std::string& flag) const;
};

// Flags that take a value; every other flag is a switch.
CommandLine ParseCommandLine(int argc, char** argv, std::string* error);
