#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "app/ScriptHost.h"
#include "script/ScriptRunner.h"

int main(int argc, char** argv) {
    gs::app::CommandLine cl;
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
