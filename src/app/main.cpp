#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/ScriptHost.h"
#include "script/ScriptRunner.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("gameshell %s\n", GS_VERSION);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "script") == 0) {
        gs::app::InstallRunnerPool();
        std::vector<std::string> args(argv + 2, argv + argc);
        return gs::ScriptRunner::Main(args, std::cout, std::cerr);
    }
    std::printf("gameshell %s\n", GS_VERSION);
    return 0;
}
