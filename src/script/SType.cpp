/*
 * Runs classes declared in script: it stores their fields and methods, builds their static
 * storage, creates instances and carries out calls and field access. New and the static entry
 * points go through NewStatic first, because the code after it dereferences the static table
 * without a check. Method calls pass through RunMethod, Invoke and Run, which binds the arguments
 * in a fresh call context and evaluates the body. Field and method tables carry stamps from one
 * shared counter, and call sites compare these to decide whether a remembered index still holds.
 * Instances keep their cells in a map, plus a list of raw pointers in declaration order for
 * indexed access.
 */
#include "script/SType.h"

#include <chrono>


#include "platform/clr/Exceptions.h"
#include "platform/reflect/Delegate.h"
#include "script/VKS_Stop.h"
#include "script/IVKS_Environment.h"
#include "script/VKS_Content.h"
#include "script/VKS_Dele.h"
#include "script/VKType.h"

namespace gs {

// Joins the return keyword and the parameter keywords with a comma before each parameter. An int
// method taking string and int gives "int,string,int"; with a void or null return type it starts
// with the comma, ",string,int". A null parameter type still adds its comma, so positions are
// kept.
String SType::Function::GetParamSign() const {
    String s;
    if (_returntype && _returntype->type() != CoreIds().Void) s = _returntype->keyword();
    for (const auto& p : _paramtypes) s = s + String(",") + (p ? p->keyword() : String());
    return s;
}

namespace {
// Shared by the field tables and method tables of all classes. The first stamp given out is 1,
// which leaves 0 free to mean "no layout" in an instance and "empty" in a cache word. Relaxed
// order is enough because only uniqueness matters.
std::atomic<uint64_t> lastStamp{0};
uint64_t NewStamp() noexcept { return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }
}  // namespace

SType::SType(String name, String ns, String file, bool isInterface)
    : filename(std::move(file)), bInterface(isInterface), Namespace(std::move(ns)), Name(std::move(name)),
      memberStamp_(NewStamp()) {
    // New looks up the constructor under this symbol: it is the method that has the class's own
    // name.
    nameSymbol_ = VKS_Symbol::Intern(Name);
}

SType::~SType() = default;

const HostType* SType::GetType() const noexcept { return EngineTypes().SType; }

// Redeclaring a name replaces the record in place, so after a, b, a the order is still a, b. The
// stamp is renewed in that case too, since the type or the static flag may differ. members_,
// memberIndex_ and memberNames_ must stay in step: entry i of members_ and of memberNames_ is the
// same field.
void SType::AddMember(VKS_Symbol name, Member member) {
    memberStamp_ = NewStamp();
    auto it = memberIndex_.find(name);
    if (it != memberIndex_.end()) {
        members_[it->second].second = std::move(member);
        return;
    }
    memberIndex_.emplace(name, static_cast<uint32_t>(members_.size()));
    members_.emplace_back(name, std::move(member));
    memberNames_.push_back(name);
}

void SType::ClearMembers() {
    memberStamp_ = NewStamp();
    members_.clear();
    memberIndex_.clear();
    memberNames_.clear();
}

const SType::Member* SType::FindMember(VKS_Symbol name) const noexcept {
    constexpr std::size_t kScan = 8;
    const std::size_t n = memberNames_.size();
    // Up to eight names are compared one by one; from the ninth on the hash index is used. Both
    // ways give the same record.
    if (n <= kScan) {
        for (std::size_t i = 0; i < n; ++i)
            if (memberNames_[i] == name) return &members_[i].second;
        return nullptr;
    }
    auto it = memberIndex_.find(name);
    return it == memberIndex_.end() ? nullptr : &members_[it->second].second;
}

const SType::Function* SType::FindFunction(VKS_Symbol name) const noexcept { return functions.Find(name); }

// Counts instance fields only, in the order in which New fills slots_. With static s, x, static t,
// y, the slot of y is 1, while s and t give kNoIndex. Changing the skip rule here or in New alone
// would make slots point at the wrong cells.
uint32_t SType::InstanceSlotOf(VKS_Symbol name) const noexcept {
    uint32_t slot = 0;
    for (const auto& [n, m] : members_) {
        if (m.bStatic) continue;
        if (n == name) return slot;
        ++slot;
    }
    return FunctionTable::kNoIndex;
}

VKS_ContentValue* SType::FieldSiteCache::Fill(const SType& cls, const SInstance& self, VKS_Symbol name) noexcept {
    // An instance built from an earlier field table, or one not fully built (layout 0), cannot be
    // addressed by slot. Returning null sends the caller to the lookup by name.
    if (self.layout() != cls.memberStamp_) return nullptr;
    const Member* m = cls.FindMember(name);
    if (!m || m->bStatic) return nullptr;
    uint32_t i = cls.InstanceSlotOf(name);
    VKS_ContentValue* cell = i == FunctionTable::kNoIndex ? nullptr : self.SlotAt(i);
    if (!cell) return nullptr;
    // The stamp goes in the upper 40 bits and the slot in the lower 24: stamp 5 with slot 2 gives
    // 5 * 16777216 + 2 = 83886082. A slot too large for 24 bits is still returned, just not
    // remembered.
    if (i <= kIndexMask) word_.store(((cls.memberStamp_ & kStampMask) << kIndexBits) | i, std::memory_order_relaxed);
    return cell;
}

// ---- method table ----

SType::FunctionTable::FunctionTable() : stamp_(NewStamp()) {}

// Frees the records, so pointers obtained from Find or At are dead afterwards. The new stamp makes
// call sites look the name up again instead of indexing into the emptied vector.
void SType::FunctionTable::clear() {
    stamp_ = NewStamp();
    index_.clear();
    records_.clear();
}

bool SType::FunctionTable::emplace(VKS_Symbol name, Function fn) {
    if (index_.count(name)) return false;
    // The index is read before the push, so it equals the position the record is about to get.
    index_.emplace(name, static_cast<uint32_t>(records_.size()));
    records_.push_back(std::make_unique<Function>(std::move(fn)));
    stamp_ = NewStamp();
    return true;
}

SType::Function& SType::FunctionTable::operator[](VKS_Symbol name) {
    // Renewed even when the record exists, because the caller receives a writable reference. Edits
    // made later through a kept reference do not renew it again.
    stamp_ = NewStamp();
    uint32_t i = IndexOf(name);
    if (i != kNoIndex) return *records_[i];
    records_.push_back(std::make_unique<Function>());
    index_.emplace(name, static_cast<uint32_t>(records_.size() - 1));
    return *records_.back();
}

uint32_t SType::FunctionTable::IndexOf(VKS_Symbol name) const noexcept {
    auto it = index_.find(name);
    return it == index_.end() ? kNoIndex : it->second;
}

const SType::Function* SType::FunctionTable::Find(VKS_Symbol name) const noexcept {
    uint32_t i = IndexOf(name);
    return i == kNoIndex ? nullptr : records_[i].get();
}

const SType::Function* SType::CallSiteCache::Fill(const FunctionTable& table, VKS_Symbol name) noexcept {
    uint32_t i = table.IndexOf(name);
    if (i == FunctionTable::kNoIndex) return nullptr;
    // An absent name is looked up again next time: the method may be added meanwhile.
    if (i <= kIndexMask) word_.store(((table.stamp() & kStampMask) << kIndexBits) | i, std::memory_order_relaxed);
    return &table.At(i);
}

// ---- storage ----

VKS_CellRef SType::InitialCell(VKS_Content& converter, const Member& m) {
    if (!m.type) throw NullReferenceException();   // the declared type's keyword was never registered
    VKType* declared = m.type->type();
    if (!m.expr_defvalue) return VKS_ContentValue::New(declared, m.type->DefValue());
    // Initialisers see no `this`, no other field and no caller variable: literals, new,
    // T.m statics and global functions.
    const std::thread::id me = std::this_thread::get_id();
    // The default id means "no owner" and is the value the exchange below expects to find.
    std::thread::id none{};
    Ref<VKS_Content> own;
    VKS_Content* calc = contentMemberCalc.Get();
    bool claimed = false;
    // There are three cases. If this thread already owns the shared context, as when one
    // initialiser leads to another of the same class, it goes on using it. If the context is free,
    // this thread claims it. If another thread holds it, a private context is made for this one
    // evaluation.
    if (calcOwner_.load(std::memory_order_relaxed) != me) {
        if (calcOwner_.compare_exchange_strong(none, me, std::memory_order_acquire)) {
            claimed = true;
        } else {
            own = MakeRef<VKS_Content>(converter.environment, false);
            calc = own.Get();
        }
    }
    // Gives the shared context back on every way out, exceptions included. Only the call that
    // claimed it does so; a nested call has a null owner here, so the outer evaluation keeps its
    // claim.
    struct Release {
        std::atomic<std::thread::id>* owner;
        ~Release() {
            if (owner) owner->store(std::thread::id{}, std::memory_order_release);
        }
    } release{claimed ? &calcOwner_ : nullptr};
    if (!calc) throw NullReferenceException();
    VKS_CellRef r = m.expr_defvalue->ComputeValue(*calc);
    // A result that already has the declared type is used as it is, cell included. Otherwise, say
    // an int initialiser on a float field, the value is converted and put into a new cell of the
    // declared type.
    if (r && r->type == declared) return r;
    VKType* from = r ? r->type : nullptr;
    Value v = converter.environment->GetType(from)->ConvertTo(converter, r ? r->value : Value(), declared);
    return VKS_ContentValue::New(declared, std::move(v));
}

void SType::NewStatic(VKS_Content& content) {
    // The acquire load pairs with the release store in Done, so a thread that sees true also sees
    // the finished table.
    if (staticReady_.load(std::memory_order_acquire)) return;
    const std::thread::id me = std::this_thread::get_id();
    {
        std::unique_lock<std::mutex> lock(staticLock_);
        if (staticBuilder_ == me) return;   // being built further up this thread's stack
        // Wakes when the storage is ready or when no thread is building it; in the second case
        // this thread becomes the builder. After ten seconds without either it throws.
        if (!staticBuilt_.wait_for(lock, std::chrono::seconds(10), [&] {
                return staticReady_.load(std::memory_order_relaxed) || staticBuilder_ == std::thread::id{};
            }))
            throw Exception(String("等待静态成员初始化超时:") + FullName());
        if (staticReady_.load(std::memory_order_relaxed)) return;
        staticBuilder_ = me;
    }
    // Runs on normal return and on an exception alike, so waiting threads are released in both
    // cases. The flag changes under the lock, so a waiter cannot miss it between its test and its
    // sleep.
    struct Done {
        SType& t;
        ~Done() {
            std::lock_guard<std::mutex> lock(t.staticLock_);
            t.staticBuilder_ = std::thread::id{};
            t.staticReady_.store(true, std::memory_order_release);
            t.staticBuilt_.notify_all();
        }
    } done{*this};
    if (!contentMemberCalc) contentMemberCalc = MakeRef<VKS_Content>(content.environment, false);
    if (staticMemberInstance) return;
    // Stored before the initialisers run: one that reaches this class's statics sees the
    // table as built so far, and a failure leaves it built up to that field.
    staticMemberInstance = std::make_unique<CellMap>();
    for (const auto& [name, m] : members_) {
        if (!m.bStatic) continue;
        // Evaluated before the entry is made, so an initialiser that throws leaves no empty entry
        // under the field's name.
        VKS_CellRef cell = InitialCell(*contentMemberCalc, m);
        (*staticMemberInstance)[name] = std::move(cell);
    }
}

// ---- construction ----

VKS_CellRef SType::New(VKS_Content& content, const VKS_CellList* params) {
    NewStatic(content);
    Ref<SInstance> inst = MakeRef<SInstance>(Ref<SType>(this));
    // Kept to notice a field table that changes while the initialisers run. In that case layout_
    // stays 0 and the instance is reached by name only.
    const uint64_t stamp = memberStamp_;
    inst->slots_.reserve(members_.size());
    for (const auto& [name, m] : members_) {
        if (m.bStatic) continue;
        VKS_CellRef cell = InitialCell(content, m);
        // The raw pointer is taken before the reference moves into the map. The map owns the cell,
        // so the pointer lasts as long as that entry keeps it.
        inst->slots_.push_back(cell.Get());
        inst->member[name] = std::move(cell);
    }
    // Made from one table throughout (an initialiser may have changed it): the places hold.
    if (stamp == memberStamp_) inst->layout_ = stamp;
    // The constructor runs after all fields have their first values. Without a method of the
    // class's name, params are ignored, and whatever the constructor returns is dropped.
    if (FindFunction(nameSymbol_)) MemberCall(content, Value(inst), nameSymbol_, params, nullptr);
    return VKS_ContentValue::New(VKType::From(this), Value(std::move(inst)));
}

// ---- calls ----

VKS_CellRef SType::Invoke(VKS_Content& content, const Function& rec, bool isStatic, SInstance* inst, VKS_Symbol name,
                          const VKS_CellList* params, bool argsTemp) {
    return Run(content, rec, isStatic, inst, name, params, nullptr, params ? params->size() : 0, argsTemp);
}

VKS_CellRef SType::Run(VKS_Content& content, const Function& rec, bool isStatic, SInstance* inst, VKS_Symbol name,
                       const VKS_CellList* list, VKS_CellRef* own, std::size_t n, bool argsTemp) {
    if (rec.bStatic != isStatic) throw NotImplementedException();
    // An interface call needs the instance to find the class whose method runs; a call on a plain
    // class is let through with a null instance.
    if (!isStatic && !inst && bInterface) throw NullReferenceException();
    VKS_CheckStop();
    Ref<VKS_Content> ctx = VKS_Content::ForCall(content.environment);
    VKS_Content* c = ctx.Get();
    content.InStackCall(ctx);
    c->CallType = Ref<SType>(this);
    c->CallThis = Ref<SInstance>(inst);
    // A context from the store still names the function it ran last: the same text is not
    // copied again.
    const String& text = name.Text();
    if (c->function.Data() != text.Data()) c->function = text;
    // Neither counted nor converted: a missing argument fails, extras are ignored.
    const std::size_t np = rec._paramtypes.size();
    for (std::size_t i = 0; i < np; ++i) {
        // Reached only when the method has parameters, so a call without any argument list is fine
        // for a method that takes none.
        if (!list && !own) throw NullReferenceException();
        if (i >= n || i >= rec._paramnames.size()) throw ArgumentOutOfRangeException(String("index"));
        VKType* t = rec._paramtypes[i] ? rec._paramtypes[i]->type() : nullptr;
        if (list) c->BindArgument(rec._paramnames[i], t, (*list)[i], argsTemp);
        else c->BindParameter(rec._paramnames[i], t, own[i]);
    }
    const Function* run = &rec;
    if (!isStatic && bInterface) {
        // A call through an interface runs the instance's own class's method.
        c->CallType = inst->type;
        run = inst->type ? inst->type->FindFunction(name) : nullptr;
        if (!run) throw KeyNotFoundException();
    }
    VKS_CellRef r;
    // A method without a body evaluates nothing, and the call returns a null cell.
    if (run->expr_runtime) {
        r = run->expr_runtime->ComputeValue(*c);
        // A return stops at the call (written only when set: shared cells are read by every thread).
        if (r && r->breakBlock != VKS_ContentValue::kNone) r->breakBlock = VKS_ContentValue::kNone;
    }
    content.OutStackCall(c, ctx);
    if (ctx) VKS_Content::EndCall(std::move(ctx));
    return r;
}

VKS_CellRef SType::RunMethod(VKS_Content& content, bool isStatic, const Value& object_this, VKS_Symbol name,
                             const VKS_CellList* params, MethodCache* cache) {
    if (cache) cache->cachefail = true;   // script classes are never cached by the call sites
    // Must come before the field lookup below, which dereferences the static table.
    if (isStatic) NewStatic(content);
    SInstance* inst = isStatic ? nullptr : object_this.As<SInstance>();
    // A method wins over a field of the same name. The arguments are passed as not temporary,
    // since the list still belongs to the caller.
    if (const Function* rec = FindFunction(name)) return Invoke(content, *rec, isStatic, inst, name, params, false);
    // A field holding a host delegate is called like a method.
    const Member* m = FindMember(name);
    // The field must be static for a static call and an instance field for a member call;
    // otherwise the call ends in the throw at the bottom.
    if (m && m->bStatic == isStatic) {
        VKS_CellRef* cell = nullptr;
        if (isStatic) {
            auto it = staticMemberInstance->find(name);
            if (it != staticMemberInstance->end()) cell = &it->second;
        } else {
            if (!inst) throw NullReferenceException();
            cell = inst->FindMember(name);
        }
        if (cell && *cell) {
            if (Delegate* d = (*cell)->value.As<Delegate>()) {
                std::vector<Value> args;
                if (params)
                    for (const VKS_CellRef& a : *params) args.push_back(a ? a->value : Value());
                Value r = d->DynamicInvoke(args);
                // The result cell takes its type from the value actually returned, not from the
                // delegate's signature; a null result gets a null type.
                VKType* rt = r.IsNull() ? nullptr : VKType::From(r.Type());
                return VKS_ContentValue::New(rt, std::move(r));
            }
        }
    }
    throw NotImplementedException();
}

VKS_CellRef SType::StaticCall(VKS_Content& c, VKS_Symbol f, const VKS_CellList* p) { return StaticCall(c, f, p, nullptr); }

VKS_CellRef SType::StaticCall(VKS_Content& content, VKS_Symbol function, const VKS_CellList* params,
                              MethodCache* cache) {
    return RunMethod(content, true, Value(), function, params, cache);
}

VKS_CellRef SType::MemberCall(VKS_Content& c, const Value& o, VKS_Symbol f, const VKS_CellList* p) {
    return MemberCall(c, o, f, p, nullptr);
}

VKS_CellRef SType::MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                              const VKS_CellList* params, MethodCache* cache) {
    return RunMethod(content, false, object_this, func, params, cache);
}

