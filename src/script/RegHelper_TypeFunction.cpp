/*
 * Resolves and runs the members of a host type for script code: constructors, methods, fields,
 * properties, events and indexers. A first call goes through FullCall, which collects the
 * arguments, searches from exact match to converting search, and notes the method in the call
 * site's record. Later runs enter CachedCall, which reuses that method while the receiver fits and
 * otherwise goes back to a full call. Member and indexer lookups are kept per type and shared
 * between threads, so their entries are published once and not changed afterwards.
 */
#include "script/RegHelper_TypeFunction.h"

#include <new>
#include <span>
#include <typeinfo>
#include <vector>

#include "platform/clr/Exceptions.h"
#include "script/IVKS_Environment.h"
#include "script/VKS_Content.h"
#include "script/VKS_Dele.h"
#include "script/VKType.h"

namespace gs {

// Arguments as reflection takes them: the values, and the host type of each cell's type
// (null where the cell has no type: the null literal).
struct RegHelper_TypeFunction::Collected {
    // The two lists run in parallel: entry i of each belongs to argument i. A converting search
    // replaces the values but leaves the types as the call site gave them.
    std::vector<Value> values;
    std::vector<const HostType*> types;
    bool untyped = false;   // an argument has no type: the exact lookups are skipped
};

namespace {

const String kNotFound("函数不存在function:");

[[noreturn]] void throwNotFound(const HostType* type, const String& name) {
    throw Exception(kNotFound + VKS_HostTypeText(type) + String(".") + name);
}

[[noreturn]] void throwNoIndexer(const HostType* type) {
    throw NotSupportedException(String("类型") + VKS_HostTypeText(type) + String("没有索引器"));
}

// `value` converted towards `target` by the script type of its run-time type, unless it
// is null or already of that type.
Value towards(VKS_Content& content, const Value& value, const HostType* target) {
    if (value.IsNull() || !target) return value;
    const HostType* rt = value.Type();
    if (rt == target) return value;
    return content.environment->GetType(VKType::From(rt))->ConvertTo(content, value, VKType::From(target));
}

// An invoke whose receiver check is settled by the object's exact type when it can be (the
// common case), else by the checked invoke.
inline Value invokeOn(const MethodInfo* m, const Value& target, std::span<const Value> args) {
    if (!m->IsStatic()) {
        Object* o = target.AsObject();
        // A target without an object, or one of a derived type, takes the checked path. The exact
        // comparison is just a shortcut and refuses nothing itself.
        if (!o || o->GetType() != m->DeclaringType()) return m->Invoke(target, args);
    }
    return m->InvokeOnInstance(target, args);
}

// True when `value` is already of primitive or text type `target` (its kind says so), where
// towards() would hand it on unchanged.
inline bool Carries(const Value& value, const HostType* target) noexcept {
    if (!target) return true;
    // For Object, Enum and Null the kind does not identify the host type, since two different
    // enums share one kind. Those values go through towards() instead.
    ValueKind k = target->CarrierKind();
    return value.Kind() == k && k != ValueKind::Object && k != ValueKind::Enum && k != ValueKind::Null;
}

// Identities are immortal; a call site asks for the same result type over and over, so the
// last answer is kept per thread instead of taking the interning lock every time.
VKType* identityOf(const HostType* t) {
    thread_local const HostType* lastType = nullptr;
    thread_local VKType* lastId = nullptr;
    // The test of lastId matters on a thread's first call: with t null, lastType would already
    // match and an answer never asked for would be returned.
    if (t != lastType || !lastId) {
        lastId = VKType::From(t);
        lastType = t;
    }
    return lastId;
}

// The list `v` holds when it is a list of exactly type `t` (whose own members then apply).
inline ListObject* listOf(const Value& v, const HostType* t) noexcept {
    // Both tests are exact. A class derived from ListObject, or a list of another element type,
    // yields null and the caller takes the reflected path.
    Object* o = v.AsObject();
    return o && typeid(*o) == typeid(ListObject) && o->GetType() == t ? static_cast<ListObject*>(o) : nullptr;
}

// The cell is typed by the method's declared result, not by the run-time type of the value it
// holds.
VKS_CellRef resultCell(const MethodInfo* m, Value&& v) {
    return VKS_ContentValue::New(identityOf(m->ReturnType()), std::move(v));
}

// The argument values of one cached call: a few fit in place, so the common call makes no
// heap block for them.
class ValueBuffer {
public:
    ValueBuffer() = default;
    ValueBuffer(const ValueBuffer&) = delete;
    ValueBuffer& operator=(const ValueBuffer&) = delete;
    // The in-place values stay constructed even after a move to the heap, because the spill copies
    // them. They must therefore be destroyed here in both cases.
    ~ValueBuffer() {
        for (std::size_t i = 0; i < inlineCount_; ++i) inlineAt(i).~Value();
    }
    void push_back(const Value& v) {
        // An empty heap_ is the sign that the values still sit in place, which is why size(),
        // operator[] and span() all test it first.
        if (heap_.empty() && inlineCount_ < kInline) {
            new (&raw_[inlineCount_ * sizeof(Value)]) Value(v);
            ++inlineCount_;
            return;
        }
        // With six places, the seventh value triggers the spill: room for twelve is reserved, the
        // six are copied over, and the new one follows. The values thus stay contiguous, as span()
        // requires. References taken earlier through operator[] no longer point at the live
        // values.
        if (heap_.empty()) {
            heap_.reserve(inlineCount_ * 2);
            for (std::size_t i = 0; i < inlineCount_; ++i) heap_.push_back(inlineAt(i));
        }
        heap_.push_back(v);
    }
    std::size_t size() const noexcept { return heap_.empty() ? inlineCount_ : heap_.size(); }
    Value& operator[](std::size_t i) noexcept { return heap_.empty() ? inlineAt(i) : heap_[i]; }
    std::span<const Value> span() const noexcept {
        if (!heap_.empty()) return std::span<const Value>(heap_.data(), heap_.size());
        return std::span<const Value>(reinterpret_cast<const Value*>(raw_), inlineCount_);
    }

private:
    static constexpr std::size_t kInline = 6;
    Value& inlineAt(std::size_t i) noexcept { return *std::launder(reinterpret_cast<Value*>(&raw_[i * sizeof(Value)])); }
    alignas(Value) unsigned char raw_[kInline * sizeof(Value)];
    std::size_t inlineCount_ = 0;
    std::vector<Value> heap_;
};

// Leaves cache->function alone, so CachedCall can still find the method by name when it meets an
// empty record.
void forgetCache(MethodCache* cache) {
    if (!cache) return;
    cache->info = nullptr;
    cache->slow = false;
    cache->cachefail = true;   // the call node makes a new record and searches again
}

// slow records that the arguments needed converting, so that a cached run repeats the conversion.
// The converted values are not kept, as each run brings new ones.
void fillCache(MethodCache* cache, const MethodInfo* m, bool slow) {
    if (!cache) return;
    cache->info = m;
    cache->slow = slow;
    cache->cachefail = false;
}


// The type argument `i` of a call with `count` arguments meets: its parameter's, or for a
// `params` array taken in expanded form, the array's element type.
const HostType* slotType(const std::vector<ParameterInfo>& ps, std::size_t i, std::size_t count, const HostType* argType) {
    const std::size_t n = ps.size();
    // For parameters (String, params Int32[]), a call with four arguments meets String, then Int32
    // three times. With two arguments the last meets Int32[] when it is already such an array and
    // Int32 when it is a single number. An untyped last argument at the full count meets the array
    // itself, so null is passed as the array.
    const bool spread = n && ps[n - 1].isParams && ps[n - 1].type && ps[n - 1].type->ElementType();
    if (!spread || i + 1 < n) return i < n ? ps[i].type : nullptr;
    const HostType* arr = ps[n - 1].type;
    bool expanded = count != n || (argType && !arr->IsAssignableFrom(argType));
    return expanded ? arr->ElementType() : arr;
}

// Converts the arguments of a slow call as its first search did: towards each parameter's
// type, the declared default for a missing optional parameter (a missing params array is
// left to the invoke, which passes it empty).
template <class Values, class TypeAt>
void convertSlow(VKS_Content& content, const MethodInfo* m, Values& values, TypeAt typeAt) {
    const auto& ps = m->Parameters();
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < ps.size() || i < count; ++i) {
        // count was taken before the loop, so defaults appended here are not mistaken for given
        // arguments. They go in parameter order, and a missing params array, being last, leaves no
        // gap.
        if (i >= count) {
            if (!ps[i].isParams) values.push_back(ps[i].defaultValue);
            continue;
        }
        VKType* at = typeAt(i);
        const HostType* target = slotType(ps, i, count, VKType::ToHostType(at));
        // A null target is an argument beyond the parameter list; it stays as it is and the invoke
        // has to deal with it.
        if (!target || target == VKType::ToHostType(at)) continue;
        values[i] = content.environment->GetType(at)->ConvertTo(content, values[i], VKType::From(target));
    }
}

}  // namespace

