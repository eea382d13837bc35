#pragma once
// Small hand-built nodes and an environment fixture for the host-bridge tests: the compiler
// is not needed to drive member tables, delegates and script classes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "script/RegHelper_Type.h"
#include "script/VKS_Content.h"
#include "script/VKS_Dele.h"
#include "script/VKS_Environment.h"
#include "script/VKType.h"

namespace gs::bridge_test {

class CaptureLogger final : public IVKS_Logger {
public:
    void Log(const String& text) override { plain.push_back(text.ToUtf8()); }
    void Log_Warn(const String& text) override { warn.push_back(text.ToUtf8()); }
    void Log_Error(const String& text) override { error.push_back(text.ToUtf8()); }
    std::vector<std::string> plain, warn, error;
};

// A node computing whatever the test says.
class FnNode final : public VKS_ExpressionBase {
public:
    using Fn = std::function<VKS_CellRef(VKS_Content&)>;
    explicit FnNode(Fn f, int32_t tb = 0, int32_t te = 0) : VKS_ExpressionBase(tb, te, 1, 1), f_(std::move(f)) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& c) override {
        c.InStack(this);
        VKS_CellRef r = f_(c);
        c.OutStack(this);
        return r;
    }
    String ToString() const override { return String("Fn|"); }

private:
    Fn f_;
};

// A variable read: also a plain lambda parameter.
class NameNode final : public VKS_ExpressionBase, public IVKS_LambdaParam {
public:
    explicit NameNode(const char* n) : VKS_ExpressionBase(0, 0, 0, 0), name_(VKS_Symbol::Intern(n)) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& c) override { return c.Get(name_); }
    String ToString() const override { return String("Value|") + name_.Text(); }
    VKS_Symbol LambdaParamName() const override { return name_; }
    VKType* LambdaParamType() const override { return nullptr; }

private:
    VKS_Symbol name_;
};

// A typed declaration: a typed lambda parameter.
class DeclNode final : public VKS_ExpressionBase, public IVKS_LambdaParam {
public:
    DeclNode(const char* n, VKType* t) : VKS_ExpressionBase(0, 0, 0, 0), name_(VKS_Symbol::Intern(n)), type_(t) {}
    VKS_ExprList* listParam() override { return nullptr; }
    VKS_CellRef ComputeValue(VKS_Content& c) override {
        c.Define(name_, type_);
        return nullptr;
    }
    String ToString() const override { return String("Define|") + name_.Text(); }
    VKS_Symbol LambdaParamName() const override { return name_; }
    VKType* LambdaParamType() const override { return type_; }

private:
    VKS_Symbol name_;
    VKType* type_;
};

inline VKS_ExprPtr Fn(FnNode::Fn f) { return std::make_shared<FnNode>(std::move(f)); }

inline VKS_CellRef Cell(VKType* t, Value v) { return VKS_ContentValue::New(t, std::move(v)); }
inline VKS_CellRef IntCell(int32_t v) { return Cell(CoreIds().Int32, Value(v)); }
inline VKS_CellRef StrCell(const char* s) { return Cell(CoreIds().String, Value(String(s))); }
inline VKS_CellRef NullCell() { return Cell(nullptr, Value()); }
inline VKS_Symbol Sym(const char* s) { return VKS_Symbol::Intern(s); }

// The innermost message of an error (invocation errors wrap the member's own).
inline std::string Inner(const Exception& e) { return e.GetBaseException().Message().ToUtf8(); }

struct BridgeEnv {
    BridgeEnv() : logger(std::make_shared<CaptureLogger>()), env(MakeRef<VKS_Environment>(logger)), ctx(env->CreateContent()) {}

    IVKS_TypeFunction& Table(const HostType* t) { return *env->GetType(VKType::From(t))->function(); }
    void Reg(const HostType* t, const char* keyword) { env->RegType(Ref<IVKS_Type>(RegHelper_Type::MakeType(t, String(keyword)))); }

    std::shared_ptr<CaptureLogger> logger;
    Ref<VKS_Environment> env;
    Ref<VKS_Content> ctx;
};

}  // namespace gs::bridge_test
