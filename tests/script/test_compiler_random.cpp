// Mutated script programs (tokens dropped, doubled, swapped, replaced) never crash or hang
// the compiler: each one compiles, logs failures, or raises a compile error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "script/ScriptRunner.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"

namespace gs {
namespace {

// Stress-tests the script compiler with damaged token lists. The sample programs are read from
// disk, and each round tokenizes one of them, applies a few random edits and compiles the result
// first as a project, then as a block of statements. Two do-nothing receivers swallow the messages
// this provokes, one given to the compiler and one installed as the host log sink. Only the
// project compile is tallied, and the tallies are checked once the rounds end.
class QuietLogger final : public IVKS_Logger {
public:
    void Log(const String&) override {}
    void Log_Warn(const String&) override {}
    void Log_Error(const String&) override {}
};

class NullSink final : public log::Sink {
public:
    void Write(log::Level, const String&) override {}
};

// With the error code overload, a directory that can't be opened gives an empty list instead of
// throwing, and the caller's assertion then reports it.
std::vector<std::string> ProgramTexts() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    fs::path dir = fs::path(GS_SOURCE_DIR) / "tests" / "script" / "programs";
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
        if (e.path().extension() != ".cs") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        out.push_back(s.str());
    }
    return out;
}

TEST(CompilerRandom, MutatedProgramsNeverCrash) {
    std::vector<std::string> texts = ProgramTexts();
    ASSERT_FALSE(texts.empty());
    // The fixed seed repeats the same number sequence on each run, but which program a number
    // picks also depends on the directory listing order, which is unspecified.
    std::mt19937 rng(20261230);
    const char* extras[] = {"(", ")", "{", "}", "[", "]", ";", ",", ".", "=", "=>", "?", ":", "-", "!", "+",
                            "if", "else", "for", "new", "return", "try", "catch", "class", "int", "x", "1", "\"s\""};
    auto logger = std::make_shared<QuietLogger>();
    // Class-level failures also go to the host log; keep the test output readable.
    std::shared_ptr<log::Sink> previous = log::SetSink(std::make_shared<NullSink>());
    // Checked between rounds only, so a slow machine does fewer rounds instead of failing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int compiled = 0, failed = 0, raised = 0;
    for (int round = 0; round < 20000 && std::chrono::steady_clock::now() < deadline; ++round) {
        auto owned = std::make_unique<VKS_Expression_Compiler>(logger.get());
        // Taken before the move below empties `owned`; the failure count is read through it later.
        VKS_Expression_Compiler* compiler = owned.get();
        Ref<VKS_Environment> env = MakeRef<VKS_Environment>(logger, std::move(owned));
        const std::string& text = texts[rng() % texts.size()];
        VKS_TokenList tokens = env->ParserToken(String::FromUtf8(text));
        // A pool of tokens to insert, taken from the tokenizer so they carry real kinds.
        std::string extraText;
        for (const char* e : extras) extraText += std::string(e) + " ";
        VKS_TokenList pool = env->ParserToken(String::FromUtf8(extraText));
        int mutations = 1 + static_cast<int>(rng() % 4);
        // Erasing can empty a short list, and the modulo below would then divide by zero.
        for (int m = 0; m < mutations && !tokens.empty(); ++m) {
            std::size_t i = rng() % tokens.size();
            switch (rng() % 4) {
                case 0: tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i)); break;
                case 1: tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens[i]); break;
                case 2:
                    // The last token has no right neighbour, so that pick changes nothing.
                    if (i + 1 < tokens.size()) std::swap(tokens[i], tokens[i + 1]);
                    break;
                default: tokens[i] = pool[rng() % pool.size()]; break;
            }
        }
        VKS_Project project;
        project.Set(String("m.cs"), tokens);
        try {
            env->Project_Compile(project, true);
            (compiler->FailureCount() > 0 ? failed : compiled)++;
        } catch (const Exception&) {
            ++raised;
        }
        // The same list as one block of statements.
        try {
            // If this call raises, the second one is skipped; neither affects the tallies.
            env->Expr_CompileToken(tokens, false);
            env->Expr_CompileToken(tokens, true);
        } catch (const Exception&) {
        }
    }
    log::SetSink(previous);
    // Each round adds one to exactly one tally, so this demands more than 100 finished rounds.
    EXPECT_GT(compiled + failed + raised, 100);
    // Fails if no mutation was ever rejected.
    EXPECT_GT(failed + raised, 0);
}

}  // namespace
}  // namespace gs