String VKS_HostTypeText(const HostType* type) { return type ? type->FullName() : String(); }

std::unique_ptr<IVKS_TypeFunction> MakeRegHelperTypeFunction(const HostType* type) {
    return std::make_unique<RegHelper_TypeFunction>(type);
}

RegHelper_TypeFunction::RegHelper_TypeFunction(const HostType* t) : type(t) {
    if (!t) throw ArgumentNullException(String("type"));
    arrayList_ = t == ArrayListType();
    // Only a closed list such as List<Int32> qualifies, not the open definition, because the
    // shortcuts need a concrete element type.
    isList_ = arrayList_ || (t->GenericTypeDefinition() == ListDefinition() && !t->IsGenericTypeDefinition());
    if (isList_) ScanList();
}

// The three lazily built tables are owned through raw atomic pointers, so nothing else frees them.
// No call may be running on this object by now.
RegHelper_TypeFunction::~RegHelper_TypeFunction() {
    delete slowCache_.load(std::memory_order_acquire);
    delete indexGet_.load(std::memory_order_acquire);
    delete indexSet_.load(std::memory_order_acquire);
}

// Remembers the list's own one-argument Add and its element type. CachedCall compares methods with
// listAdd_ to decide whether it may append directly.
void RegHelper_TypeFunction::ScanList() {
    for (const MethodInfo* m : type->Methods()) {
        if (m->Name() == String("Add") && !m->IsStatic() && m->DeclaringType() == type && m->Parameters().size() == 1) {
            listAdd_ = m;
            listElem_ = m->Parameters()[0].type;
            return;
        }
    }
}


