#pragma once
// The environment interfaces: the environment itself, its compiler side, its logger and the
// global script functions.
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Object.h"
#include "script/IVKS_Expression.h"
#include "script/IVKS_Type.h"
#include "script/Token.h"
#include "script/VKS_ByteReader.h"
#include "script/VKS_Symbol.h"
#include "script/VKS_TokenParser.h"
#include "script/VKS_Value.h"

namespace gs {

class VKType;
class VKS_Content;
class IVKS_Environment;

using VKS_TokenList = std::vector<Token>;

// File name to token list, in insertion order (the order a project compiles and packs in).
// Setting an existing name replaces its list in place. Iteration may change the lists,
// never the names.
class VKS_Project {
public:
    using Entry = std::pair<String, VKS_TokenList>;
    void Set(const String& name, VKS_TokenList tokens);
    VKS_TokenList* Find(const String& name);
    const VKS_TokenList* Find(const String& name) const;
    int32_t Count() const noexcept { return static_cast<int32_t>(entries_.size()); }
    const std::vector<Entry>& Entries() const noexcept { return entries_; }
    auto begin() noexcept { return entries_.begin(); }
    auto end() noexcept { return entries_.end(); }
    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<String, std::size_t, StringHash> index_;
};

class IVKS_Logger {
public:
    virtual ~IVKS_Logger() = default;
    virtual void Log(const String& text) = 0;
    virtual void Log_Warn(const String& text) = 0;
    virtual void Log_Error(const String& text) = 0;
};

// A global script function, called by a bare name.
class IVKS_Function : public Object {
public:
    virtual String keyword() = 0;
    virtual VKS_CellRef Call(VKS_Content& content, const VKS_CellList& params) = 0;
};

// The compiler an environment holds (tokens to nodes, files to script classes).
class IVKS_Expression_Compiler {
public:
    virtual ~IVKS_Expression_Compiler() = default;
    virtual VKS_ExprPtr Compile(const VKS_TokenList& tlist, IVKS_Environment& env) = 0;
    virtual VKS_ExprPtr Compile_NoBlock(const VKS_TokenList& tlist, IVKS_Environment& env) = 0;
    virtual VKS_ExprPtr Optimize(const VKS_ExprPtr& value, IVKS_Environment& env) = 0;
    virtual std::vector<Ref<IVKS_Type>> FileCompile(IVKS_Environment& env, const String& filename,
                                                    const VKS_TokenList& tlist, bool embDebugToken) = 0;
    virtual std::vector<Ref<IVKS_Type>> FilePreCompile(IVKS_Environment& env, const String& filename,
                                                       const VKS_TokenList& tlist) = 0;
};

class IVKS_Environment : public Object {
public:
    virtual String version() = 0;
    virtual void RegType(const Ref<IVKS_Type>& type) = 0;
    // Never null: a null identity gives the null type; an unknown host type is registered.
    virtual IVKS_Type* GetType(VKType* t) = 0;
    virtual IVKS_Type* GetTypeByKeyword(const String& keyword) = 0;
    virtual IVKS_Type* GetTypeByKeywordQuiet(const String& keyword) = 0;
    virtual void RegFunction(const Ref<IVKS_Function>& func) = 0;
    virtual IVKS_Function* GetFunction(const String& name) = 0;
    // The same by an interned name (what the call nodes hold): no text is hashed.
    virtual IVKS_Function* GetFunctionBySymbol(VKS_Symbol name) { return GetFunction(name.Text()); }
    virtual IVKS_Logger* logger() = 0;
    virtual IVKS_TokenParser* tokenParser() = 0;
};

class IVKS_Environment_Compiler {
public:
    virtual ~IVKS_Environment_Compiler() = default;
    virtual VKS_TokenList ParserToken(const String& code) = 0;
    virtual VKS_ExprPtr Expr_CompileToken(const VKS_TokenList& tokens, bool SimpleExpression) = 0;
    virtual VKS_ExprPtr Expr_CompilerToken(const VKS_TokenList& tokens, bool SimpleExpression) = 0;
    virtual VKS_ExprPtr Expr_Optimize(const VKS_ExprPtr& expr) = 0;
    virtual Ref<VKS_Content> CreateContent() = 0;
    virtual VKS_CellRef Expr_Execute(const VKS_ExprPtr& expr, VKS_Content* content) = 0;
    virtual void Project_Compile(VKS_Project& project, bool embDebugToken) = 0;
    virtual void File_PreCompileToken(const String& name, const VKS_TokenList& tokens) = 0;
    virtual void File_CompileToken(const String& name, const VKS_TokenList& tokens, bool embDebugToken) = 0;
    // Appends one project packet to `out`; on failure nothing is appended.
    virtual void Project_PacketToStream(const VKS_Project& project, std::vector<uint8_t>& out) = 0;
    // Reads one project packet; nullopt when the magic is not "Vusk-DLL".
    virtual std::optional<VKS_Project> Project_FromPacketStream(VKS_ByteReader& in) = 0;
};

}  // namespace gs
