#pragma once
// The options of `gameshell --version` and `gameshell script`, read before anything starts
// (the road and `hub` have their own: PlayCommand.h, HubCommand.h):
//   gameshell [--settings FILE] --version
//   gameshell [--settings FILE] script [--entry Class.Method] FILE...
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gs::app {

struct CommandLine {
    bool version = false;
    std::string settingsPath;              // empty: built-in defaults
    bool script = false;
    std::vector<std::string> scriptArgs;   // everything after "script", for the script runner
};

extern const char* const kUsage;

// Reads args (without the program name) and loads the settings file they name onto the
// process's settings. An unknown option, a missing value, or a settings file that is missing
// or bad is written to err with the usage text and gives exit code 2; otherwise none, and
// the settings' warnings (unknown keys) have been written to err.
std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::ostream& err);

}  // namespace gs::app
