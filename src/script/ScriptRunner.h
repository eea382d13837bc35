#pragma once
// The script runner: compiles script files as one project into a fresh environment, calls
// a static entry method and reports. `trace` lines go to `out` (the text after "trace:"),
// compile and run errors with their positions and the script stack to `err`.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class VKS_Environment;

class ScriptRunner {
public:
    struct Source {
        String name;   // file name, as the project knows it
        String text;
    };

    // Host types every runner environment gets on top of the built-in ones. Registrations
    // added here apply to environments made afterwards.
    using HostRegistration = std::function<void(VKS_Environment&)>;
    static void AddHostRegistration(HostRegistration registration);
    static void RegisterHostTypes(VKS_Environment& env);

    // 0 when everything compiled and the entry ran without error, else 1.
    static int Run(const std::vector<Source>& files, const String& entry, std::ostream& out, std::ostream& err);
    // Reads the files (UTF-8) first; an unreadable file is an error.
    static int RunFiles(const std::vector<std::string>& paths, const String& entry, std::ostream& out,
                        std::ostream& err);
    // The command line after "script": [--entry Class.Method] FILE...
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace gs