// Turns argument cells into values and host types. A missing cell becomes a null value without a
// type, and either a missing cell or a missing type sets untyped, which makes the callers skip
// exact lookups. A null params pointer leaves the collection empty.
static void collectArgs(const VKS_CellList* params, RegHelper_TypeFunction::Collected& c, bool forNew) {
    if (!params) return;
    c.values.reserve(params->size());
    c.types.reserve(params->size());
    for (const VKS_CellRef& cell : *params) {
        if (!cell) {
            c.values.emplace_back();
            c.types.push_back(nullptr);
            c.untyped = true;
            continue;
        }
        c.values.push_back(cell->value);
        VKType* t = cell->type;
        if (!t) {
            c.types.push_back(nullptr);
            c.untyped = true;
        } else if (t->stype) {
            // A script instance reaches host methods as a plain object; construction has no rule for it.
            c.types.push_back(forNew ? nullptr : CoreTypes().Object);
        } else {
            c.types.push_back(t->type);
        }
    }
}

// ---- construction ----

VKS_CellRef RegHelper_TypeFunction::New(VKS_Content&, const VKS_CellList* params) {
    Collected c;
    collectArgs(params, c, true);
    VKType* id = VKType::From(type);
    // Without arguments no constructor is searched: CreateInstance makes the object. Value types,
    // which need not declare a parameterless constructor, can be made this way as well.
    if (c.values.empty()) return VKS_ContentValue::New(id, type->CreateInstance({}));
    const MethodInfo* ctor = type->GetConstructor(c.types);
    // Arguments without a constructor that takes them are an error, never silently dropped.
    if (!ctor) throwNotFound(type, String(".ctor"));
    return VKS_ContentValue::New(id, ctor->Invoke(Value(), c.values));
}

// ---- generic type arguments ----

std::vector<const HostType*> RegHelper_TypeFunction::TypeArguments(VKS_Content& content, const String& function,
                                                                   String& name) const {
    std::vector<const HostType*> out;
    // For "Get<int, string>" lt is 3 and the length 16, so the inner text starts at 4 and is 11
    // long: "int, string". It is split at the comma and trimmed, giving the name Get and two
    // types. A keyword the environment does not know leaves a null entry, so positions still match
    // the source.
    int32_t lt = function.IndexOf(u'<');
    if (lt <= 0) {
        name = function;
        return out;
    }
    name = function.Substring(0, lt);
    String inner = function.Substring(lt + 1, function.Length() - lt - 2);
    for (const String& piece : inner.Split(u',')) {
        IVKS_Type* t = content.environment->GetTypeByKeyword(piece.Trim());
        out.push_back(t ? VKType::ToHostType(t->type()) : nullptr);
    }
    return out;
}

const MethodInfo* RegHelper_TypeFunction::FindTMethod(const String& func, const VKS_CellList* params,
                                                      const std::vector<const HostType*>& gtypes) {
    std::size_t n = params ? params->size() : 0;
    // The whole key text is the cache key: two closings never share an entry.
    String key = func + String("_") + Value(static_cast<int32_t>(n)).ToString() + String(":");
    if (params)
        for (const VKS_CellRef& cell : *params)
            if (cell && cell->type) key = key + cell->type->ToString();
    for (const HostType* g : gtypes) key = key + VKS_HostTypeText(g);
    if (const MethodInfo* const* kept = cacheT_.Find(key)) return *kept;
    for (const MethodInfo* def : type->Methods()) {
        // Only open generic definitions with the same name and argument count are considered, and
        // the first that fits is closed. Parameters that are not generic must match the argument's
        // type exactly, since no conversion is tried at this stage. A failed search is not kept
        // and is repeated next time.
        if (!def->IsGenericMethodDefinition() || !(def->Name() == func)) continue;
        const auto& ps = def->Parameters();
        if (ps.size() != n) continue;
        bool fits = true;
        for (std::size_t i = 0; i < n && fits; ++i) {
            const HostType* pt = ps[i].type;
            // A generic parameter, or a generic type over one, takes any argument.
            if (!pt || pt->IsGenericType() || pt->Has(TypeFlags::GenericParameter)) continue;
            const VKS_CellRef& cell = (*params)[i];
            fits = cell && VKType::ToHostType(cell->type) == pt;
        }
        if (!fits) continue;
        const MethodInfo* m = def->MakeGenericMethod(gtypes);
        // Another thread may have closed the same method meanwhile: the first one kept wins.
        return cacheT_.GetOrAdd(key, [m] { return m; });
    }
    return nullptr;
}

// ---- the slow search ----

