/*
 * Keeps the variables, scopes and debug stacks of a running script call, and recycles the memory
 * behind them per thread. A name is resolved against the local table first, then the fields of the
 * calling class, then its functions. Scopes are start positions in that table, so closing one cuts
 * the table back to its start. Node and scope frames write to the stacks only when an error leaves
 * them, and the dumps merge those entries with the frames still open. A context from ForCall must
 * go back through EndCall to be reused; otherwise its tables and memory return separately when it
 * is destroyed.
 */
#include "script/VKS_Content.h"
#include "script/VKS_Stop.h"

#include <algorithm>
#include <string>

#include "platform/clr/Exceptions.h"
#include "script/SType.h"
#include "script/VKS_Dele.h"
#include "script/VKS_Nodes_Flow.h"
#include "script/VKType.h"

namespace gs {
namespace {

// The index appears with the 25th entry and goes again at 12 or fewer. The gap keeps a scope that
// opens and closes around the limit from rebuilding it each time.
constexpr std::size_t kIndexThreshold = VKS_Content::kLinearTable;

String intText(int32_t v) { return gs::Value(v).ToString(); }

// Interned once and then compared as a symbol, so the test for "this" at the top of GetQuiet
// hashes no text.
VKS_Symbol thisSymbol() {
    static const VKS_Symbol s = VKS_Symbol::Intern(String("this"));
    return s;
}

}  // namespace

// Every script method call makes a context and drops it on return. Their memory and their
// tables go back to a per-thread store when a context ends and the next context takes them
// from there, so a call allocates nothing once the store is warm.
namespace {

// The tables of one ended context, stored empty but with their capacity, which is what makes them
// worth keeping.
struct SpareTables {
    std::vector<std::pair<VKS_Symbol, VKS_CellRef>> values;
    std::vector<uint32_t> scopes;
    std::vector<const IVKS_Expression*> stackExpr;
    std::vector<Ref<VKS_Content>> stackContent;
};

// Also the room reserved in both lists of the store; a full list makes the ending context release
// its memory normally.
constexpr std::size_t kMaxSpares = 32;
constexpr std::size_t kMaxSpareCapacity = 256;   // bigger tables are given back to the heap

// A plain flag outside the store, because contexts can still end on this thread after the store's
// destructor has run.
thread_local bool sparesGone = false;   // set once the thread's store is destroyed

// The flag is set before anything is released, so a context ending from then on gets a null store
// and uses the heap.
struct SpareStore {
    std::vector<SpareTables> spares;
    std::vector<void*> blocks;   // memory of ended contexts
    ~SpareStore() {
        sparesGone = true;
        for (void* b : blocks) ::operator delete(b);
    }
};

SpareStore* spareStore() {
    if (sparesGone) return nullptr;
    thread_local SpareStore store;
    return &store;
}

}  // namespace

// The store's lists get their room where failing is allowed (making a context); handing
// memory or tables back (ending one) never allocates, so it cannot fail.
void* VKS_Content::operator new(std::size_t size) {
    // A class derived from VKS_Content would ask for another size and must not receive one of
    // these blocks, so such requests go straight to the heap.
    if (SpareStore* store = size == sizeof(VKS_Content) ? spareStore() : nullptr) {
        if (!store->blocks.empty()) {
            void* b = store->blocks.back();
            store->blocks.pop_back();
            return b;
        }
        // Reached when no block is waiting: the list gets its room now, so that operator delete
        // can later push without allocating.
        store->blocks.reserve(kMaxSpares);
    }
    return ::operator new(size);
}

void VKS_Content::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    SpareStore* store = size == sizeof(VKS_Content) ? spareStore() : nullptr;
    // The capacity is 0 until operator new has reserved it, so this test covers both a list never
    // prepared and a full one.
    if (store && store->blocks.size() < store->blocks.capacity()) {
        store->blocks.push_back(p);
        return;
    }
    ::operator delete(p);
}

VKS_Content::VKS_Content(Ref<IVKS_Environment> env, bool debug)
    : environment(std::move(env)), useDebug(debug) {
    SpareStore* store = spareStore();
    if (!store) return;
    // Nothing to take over yet. Reserving here lets the destructor add an entry without
    // allocating; the context starts with tables of no capacity.
    if (store->spares.empty()) {
        store->spares.reserve(kMaxSpares);
        return;
    }
    // The last tables handed in are taken first. They are empty, so the swaps bring in capacity
    // only and leave an empty entry to pop.
    SpareTables& t = store->spares.back();
    values_.swap(t.values);
    scopes_.swap(t.scopes);
    stackExpr_.swap(t.stackExpr);
    stackContent_.swap(t.stackContent);
    store->spares.pop_back();
}