VKS_CellRef SType::StaticCallCache(VKS_Content&, const VKS_CellList*, MethodCache*) { throw NotImplementedException(); }
VKS_CellRef SType::MemberCallCache(VKS_Content&, const Value&, const VKS_CellList*, MethodCache*) {
    throw NotImplementedException();
}

// Looks at names only, so a static method is reported as well.
bool SType::hasMemberCall(VKS_Symbol func) { return functions.count(func) != 0; }

// ---- fields ----

VKS_CellRef SType::StaticValueGet(VKS_Content& content, VKS_Symbol valuename) {
    NewStatic(content);
    auto it = staticMemberInstance->find(valuename);
    if (it == staticMemberInstance->end() || !it->second) throw NotImplementedException();
    // Returned in a new cell, so assigning to that cell does not change the field.
    return VKS_ContentValue::New(it->second->type, it->second->value);
}

bool SType::StaticValueSet(VKS_Content& content, VKS_Symbol valuename, const Value& value) {
    NewStatic(content);
    return WriteField(content, *staticMemberInstance, valuename, value);
}

VKS_CellRef SType::MemberValueGet(VKS_Content&, const Value& object_this, VKS_Symbol valuename) {
    SInstance* inst = object_this.As<SInstance>();
    if (!inst) throw NullReferenceException();
    VKS_CellRef* cell = inst->FindMember(valuename);
    if (!cell || !*cell) throw NotImplementedException();
    return VKS_ContentValue::New((*cell)->type, (*cell)->value);
}