const MethodInfo* RegHelper_TypeFunction::GetMethodSlow(VKS_Content& content, bool bStatic, const String& funcname,
                                                        const std::vector<const HostType*>& types,
                                                        std::vector<Value>& values) {
    // Finds a method by trying to convert the arguments to each overload in turn. On success
    // values is replaced by the converted list, with defaults added, ready for the invoke. types
    // is left alone, so it may be shorter than values afterwards.
    const SlowMap* slowCache = slowCache_.load(std::memory_order_acquire);
    if (!slowCache) {
        auto built = std::make_unique<SlowMap>();
        for (const MethodInfo* m : type->Methods()) {
            if (m->IsGenericMethodDefinition()) continue;   // only callable once closed
            // The "s=" prefix puts static and instance methods of one name in separate lists, so a
            // static call cannot pick an instance method.
            String k = m->IsStatic() ? String("s=") + m->Name() : m->Name();
            (*built)[k].push_back(m);
        }
        const SlowMap* expected = nullptr;
        if (slowCache_.compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel)) {
            slowCache = built.release();
        } else {
            slowCache = expected;   // another thread's, equal to ours
        }
    }
    auto it = slowCache->find(bStatic ? String("s=") + funcname : funcname);
    if (it == slowCache->end()) return nullptr;
    const std::vector<const MethodInfo*>& list = it->second;
    // Overloads are tried in the order the type lists them and the first whose arguments all
    // convert wins. There is no ranking, so a later and closer overload is not considered.
    for (const MethodInfo* m : list) {
        const auto& ps = m->Parameters();
        const bool spread = !ps.empty() && ps.back().isParams;
        if (ps.size() < types.size() && !spread) continue;
        // Each candidate works on its own copy, so conversions done for an overload that fails
        // later leave values untouched for the next.
        std::vector<Value> work(values.begin(), values.end());
        bool ok = true;
        for (std::size_t i = 0; (i < ps.size() || i < types.size()) && ok; ++i) {
            if (i >= types.size()) {
                const ParameterInfo& p = ps[i];
                // Trailing parameters need a default or must be a params array, which the invoke
                // fills with an empty one. With (Int32, Int32 = 5) and one argument 2, the list
                // becomes 2, 5.
                if (p.optional || p.hasDefault) work.push_back(p.defaultValue);
                else if (!p.isParams) ok = false;
                continue;
            }
            const HostType* target = slotType(ps, i, types.size(), types[i]);
            if (!target) {
                ok = false;
                continue;
            }
            if (target == types[i]) continue;
            // The null literal fits a reference type but not a value type, and nothing needs
            // converting in either case.
            if (!types[i]) {
                ok = !target->IsValueType();
                continue;
            }
            try {
                Value conv = content.environment->GetType(VKType::From(types[i]))
                                 ->ConvertTo(content, values[i], VKType::From(target));
                // ConvertTo may answer null when it has no rule, so null counts as a mismatch. An
                // argument that has a type but holds null is turned down too when it needs a
                // conversion.
                if (conv.IsNull()) ok = false;
                else work[i] = std::move(conv);
            } catch (const std::exception&) {
                ok = false;   // a failed conversion only rejects this candidate
            }
        }
        if (!ok) continue;
        values = std::move(work);
        return m;
    }
    // One candidate only: it is taken with the arguments as they are.
    if (list.size() == 1) return list[0];
    return nullptr;
}

// ---- static calls ----

const MethodInfo* RegHelper_TypeFunction::FindStatic(VKS_Content& content, const String& function,
                                                     const VKS_CellList* params, Collected& c, bool& slow,
                                                     VKS_CellRef& answered, MethodCache* cache) {
    // The order is exact match, closed generic method, the ancestors from nearest to farthest, and
    // finally a converting search on this type. An ancestor's table runs a converting search of
    // its own, so an inherited method reached by conversion comes before an overload here that
    // needs conversion. The outcome is either the returned method or an already finished call in
    // answered.
    slow = false;
    const MethodInfo* m = nullptr;
    if (!c.untyped) m = type->GetMethod(function, c.types);
    // Unlike in FindMember, a generic name that finds nothing is not an error yet, as an ancestor
    // may declare the method.
    if (!m && function.EndsWith(String(">"))) {
        String name;
        std::vector<const HostType*> gtypes = TypeArguments(content, function, name);
        m = FindTMethod(name, params, gtypes);
        if (m) return m;
    }
    if (m) return m;
    // Statics declared by an ancestor: its own table searches (and converts) for it.
    for (const HostType* p = type->BaseType(); p; p = p->BaseType()) {
        if (!c.untyped) {
            const MethodInfo* found = p->GetMethod(function, c.types);
            if (found) return found;
        }
        IVKS_TypeFunction* table = nullptr;
        try {
            IVKS_Type* st = content.environment->GetType(VKType::From(p));
            table = st ? st->function() : nullptr;
        } catch (const std::exception&) {
            table = nullptr;
        }
        if (!table) continue;
        if (auto* host = dynamic_cast<RegHelper_TypeFunction*>(table)) {
            // Search only: an error of the ancestor's own method, once found and run, is the
            // caller's to see; a failed search just moves the walk on.
            Collected nested;
            // The ancestor gets a fresh collection because its search may overwrite the values.
            // They are taken over below only when it finds a method, so a failed step leaves c as
            // it was.
            collectArgs(params, nested, false);
            bool nestedSlow = false;
            VKS_CellRef nestedAnswer;
            const MethodInfo* found = nullptr;
            try {
                found = host->FindStatic(content, function, params, nested, nestedSlow, nestedAnswer, cache);
            } catch (const std::exception&) {
                found = nullptr;
            }
            // The call has already run somewhere up the chain. Returning null together with
            // answered tells FullCall to pass the result on and not to invoke anything.
            if (nestedAnswer) {
                answered = nestedAnswer;
                return nullptr;
            }
            if (found) {
                c = std::move(nested);
                // The flag goes with the arguments: the call site's record must know that this
                // method was reached by conversion.
                slow = nestedSlow;
                return found;
            }
            continue;
        }
        // A table of another class offers no separate search, so the call is made outright and its
        // result becomes the answer.
        try {
            answered = table->StaticCall(content, VKS_Symbol::Intern(function), params, cache);
            return nullptr;
        } catch (const std::exception&) {
            // dropped: the walk goes on with the next ancestor
        }
    }
    m = GetMethodSlow(content, true, function, c.types, c.values);
    if (m) slow = true;
    return m;
}