VKS_Content::~VKS_Content() {
    // Releasing the cells and callee contexts can end other contexts (a lambda's clone),
    // which use the store themselves: empty the tables first, then hand them over.
    values_.clear();
    stackContent_.clear();
    SpareStore* store = spareStore();
    // The size is read only after the clearing above, since contexts ended by it may have added
    // entries of their own.
    if (!store || store->spares.size() >= store->spares.capacity()) return;
    // One oversized table is enough to keep the whole set out of the store; the members then free
    // their memory as usual.
    if (values_.capacity() > kMaxSpareCapacity || scopes_.capacity() > kMaxSpareCapacity ||
        stackExpr_.capacity() > kMaxSpareCapacity || stackContent_.capacity() > kMaxSpareCapacity)
        return;
    scopes_.clear();
    stackExpr_.clear();
    store->spares.emplace_back();
    SpareTables& t = store->spares.back();
    t.values.swap(values_);
    t.scopes.swap(scopes_);
    t.stackExpr.swap(stackExpr_);
    t.stackContent.swap(stackContent_);
}

const HostType* VKS_Content::GetType() const noexcept { return EngineTypes().Content; }

// For function Run of class Foo with filename a.txt this gives "(a.txt)Foo:Run"; without a
// filename "Foo:Run", and without a class just "Run".
String VKS_Content::CallName() const {
    String prefix;
    if (CallType) {
        if (!CallType->filename.IsEmpty()) prefix = String("(") + CallType->filename + String(")");
        prefix = prefix + CallType->Name + String(":");
    }
    return prefix + function;
}

// ---- variable table ----

[[gnu::always_inline]] inline VKS_CellRef* VKS_Content::FindSlot(VKS_Symbol name) noexcept {
    // The pointer returned points into values_, so it must not be kept across a Push or PopTo.
    if (index_) {
        auto it = index_->find(name.Id());
        return it == index_->end() ? nullptr : &values_[it->second].second;
    }
    for (std::size_t i = values_.size(); i-- > 0;) {
        if (values_[i].first == name) return &values_[i].second;
    }
    return nullptr;
}

VKS_ContentValue* VKS_Content::FindLocal(VKS_Symbol name) const noexcept {
    // The cast only lets a const method share FindSlot, which changes nothing itself.
    VKS_CellRef* slot = const_cast<VKS_Content*>(this)->FindSlot(name);
    return slot ? slot->Get() : nullptr;
}

VKS_ContentValue* VKS_Content::FindLocalSlow(VKS_Symbol name, std::atomic<uint32_t>& hint) const noexcept {
    std::size_t i;
    if (index_) {
        auto it = index_->find(name.Id());
        if (it == index_->end()) return nullptr;
        i = it->second;
    } else {
        // When the name is absent the last decrement wraps i past zero to the largest size_t, so
        // the range test below catches it, for an empty table too.
        i = values_.size();
        while (i-- > 0 && !(values_[i].first == name)) {
        }
        if (i >= values_.size()) return nullptr;
    }
    // Relaxed order is enough because the hint is only a guess: FindLocal checks its range and its
    // name before using it, and a stale one costs a search.
    hint.store(static_cast<uint32_t>(i), std::memory_order_relaxed);
    return values_[i].second.Get();
}

// The caller must know that the name is absent. With a duplicate, emplace would keep the old slot,
// and popping the newer entry would erase the name from the index altogether.
void VKS_Content::Push(VKS_Symbol name, VKS_CellRef cell) {
    values_.emplace_back(name, std::move(cell));
    if (index_) {
        index_->emplace(name.Id(), static_cast<uint32_t>(values_.size() - 1));
    } else if (values_.size() > kIndexThreshold) {
        // Built from the whole table, including the entry just added, so later pushes need to add
        // only their own slot.
        index_ = std::make_unique<std::unordered_map<uint32_t, uint32_t>>();
        index_->reserve(values_.size() * 2);
        for (std::size_t i = 0; i < values_.size(); ++i) index_->emplace(values_[i].first.Id(), static_cast<uint32_t>(i));
    }
}

