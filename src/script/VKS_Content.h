#pragma once
// VKS_Content: the execution context of one script function call (or one piece of
// top-level code): variables of every open scope in one table, the calling class and
// instance, and the two debug stacks the error dumps are made from.
//
// Variables form a stack: a scope closing removes exactly the names defined since it
// opened, so the table is a vector searched from the top (a hash index joins in for large
// top-level tables). Names are interned symbols: no text is hashed at run time.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/Object.h"
#include "script/IVKS_Environment.h"
#include "script/IVKS_Expression.h"
#include "script/SType.h"
#include "script/VKS_Symbol.h"
#include "script/VKS_Value.h"

namespace gs {

class SType;
class SInstance;
class VKType;

// What Record answers and Restore takes: the scope level and the depth of the call stack
// at the time of the record.
class VKS_NodeFrame;

struct VKS_ContentMark {
    uint32_t scopeDepth = 0;
    uint32_t contentDepth = 0;
    uint32_t nodeDepth = 0;   // entries of the node stack
};

class VKS_Content : public Object {
public:
    using Value = VKS_ContentValue;   // VKS_Content.Value
    // Tables up to this size are searched linearly; bigger ones (long top-level scripts) get
    // a hash index.
    static constexpr std::size_t kLinearTable = 24;

    VKS_Content(Ref<IVKS_Environment> environment, bool useDebug);
    // Contexts come and go with every script call: their memory is kept per thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    explicit VKS_Content(Ref<IVKS_Environment> environment) : VKS_Content(std::move(environment), false) {}
    ~VKS_Content() override;

    const HostType* GetType() const noexcept override;

    // ---- fields ----
    Ref<IVKS_Environment> environment;
    String function;            // running script function; empty when none
    const bool useDebug;
    Ref<SType> CallType;        // script class whose method runs, or null
    Ref<SInstance> CallThis;    // instance whose method runs, or null

    // Prefix "(" file ")" class ":" (when a class runs) followed by `function`.
    String CallName() const;

    // ---- variables ----
    // "已经定义过" when the name is visible already.
    void Define(VKS_Symbol name, VKType* type);
    // type text + ":" + name + "已经定义过" when the name is visible already.
    void DefineAndSet(VKS_Symbol name, VKType* type, const gs::Value& value);
    void Set(VKS_Symbol name, const gs::Value& value);
    // The variable's own cell; "值" + name + "没有定义过" when not found.
    VKS_CellRef Get(VKS_Symbol name);
    VKS_CellRef GetQuiet(VKS_Symbol name);
    // Text conveniences for host code (they intern the name).
    void Define(const String& name, VKType* type) { Define(VKS_Symbol::Intern(name), type); }
    void DefineAndSet(const String& name, VKType* type, const gs::Value& v) { DefineAndSet(VKS_Symbol::Intern(name), type, v); }
    void Set(const String& name, const gs::Value& v) { Set(VKS_Symbol::Intern(name), v); }
    VKS_CellRef Get(const String& name) { return Get(VKS_Symbol::Intern(name)); }
    VKS_CellRef GetQuiet(const String& name) { return GetQuiet(VKS_Symbol::Intern(name)); }