VKS_CellRef RegHelper_TypeFunction::StaticCall(VKS_Content& content, VKS_Symbol function,
                                               const VKS_CellList* params) {
    return StaticCall(content, function, params, nullptr);
}

VKS_CellRef RegHelper_TypeFunction::StaticCall(VKS_Content& content, VKS_Symbol function,
                                               const VKS_CellList* params, MethodCache* cache) {
    return FullCall(content, true, nullptr, function, params, cache);
}

// ---- instance calls ----

const MethodInfo* RegHelper_TypeFunction::FindMember(VKS_Content& content, const String& function,
                                                     const VKS_CellList* params, Collected& c, bool& slow) {
    // Tries the exact types first, then a closed generic method, then the interfaces, then the
    // converting search. The static walk over ancestors has no counterpart here; beyond the
    // interfaces the lookups depend on this type's own method table.
    slow = false;
    const MethodInfo* m = nullptr;
    if (!c.untyped) m = type->GetMethod(function, c.types);
    if (m) return m;
    if (function.EndsWith(String(">"))) {
        String name;
        std::vector<const HostType*> gtypes = TypeArguments(content, function, name);
        m = FindTMethod(name, params, gtypes);
        // A name with type arguments is settled here and raises when nothing fits, so neither the
        // interfaces nor the converting search sees it.
        if (!m) throwNotFound(type, function);
        const auto& ps = m->Parameters();
        // FindTMethod accepts any argument for a generic parameter of the definition. The closed
        // method has real types, so values are brought to those before FullCall passes them to the
        // invoke.
        for (std::size_t i = 0; i < ps.size() && i < c.values.size(); ++i) {
            const VKS_CellRef& cell = (*params)[i];
            VKType* at = cell ? cell->type : nullptr;
            if (ps[i].type == VKType::ToHostType(at)) continue;
            c.values[i] = content.environment->GetType(at)->ConvertTo(content, c.values[i], VKType::From(ps[i].type));
        }
        return m;
    }
    // Covers methods that the type's own table does not list, such as those an interface type
    // inherits from another interface.
    if (!c.untyped) {
        for (const HostType* iface : type->GetInterfaces()) {
            m = iface->GetMethod(function, c.types);
            if (m) return m;
        }
    }
    m = GetMethodSlow(content, false, function, c.types, c.values);
    if (m) slow = true;
    return m;
}

VKS_CellRef RegHelper_TypeFunction::MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                                               const VKS_CellList* params) {
    return MemberCall(content, object_this, func, params, nullptr);
}

VKS_CellRef RegHelper_TypeFunction::MemberCall(VKS_Content& content, const Value& object_this, VKS_Symbol func,
                                               const VKS_CellList* params, MethodCache* cache) {
    return FullCall(content, false, &object_this, func, params, cache);
}

// The one path for uncached calls, static and instance alike. object_this may be null only for a
// static call, as it is dereferenced otherwise. cache may be null, and then nothing is recorded.
VKS_CellRef RegHelper_TypeFunction::FullCall(VKS_Content& content, bool isStatic, const Value* object_this,
                                             VKS_Symbol function, const VKS_CellList* params, MethodCache* cache) {
    // The name is noted before the search, so that even a record emptied by a failure tells
    // CachedCall what to look for.
    if (cache) cache->function = function;
    try {
        Collected c;
        collectArgs(params, c, false);
        bool slow = false;
        const MethodInfo* m = nullptr;
        if (isStatic) {
            VKS_CellRef answered;
            m = FindStatic(content, function.Text(), params, c, slow, answered, cache);
            // No record is filled here for an answered call; the ancestor's table was given the
            // record and did so if it could.
            if (answered) return answered;
        } else {
            m = FindMember(content, function.Text(), params, c, slow);
        }
        if (!m) throwNotFound(type, function.Text());
        // Filled before the invoke, so a method that raises has already been recorded; the handler
        // below takes the entry back. c.values has been converted by now if the search needed it.
        fillCache(cache, m, slow);
        Value r = m->Invoke(isStatic ? Value() : *object_this, c.values);
        return resultCell(m, std::move(r));
    } catch (...) {
        // A failed call leaves nothing behind: the next run of the call site searches again.
        forgetCache(cache);
        throw;
    }
}

// ---- cached calls ----

