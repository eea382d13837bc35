/*
 * Picks what the program runs from its arguments. The word hub is tried first, then the login
 * road, which also takes an empty argument list, and what is left goes to the general command line
 * for the version or a script. Malformed options of the first two end with status 2, apart from
 * the 1 of a failed run.
 */
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "app/HubCommand.h"
#include "app/PlayCommand.h"
#include "app/ScriptHost.h"
#include "script/ScriptRunner.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "hub") == 0) {
        try {
            return gs::app::RunHub(gs::app::ParseHubOptions(std::vector<std::string>(argv + 2, argv + argc)));
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "gameshell hub: %s\n", e.what());
            return 2;
        }
    }
    if (const std::vector<std::string> args(argv + 1, argv + argc); gs::app::IsPlayCommand(args)) {
        try {
            return gs::app::RunPlay(gs::app::ParsePlayOptions(args));
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "gameshell: %s\n", e.what());
            return 2;
        }
    }
    gs::app::CommandLine cl;
    // A value here is the finished exit status; none means that the run goes on.
    if (auto rc = gs::app::ParseCommandLine({argv + 1, argv + argc}, cl, std::cerr)) return *rc;
    if (cl.version) {
        std::printf("gameshell %s\n", GS_VERSION);
        return 0;
    }
    if (cl.script) {
        gs::app::InstallRunnerPool();
        return gs::ScriptRunner::Main(cl.scriptArgs, std::cout, std::cerr);
    }
    std::printf("gameshell %s\n", GS_VERSION);
    return 0;
}