    // The local variable only (no class fields, no "this"); null when absent.
    VKS_ContentValue* FindLocal(VKS_Symbol name) const noexcept;
    // FindLocal for a node that asks for the same name again and again: `hint` is the slot
    // where the name was found last, tried first. A name is never in the table twice, so a
    // hit there is the variable itself.
    VKS_ContentValue* FindLocal(VKS_Symbol name, std::atomic<uint32_t>& hint) const noexcept {
        uint32_t h = hint.load(std::memory_order_relaxed);
        if (h < values_.size() && values_[h].first == name) return values_[h].second.Get();
        return FindLocalSlow(name, hint);
    }
    // The cell of instance field `name` of the running instance, found through `site`; null
    // when `name` is no instance field of it. Local variables are not looked at: they come first.
    VKS_ContentValue* FindOwnField(VKS_Symbol name, SType::FieldSiteCache& site) const noexcept {
        const SType* cls = CallType.Get();
        const SInstance* self = CallThis.Get();
        if (!cls || !self) return nullptr;
        return site.Resolve(*cls, *self, name);
    }
    // DefineAndSet of a method parameter from its argument cell. With `mayTake`, an argument
    // cell nothing but the caller's temporary list holds becomes the variable's cell itself
    // (retyped): no one can tell it from a new cell holding the same value.
    void BindArgument(VKS_Symbol name, VKType* type, const VKS_CellRef& arg, bool mayTake);
    // BindArgument of a call context's parameter, the parameters bound before it being the
    // whole table, from a cell of the caller's own (taken when nothing else holds it).
    void BindParameter(VKS_Symbol name, VKType* type, VKS_CellRef& arg) {
        if (!index_ && values_.size() < values_.capacity() && values_.size() < kLinearTable && arg &&
            arg->RefCount() == 1) {
            for (const auto& v : values_)
                if (v.first == name) ThrowDefined(name, type);
            arg->type = type;
            arg->breakBlock = VKS_ContentValue::kNone;
            values_.emplace_back(name, std::move(arg));
            return;
        }
        BindParameterSlow(name, type, arg);
    }
    // BindArgument (taking) of a name the caller knows to be visible nowhere in the table.
    void BindUnseenArgument(VKS_Symbol name, VKType* type, const VKS_CellRef& arg);
    // Variables in definition order.
    const std::vector<std::pair<VKS_Symbol, VKS_CellRef>>& values() const noexcept { return values_; }

    // ---- scopes ----
    void DepthAdd() { scopes_.push_back(static_cast<uint32_t>(values_.size())); }
    void DepthRemove();
    int32_t Depth() const noexcept { return static_cast<int32_t>(scopes_.size()); }
    VKS_ContentMark Record() const noexcept;
    // Closes the scopes opened since the mark and, with debug stacks, cuts the node stack back
    // to `node` and the call stack back to its depth at the mark.
    void Restore(const VKS_ContentMark& mark, const IVKS_Expression* node);
    // The same, cutting the node stack back to its entries at the mark: for a call that
    // runs on a context already running (a lambda calling itself), where the node on top at
    // the mark may be on the stack more than once.
    void Restore(const VKS_ContentMark& mark);

    // ---- debug stacks (no-ops without useDebug) ----
    [[gnu::always_inline]] void InStack(const IVKS_Expression* node) {
        if (!useDebug) return;
        if (!stackExpr_.empty() && stackExpr_.back() == node) ThrowInStack();
        stackExpr_.push_back(node);
    }
    [[gnu::always_inline]] void OutStack(const IVKS_Expression* node) {
        if (!useDebug) return;
        if (!stackExpr_.empty() && stackExpr_.back() == node) {
            stackExpr_.pop_back();
            return;
        }
        ThrowOutStack(node);
    }
    void InStack(VKS_Content* callee) {
        if (!useDebug) return;
        if (!stackContent_.empty() && stackContent_.back().Get() == callee) ThrowInStackContent();
        stackContent_.emplace_back(callee);
    }
    void OutStack(VKS_Content* callee) {
        if (!useDebug) return;
        if (!stackContent_.empty() && stackContent_.back().Get() == callee) {
            stackContent_.pop_back();
            return;
        }
        ThrowOutStackContent(callee);
    }
    // InStack / OutStack of a call context, the stack holding the caller's reference while
    // the call runs (it keeps the context on failure either way).
    void InStackCall(Ref<VKS_Content>& callee) {
        if (!useDebug) return;
        if (!stackContent_.empty() && stackContent_.back() == callee) ThrowInStackContent();
        stackContent_.push_back(std::move(callee));
    }
    void OutStackCall(VKS_Content* callee, Ref<VKS_Content>& back) {
        if (!useDebug) return;
        if (!stackContent_.empty() && stackContent_.back().Get() == callee) {
            back = std::move(stackContent_.back());
            stackContent_.pop_back();
            return;
        }
        ThrowOutStackContent(callee);
    }
    // The node stack's entries made so far. The nodes that run most enter it only when an
    // error leaves them (VKS_NodeFrame); NodeStack() has those still running as well, which
    // is the whole stack at any moment.
    const std::vector<const IVKS_Expression*>& stackExpr() const noexcept { return stackExpr_; }
    std::vector<const IVKS_Expression*> NodeStack() const;
    const std::vector<Ref<VKS_Content>>& stackContent() const noexcept { return stackContent_; }