void VKS_Content::PopTo(std::size_t size) {
    while (values_.size() > size) {
        // The index entry goes first, while the back of the table still tells which symbol it
        // belongs to.
        if (index_) index_->erase(values_.back().first.Id());
        values_.pop_back();
    }
    if (index_ && values_.size() <= kIndexThreshold / 2) index_.reset();
}

void VKS_Content::Define(VKS_Symbol name, VKType* type) {
    // The search covers the whole table, so an inner scope cannot reuse a name that an outer scope
    // of this context still holds.
    if (FindSlot(name)) throw Exception(String("已经定义过"));
    Push(name, VKS_ContentValue::New(type, gs::Value()));
}

void VKS_Content::ThrowDefined(VKS_Symbol name, VKType* type) const {
    String typeText = type ? type->ToString() : String();
    throw Exception(typeText + String(":") + name.Text() + String("已经定义过"));
}

void VKS_Content::DefineAndSet(VKS_Symbol name, VKType* type, const gs::Value& value) {
    if (FindSlot(name)) ThrowDefined(name, type);
    Push(name, VKS_ContentValue::New(type, value));
}

void VKS_Content::BindArgument(VKS_Symbol name, VKType* type, const VKS_CellRef& arg, bool mayTake) {
    // A count above 1 means something else also holds the cell, perhaps a variable of the caller.
    // Its value then goes into a new cell, so that assigning to the parameter leaves the other
    // holder unchanged.
    if (!mayTake || !arg || arg->RefCount() != 1) {
        DefineAndSet(name, type, arg ? arg->value : gs::Value());
        return;
    }
    if (FindSlot(name)) ThrowDefined(name, type);
    arg->type = type;
    // A marker left on the cell would make a block that reads the variable stop as if it had met a
    // control-flow statement.
    arg->breakBlock = VKS_ContentValue::kNone;
    Push(name, arg);
}

void VKS_Content::BindParameterSlow(VKS_Symbol name, VKType* type, VKS_CellRef& arg) {
    // At 24 entries the next one needs the index, and an existing index must learn of the new
    // slot. Push handles both, so these cases take the general route.
    if (index_ || values_.size() >= kIndexThreshold) {
        BindArgument(name, type, arg, true);
        return;
    }
    for (const auto& v : values_)
        if (v.first == name) ThrowDefined(name, type);
    // Moving the cell leaves the caller's reference null. In the other branch the argument stays
    // as it was and a null one becomes a null value.
    if (arg && arg->RefCount() == 1) {
        arg->type = type;
        arg->breakBlock = VKS_ContentValue::kNone;
        values_.emplace_back(name, std::move(arg));
    } else {
        values_.emplace_back(name, VKS_ContentValue::New(type, arg ? arg->value : gs::Value()));
    }
}

// No duplicate check is made here; the caller's knowledge that the name is new is what keeps names
// unique in the table.
void VKS_Content::BindUnseenArgument(VKS_Symbol name, VKType* type, const VKS_CellRef& arg) {
    if (!arg || arg->RefCount() != 1) {
        Push(name, VKS_ContentValue::New(type, arg ? arg->value : gs::Value()));
        return;
    }
    arg->type = type;
    arg->breakBlock = VKS_ContentValue::kNone;
    Push(name, arg);
}

// ---- call contexts ----

namespace {

constexpr std::size_t kMaxCallContexts = 64;

thread_local bool callStoreGone = false;

// A fixed array, so storing a context never allocates. The flag is raised before the contexts are
// released, because their teardown may come back to EndCall.
struct CallStore {
    Ref<VKS_Content> free[kMaxCallContexts];
    std::size_t count = 0;
    ~CallStore() {
        callStoreGone = true;
        while (count > 0) free[--count] = nullptr;
    }
};

CallStore* callStore() {
    if (callStoreGone) return nullptr;
    thread_local CallStore store;
    return &store;
}

}  // namespace

Ref<VKS_Content> VKS_Content::ForCall(const Ref<IVKS_Environment>& env) {
    CallStore* store = callStore();
    // Contexts made here have the debug flag set. It is const, so EndCall accepts only contexts
    // that already have it.
    if (!store || store->count == 0) return MakeRef<VKS_Content>(env, true);
    Ref<VKS_Content> c = std::move(store->free[--store->count]);
    c->environment = env;
    return c;
}

