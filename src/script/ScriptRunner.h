#pragma once
// The script runner: compiles script files as one project into a fresh environment, calls
// a static entry method and reports. `trace` lines go to `out` (the text after "trace:"),
// compile and run errors with their positions and the script stack to `err`.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/clr/String.h"

namespace gs {

class VKS_Environment;
class IVKS_Logger;
class IVKS_Expression_Compiler;
template <class T> class Ref;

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

    // Where the runner's environment comes from: the factory gets the runner's logger and
    // compiler and answers an environment with every registration (RegisterHostTypes
    // included); none installed, a fresh environment with RegisterHostTypes.
    using EnvironmentFactory = std::function<Ref<VKS_Environment>(std::shared_ptr<IVKS_Logger>,
                                                                  std::unique_ptr<IVKS_Expression_Compiler>)>;
    static void SetEnvironmentFactory(EnvironmentFactory factory);
    // Runs after the entry returned (or failed): waits for work the script left running.
    static void SetAfterRun(std::function<void()> afterRun);

    // 0 when everything compiled and the entry ran without error, else 1.
    static int Run(const std::vector<Source>& files, const String& entry, std::ostream& out, std::ostream& err);
    // Reads the files (UTF-8) first; an unreadable file is an error.
    static int RunFiles(const std::vector<std::string>& paths, const String& entry, std::ostream& out,
                        std::ostream& err);
    // The command line after "script": [--entry Class.Method] FILE...
    static int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace gs