    // ---- dumps ----
    // A value longer than kDumpValueLimit code units is cut there, with its length noted; each
    // of the two parts stops at about kDumpPartLimit (a run error's dump goes to a log).
    static constexpr std::size_t kDumpValueLimit = 1000;
    static constexpr std::size_t kDumpPartLimit = 64 * 1024;
    String DumpValue() const;
    String DumpStack(const VKS_TokenList* tokens) const;
    String Dump() const { return DumpValue() + DumpStack(nullptr); }
    String Dump(const VKS_TokenList* tokens) const { return DumpValue() + DumpStack(tokens); }

    // A copy for a lambda: same environment, debug flag, cells, class and instance; no scopes,
    // no function name, empty debug stacks.
    Ref<VKS_Content> Clone() const;

    // The debug context of one script method call over `env`: one of this thread's ended
    // call contexts when there is one (reset to the state of a new context, except that
    // `function` still names the last function run: the caller sets it), else a new one.
    static Ref<VKS_Content> ForCall(const Ref<IVKS_Environment>& env);
    // Hands back a call context whose call ended normally. Kept for the next call only when
    // nothing else holds it (a lambda, a value, a caller's stack after a failure); it then
    // drops everything it referred to, so nothing is kept alive by the store.
    static void EndCall(Ref<VKS_Content>&& ctx);

    // Puts a long-lived context (a lambda's clone, a class's initialiser context) under the
    // cycle collector's watch; method-call contexts die with their call and need not be.
    void EnableCycleCollection() { if (!IsGcTracked()) GcTrack(); }
    void Traverse(RefVisitor& visitor) const override;
    void ClearRefs() override;

private:
    friend class VKS_NodeFrame;
    friend class VKS_ScopeFrame;
    // A scope an error left open, put back where its DepthAdd would have put it.
    void ScopeLeftByError(std::size_t depth, std::size_t start) noexcept;
    // A node an error left, put back where its InStack would have put it.
    void LeftByError(std::size_t depth, const IVKS_Expression* node) noexcept;
    void BindParameterSlow(VKS_Symbol name, VKType* type, VKS_CellRef& arg);
    [[noreturn]] void ThrowInStack() const;
    [[noreturn]] void ThrowInStackContent() const;
    [[noreturn]] void ThrowOutStackContent(const VKS_Content* callee) const;
    [[noreturn]] void ThrowDefined(VKS_Symbol name, VKType* type) const;
    bool ResetForReuse() noexcept;
    [[noreturn]] void ThrowOutStack(const IVKS_Expression* node) const;
    VKS_CellRef* FindSlot(VKS_Symbol name) noexcept;
    VKS_ContentValue* FindLocalSlow(VKS_Symbol name, std::atomic<uint32_t>& hint) const noexcept;
    void Push(VKS_Symbol name, VKS_CellRef cell);
    void PopTo(std::size_t size);
    VKS_CellRef* FindField(VKS_Symbol name, bool& found);
    void AppendDumpStack(std::u16string& out, const VKS_TokenList* tokens) const;
    void AppendDumpValue(std::u16string& out) const;

