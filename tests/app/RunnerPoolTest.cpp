// Every script program again, with the runner compiling into environment 0 of a pool built
// as the game's (the game's 413 keywords over the runner's own). Three lines differ on
// purpose: over the game's vocabulary text + null text adds nothing, as the platform does
// (the core text type wrote "null"), and `is`/`as` of a text keep the plain adapter's answers.
#include "app/ScriptHost.h"

namespace {
const bool kPool = [] {
    gs::app::InstallRunnerPool();
    return true;
}();
}  // namespace

#include "script/test_programs.cpp"

namespace {
const bool kAdjust = [] {
    gAdjustExpect = [](const std::string& program, std::vector<std::string>& expect) {
        struct Change {
            const char* program;
            const char* from;
            const char* to;
        };
        static const Change changes[] = {
            {"game_loops", "v=null", "v="},
            {"host_errors", "False", "True"},   // the last `t is Program`, then `t as Program`
            {"host_errors", "null", "abc"},
        };
        for (const Change& c : changes) {
            if (program != c.program) continue;
            for (auto it = expect.rbegin(); it != expect.rend(); ++it)
                if (*it == c.from) {
                    *it = c.to;
                    break;
                }
        }
    };
    return true;
}();
}  // namespace