bool SType::MemberValueSet(VKS_Content& content, const Value& object_this, VKS_Symbol valuename, const Value& value) {
    SInstance* inst = object_this.As<SInstance>();
    if (!inst) throw NullReferenceException();
    return WriteField(content, inst->member, valuename, value);
}

// Shared by static and instance writes. The name must have both a cell in the table and a
// declaration in the class, or the write throws before anything is stored.
bool SType::WriteField(VKS_Content& content, CellMap& table, VKS_Symbol name, const Value& value) {
    auto it = table.find(name);
    if (it == table.end() || !it->second) throw NotImplementedException();
    const Member* m = FindMember(name);
    if (!m) throw KeyNotFoundException();
    if (!m->type) throw NullReferenceException();
    VKType* declared = m->type->type();
    Value v = value;
    if (value.IsNull() || value.Type() == VKType::ToHostType(declared)) {
        // stored unchanged
    } else if (SInstance* si = value.As<SInstance>()) {
        // An instance of exactly the declared class is stored directly; one of another class is
        // converted first.
        if (!si->type || VKType::ToSType(declared) != si->type.Get())
            v = content.environment->GetType(VKType::From(si->type.Get()))->ConvertTo(content, value, declared);
    } else if (value.As<DeleEvent>()) {
        // an event member travels as it is
    } else {
        v = content.environment->GetType(VKType::From(value.Type()))->ConvertTo(content, value, declared);
    }
    // Comes after the conversion, so a conversion that throws leaves the old value in place. The
    // raw pointers in slots_ also stay good, because the cell is not replaced.
    it->second->value = std::move(v);   // the cell keeps its identity and type
    return true;
}