// Back to the state of a new context; false when it is too big to keep.
[[gnu::always_inline]] inline bool VKS_Content::ResetForReuse() noexcept {
    // Releasing cells can end objects whose own teardown makes and ends contexts: this one
    // is in no store meanwhile.
    values_.clear();
    // Its slots refer to entries just cleared, so an index left behind would send lookups outside
    // the table.
    if (index_) index_.reset();
    scopes_.clear();
    stackExpr_.clear();
    if (!stackContent_.empty()) stackContent_.clear();
    CallType = nullptr;
    CallThis = nullptr;
    environment = nullptr;   // `function` stays: the next caller sets it anyway
    // Clearing keeps capacity, so one large call could pin its memory for the life of the thread;
    // above 256 entries in any table the context is refused.
    return std::max({values_.capacity(), scopes_.capacity(), stackExpr_.capacity(), stackContent_.capacity()}) <=
           kMaxSpareCapacity;
}

void VKS_Content::EndCall(Ref<VKS_Content>&& ctx) {
    Ref<VKS_Content> c = std::move(ctx);
    // The local reference must be the only one. A context still held elsewhere, for instance by a
    // lambda, is merely let go here and keeps its contents.
    if (!c || c->RefCount() != 1 || !c->useDebug || c->IsGcTracked()) return;
    if (!c->ResetForReuse()) return;
    // Looked up after the reset, because objects released by it may have run calls of their own
    // and changed the count.
    CallStore* store = callStore();
    if (!store || store->count >= kMaxCallContexts) return;
    store->free[store->count++] = std::move(c);
}

// The cell of a field of the calling class; found=false when the class has no such field
// (or it is an instance field and there is no calling instance).
VKS_CellRef* VKS_Content::FindField(VKS_Symbol name, bool& found) {
    // Requires CallType to be set; both callers test it first.
    found = false;
    const SType::Member* m = CallType->FindMember(name);
    if (!m) return nullptr;
    // Static fields live in an instance owned by the class, so they are reachable without a
    // calling instance. A declared field with no cell is an error, not a missing name.
    if (m->bStatic) {
        if (!CallType->staticMemberInstance) throw NullReferenceException();
        VKS_CellRef* cell = SType::FindCell(*CallType->staticMemberInstance, name);
        if (!cell) throw KeyNotFoundException();
        found = true;
        return cell;
    }
    // Reported as not found rather than thrown, so GetQuiet can go on to the functions and Set can
    // raise its own error.
    if (!CallThis) return nullptr;
    VKS_CellRef* cell = CallThis->FindMember(name);
    if (!cell) throw KeyNotFoundException();
    found = true;
    return cell;
}

VKS_CellRef VKS_Content::GetQuiet(VKS_Symbol name) {
    if (name == thisSymbol()) {
        // Outside a class method the identity of the absent class is refused (argument error).
        VKType* t = VKType::From(CallType.Get());
        // A new cell on each read, so writing to it does not change the instance the context runs
        // on.
        return VKS_ContentValue::New(t, gs::Value(CallThis));
    }
    // The variable's own cell, not a copy: a write through the result is seen by the variable.
    if (VKS_CellRef* slot = FindSlot(name)) return *slot;
    if (!CallType) return nullptr;
    bool found = false;
    if (VKS_CellRef* field = FindField(name, found); found) return *field;
    if (CallType->FindFunction(name)) {
        // A method name used as a value becomes a delegate over the calling class and instance,
        // which may be null.
        Ref<DeleFunction> f = MakeRef<DeleFunction>(CallType, CallThis, name);
        return VKS_ContentValue::New(VKType::From(EngineTypes().DeleFunction), gs::Value(std::move(f)));
    }
    return nullptr;
}

VKS_CellRef VKS_Content::Get(VKS_Symbol name) {
    VKS_CellRef c = GetQuiet(name);
    if (!c) throw Exception(String("值") + name.Text() + String("没有定义过"));
    return c;
}

