#pragma once
// VKS_Environment: one complete script engine — types by identity and by keyword, global
// functions, one tokenizer, one compiler and the logger it reports through.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "platform/reflect/HostType.h"
#include "script/IVKS_Environment.h"
#include "script/VKS_Content.h"

namespace gs {

class VKType;

// The built-in global function "trace".
class FunctionTrace final : public IVKS_Function {
public:
    String keyword() override { return String("trace"); }
    // Logs "trace:" + the values' texts joined by "," ("null" for absent ones); answers Void.
    VKS_CellRef Call(VKS_Content& content, const VKS_CellList& params) override;
};

class VKS_Environment final : public IVKS_Environment, public IVKS_Environment_Compiler {
public:
    using CompilerFactory = std::function<std::unique_ptr<IVKS_Expression_Compiler>(IVKS_Logger*)>;

    // The compiler comes from the installed factory (SetCompilerFactory), else it is the
    // script compiler (VKS_Expression_Compiler) over the same logger. The two-argument form
    // takes a compiler of the caller's (null: compile operations fail as not implemented).
    explicit VKS_Environment(std::shared_ptr<IVKS_Logger> logger);
    VKS_Environment(std::shared_ptr<IVKS_Logger> logger, std::unique_ptr<IVKS_Expression_Compiler> compiler);
    ~VKS_Environment() override;
    const HostType* GetType() const noexcept override;

    // Stays the same while every identity this environment has typed keeps its type; no two
    // environments share a value. A call site may keep an identity's member table under it.
    uint64_t TypesEpoch() const noexcept { return epoch_.load(std::memory_order_acquire); }
    // The epoch of `env` (0 for none or another kind of environment: nothing is kept).
    static uint64_t TypesEpochOf(const IVKS_Environment* env) noexcept {
        return env && typeid(*env) == typeid(VKS_Environment) ? static_cast<const VKS_Environment*>(env)->TypesEpoch() : 0;
    }

    // The compiler every environment made afterwards gets (the script compiler installs itself).
    static void SetCompilerFactory(CompilerFactory factory);

    // ---- IVKS_Environment ----
    String version() override { return String("0.64.1Beta"); }
    void RegType(const Ref<IVKS_Type>& type) override;
    IVKS_Type* GetType(VKType* t) override;
    IVKS_Type* GetTypeByKeyword(const String& keyword) override;
    IVKS_Type* GetTypeByKeywordQuiet(const String& keyword) override;
    void RegFunction(const Ref<IVKS_Function>& func) override;
    IVKS_Function* GetFunction(const String& name) override;
    IVKS_Function* GetFunctionBySymbol(VKS_Symbol name) override;
    IVKS_Logger* logger() override { return logger_.get(); }
    IVKS_TokenParser* tokenParser() override { return tokenParser_.get(); }
    IVKS_Expression_Compiler* compiler() noexcept { return compiler_.get(); }

    // ---- IVKS_Environment_Compiler ----
    VKS_TokenList ParserToken(const String& code) override;
    VKS_ExprPtr Expr_CompileToken(const VKS_TokenList& tokens, bool SimpleExpression) override;
    VKS_ExprPtr Expr_CompilerToken(const VKS_TokenList& tokens, bool SimpleExpression) override;
    VKS_ExprPtr Expr_CompileToken(const VKS_TokenList& tokens) { return Expr_CompileToken(tokens, false); }
    VKS_ExprPtr Expr_CompilerToken(const VKS_TokenList& tokens) { return Expr_CompilerToken(tokens, false); }
    VKS_ExprPtr Expr_Optimize(const VKS_ExprPtr& expr) override;
    Ref<VKS_Content> CreateContent() override;
    VKS_CellRef Expr_Execute(const VKS_ExprPtr& expr, VKS_Content* content) override;
    VKS_CellRef Expr_Execute(const VKS_ExprPtr& expr) { return Expr_Execute(expr, nullptr); }
    void Project_Compile(VKS_Project& project, bool embDebugToken) override;
    void File_PreCompileToken(const String& name, const VKS_TokenList& tokens) override;
    void File_CompileToken(const String& name, const VKS_TokenList& tokens, bool embDebugToken) override;
    // "文件名过长:" + name for a name over 255 UTF-8 bytes, "文件过多:" + count for more than
    // 65535 files; nothing is written then.
    void Project_PacketToStream(const VKS_Project& project, std::vector<uint8_t>& out) override;
    std::optional<VKS_Project> Project_FromPacketStream(VKS_ByteReader& in) override;

    // Types, functions: what the cycle collector needs to see (the environment is tracked).
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

    // The registries, read-only.
    const std::unordered_map<VKType*, Ref<IVKS_Type>>& types() const noexcept { return types_; }
    const std::unordered_map<String, Ref<IVKS_Type>, StringHash>& typess() const noexcept { return typess_; }
    const std::unordered_map<String, Ref<IVKS_Function>, StringHash>& calls() const noexcept { return calls_; }

private:
    void RegisterBuiltIns();
    IVKS_Expression_Compiler& RequireCompiler();

    std::unordered_map<VKType*, Ref<IVKS_Type>> types_;
    std::unordered_map<String, Ref<IVKS_Type>, StringHash> typess_;
    std::unordered_map<String, Ref<IVKS_Function>, StringHash> calls_;
    std::unordered_map<VKS_Symbol, IVKS_Function*, VKS_SymbolHash> callsBySymbol_;   // mirrors calls_
    std::shared_ptr<IVKS_Logger> logger_;
    std::unique_ptr<IVKS_TokenParser> tokenParser_;
    std::unique_ptr<IVKS_Expression_Compiler> compiler_;
    // GetType remembers, per thread, the two identities it looked up last (a loop asks for the
    // same few types in turn: the list, then its element) under this epoch.
    std::atomic<uint64_t> epoch_{0};
    void NewEpoch() noexcept;
};

}  // namespace gs