VKS_CellRef RegHelper_TypeFunction::CachedCall(VKS_Content& content, const Value* object_this,
                                               const VKS_CellList* params, MethodCache* cache) {
    if (!cache) throw ArgumentNullException(String("cache"));
    const MethodInfo* m = cache->info;
    bool retry = !m;
    // A cached instance method is only run on a receiver it belongs to; another receiver
    // (another type reaching the same call site) gets a full call.
    if (m && object_this && !m->IsStatic() && !m->DeclaringType()->IsInstanceOfType(*object_this)) retry = true;
    if (retry) {
        // An empty record without a function name cannot be searched again, so the call site must
        // have made a full call before it comes here.
        if (cache->function.IsNull()) throw Exception(String("调用点没有缓存的函数"));
        if (object_this) return MemberCall(content, *object_this, cache->function, params, cache);
        return StaticCall(content, cache->function, params, cache);
    }
    ValueBuffer values;
    if (params)
        for (const VKS_CellRef& cell : *params) values.push_back(cell ? cell->value : Value());
    // The record holds the method but no values, so arguments that needed converting at first are
    // converted again from this run's cells.
    if (cache->slow)
        convertSlow(content, m, values, [params](std::size_t i) { return (*params)[i] ? (*params)[i]->type : nullptr; });
    // A static method reached through an instance call is run without a receiver.
    Value r = m->Invoke(object_this && !m->IsStatic() ? *object_this : Value(), values.span());
    return resultCell(m, std::move(r));
}

// Rebuilds the cells a full call expects. An argument not marked answered becomes an empty cell,
// which collectArgs reads as an untyped null.
VKS_CellList RegHelper_TypeFunction::ArgValues::Cells() const {
    VKS_CellList out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(answered[i] ? VKS_ContentValue::New(types[i], values[i]) : VKS_CellRef());
    return out;
}

VKS_CellRef RegHelper_TypeFunction::CachedCall(VKS_Content& content, const Value* object_this, const ArgValues& args,
                                               const MethodCache& kept, VKS_MethodCacheSlot& site) {
    // The same work as the overload above, but on plain arrays of values and types, so the common
    // call creates no argument cells. The record is read-only here, and a new search therefore
    // writes into a separate one.
    const MethodCache* cache = &kept;
    const MethodInfo* m = cache->info;
    bool retry = !m;
    if (m && object_this && !m->IsStatic()) {
        // An exact type match settles the receiver check cheaply; the inheritance test runs only
        // when that fails, for instance for an object of a derived type.
        Object* o = object_this->AsObject();
        if (!(o && o->GetType() == m->DeclaringType()) && !m->DeclaringType()->IsInstanceOfType(*object_this))
            retry = true;
    }
    if (retry) {
        if (cache->function.IsNull()) throw Exception(String("调用点没有缓存的函数"));
        VKS_CellList cells = args.Cells();
        // The search writes to refill.rec and not to the record being read, whose function name is
        // still used in the calls below.
        VKS_MethodCacheSlot::Fill refill(site);
        if (object_this) return MemberCall(content, *object_this, cache->function, &cells, &refill.rec);
        return StaticCall(content, cache->function, &cells, &refill.rec);
    }
    const Value none;
    // Binding a reference avoids copying the receiver, and none has to outlive it, which is why it
    // is a named local.
    const Value& target = object_this && !m->IsStatic() ? *object_this : none;
    if (object_this && isList_) {
        // All conditions must hold: the cached method is this list's own Add, there is one
        // argument, and its kind already matches the element's. An Int64 added to a list of Int32
        // fails the last test and takes the normal path, which converts.
        if (m == listAdd_ && args.n == 1 && Carries(args.values[0], listElem_)) {
            // List.Add of a value already of the element's kind, as its reflected body runs it.
            if (ListObject* l = listOf(*object_this, type)) {
                l->Add(args.values[0]);
                // ArrayList's Add returns the index of the new item: with three items before, the
                // count is now 4 and the result 3. The generic list's Add has no result, so its
                // value is empty.
                return resultCell(m, arrayList_ ? Value(l->Count() - 1) : Value());
            }
        }
    }
    if (!cache->slow) {
        // The receiver is known to fit (checked above) unless a static site holds an
        // instance method, which the checked invoke refuses.
        std::span<const Value> a(args.values, args.n);
        Value r = m->IsStatic() || object_this ? m->InvokeOnInstance(target, a) : m->Invoke(target, a);
        return resultCell(m, std::move(r));
    }
    // A copy is needed because the conversion changes values and may append defaults, while args
    // belongs to the caller.
    ValueBuffer values;
    for (std::size_t i = 0; i < args.n; ++i) values.push_back(args.values[i]);
    convertSlow(content, m, values, [&args](std::size_t i) { return args.types[i]; });
    Value r = m->Invoke(target, values.span());
    return resultCell(m, std::move(r));
}

VKS_CellRef RegHelper_TypeFunction::StaticCallCache(VKS_Content& content, const VKS_CellList* params,
                                                    MethodCache* cache) {
    return CachedCall(content, nullptr, params, cache);
}

VKS_CellRef RegHelper_TypeFunction::MemberCallCache(VKS_Content& content, const Value& object_this,
                                                    const VKS_CellList* params, MethodCache* cache) {
    return CachedCall(content, &object_this, params, cache);
}

// ---- fields, properties and events ----

const RegHelper_TypeFunction::MemberValueCache* RegHelper_TypeFunction::FindGetCache(VKS_Symbol name) const {
    return memberValuegetCaches_.Find(name);
}