void VKS_Content::Set(VKS_Symbol name, const gs::Value& value) {
    if (VKS_CellRef* slot = FindSlot(name)) {
        VKS_ContentValue& cell = **slot;
        // A Var variable takes its type from the first non-null value. Assigning null leaves it
        // Var, then 5 makes it the integer type, and a later value of another type no longer
        // changes it.
        if (cell.type == CoreIds().Var && !value.IsNull()) {
            const HostType* t = value.Type();
            if (t) cell.type = VKType::From(t);
        }
        cell.value = value;
        return;
    }
    if (CallType) {
        bool found = false;
        VKS_CellRef* field = FindField(name, found);
        if (found) {
            (*field)->value = value;
            return;
        }
        // The message lists the member names of the class to help find a misspelt one.
        String text = String("值没有定义过") + name.Text() + String(",") + CallType->Name + String("\n");
        for (const auto& m : CallType->members()) text = text + m.first.Text() + String(",");
        throw Exception(text);
    }
    throw Exception(String("值没有定义过") + name.Text());
}

// ---- scopes ----

void VKS_Content::DepthRemove() {
    if (scopes_.empty()) throw InvalidOperationException(String("Stack empty."));
    // If a scope opened with 3 variables in the table and there are now 5, the last two are
    // dropped.
    std::size_t start = scopes_.back();
    scopes_.pop_back();
    PopTo(start);
}

VKS_ContentMark VKS_Content::Record() const noexcept {
    return VKS_ContentMark{static_cast<uint32_t>(scopes_.size()), static_cast<uint32_t>(stackContent_.size()),
                           static_cast<uint32_t>(stackExpr_.size())};
}

void VKS_Content::Restore(const VKS_ContentMark& mark, const IVKS_Expression* node) {
    while (scopes_.size() > mark.scopeDepth) DepthRemove();
    // Scopes are closed in either mode, but without debug the two stacks were never filled. The
    // loop below stops with node on top, or empties the node stack if node is not on it.
    if (!useDebug) return;
    while (!stackExpr_.empty() && stackExpr_.back() != node) stackExpr_.pop_back();
    // Callee contexts left by calls that failed inside the try are dropped as well, so a
    // long-lived context does not keep (and dump) every past failure.
    while (stackContent_.size() > mark.contentDepth) stackContent_.pop_back();
}

void VKS_Content::Restore(const VKS_ContentMark& mark) {
    while (scopes_.size() > mark.scopeDepth) DepthRemove();
    if (!useDebug) return;
    // Cuts by count, not by node, and leaves a stack that is already shorter alone.
    if (stackExpr_.size() > mark.nodeDepth) stackExpr_.resize(mark.nodeDepth);
    while (stackContent_.size() > mark.contentDepth) stackContent_.pop_back();
}

// ---- debug stacks ----

void VKS_Content::ThrowInStack() const { throw Exception(String("InStack error")); }

void VKS_Content::LeftByError(std::size_t depth, const IVKS_Expression* node) noexcept {
    try {
        // Inner frames unwind first. With A around B, both opened at depth 0, B is inserted at 0
        // and then A at 0, giving A, B as two pushes would have.
        stackExpr_.insert(stackExpr_.begin() + static_cast<std::ptrdiff_t>(std::min(depth, stackExpr_.size())), node);
    } catch (...) {
        // Out of memory while an error unwinds: the dump misses this entry, nothing else.
    }
}

void VKS_Content::ScopeLeftByError(std::size_t depth, std::size_t start) noexcept {
    try {
        // Inserted by depth for the same reason as nodes. The start is the table size at entry, so
        // a later DepthRemove drops the names the failed block had defined.
        scopes_.insert(scopes_.begin() + static_cast<std::ptrdiff_t>(std::min(depth, scopes_.size())),
                       static_cast<uint32_t>(start));
    } catch (...) {
        // Out of memory while an error unwinds: the names stay in the enclosing scope.
    }
}

void VKS_Content::ThrowOutStack(const IVKS_Expression* node) const {
    // Must come before the message is built, which reads the top entry.
    if (stackExpr_.empty()) throw InvalidOperationException(String("Stack empty."));
    String nodeText = node ? node->ToString() : String();
    throw Exception(String("OutStack error:") + nodeText + String(" err:") + stackExpr_.back()->ToString());
}

void VKS_Content::ThrowInStackContent() const { throw Exception(String("InStackContent error")); }

void VKS_Content::ThrowOutStackContent(const VKS_Content* callee) const {
    if (stackContent_.empty()) throw InvalidOperationException(String("Stack empty."));
    String calleeText = callee ? callee->ToString() : String();
    throw Exception(String("OutStackContent error:") + calleeText + String(" err:") + stackContent_.back()->ToString());
}

