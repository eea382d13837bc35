#pragma once
// Shared by the script host's tests: a pool of a chosen processor count, script classes
// compiled into one of its environments and recorded as loaded, and the log.
#include <gtest/gtest.h>

#include <string>

#include "core/DynScirptBehaviour.h"
#include "core/ForTestScript.h"
#include "platform/clr/Log.h"
#include "script/VKS_Environment.h"

namespace gs::test {

inline bool LogHas(const log::ScopedCapture& capture, const std::string& part) {
    for (const auto& e : capture.Entries())
        if (e.text.ToUtf8().find(part) != std::string::npos) return true;
    return false;
}

inline int LogCount(const log::ScopedCapture& capture, const std::string& part) {
    int n = 0;
    for (const auto& e : capture.Entries())
        if (e.text.ToUtf8().find(part) != std::string::npos) ++n;
    return n;
}

class PoolTest : public ::testing::Test {
protected:
    void BuildPool(int processors) {
        ForTestScript::Platform p;
        p.processorCount = [processors] { return processors; };
        ForTestScript::SetPlatform(p);
        ForTestScript::ResetEnvs();
    }
    void SetUp() override { BuildPool(1); }
    void TearDown() override {
        ForTestScript::Shutdown();
        ForTestScript::SetPlatform({});
    }
    // Compiles `code` as one file into environment `index` and records `classes` as loaded.
    void Compile(const char* code, std::initializer_list<const char*> classes, int index = 0) {
        Ref<VKS_Environment> env = ForTestScript::envs().at(static_cast<std::size_t>(index));
        VKS_Project project;
        project.Set(String("t.cs"), env->ParserToken(String::FromUtf8(code)));
        env->Project_Compile(project, true);
        for (const char* c : classes) ForTestScript::AddLoadedScript(String(c), env, false);
    }
    log::ScopedCapture capture;
};

}  // namespace gs::test
