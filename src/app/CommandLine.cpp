/*
 * Reads the options that come before anything starts into a CommandLine, stopping at the word
 * script. The settings file is loaded only after the whole line has been read, so a bad option
 * leaves the process's settings untouched, and of several --settings the last one counts. Mistakes
 * end in one helper that prints the usage text and gives 2.
 */
#include "CommandLine.h"

#include <stdexcept>

#include "core/Settings.h"
#include "net/NetSettings.h"

namespace gs::app {

const char* const kUsage =
    "usage: gameshell [--data DIR] [--settings FILE]        (plays the login road)\n"
    "       gameshell [--settings FILE] --version\n"
    "       gameshell hub [--data DIR] [--settings FILE] [--frames N]\n"
    "       gameshell [--settings FILE] script [--entry Class.Method] FILE...\n";

namespace {
int usageError(std::ostream& err, const std::string& what) {
    err << "gameshell: " << what << '\n' << kUsage;
    return 2;
}
}  // namespace

std::optional<int> ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::ostream& err) {
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--version") {
            out.version = true;
        } else if (a == "--settings") {
            // An empty name would read as "no file given" and start on the built-in defaults.
            if (i + 1 >= args.size() || args[i + 1].empty()) return usageError(err, "--settings needs a file");
            out.settingsPath = args[++i];
        } else if (a == "script") {
            out.script = true;
            // Everything behind the word goes along unread, so a --settings placed there is the
            // script runner's to judge.
            out.scriptArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else {
            return usageError(err, "unknown option " + a);
        }
    }
    if (!out.settingsPath.empty()) {
        // Loading and applying share one handler, so either failing with a runtime_error ends as a
        // usage error.
        try {
            Settings::LoadFile(out.settingsPath);
            Settings::ApplyTo(GetNetSettings());
        } catch (const std::runtime_error& e) {
            return usageError(err, e.what());
        }
        for (const std::string& w : Settings::Warnings()) err << "warning: " << w << '\n';
    }
    return std::nullopt;
}

}  // namespace gs::app