const RegHelper_TypeFunction::MemberValueCache* RegHelper_TypeFunction::FindSetCache(VKS_Symbol name) const {
    return memberValuesetCaches_.Find(name);
}

// Entries are stored once their lookups have succeeded: a lookup that raises (an overloaded
// accessor name) leaves no entry, so the next access raises again instead of pretending.
const RegHelper_TypeFunction::MemberValueCache& RegHelper_TypeFunction::GetCacheFor(VKS_Symbol name) {
    return memberValuegetCaches_.GetOrAdd(name, [&] {
        MemberValueCache e;
        const String& n = name.Text();
        // The codes used by ReadMember are 1 for a field, 2 for a property getter, 3 for an event
        // and -1 for no such member. The order matters for events: a field of the same name is
        // found first. A miss is stored too, so repeated reads of an unknown name do no more
        // reflection.
        if ((e.finfo = type->GetField(n))) {
            e.type = 1;
        } else if ((e.minfo = type->GetMethod(String("get_") + n))) {
            e.type = 2;
            // Marks the list's own Count so that ReadMember can read it straight from the list. A
            // Count declared elsewhere, static or with parameters keeps the reflected call.
            e.listCount = isList_ && n == String("Count") && e.minfo->DeclaringType() == type && !e.minfo->IsStatic() &&
                          e.minfo->Parameters().empty();
        } else if ((e.einfo = type->GetEvent(n))) {
            e.type = 3;
        } else {
            e.type = -1;
        }
        return e;
    });
}

const RegHelper_TypeFunction::MemberValueCache& RegHelper_TypeFunction::SetCacheFor(VKS_Symbol name) {
    return memberValuesetCaches_.GetOrAdd(name, [&] {
        MemberValueCache e;
        const String& n = name.Text();
        // Uses the same codes as the read cache but searches for the set_ accessor. A property
        // without a setter ends as -1 here even though it can be read, so the two caches must stay
        // separate.
        if ((e.finfo = type->GetField(n))) {
            e.type = 1;
        } else if ((e.minfo = type->GetMethod(String("set_") + n))) {
            e.type = 2;
        } else if (type->GetMethod(String("add_") + n)) {
            // Only the code is set; einfo stays empty, and MemberValueSet does not use it for
            // events.
            e.type = 3;
        } else {
            e.type = -1;
        }
        return e;
    });
}

VKS_CellRef RegHelper_TypeFunction::MemberValueGet(VKS_Content&, const Value& object_this, VKS_Symbol valuename) {
    return ReadMember(GetCacheFor(valuename), object_this);
}

VKS_CellRef RegHelper_TypeFunction::ReadMember(const MemberValueCache& e, const Value& object_this) {
    switch (e.type) {
        case 1:
            // Static fields ignore the receiver, so a static member can be read through an
            // instance.
            return VKS_ContentValue::New(VKType::From(e.finfo->FieldType()),
                                         e.finfo->GetValue(e.finfo->IsStatic() ? Value() : object_this));
        case 2: {
            // The receiver is checked on every read, since the entry describes the type's member
            // and not the object at hand.
            if (e.listCount)
                if (const ListObject* l = listOf(object_this, e.minfo->DeclaringType()))
                    return resultCell(e.minfo, Value(l->Count()));
            Value r = invokeOn(e.minfo, object_this, std::span<const Value>());
            return resultCell(e.minfo, std::move(r));
        }
        case 3:
            // Reading an event gives a value that pairs the receiver with the event. It does not
            // run or copy the handlers; it gives += and -= something to act on.
            return VKS_ContentValue::New(VKType::From(e.einfo->EventHandlerType()),
                                         Value(MakeRef<DeleEvent>(object_this, e.einfo)));
        default:
            // A null result means that the member does not exist, which differs from a cell
            // holding null. StaticValueGet depends on this to move on to the base type.
            return nullptr;
    }
}

bool RegHelper_TypeFunction::MemberValueSet(VKS_Content& content, const Value& object_this, VKS_Symbol valuename,
                                            const Value& value) {
    const MemberValueCache& e = SetCacheFor(valuename);
    switch (e.type) {
        case 1:
            e.finfo->SetValue(e.finfo->IsStatic() ? Value() : object_this,
                              towards(content, value, e.finfo->FieldType()));
            return true;
        case 2: {
            const auto& ps = e.minfo->Parameters();
            // The setter's parameter type decides the conversion. The value goes in unconverted if
            // the accessor declares no parameter.
            Value v = ps.empty() ? value : towards(content, value, ps[0].type);
            e.minfo->Invoke(object_this, {v});
            return true;
        }
        case 3:
            // True still counts as handled, so StaticValueSet stops here and does not go on to the
            // base type.
            return true;   // handlers come and go through the event value and the delegate types
        default:
            return false;
    }
}

VKS_CellRef RegHelper_TypeFunction::StaticValueGet(VKS_Content& content, VKS_Symbol valuename) {
    // Uses the instance lookup with an empty receiver. If this type has no such member the base
    // type's table is asked, and so on up the chain; the type without a base raises.
    if (VKS_CellRef r = MemberValueGet(content, Value(), valuename)) return r;
    if (const HostType* base = type->BaseType())
        return content.environment->GetType(VKType::From(base))->function()->StaticValueGet(content, valuename);
    throw NotImplementedException();
}