// ---- dumps ----

namespace {

// Appends one dump line unless the part is full; the first line that does not fit is replaced
// by a note that the rest is left out.
bool dumpLine(std::u16string& out, std::u16string_view line) {
    static constexpr std::u16string_view cut = u"...(dump cut)\n";
    if (out.size() >= VKS_Content::kDumpPartLimit) return false;
    // The extra 1 is the line feed. A shorter line could still fit after the note, so callers stop
    // at the first false.
    if (out.size() + line.size() + 1 > VKS_Content::kDumpPartLimit) {
        out += cut;
        return false;
    }
    out += line;
    out += u'\n';
    return true;
}

std::u16string dumpValueText(const String& text) {
    std::u16string_view v = text.View();
    // A text of 1500 code units is shown as its first 1000 followed by "...(1500 code units)".
    if (v.size() <= VKS_Content::kDumpValueLimit) return std::u16string(v);
    std::u16string s(v.substr(0, VKS_Content::kDumpValueLimit));
    s += u"...(";
    for (char c : std::to_string(v.size())) s += static_cast<char16_t>(c);
    s += u" code units)";
    return s;
}

}  // namespace

void VKS_Content::AppendDumpValue(std::u16string& out) const {
    // Callee contexts come first, the latest one leading, so a dump starts at the deepest call and
    // ends with this context.
    for (std::size_t i = stackContent_.size(); i-- > 0;) stackContent_[i]->AppendDumpValue(out);
    std::u16string head(u"DumpValue:");
    head += CallName().View();
    if (!dumpLine(out, head)) return;
    for (const auto& v : values_) {
        std::u16string line(u"V:");
        line += v.first.Text().View();
        line += u'=';
        if (v.second) line += dumpValueText(v.second->ToString());
        if (!dumpLine(out, line)) return;
    }
}

String VKS_Content::DumpValue() const {
    std::u16string out;
    AppendDumpValue(out);
    return String(std::u16string_view(out));
}

std::vector<const IVKS_Expression*> VKS_Content::NodeStack() const {
    std::vector<const VKS_NodeFrame*> open;   // innermost first
    for (const VKS_NodeFrame* f = frames_; f; f = f->up_) open.push_back(f);
    std::vector<const IVKS_Expression*> all;
    all.reserve(stackExpr_.size() + open.size());
    // Walks the open frames from the outermost. With frames A and B at depth 0, C at depth 1 and
    // one stack entry X, the result is A, B, X, C.
    std::size_t k = open.size();
    // A frame opened when the stack had d entries sits below entry d.
    for (std::size_t i = 0; i <= stackExpr_.size(); ++i) {
        while (k > 0 && open[k - 1]->depth_ <= i) all.push_back(open[--k]->node_);
        if (i < stackExpr_.size()) all.push_back(stackExpr_[i]);
    }
    while (k > 0) all.push_back(open[--k]->node_);
    return all;
}

void VKS_Content::AppendDumpStack(std::u16string& out, const VKS_TokenList* tokens) const {
    if (!useDebug) return;
    // The class's own tokens win over those passed in, and the choice is handed down, so a callee
    // without a class list uses its caller's.
    if (CallType && CallType->tokenlist) tokens = CallType->tokenlist.get();
    for (std::size_t i = stackContent_.size(); i-- > 0;) stackContent_[i]->AppendDumpStack(out, tokens);
    std::u16string head(u"DumpStack:");
    head += CallName().View();
    if (!dumpLine(out, head)) return;
    // Token texts of a node range; indexes outside the list (a list that does not belong to
    // the code) are skipped rather than read. A string token is a value like any other.
    auto tokenText = [tokens](std::u16string& line, int32_t i) {
        if (i < 0 || static_cast<std::size_t>(i) >= tokens->size()) return;
        line += dumpValueText((*tokens)[static_cast<std::size_t>(i)].text);
        line += u' ';
    };
    const std::vector<const IVKS_Expression*> nodes = NodeStack();
    // From the innermost node outwards, matching the order of the contexts.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        const IVKS_Expression* e = nodes[i];
        std::u16string line(u"<Vusk>:line(");
        line += intText(e->lineBegin()).View();
        line += u'-';
        line += intText(e->lineEnd()).View();
        line += u')';
        int32_t b = e->tokenBegin(), en = e->tokenEnd();
        // A range of 0 to 0 is taken as no placement, so only the line numbers are printed.
        if (tokens && !(b == 0 && en == 0)) {
            // For tokens 10 to 30 this prints 10 to 17, "..." and 23 to 30; for 10 to 29 it prints
            // all 20. The subtraction is done in 64 bits so that it cannot overflow.
            if (static_cast<int64_t>(en) - b >= 20) {
                for (int32_t k = b; k <= b + 7; ++k) tokenText(line, k);
                line += u"...";
                for (int32_t k = en - 7; k <= en; ++k) tokenText(line, k);
            } else {
                // A 64-bit counter lets the loop end even when the last index is the largest
                // int32_t.
                for (int64_t k = b; k <= en; ++k) tokenText(line, static_cast<int32_t>(k));
            }
        }
        if (!dumpLine(out, line)) return;
    }
}

