#include "tools/SimCommand.h"

#include <cstdio>

#include "tools/StopSignal.h"

int RunSimCommand(SimOptions opts, bool json, const BootOptions& boot) {
    opts.contentDir = boot.contentDir;
    const SimResult r = RunSimulation(opts);
    if (r.interrupted) {
        std::fprintf(stderr, "bulwark: sim stopped by signal %d before the battle ended\n", stop::Signal());
        return stop::ExitStatus();
    }
    std::printf("%s\n", FormatSimResult(r, json).c_str());
    return 0;
}
