#include "script/ScriptRunner.h"

#include <fstream>
#include <memory>
#include <atomic>
#include <mutex>
#include <ostream>
#include <sstream>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/HostType.h"
#include "script/RegHelper_Type.h"
#include "script/SType.h"
#include "script/VKS_Content.h"
#include "script/VKS_Environment.h"
#include "script/VKS_Expression_Compiler.h"
#include "script/VKS_Type_Class.h"
#include "script/VKType.h"

namespace gs {
namespace {

std::mutex& registrationLock() {
    static std::mutex m;
    return m;
}
std::vector<ScriptRunner::HostRegistration>& registrations() {
    static std::vector<ScriptRunner::HostRegistration> r;
    return r;
}
ScriptRunner::EnvironmentFactory& environmentFactory() {
    static ScriptRunner::EnvironmentFactory f;
    return f;
}
std::function<void()>& afterRun() {
    static std::function<void()> f;
    return f;
}
// Runs the after-run hook when the run leaves, whichever way.
struct AfterRun {
    ~AfterRun() {
        std::function<void()> f;
        {
            std::lock_guard<std::mutex> g(registrationLock());
            f = afterRun();
        }
        if (f) f();
    }
};

// Writes trace lines to `out`, warnings and errors to `err`, and counts the errors; one
// line at a time, since script threads log through it too.
class RunnerLogger final : public IVKS_Logger {
public:
    RunnerLogger(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void Log(const String& text) override {
        static const String prefix("trace:");
        if (!text.StartsWith(prefix)) return;
        std::string line = text.Substring(prefix.Length()).ToUtf8();
        std::lock_guard<std::mutex> g(mu_);
        out_ << line << '\n';
    }
    void Log_Warn(const String& text) override {
        std::string line = text.ToUtf8();
        std::lock_guard<std::mutex> g(mu_);
        err_ << "warning: " << line << '\n';
    }
    void Log_Error(const String& text) override {
        std::string line = text.ToUtf8();
        std::lock_guard<std::mutex> g(mu_);
        ++errors;
        err_ << "error: " << line << '\n';
    }
    std::atomic<int> errors{0};

private:
    std::mutex mu_;
    std::ostream& out_;
    std::ostream& err_;
};

// A type the environment already knows by identity (the core types) keeps its own script
// type: registering it again would replace the numeric and text operators.
void registerAs(VKS_Environment& env, const HostType* t, const char* keyword) {
    if (!t || env.GetTypeByKeywordQuiet(String(keyword))) return;
    if (env.types().count(VKType::From(t))) return;
    if (Ref<RegHelper_Type> made = RegHelper_Type::MakeType(t, String(keyword))) env.RegType(made);
}

// The host types the platform layer defines, under their short names, and the arrays of the
// core types.
void registerPlatformTypes(VKS_Environment& env) {
    RegisterStandardTypes();
    const CoreTypeSet& c = CoreTypes();
    static const char* const byName[][2] = {
        {"System.Threading.Thread", "Thread"},
        {"System.DateTime", "DateTime"},
        {"System.DayOfWeek", "DayOfWeek"},
        {"System.Buffer", "Buffer"},
        {"System.IO.FileStream", "FileStream"},
        {"System.IO.FileMode", "FileMode"},
        {"System.IO.FileAccess", "FileAccess"},
        {"System.Math", "Math"},
        {"System.Convert", "Convert"},
        {"System.Collections.ArrayList", "ArrayList"},
        {"System.Collections.Hashtable", "Hashtable"},
        {"System.Collections.Generic.SortedDictionary`2", "SortedDictionary"},
        {"System.Collections.Generic.KeyValuePair`2", "KeyValuePair"},
        {"System.Collections.DictionaryEntry", "DictionaryEntry"},
        {"System.Exception", "Exception"},
        {"System.SystemException", "SystemException"},
        {"System.ApplicationException", "ApplicationException"},
        {"System.ArgumentException", "ArgumentException"},
        {"System.ArgumentNullException", "ArgumentNullException"},
        {"System.ArgumentOutOfRangeException", "ArgumentOutOfRangeException"},
        {"System.ArithmeticException", "ArithmeticException"},
        {"System.OverflowException", "OverflowException"},
        {"System.DivideByZeroException", "DivideByZeroException"},
        {"System.InvalidCastException", "InvalidCastException"},
        {"System.NullReferenceException", "NullReferenceException"},
        {"System.IndexOutOfRangeException", "IndexOutOfRangeException"},
        {"System.Collections.Generic.KeyNotFoundException", "KeyNotFoundException"},
        {"System.NotImplementedException", "NotImplementedException"},
        {"System.NotSupportedException", "NotSupportedException"},
        {"System.InvalidOperationException", "InvalidOperationException"},
        {"System.FormatException", "FormatException"},
        {"System.Threading.ThreadAbortException", "ThreadAbortException"},
        {"System.Reflection.TargetException", "TargetException"},
        {"System.Reflection.TargetInvocationException", "TargetInvocationException"},
        {"JsonCodec", "JsonCodec"},
    };
    for (const auto& e : byName) registerAs(env, HostType::Find(String(e[0])), e[1]);
    const std::pair<const HostType*, const char*> arrays[] = {
        {c.Int32, "int[]"},     {c.UInt32, "uint[]"}, {c.Single, "float[]"}, {c.Double, "double[]"},
        {c.String, "string[]"}, {c.Boolean, "bool[]"}, {c.Byte, "byte[]"},  {c.Char, "char[]"},
        {c.Int16, "short[]"},   {c.Int64, "long[]"},  {c.Object, "object[]"},
    };
    for (const auto& [t, kw] : arrays)
        if (t) registerAs(env, t->MakeArrayType(), kw);
}

String joinEntryError(const String& entry) { return String("入口方法不存在:") + entry; }

}  // namespace

void ScriptRunner::AddHostRegistration(HostRegistration registration) {
    std::lock_guard<std::mutex> g(registrationLock());
    registrations().push_back(std::move(registration));
}

void ScriptRunner::SetEnvironmentFactory(EnvironmentFactory factory) {
    std::lock_guard<std::mutex> g(registrationLock());
    environmentFactory() = std::move(factory);
}

void ScriptRunner::SetAfterRun(std::function<void()> f) {
    std::lock_guard<std::mutex> g(registrationLock());
    afterRun() = std::move(f);
}

void ScriptRunner::RegisterHostTypes(VKS_Environment& env) {
    registerPlatformTypes(env);
    std::vector<HostRegistration> regs;
    {
        std::lock_guard<std::mutex> g(registrationLock());
        regs = registrations();
    }
    for (const HostRegistration& r : regs) r(env);
}

int ScriptRunner::Run(const std::vector<Source>& files, const String& entry, std::ostream& out, std::ostream& err) {
    auto logger = std::make_shared<RunnerLogger>(out, err);
    auto compilerOwned = std::make_unique<VKS_Expression_Compiler>(logger.get());
    VKS_Expression_Compiler* compiler = compilerOwned.get();
    Ref<VKS_Environment> env;
    AfterRun after;
    try {
        EnvironmentFactory factory;
        {
            std::lock_guard<std::mutex> g(registrationLock());
            factory = environmentFactory();
        }
        if (factory) {
            env = factory(logger, std::move(compilerOwned));
            if (!env) throw InvalidOperationException(String("no script environment"));
        } else {
            env = MakeRef<VKS_Environment>(logger, std::move(compilerOwned));
            RegisterHostTypes(*env);
        }
    } catch (const Exception& e) {
        err << "error: " << e.ToString().ToUtf8() << '\n';
        return 1;
    }

    // Compile. Failures are followed by the file and lines of their token range.
    VKS_Project project;
    compiler->SetErrorObserver([&project, &err](const VKS_TokenList& tlist, int32_t pos, int32_t posend) {
        for (const auto& [name, tokens] : project) {
            if (&tokens != &tlist) continue;
            int32_t n = static_cast<int32_t>(tlist.size());
            int32_t a = pos < 0 ? 0 : pos, b = posend >= n ? n - 1 : posend;
            if (a > b || a >= n) return;
            err << "  at " << name.ToUtf8() << ":" << tlist[static_cast<std::size_t>(a)].line;
            if (tlist[static_cast<std::size_t>(b)].line != tlist[static_cast<std::size_t>(a)].line)
                err << "-" << tlist[static_cast<std::size_t>(b)].line;
            err << '\n';
            return;
        }
    });
    try {
        for (const Source& s : files) project.Set(s.name, env->ParserToken(s.text));
        env->Project_Compile(project, true);
    } catch (const Exception& e) {
        err << "compile error: " << e.Message().ToUtf8() << '\n';
        return 1;
    }
    if (compiler->FailureCount() > 0 || logger->errors > 0) {
        err << "compile failed: " << (compiler->FailureCount() > logger->errors ? compiler->FailureCount() : logger->errors.load())
            << " error(s)\n";
        return 1;
    }

    // Find the entry.
    int32_t dot = entry.LastIndexOf(u'.');
    if (dot <= 0 || dot + 1 >= entry.Length()) {
        err << "error: " << joinEntryError(entry).ToUtf8() << '\n';
        return 1;
    }
    String className = entry.Substring(0, dot);
    VKS_Symbol method = VKS_Symbol::Intern(entry.Substring(dot + 1));
    auto* cls = dynamic_cast<VKS_Type_Class*>(env->GetTypeByKeywordQuiet(className));
    const SType::Function* fn = cls ? cls->stype()->FindFunction(method) : nullptr;
    if (!fn || !fn->bStatic) {
        err << "error: " << joinEntryError(entry).ToUtf8() << '\n';
        return 1;
    }

    // Run.
    Ref<VKS_Content> content = env->CreateContent();
    int before = logger->errors;
    try {
        VKS_CellList args;
        cls->stype()->StaticCall(*content, method, &args);
    } catch (const Exception& e) {
        err << "run error: " << e.ToString().ToUtf8() << '\n';
        err << content->Dump(cls->stype()->tokenlist.get()).ToUtf8();
        return 1;
    } catch (const std::exception& e) {
        err << "run error: " << e.what() << '\n';
        err << content->Dump(cls->stype()->tokenlist.get()).ToUtf8();
        return 1;
    }
    return logger->errors > before ? 1 : 0;
}

int ScriptRunner::RunFiles(const std::vector<std::string>& paths, const String& entry, std::ostream& out,
                           std::ostream& err) {
    std::vector<Source> files;
    for (const std::string& p : paths) {
        std::ifstream in(p, std::ios::binary);
        if (!in) {
            err << "error: cannot read " << p << '\n';
            return 1;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        files.push_back({String::FromUtf8(p), String::FromUtf8(buf.str())});
    }
    return Run(files, entry, out, err);
}

int ScriptRunner::Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    String entry("Program.Main");
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--entry") {
            if (i + 1 >= args.size()) {
                err << "usage: gameshell script [--entry Class.Method] FILE...\n";
                return 1;
            }
            entry = String::FromUtf8(args[++i]);
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.empty()) {
        err << "usage: gameshell script [--entry Class.Method] FILE...\n";
        return 1;
    }
    return RunFiles(paths, entry, out, err);
}

}  // namespace gs