VKS_CellRef SType::IndexGet(VKS_Content&, const Value&, const Value&) { throw NotImplementedException(); }
void SType::IndexSet(VKS_Content&, const Value&, const Value&, const Value&) { throw NotImplementedException(); }

// Reports the references held through static cells, delegates and the initialiser context. A new
// member that can hold script values needs an entry here and in ClearRefs, or the collector will
// not see what it keeps alive.
void SType::Traverse(RefVisitor& visitor) const {
    if (staticMemberInstance) {
        for (const auto& kv : *staticMemberInstance)
            if (kv.second) visitor.Visit(kv.second->value);
    }
    for (const auto& d : deles)
        for (const auto& kv : d.second) visitor.Visit(kv.second);
    if (contentMemberCalc) visitor.Visit(static_cast<const Object*>(contentMemberCalc.Get()));
}

void SType::ClearRefs() {
    // Reset together with the table, so a later static access builds it again instead of
    // dereferencing null.
    staticReady_.store(false, std::memory_order_relaxed);
    staticMemberInstance.reset();
    deles.clear();
    contentMemberCalc = nullptr;
}

// Starts with no cells and layout 0; SType::New fills it in.
SInstance::SInstance(Ref<SType> t) : type(std::move(t)) { GcTrack(); }

const HostType* SInstance::GetType() const noexcept { return EngineTypes().SInstance; }

void SInstance::Traverse(RefVisitor& visitor) const {
    if (type) visitor.Visit(static_cast<const Object*>(type.Get()));
    for (const auto& kv : member)
        if (kv.second) visitor.Visit(kv.second->value);
    for (const auto& d : deles)
        for (const auto& kv : d.second) visitor.Visit(kv.second);
}

void SInstance::ClearRefs() {
    // With layout 0 no field cache matches this instance, as real stamps start at 1. The slots go
    // before the map because they point into cells the map owns.
    layout_ = 0;
    slots_.clear();
    member.clear();
    deles.clear();
}

}  // namespace gs