    std::vector<std::pair<VKS_Symbol, VKS_CellRef>> values_;
    std::vector<uint32_t> scopes_;   // start index in values_ of each open scope
    std::unique_ptr<std::unordered_map<uint32_t, uint32_t>> index_;   // symbol id -> slot, for big tables
    std::vector<const IVKS_Expression*> stackExpr_;
    std::vector<Ref<VKS_Content>> stackContent_;
    const VKS_NodeFrame* frames_ = nullptr;   // innermost open node frame
};

// The node-stack entry of one evaluation, for the nodes that run most. Rather than a push
// at entry and a pop at the normal exit, it refuses at entry what InStack refuses, refuses
// at exit what OutStack refuses, and puts the node on the stack only when an error leaves
// it, at the place InStack would have put it. After a failure the stack holds what the
// push and pop would have left; while evaluation runs normally nothing reads it.
class VKS_NodeFrame {
public:
    [[gnu::always_inline]] VKS_NodeFrame(VKS_Content& content, const IVKS_Expression* node)
        : content_(content.useDebug ? &content : nullptr), node_(node) {
        if (!content_) return;
        const auto& s = content_->stackExpr_;
        depth_ = s.size();
        // The top InStack would look at: the innermost open frame, unless entries were put
        // on the stack since it opened.
        const VKS_NodeFrame* up = content_->frames_;
        const IVKS_Expression* top = up && up->depth_ >= depth_ ? up->node_ : (s.empty() ? nullptr : s.back());
        if (top == node) content_->ThrowInStack();
        up_ = up;
        content_->frames_ = this;
    }
    // The normal way out.
    [[gnu::always_inline]] void Done() {
        if (content_) {
            if (content_->stackExpr_.size() != depth_) content_->ThrowOutStack(node_);
            content_->frames_ = up_;
        }
        done_ = true;
    }
    [[gnu::always_inline]] ~VKS_NodeFrame() {
        if (!done_ && content_) {
            content_->frames_ = up_;
            content_->LeftByError(depth_, node_);
        }
    }
    VKS_NodeFrame(const VKS_NodeFrame&) = delete;
    VKS_NodeFrame& operator=(const VKS_NodeFrame&) = delete;

private:
    friend class VKS_Content;
    VKS_Content* content_;
    const IVKS_Expression* node_;
    const VKS_NodeFrame* up_ = nullptr;   // the frame open around this one on the same context
    std::size_t depth_ = 0;
    bool done_ = false;
};

// A scope the same way, for blocks: most define nothing, and a scope that receives no name
// needs no entry. At the normal exit the names defined since entry go, as DepthRemove would
// remove them; an error leaves the scope open on the stack, as after DepthAdd.
class VKS_ScopeFrame {
public:
    [[gnu::always_inline]] explicit VKS_ScopeFrame(VKS_Content& content)
        : content_(content), depth_(content.scopes_.size()), start_(content.values_.size()) {}
    [[gnu::always_inline]] void Done() {
        if (content_.values_.size() > start_) content_.PopTo(start_);
        done_ = true;
    }
    [[gnu::always_inline]] ~VKS_ScopeFrame() {
        if (!done_) content_.ScopeLeftByError(depth_, start_);
    }
    VKS_ScopeFrame(const VKS_ScopeFrame&) = delete;
    VKS_ScopeFrame& operator=(const VKS_ScopeFrame&) = delete;

private:
    VKS_Content& content_;
    std::size_t depth_, start_;
    bool done_ = false;
};

// The statement block: runs its statements in a scope of its own and stops at the first
// result that carries a control-flow marker.
class VKS_Expression_Block final : public VKS_ExpressionBase {
public:
    VKS_Expression_Block(int32_t tbegin, int32_t tend, int32_t lbegin, int32_t lend)
        : VKS_ExpressionBase(tbegin, tend, lbegin, lend) {
        nodeKind_ = VKS_NodeKind::Block;
    }
    VKS_ExprList* listParam() override { return &list_; }
    VKS_CellRef ComputeValue(VKS_Content& content) override { return ComputeFrom(content, 0); }
    // The block as if its statements before `first` had run already.
    VKS_CellRef ComputeFrom(VKS_Content& content, std::size_t first);
    String ToString() const override { return String("Block|"); }

private:
    VKS_ExprList list_;
};

}  // namespace gs