bool RegHelper_TypeFunction::StaticValueSet(VKS_Content& content, VKS_Symbol valuename, const Value& value) {
    if (MemberValueSet(content, Value(), valuename, value)) return true;
    if (const HostType* base = type->BaseType()) {
        // The base type's answer can be ignored because failure shows as an exception: a table of
        // this class returns true or raises.
        content.environment->GetType(VKType::From(base))->function()->StaticValueSet(content, valuename, value);
        return true;
    }
    throw NotImplementedException();
}

// Tests the name alone. A true answer does not mean that a call with particular arguments will
// find a match.
bool RegHelper_TypeFunction::hasMemberCall(VKS_Symbol func) { return type->GetMethod(func.Text()) != nullptr; }

// ---- indexers and arrays ----

const RegHelper_TypeFunction::IndexGetEntry& RegHelper_TypeFunction::MakeIndexGet() {
    const MethodInfo* m = type->GetMethod(String("get_Item"));
    const HostType* elem = nullptr;
    if (m) {
        elem = m->ReturnType();
    } else {
        // Arrays have no get_Item and are read through GetValue(Int32). That method is declared to
        // return Object, so the element type is taken from the array type to give the result cell
        // its proper type.
        m = type->GetMethod(String("GetValue"), {CoreTypes().Int32});
        elem = type->ElementType();
    }
    if (!m || m->Parameters().empty()) throwNoIndexer(type);
    auto made = std::make_unique<IndexGetEntry>(
        IndexGetEntry{m, m->Parameters()[0].type, elem, elem ? VKType::From(elem) : nullptr});
    // Threads may build the entry at the same time; the first one stored is kept and the others
    // are freed, so every reference handed out stays valid until the destructor runs.
    const IndexGetEntry* expected = nullptr;
    if (indexGet_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *expected;
}

VKS_CellRef RegHelper_TypeFunction::IndexGet(VKS_Content& content, const Value& object_this, const Value& key) {
    const IndexGetEntry& ix = IndexGetFor();
    // The shortcut needs an Int32 key and an indexer that the list type itself declares, so an
    // overriding indexer is not bypassed.
    if (isList_ && key.Kind() == ValueKind::Int32 && ix.m->DeclaringType() == type) {
        // The list's own indexer in range: its element as the reflected getter answers it
        // (out of range the getter runs and raises).
        if (const ListObject* l = listOf(object_this, type)) {
            const int32_t i = key.AsInt32();
            // With three items the keys 0 to 2 are answered here. Key 3 or -1 drops through to the
            // getter, which raises the platform's own error.
            if (i >= 0 && i < l->Count())
                return VKS_ContentValue::New(ix.elemId, Value(l->Items()[static_cast<std::size_t>(i)]));
        }
    }
    // A key already of the indexer's kind is passed in place without a copy; another is converted
    // first, and the checked invoke takes over.
    Value r = Carries(key, ix.keyType) ? invokeOn(ix.m, object_this, std::span<const Value>(&key, 1))
                                       : ix.m->Invoke(object_this, {towards(content, key, ix.keyType)});
    return VKS_ContentValue::New(ix.elemId, std::move(r));
}

const RegHelper_TypeFunction::IndexSetEntry& RegHelper_TypeFunction::MakeIndexSet() {
    const MethodInfo* m = type->GetMethod(String("set_Item"));
    // The two setters take their arguments in opposite order: set_Item has the key first, SetValue
    // the value first. type1 and type2 follow the parameter order of the chosen method, so
    // keyfirst must be read before either is used.
    bool keyfirst = true;
    if (!m) {
        m = type->GetMethod(String("SetValue"), {CoreTypes().Object, CoreTypes().Int32});
        keyfirst = false;
    }
    // IndexSet needs both a key and a value parameter, and the entry reads the types of both
    // below, so a setter with fewer is refused here.
    if (!m || m->Parameters().size() < 2) throwNoIndexer(type);
    auto made = std::make_unique<IndexSetEntry>(
        IndexSetEntry{m, m->Parameters()[0].type, m->Parameters()[1].type, keyfirst});
    const IndexSetEntry* expected = nullptr;
    if (indexSet_.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *expected;
}

void RegHelper_TypeFunction::IndexSet(VKS_Content& content, const Value& object_this, const Value& key,
                                      const Value& value) {
    const IndexSetEntry& ix = IndexSetFor();
    if (ix.keyfirst) {
        // Both must already be of the right kind, because the direct invoke performs no
        // conversion. If one is not, both go through towards(), which hands on unchanged what
        // already fits.
        if (Carries(key, ix.type1) && Carries(value, ix.type2)) {
            const Value kv[2] = {key, value};
            invokeOn(ix.m, object_this, std::span<const Value>(kv, 2));
            return;
        }
        Value k = towards(content, key, ix.type1);
        Value v = towards(content, value, ix.type2);
        ix.m->Invoke(object_this, {k, v});
    } else {
        // Here type1 is the value's parameter, which SetValue declares as Object, and type2 is the
        // Int32 index. The element type is not consulted at this point.
        Value v = towards(content, value, ix.type1);
        Value k = towards(content, key, ix.type2);
        ix.m->Invoke(object_this, {v, k});
    }
}

}  // namespace gs