String VKS_Content::DumpStack(const VKS_TokenList* tokens) const {
    std::u16string out;
    AppendDumpStack(out, tokens);
    return String(std::u16string_view(out));
}

Ref<VKS_Content> VKS_Content::Clone() const {
    Ref<VKS_Content> c = MakeRef<VKS_Content>(environment, useDebug);
    // Copies references, not values: an assignment made through either context is seen in both,
    // while names defined afterwards belong to one alone.
    c->values_ = values_;
    // The unique_ptr cannot be copied, and the slots are the same in both tables, so the index is
    // rebuilt from the copy.
    if (c->values_.size() > kIndexThreshold) {
        c->index_ = std::make_unique<std::unordered_map<uint32_t, uint32_t>>();
        for (std::size_t i = 0; i < c->values_.size(); ++i) c->index_->emplace(c->values_[i].first.Id(), static_cast<uint32_t>(i));
    }
    c->CallType = CallType;
    c->CallThis = CallThis;
    return c;
}

void VKS_Content::Traverse(RefVisitor& visitor) const {
    if (environment) visitor.Visit(static_cast<const Object*>(environment.Get()));
    if (CallType) visitor.Visit(static_cast<const Object*>(CallType.Get()));
    if (CallThis) visitor.Visit(static_cast<const Object*>(CallThis.Get()));
    // Reports the value inside each cell. The node stack is left out because it holds plain
    // pointers and owns nothing.
    for (const auto& v : values_)
        if (v.second) visitor.Visit(v.second->value);
    for (const auto& c : stackContent_) visitor.Visit(static_cast<const Object*>(c.Get()));
}

// Drops every counted reference the context holds, which breaks a cycle such as a lambda stored in
// a variable of the context it captured.
void VKS_Content::ClearRefs() {
    index_.reset();
    values_.clear();
    scopes_.clear();
    stackExpr_.clear();
    stackContent_.clear();
    CallThis = nullptr;
    CallType = nullptr;
    environment = nullptr;
}

// ---- block ----

bool IVKS_Expression::EvalTemp(VKS_Content& content, VKS_TypedValue& out) {
    // The general route through a cell: type and value are copied out, and a node that yields no
    // cell answers false.
    VKS_CellRef c = ComputeValue(content);
    if (!c) return false;
    out.type = c->type;
    out.value = c->value;
    return true;
}

VKS_CellRef VKS_Expression_Block::ComputeFrom(VKS_Content& content, std::size_t first) {
    // An exception skips both Done calls, and the destructors then record the scope and the node
    // on the stacks.
    VKS_NodeFrame frame(content, this);
    VKS_ScopeFrame scope(content);
    VKS_CellRef result;
    for (std::size_t i = first; i < list_.size(); ++i) {
        IVKS_Expression* e = list_[i].get();
        if (!e) continue;
        VKS_CheckStop();
        // The block's result is that of the last statement run, or null when none ran; null
        // entries in the list are passed over without changing it.
        result = e->ComputeValue(content);
        // The marked cell is returned as it is, so the construct around the block can act on the
        // marker.
        if (result && result->breakBlock != VKS_ContentValue::kNone) break;
    }
    // Closing the scope may release the variable behind the result, but result holds its own
    // reference, so the cell outlives it.
    scope.Done();
    frame.Done();
    return result;
}

}  // namespace gs
