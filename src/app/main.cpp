#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "core/CoreDataBindings.h"
#include "platform/engine/Bindings.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Type.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Environment.h"

namespace {

// The engine's classes under their short names ("Vector3", "GameObject" ...), so that scripts
// run by hand see the same vocabulary as the game's.
void registerEngineTypes(gs::VKS_Environment& env) {
    gs::engine::RegisterEngineBindings();
    for (const gs::HostType* t : gs::HostType::Registered(gs::String("UnityEngine."))) {
        const gs::String& keyword = t->Name();
        if (env.GetTypeByKeywordQuiet(keyword)) continue;
        if (auto made = gs::RegHelper_Type::MakeType(t, keyword)) env.RegType(made);
    }
}

}  // namespace

int main(int argc, char** argv) {
    gs::app::CommandLine cl;
    if (auto rc = gs::app::ParseCommandLine({argv + 1, argv + argc}, cl, std::cerr)) return *rc;
    if (cl.version) {
        std::printf("gameshell %s\n", GS_VERSION);
        return 0;
    }
    if (cl.script) {
        gs::ScriptRunner::AddHostRegistration(registerEngineTypes);
        gs::ScriptRunner::AddHostRegistration(gs::RegisterCoreDataKeywords);
        return gs::ScriptRunner::Main(cl.scriptArgs, std::cout, std::cerr);
    }
    std::printf("gameshell %s\n", GS_VERSION);
    return 0;
}
