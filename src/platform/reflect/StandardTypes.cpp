// The standard host types: collections, arrays, error classes, delegates' statics.
#include <mutex>
#include <type_traits>
#include <typeinfo>

#include "platform/reflect/Collections.h"
#include "platform/reflect/Delegate.h"
#include "platform/reflect/Errors.h"
#include "platform/reflect/Invoke.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs {

namespace detail {
void RegisterConvertType();   // Convert.cpp
void RegisterJsonType();      // Json.cpp
void RegisterPlatformMembers();   // PlatformTypes.cpp
void RegisterSystemTypes();       // SystemTypes.cpp
}  // namespace detail

namespace {

const CoreTypeSet& C() { return CoreTypes(); }

struct P {
    const char* name;
    const HostType* type;
    bool isOut = false;
};

std::vector<ParameterInfo> Params(std::initializer_list<P> ps) {
    std::vector<ParameterInfo> out;
    for (const P& p : ps) {
        ParameterInfo i;
        i.name = String(p.name);
        i.type = p.type;
        i.isOut = p.isOut;
        out.push_back(std::move(i));
    }
    return out;
}

const MethodInfo* M(HostType& t, const char* name, bool isStatic, const HostType* ret, std::initializer_list<P> ps,
                    MethodBody body) {
    return t.AddMethod(String(name), isStatic, ret, Params(ps), std::move(body));
}

void Ctor(HostType& t, std::initializer_list<P> ps, MethodBody body) { t.AddConstructor(Params(ps), std::move(body)); }

// Property with get_X (and set_X when `set` is given); indexers pass their index parameters.
void Prop(HostType& t, const char* name, const HostType* type, MethodBody get, std::initializer_list<P> index = {},
          MethodBody set = nullptr) {
    std::string g = std::string("get_") + name;
    const MethodInfo* gm = M(t, g.c_str(), false, type, index, std::move(get));
    const MethodInfo* sm = nullptr;
    if (set) {
        std::vector<ParameterInfo> sp = Params(index);
        ParameterInfo v;
        v.name = String("value");
        v.type = type;
        sp.push_back(std::move(v));
        std::string s = std::string("set_") + name;
        sm = t.AddMethod(String(s.c_str()), false, C().Void, std::move(sp), std::move(set));
    }
    t.AddProperty(String(name), false, type, gm, sm);
}

// A dynamic_cast walks the class tree on every member call; the list and the dictionary,
// final classes, are recognised by their exact type first.
template <class T>
T* Cast(Object* o) noexcept {
    if (!o) return nullptr;
    if constexpr (std::is_final_v<T>) {
        if (typeid(*o) == typeid(T)) return static_cast<T*>(o);
    } else if constexpr (std::is_same_v<T, Collection>) {
        const std::type_info& t = typeid(*o);
        if (t == typeid(ListObject)) return static_cast<ListObject*>(o);
        if (t == typeid(DictionaryObject)) return static_cast<DictionaryObject*>(o);
    }
    return dynamic_cast<T*>(o);
}

template <class T>
T& Me(const Value& target) {
    T* p = Cast<T>(target.AsObject());
    if (!p) throw ArgumentRefused(String("Object does not match target type."));
    return *p;
}

ValueCell* OutCell(const Value& v) {
    if (v.IsNull()) return nullptr;
    auto* c = v.As<ValueCell>();
    if (!c) throw ArgumentRefused(String("An out argument must be a value cell."));
    return c;
}

struct Std {
    HostType* IEnumerable = nullptr;
    HostType* IEnumerator = nullptr;
    HostType* ICollection = nullptr;
    HostType* Enumerator = nullptr;
    HostType* ValueCell = nullptr;
    HostType* List = nullptr;
    HostType* Dictionary = nullptr;
    HostType* SortedDictionary = nullptr;
    HostType* KeyValuePair = nullptr;
    HostType* DictionaryEntry = nullptr;
    HostType* ArrayList = nullptr;
    HostType* Hashtable = nullptr;
    HostType* Comparison = nullptr;
    HostType* Predicate = nullptr;
    HostType* Converter = nullptr;
    HostType* Action[5] = {};   // Action, Action`1 ... Action`4
    HostType* Func[5] = {};     // Func`1 ... Func`5
};
Std gStd;
thread_local bool gRegistering = false;

void EnumerableMembers(HostType& t) {
    M(t, "GetEnumerator", false, gStd.IEnumerator, {},
      [](const Value& self, const Value*) { return Value(Me<Collection>(self).GetEnumerator()); });
    Prop(t, "Count", C().Int32, [](const Value& self, const Value*) { return Value(Me<Collection>(self).Count()); });
}

void ListSearchMembers(HostType& t, const HostType* e, bool arrayList);

// Members of List<T> and ArrayList over element type `e`.
void ListMembers(HostType& t, const HostType* e, bool arrayList) {
    t.AddInterface(gStd.IEnumerable);
    t.AddInterface(gStd.ICollection);
    const HostType* self = &t;
    Ctor(t, {}, [self](const Value&, const Value*) { return Value(Ref<ListObject>(new ListObject(self))); });
    Ctor(t, {{"capacity", C().Int32}}, [self](const Value&, const Value* a) {
        if (a[0].AsInt32() < 0) throw ArgumentOutOfRangeException(String("capacity"), String("Non-negative number required."));
        return Value(Ref<ListObject>(new ListObject(self)));
    });
    Ctor(t, {{"collection", gStd.IEnumerable}}, [self](const Value&, const Value* a) {
        auto* src = a[0].As<Collection>();
        if (!src) throw ArgumentNullException(String("collection"));
        std::vector<Value> items;
        Ref<Enumerator> en = src->GetEnumerator();
        while (en->MoveNext()) items.push_back(en->Current());
        Ref<ListObject> l(new ListObject(self));
        for (const Value& v : items) l->Add(v);
        return Value(l);
    });
    if (arrayList)
        M(t, "Add", false, C().Int32, {{"value", e}}, [](const Value& s, const Value* a) {
            auto& l = Me<ListObject>(s);
            l.Add(a[0]);
            return Value(l.Count() - 1);
        });
    else
        M(t, "Add", false, C().Void, {{"item", e}}, [](const Value& s, const Value* a) {
            Me<ListObject>(s).Add(a[0]);
            return Value();
        });
    M(t, "AddRange", false, C().Void, {{"collection", gStd.IEnumerable}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        auto* src = a[0].As<Collection>();
        if (!src) throw ArgumentNullException(String("collection"));
        std::vector<Value> items;
        Ref<Enumerator> en = src->GetEnumerator();
        while (en->MoveNext()) items.push_back(en->Current());
        for (const Value& v : items) l.Add(v);
        return Value();
    });
    M(t, "Insert", false, C().Void, {{"index", C().Int32}, {"item", e}}, [](const Value& s, const Value* a) {
        Me<ListObject>(s).Insert(a[0].AsInt32(), a[1]);
        return Value();
    });
    if (arrayList)
        M(t, "Remove", false, C().Void, {{"obj", e}}, [](const Value& s, const Value* a) {
            Me<ListObject>(s).Remove(a[0]);
            return Value();
        });
    else
        M(t, "Remove", false, C().Boolean, {{"item", e}},
          [](const Value& s, const Value* a) { return Value(Me<ListObject>(s).Remove(a[0])); });
    M(t, "RemoveAt", false, C().Void, {{"index", C().Int32}}, [](const Value& s, const Value* a) {
        Me<ListObject>(s).RemoveAt(a[0].AsInt32());
        return Value();
    });
    M(t, "RemoveRange", false, C().Void, {{"index", C().Int32}, {"count", C().Int32}}, [](const Value& s, const Value* a) {
        Me<ListObject>(s).RemoveRange(a[0].AsInt32(), a[1].AsInt32());
        return Value();
    });
    M(t, "Clear", false, C().Void, {}, [](const Value& s, const Value*) {
        Me<ListObject>(s).Clear();
        return Value();
    });
    M(t, "Contains", false, C().Boolean, {{"item", e}},
      [](const Value& s, const Value* a) { return Value(Me<ListObject>(s).Contains(a[0])); });
    M(t, "IndexOf", false, C().Int32, {{"item", e}},
      [](const Value& s, const Value* a) { return Value(Me<ListObject>(s).IndexOf(a[0])); });
    M(t, "Sort", false, C().Void, {}, [](const Value& s, const Value*) {
        Me<ListObject>(s).Sort();
        return Value();
    });
    if (!arrayList) {
        const HostType* cmp = gStd.Comparison->MakeGenericType({e});
        M(t, "Sort", false, C().Void, {{"comparison", cmp}}, [](const Value& s, const Value* a) {
            Me<ListObject>(s).Sort(a[0]);
            return Value();
        });
    }
    M(t, "Reverse", false, C().Void, {}, [](const Value& s, const Value*) {
        Me<ListObject>(s).Reverse();
        return Value();
    });
    M(t, "ToArray", false, e->MakeArrayType(1), {},
      [](const Value& s, const Value*) { return Value(Me<ListObject>(s).ToArray()); });
    EnumerableMembers(t);
    Prop(t, "Item", e, [](const Value& s, const Value* a) { return Me<ListObject>(s).Get(a[0].AsInt32()); },
         {{"index", C().Int32}}, [](const Value& s, const Value* a) {
             Me<ListObject>(s).Set(a[0].AsInt32(), a[1]);
             return Value();
         });
    ListSearchMembers(t, e, arrayList);
}


// ---- List<T>'s searching and whole-list members ----

bool SameItem(const Value& a, const Value& b) { return a.IsNull() ? b.IsNull() : a.Equals(b); }

bool Truth(const Value& r) {
    if (r.Kind() != ValueKind::Bool) throw InvalidCastException(String("The predicate must answer a bool."));
    return r.AsBool();
}

Delegate& Need(const Value& v, const char* name) {
    auto* d = v.As<Delegate>();
    if (!d) throw ArgumentNullException(String(name));
    return *d;
}

void CheckRange(const ListObject& l, int32_t index, int32_t count) {
    if (index < 0) throw ArgumentOutOfRangeException(String("index"), String("Non-negative number required."));
    if (count < 0) throw ArgumentOutOfRangeException(String("count"), String("Non-negative number required."));
    if (l.Count() - index < count)
        throw ArgumentException(String("Offset and length were out of bounds for the array or count is greater than the number of elements from index to the end of the source collection."));
}

void CheckStart(const ListObject& l, int32_t start) {
    if (start < 0 || start > l.Count())
        throw ArgumentOutOfRangeException(String("startIndex"), String("Index was out of range. Must be non-negative and less than the size of the collection."));
}

std::vector<Value> Elements(const Value& v, const char* name) {
    auto* src = v.As<Collection>();
    if (!src) throw ArgumentNullException(String(name));
    std::vector<Value> items;
    Ref<Enumerator> en = src->GetEnumerator();
    while (en->MoveNext()) items.push_back(en->Current());
    return items;
}

int32_t FindIndexIn(const ListObject& l, int32_t start, int32_t count, const Value& match) {
    Delegate& d = Need(match, "match");
    Ref<Delegate> keep(&d);
    std::vector<Value> items = l.Items();   // the predicate may change the list
    for (int32_t i = start; i < start + count && i < static_cast<int32_t>(items.size()); ++i)
        if (Truth(d.Invoke({items[i]}))) return i;
    return -1;
}

int32_t FindLastIndexIn(const ListObject& l, int32_t start, int32_t count, const Value& match) {
    Delegate& d = Need(match, "match");
    Ref<Delegate> keep(&d);
    std::vector<Value> items = l.Items();
    for (int32_t i = start; i > start - count && i >= 0; --i)
        if (i < static_cast<int32_t>(items.size()) && Truth(d.Invoke({items[i]}))) return i;
    return -1;
}

void ListSearchMembers(HostType& t, const HostType* e, bool arrayList) {
    const HostType* self = &t;
    const HostType* pred = arrayList ? nullptr : gStd.Predicate->MakeGenericType({e});
    const HostType* arr = e->MakeArrayType(1);
    const HostType* I = C().Int32;
    M(t, "GetRange", false, self, {{"index", I}, {"count", I}}, [self](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = a[0].AsInt32(), n = a[1].AsInt32();
        CheckRange(l, i, n);
        Ref<ListObject> out(new ListObject(self));
        out->Replace(std::vector<Value>(l.Items().begin() + i, l.Items().begin() + i + n));
        return Value(out);
    });
    M(t, "IndexOf", false, I, {{"item", e}, {"index", I}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = a[1].AsInt32();
        if (i < 0 || i > l.Count()) throw ArgumentOutOfRangeException(String("index"));
        for (int32_t k = i; k < l.Count(); ++k)
            if (SameItem(l.Items()[k], a[0])) return Value(k);
        return Value(int32_t(-1));
    });
    M(t, "LastIndexOf", false, I, {{"item", e}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        for (int32_t k = l.Count() - 1; k >= 0; --k)
            if (SameItem(l.Items()[k], a[0])) return Value(k);
        return Value(int32_t(-1));
    });
    M(t, "InsertRange", false, C().Void, {{"index", I}, {"collection", gStd.IEnumerable}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = a[0].AsInt32();
        std::vector<Value> add = Elements(a[1], "collection");
        if (i < 0 || i > l.Count()) throw ArgumentOutOfRangeException(String("index"), String("Index must be within the bounds of the List."));
        for (std::size_t k = 0; k < add.size(); ++k) l.Insert(i + static_cast<int32_t>(k), add[k]);
        return Value();
    });
    M(t, "Reverse", false, C().Void, {{"index", I}, {"count", I}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = a[0].AsInt32(), n = a[1].AsInt32();
        CheckRange(l, i, n);
        std::vector<Value> items = l.Items();
        std::reverse(items.begin() + i, items.begin() + i + n);
        l.Replace(std::move(items));
        return Value();
    });
    M(t, "CopyTo", false, C().Void, {{"array", arr}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        auto* dst = a[0].As<ArrayObject>();
        if (!dst) throw ArgumentNullException(String("array"));
        if (dst->Length() < l.Count()) throw ArgumentException(String("Destination array was not long enough. Check destIndex and length, and the array's lower bounds."));
        for (int32_t k = 0; k < l.Count(); ++k) dst->Set(k, l.Items()[k]);
        return Value();
    });
    M(t, "CopyTo", false, C().Void, {{"array", arr}, {"arrayIndex", I}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        auto* dst = a[0].As<ArrayObject>();
        int32_t at = a[1].AsInt32();
        if (!dst) throw ArgumentNullException(String("array"));
        if (at < 0) throw ArgumentOutOfRangeException(String("arrayIndex"));
        if (dst->Length() - at < l.Count()) throw ArgumentException(String("Destination array was not long enough. Check destIndex and length, and the array's lower bounds."));
        for (int32_t k = 0; k < l.Count(); ++k) dst->Set(at + k, l.Items()[k]);
        return Value();
    });
    Prop(t, "Capacity", I, [](const Value& s, const Value*) { return Value(Me<ListObject>(s).Count()); }, {},
         [](const Value& s, const Value* a) {
             if (a[0].AsInt32() < Me<ListObject>(s).Count()) throw ArgumentOutOfRangeException(String("value"), String("capacity was less than the current size."));
             return Value();
         });
    M(t, "TrimToSize", false, C().Void, {}, [](const Value&, const Value*) { return Value(); });
    if (arrayList) return;
    M(t, "TrimExcess", false, C().Void, {}, [](const Value&, const Value*) { return Value(); });
    M(t, "Find", false, e, {{"match", pred}}, [e](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = FindIndexIn(l, 0, l.Count(), a[0]);
        return i < 0 ? e->DefaultValue() : l.Items()[i];
    });
    M(t, "FindLast", false, e, {{"match", pred}}, [e](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = FindLastIndexIn(l, l.Count() - 1, l.Count(), a[0]);
        return i < 0 ? e->DefaultValue() : l.Items()[i];
    });
    M(t, "FindAll", false, self, {{"match", pred}}, [self](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        Delegate& d = Need(a[0], "match");
        Ref<Delegate> keep(&d);
        std::vector<Value> items = l.Items(), out;
        for (const Value& v : items)
            if (Truth(d.Invoke({v}))) out.push_back(v);
        Ref<ListObject> r(new ListObject(self));
        r->Replace(std::move(out));
        return Value(r);
    });
    M(t, "FindIndex", false, I, {{"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        return Value(FindIndexIn(l, 0, l.Count(), a[0]));
    });
    M(t, "FindIndex", false, I, {{"startIndex", I}, {"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        CheckStart(l, a[0].AsInt32());
        return Value(FindIndexIn(l, a[0].AsInt32(), l.Count() - a[0].AsInt32(), a[1]));
    });
    M(t, "FindIndex", false, I, {{"startIndex", I}, {"count", I}, {"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = a[0].AsInt32(), n = a[1].AsInt32();
        CheckStart(l, i);
        if (n < 0 || i > l.Count() - n) throw ArgumentOutOfRangeException(String("count"), String("Count must be positive and count must refer to a location within the string/array/collection."));
        return Value(FindIndexIn(l, i, n, a[2]));
    });
    M(t, "FindLastIndex", false, I, {{"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        return Value(FindLastIndexIn(l, l.Count() - 1, l.Count(), a[0]));
    });
    M(t, "FindLastIndex", false, I, {{"startIndex", I}, {"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t i = a[0].AsInt32();
        if (l.Count() == 0 ? i != -1 : (i < 0 || i >= l.Count()))
            throw ArgumentOutOfRangeException(String("startIndex"), String("Index was out of range. Must be non-negative and less than the size of the collection."));
        return Value(FindLastIndexIn(l, i, i + 1, a[1]));
    });
    M(t, "Exists", false, C().Boolean, {{"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        return Value(FindIndexIn(l, 0, l.Count(), a[0]) >= 0);
    });
    M(t, "TrueForAll", false, C().Boolean, {{"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        Delegate& d = Need(a[0], "match");
        Ref<Delegate> keep(&d);
        std::vector<Value> items = l.Items();
        for (const Value& v : items)
            if (!Truth(d.Invoke({v}))) return Value(false);
        return Value(true);
    });
    M(t, "RemoveAll", false, I, {{"match", pred}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        Delegate& d = Need(a[0], "match");
        Ref<Delegate> keep(&d);
        std::vector<Value> items = l.Items(), kept;
        for (const Value& v : items)
            if (!Truth(d.Invoke({v}))) kept.push_back(v);
        int32_t removed = static_cast<int32_t>(items.size() - kept.size());
        l.Replace(std::move(kept));
        return Value(removed);
    });
    M(t, "ForEach", false, C().Void, {{"action", gStd.Action[1]->MakeGenericType({e})}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        Delegate& d = Need(a[0], "action");
        Ref<Delegate> keep(&d);
        std::vector<Value> items = l.Items();
        for (const Value& v : items) d.Invoke({v});
        return Value();
    });
    M(t, "BinarySearch", false, I, {{"item", e}}, [](const Value& s, const Value* a) {
        auto& l = Me<ListObject>(s);
        int32_t lo = 0, hi = l.Count() - 1;
        try {
            while (lo <= hi) {
                int32_t mid = lo + (hi - lo) / 2;
                int c = CompareValues(l.Items()[mid], a[0]);
                if (c == 0) return Value(mid);
                if (c < 0) lo = mid + 1;
                else hi = mid - 1;
            }
        } catch (const Exception& ex) {
            throw InvalidOperationException(String("Failed to compare two elements in the array."), ex.Clone());
        }
        return Value(~lo);
    });
    // ConvertAll<TOutput>(Converter<T, TOutput>): closed at the call over TOutput.
    ParameterInfo conv;
    conv.name = String("converter");
    conv.type = gStd.Converter->MakeGenericType({e, GenericParameterType(0)});
    t.AddGenericMethod(String("ConvertAll"), false, 1, ListDefinition()->MakeGenericType({GenericParameterType(0)}), {conv},
                       [](std::span<const HostType* const> targs) -> MethodBody {
                           const HostType* outList = ListType(targs[0]);
                           return [outList](const Value& s, const Value* a) {
                               auto& l = Me<ListObject>(s);
                               Delegate& d = Need(a[0], "converter");
                               Ref<Delegate> keep(&d);
                               std::vector<Value> items = l.Items();
                               Ref<ListObject> r(new ListObject(outList));
                               for (const Value& v : items) r->Add(d.Invoke({v}));
                               return Value(r);
                           };
                       });
}

// Members shared by Dictionary<K,V>, SortedDictionary<K,V> and Hashtable.
template <class D>
void MapMembers(HostType& t, const HostType* k, const HostType* v, const HostType* keysType, bool hashtable) {
    t.AddInterface(gStd.IEnumerable);
    t.AddInterface(gStd.ICollection);
    const HostType* self = &t;
    Ctor(t, {}, [self](const Value&, const Value*) { return Value(Ref<D>(new D(self))); });
    if constexpr (std::is_same_v<D, DictionaryObject>)
        Ctor(t, {{"capacity", C().Int32}}, [self](const Value&, const Value* a) {
            if (a[0].AsInt32() < 0) throw ArgumentOutOfRangeException(String("capacity"), String("Non-negative number required."));
            return Value(Ref<D>(new D(self)));
        });
    // A copy of another map of the same kind (its entries in its enumeration order).
    Ctor(t, {{"dictionary", self}}, [self](const Value&, const Value* a) {
        auto* src = a[0].As<D>();
        if (!src) throw ArgumentNullException(String("dictionary"));
        Ref<D> d(new D(self));
        for (const Value& key : src->Keys()) d->Add(key, src->Get(key));
        return Value(d);
    });
    if (hashtable)
        M(t, "Clone", false, C().Object, {}, [self](const Value& s, const Value*) {
            auto& src = Me<D>(s);
            Ref<D> d(new D(self));
            for (const Value& key : src.Keys()) d->Add(key, src.Get(key));
            return Value(d);
        });
    M(t, "Add", false, C().Void, {{"key", k}, {"value", v}}, [](const Value& s, const Value* a) {
        Me<D>(s).Add(a[0], a[1]);
        return Value();
    });
    if (hashtable)
        M(t, "Remove", false, C().Void, {{"key", k}}, [](const Value& s, const Value* a) {
            Me<D>(s).Remove(a[0]);
            return Value();
        });
    else
        M(t, "Remove", false, C().Boolean, {{"key", k}}, [](const Value& s, const Value* a) { return Value(Me<D>(s).Remove(a[0])); });
    M(t, "ContainsKey", false, C().Boolean, {{"key", k}},
      [](const Value& s, const Value* a) { return Value(Me<D>(s).ContainsKey(a[0])); });
    if (hashtable)
        M(t, "Contains", false, C().Boolean, {{"key", k}},
          [](const Value& s, const Value* a) { return Value(Me<D>(s).ContainsKey(a[0])); });
    M(t, "ContainsValue", false, C().Boolean, {{"value", v}},
      [](const Value& s, const Value* a) { return Value(Me<D>(s).ContainsValue(a[0])); });
    if (!hashtable)
        M(t, "TryGetValue", false, C().Boolean, {{"key", k}, {"value", gStd.ValueCell, true}}, [](const Value& s, const Value* a) {
            ValueCell* cell = OutCell(a[1]);
            Value out;
            bool found = Me<D>(s).TryGetValue(a[0], out);
            if (cell) cell->value = out;
            return Value(found);
        });
    M(t, "Clear", false, C().Void, {}, [](const Value& s, const Value*) {
        Me<D>(s).Clear();
        return Value();
    });
    const HostType* valuesType = hashtable ? keysType : ListType(v);
    auto snapshot = [](const HostType* listType, std::vector<Value> items) {
        Ref<ListObject> l(new ListObject(listType));
        for (Value& i : items) l->Add(i);
        return Value(l);
    };
    Prop(t, "Keys", keysType, [keysType, snapshot](const Value& s, const Value*) { return snapshot(keysType, Me<D>(s).Keys()); });
    Prop(t, "Values", valuesType,
         [valuesType, snapshot](const Value& s, const Value*) { return snapshot(valuesType, Me<D>(s).Values()); });
    EnumerableMembers(t);
    Prop(t, "Item", v, [](const Value& s, const Value* a) { return Me<D>(s).Get(a[0]); }, {{"key", k}},
         [](const Value& s, const Value* a) {
             Me<D>(s).Set(a[0], a[1]);
             return Value();
         });
}

void PairMembers(HostType& t, const HostType* k, const HostType* v, bool withCtor) {
    const HostType* self = &t;
    if (withCtor)
        Ctor(t, {{"key", k}, {"value", v}},
             [self](const Value&, const Value* a) { return Value(Ref<Object>(new KeyValuePairObject(self, a[0], a[1]))); });
    Prop(t, "Key", k, [](const Value& s, const Value*) { return Me<KeyValuePairObject>(s).Key(); });
    Prop(t, "Value", v, [](const Value& s, const Value*) { return Me<KeyValuePairObject>(s).Val(); });
    t.SetDefaultFactory([self] { return Value(Ref<Object>(new KeyValuePairObject(self, Value(), Value()))); });
}

// ---- error classes ----

struct ErrorClass {
    const char* name;
    const char* base;
    ExceptionFactory make;
};

// What the parameterless constructor passes as the message: the factories below then build the
// class's own default message (told apart by identity, so an empty text stays an empty message).
const String& NoMessage() {
    static const String none;
    return none;
}

template <class E>
ExceptionFactory Factory() {
    return [](const String& m, std::shared_ptr<const Exception> inner) -> std::shared_ptr<Exception> {
        if constexpr (std::is_default_constructible_v<E>)
            if (&m == &NoMessage()) return std::make_shared<E>();
        if constexpr (std::is_constructible_v<E, String, std::shared_ptr<const Exception>>)
            return inner ? std::make_shared<E>(m, inner) : std::make_shared<E>(m);
        else
            return std::make_shared<E>(m);
    };
}

// Argument errors take (paramName, message) in their two-text constructors: build from the message.
template <class E>
ExceptionFactory ArgFactory() {
    return [](const String& m, std::shared_ptr<const Exception>) -> std::shared_ptr<Exception> {
        if (&m == &NoMessage()) return std::make_shared<E>();
        return std::make_shared<E>(String(), m);
    };
}

std::mutex gErrLock;
std::vector<std::pair<const HostType*, ExceptionFactory>> gErrFactories;

const HostType* DefineError(const char* fullName, const char* baseFullName, ExceptionFactory make);

void RegisterErrors() {
    const ErrorClass classes[] = {
        {"System.Exception", nullptr, Factory<Exception>()},
        {"System.SystemException", "System.Exception", Factory<SystemException>()},
        {"System.ApplicationException", "System.Exception", Factory<ApplicationException>()},
        {"System.ArgumentException", "System.SystemException", Factory<ArgumentException>()},
        {"System.ArgumentNullException", "System.ArgumentException", ArgFactory<ArgumentNullException>()},
        {"System.ArgumentOutOfRangeException", "System.ArgumentException", ArgFactory<ArgumentOutOfRangeException>()},
        {"System.ArithmeticException", "System.SystemException", Factory<ArithmeticException>()},
        {"System.OverflowException", "System.ArithmeticException", Factory<OverflowException>()},
        {"System.DivideByZeroException", "System.ArithmeticException", Factory<DivideByZeroException>()},
        {"System.InvalidCastException", "System.SystemException", Factory<InvalidCastException>()},
        {"System.NullReferenceException", "System.SystemException", Factory<NullReferenceException>()},
        {"System.IndexOutOfRangeException", "System.SystemException", Factory<IndexOutOfRangeException>()},
        {"System.RankException", "System.SystemException", Factory<RankException>()},
        {"System.ArrayTypeMismatchException", "System.SystemException", Factory<ArrayTypeMismatchException>()},
        {"System.Collections.Generic.KeyNotFoundException", "System.SystemException", Factory<KeyNotFoundException>()},
        {"System.NotImplementedException", "System.SystemException", Factory<NotImplementedException>()},
        {"System.NotSupportedException", "System.SystemException", Factory<NotSupportedException>()},
        {"System.InvalidOperationException", "System.SystemException", Factory<InvalidOperationException>()},
        {"System.FormatException", "System.SystemException", Factory<FormatException>()},
        {"System.Threading.ThreadAbortException", "System.SystemException", Factory<ThreadAbortException>()},
        {"System.IO.IOException", "System.SystemException", Factory<IOException>()},
        {"System.OutOfMemoryException", "System.SystemException", Factory<OutOfMemoryException>()},
        {"System.Reflection.TargetInvocationException", "System.ApplicationException",
         [](const String& m, std::shared_ptr<const Exception> inner) -> std::shared_ptr<Exception> {
             return std::make_shared<TargetInvocationException>(m, inner);
         }},
        {"System.MemberAccessException", "System.SystemException", Factory<MemberAccessException>()},
        {"System.MissingMemberException", "System.MemberAccessException", Factory<MissingMemberException>()},
        {"System.MissingMethodException", "System.MissingMemberException", Factory<MissingMethodException>()},
        {"System.MissingFieldException", "System.MissingMemberException", Factory<MissingFieldException>()},
        {"System.FieldAccessException", "System.MemberAccessException", Factory<FieldAccessException>()},
        {"System.Reflection.AmbiguousMatchException", "System.SystemException", Factory<AmbiguousMatchException>()},
        {"System.Reflection.TargetException", "System.ApplicationException", Factory<TargetException>()},
        {"System.Reflection.TargetParameterCountException", "System.ApplicationException",
         Factory<TargetParameterCountException>()},
    };
    for (const ErrorClass& c : classes) DefineError(c.name, c.base, c.make);
}

const HostType* DefineError(const char* fullName, const char* baseFullName, ExceptionFactory make) {
    std::string f(fullName);
    std::size_t dot = f.rfind('.');
    String name(dot == std::string::npos ? f.c_str() : f.substr(dot + 1).c_str());
    String ns(dot == std::string::npos ? "" : f.substr(0, dot).c_str());
    const HostType* base = baseFullName ? HostType::Find(String(baseFullName)) : C().Object;
    if (!base) base = HostType::Find(String("System.Exception"));
    HostType* t = HostType::Create(name, ns, TypeFlags::None, base);
    const HostType* self = t;
    auto build = [self](const String& msg, std::shared_ptr<const Exception> inner) -> Value {
        std::lock_guard<std::mutex> g(gErrLock);
        for (auto& [type, mk] : gErrFactories)
            if (type == self) return Value(WrapException(mk(msg, std::move(inner))));
        return Value();
    };
    Ctor(*t, {}, [self, build](const Value&, const Value*) {
        // The class's own default message.
        std::shared_ptr<Exception> e;
        {
            std::lock_guard<std::mutex> g(gErrLock);
            for (auto& [type, mk] : gErrFactories)
                if (type == self) e = mk(NoMessage(), nullptr);
        }
        (void)build;
        return e ? Value(WrapException(std::move(e))) : Value();
    });
    Ctor(*t, {{"message", C().String}}, [build](const Value&, const Value* a) { return build(a[0].IsNull() ? String() : a[0].AsString(), nullptr); });
    Ctor(*t, {{"message", C().String}, {"innerException", HostType::Find(String("System.Exception")) ? HostType::Find(String("System.Exception")) : t}},
         [build](const Value&, const Value* a) {
             std::shared_ptr<const Exception> inner;
             if (auto* eo = a[1].As<ExceptionObject>()) inner = eo->Ptr();
             return build(a[0].IsNull() ? String() : a[0].AsString(), inner);
         });
    if (!baseFullName) {
        // Members are declared once on System.Exception and inherited.
        Prop(*t, "Message", C().String, [](const Value& s, const Value*) { return Value(Me<ExceptionObject>(s).Get().Message()); });
        Prop(*t, "InnerException", t, [](const Value& s, const Value*) {
            auto& inner = Me<ExceptionObject>(s).Get().InnerException();
            return inner ? Value(WrapException(inner)) : Value();
        });
        Prop(*t, "StackTrace", C().String, [](const Value&, const Value*) { return Value(String()); });
        M(*t, "ToString", false, C().String, {}, [](const Value& s, const Value*) { return Value(Me<ExceptionObject>(s).ToString()); });
        M(*t, "GetBaseException", false, t, {}, [](const Value& s, const Value*) {
            auto& e = Me<ExceptionObject>(s);
            const Exception* b = &e.Get().GetBaseException();
            if (b == &e.Get()) return s;
            return Value(WrapException(b->Clone()));
        });
    }
    HostType::Register(t);
    std::lock_guard<std::mutex> g(gErrLock);
    gErrFactories.emplace_back(t, std::move(make));
    return t;
}

// ---- arrays ----

void ArrayMembers(HostType& t) {
    const HostType* e = t.ElementType();
    int32_t rank = t.ArrayRank();
    t.AddInterface(gStd.IEnumerable);
    t.AddInterface(gStd.ICollection);
    if (rank == 1) {
        Ctor(t, {{"length", C().Int32}}, [e](const Value&, const Value* a) {
            return Value(Ref<ArrayObject>(new ArrayObject(e, {a[0].AsInt32()})));
        });
        M(t, "GetValue", false, C().Object, {{"index", C().Int32}},
          [](const Value& s, const Value* a) { return Me<ArrayObject>(s).Get(a[0].AsInt32()); });
        M(t, "SetValue", false, C().Void, {{"value", C().Object}, {"index", C().Int32}}, [](const Value& s, const Value* a) {
            Me<ArrayObject>(s).Set(a[1].AsInt32(), a[0]);
            return Value();
        });
    } else {
        Ctor(t, {{"length1", C().Int32}, {"length2", C().Int32}}, [e](const Value&, const Value* a) {
            return Value(Ref<ArrayObject>(new ArrayObject(e, {a[0].AsInt32(), a[1].AsInt32()})));
        });
        M(t, "GetValue", false, C().Object, {{"index1", C().Int32}, {"index2", C().Int32}}, [](const Value& s, const Value* a) {
            int32_t i[2] = {a[0].AsInt32(), a[1].AsInt32()};
            return Me<ArrayObject>(s).Get(i);
        });
        M(t, "SetValue", false, C().Void, {{"value", C().Object}, {"index1", C().Int32}, {"index2", C().Int32}},
          [](const Value& s, const Value* a) {
              int32_t i[2] = {a[1].AsInt32(), a[2].AsInt32()};
              Me<ArrayObject>(s).Set(i, a[0]);
              return Value();
          });
    }
    Prop(t, "Length", C().Int32, [](const Value& s, const Value*) { return Value(Me<ArrayObject>(s).Length()); });
    Prop(t, "Rank", C().Int32, [](const Value& s, const Value*) { return Value(Me<ArrayObject>(s).Rank()); });
    M(t, "GetLength", false, C().Int32, {{"dimension", C().Int32}},
      [](const Value& s, const Value* a) { return Value(Me<ArrayObject>(s).GetLength(a[0].AsInt32())); });
    M(t, "GetEnumerator", false, gStd.IEnumerator, {},
      [](const Value& s, const Value*) { return Value(Me<ArrayObject>(s).GetEnumerator()); });
    Prop(t, "LongLength", C().Int64, [](const Value& s, const Value*) { return Value(int64_t(Me<ArrayObject>(s).Length())); });
    M(t, "GetLowerBound", false, C().Int32, {{"dimension", C().Int32}}, [](const Value& s, const Value* a) {
        Me<ArrayObject>(s).GetLength(a[0].AsInt32());   // checks the dimension
        return Value(int32_t(0));
    });
    M(t, "GetUpperBound", false, C().Int32, {{"dimension", C().Int32}},
      [](const Value& s, const Value* a) { return Value(Me<ArrayObject>(s).GetLength(a[0].AsInt32()) - 1); });
    const HostType* self = &t;
    M(t, "Clone", false, C().Object, {}, [self](const Value& s, const Value*) {
        auto& arr = Me<ArrayObject>(s);
        std::vector<int32_t> lengths;
        for (int32_t d = 0; d < arr.Rank(); ++d) lengths.push_back(arr.GetLength(d));
        Ref<ArrayObject> copy(new ArrayObject(arr.ElementType(), lengths));
        if (arr.IsBytes()) {
            copy->Bytes() = arr.Bytes();
        } else if (arr.Rank() == 1) {
            for (int32_t i = 0; i < arr.Length(); ++i) copy->Set(i, arr.Get(i));
        } else {
            for (int32_t i = 0; i < lengths[0]; ++i)
                for (int32_t j = 0; j < lengths[1]; ++j) {
                    int32_t ix[2] = {i, j};
                    copy->Set(ix, arr.Get(ix));
                }
        }
        (void)self;
        return Value(Ref<Object>(copy.Get()));
    });
    M(t, "CopyTo", false, C().Void, {{"array", C().Array}, {"index", C().Int32}}, [](const Value& s, const Value* a) {
        auto& src = Me<ArrayObject>(s);
        auto* dst = a[0].As<ArrayObject>();
        if (!dst) throw ArgumentNullException(String("array"));
        int32_t at = a[1].AsInt32();
        if (src.Rank() != 1 || dst->Rank() != 1) throw RankException(String("Only single dimension arrays are supported here."));
        if (at < 0) throw ArgumentOutOfRangeException(String("index"), String("Number was less than the array's lower bound in the first dimension."));
        if (dst->Length() - at < src.Length()) throw ArgumentException(String("Destination array was not long enough. Check destIndex and length, and the array's lower bounds."));
        std::vector<Value> items;
        for (int32_t i = 0; i < src.Length(); ++i) items.push_back(src.Get(i));
        for (std::size_t i = 0; i < items.size(); ++i) {
            bool ok;
            Value v = CoerceArgument(items[i], dst->ElementType(), ok);
            if (!ok) throw ArrayTypeMismatchException();
            dst->Set(at + static_cast<int32_t>(i), v);
        }
        return Value();
    });
}


// A generic delegate definition closing to `ret Invoke(args...)`: `ret` and each parameter
// are positions in the type arguments (-1 for void, -2 for bool).
HostType* GenericDelegate(const String& ns, const char* name, int32_t arity, int32_t ret, std::vector<int32_t> params,
                          std::vector<const char*> names) {
    using F = TypeFlags;
    HostType* d = HostType::Create(String(name), ns, F::Delegate | F::Sealed, C().MulticastDelegate);
    d->SetGenericDefinition(arity, [ret, params, names](HostType& closed, std::span<const HostType* const> args) {
        std::vector<ParameterInfo> ps;
        for (std::size_t i = 0; i < params.size(); ++i) {
            ParameterInfo p;
            p.name = String(names[i]);
            p.type = args[static_cast<std::size_t>(params[i])];
            ps.push_back(std::move(p));
        }
        const HostType* r = ret == -2 ? C().Boolean : ret < 0 ? C().Void : args[static_cast<std::size_t>(ret)];
        const MethodInfo* inv = closed.AddMethod(String("Invoke"), false, r, std::move(ps), [](const Value& s, const Value* a) {
            auto& dl = Me<Delegate>(s);
            std::size_t n = dl.GetType()->DelegateInvokeMethod()->Parameters().size();
            return dl.Invoke(std::span<const Value>(a, n));
        });
        closed.SetDelegateInvoke(inv);
    });
    HostType::Register(d);
    return d;
}

void DefineDelegates(const String& sys) {
    gStd.Predicate = GenericDelegate(sys, "Predicate`1", 1, -2, {0}, {"obj"});
    gStd.Converter = GenericDelegate(sys, "Converter`2", 2, 1, {0}, {"input"});
    gStd.Action[0] = const_cast<HostType*>(DefineDelegateType("System.Action", C().Void, {}));
    gStd.Action[1] = GenericDelegate(sys, "Action`1", 1, -1, {0}, {"obj"});
    gStd.Action[2] = GenericDelegate(sys, "Action`2", 2, -1, {0, 1}, {"arg1", "arg2"});
    gStd.Action[3] = GenericDelegate(sys, "Action`3", 3, -1, {0, 1, 2}, {"arg1", "arg2", "arg3"});
    gStd.Action[4] = GenericDelegate(sys, "Action`4", 4, -1, {0, 1, 2, 3}, {"arg1", "arg2", "arg3", "arg4"});
    gStd.Func[0] = GenericDelegate(sys, "Func`1", 1, 0, {}, {});
    gStd.Func[1] = GenericDelegate(sys, "Func`2", 2, 1, {0}, {"arg"});
    gStd.Func[2] = GenericDelegate(sys, "Func`3", 3, 2, {0, 1}, {"arg1", "arg2"});
    gStd.Func[3] = GenericDelegate(sys, "Func`4", 4, 3, {0, 1, 2}, {"arg1", "arg2", "arg3"});
    gStd.Func[4] = GenericDelegate(sys, "Func`5", 5, 4, {0, 1, 2, 3}, {"arg1", "arg2", "arg3", "arg4"});
}

void Register() {
    using F = TypeFlags;
    auto sys = String("System");
    auto col = String("System.Collections");
    auto gen = String("System.Collections.Generic");

    gStd.IEnumerable = HostType::Create(String("IEnumerable"), col, F::Interface | F::Abstract, nullptr);
    gStd.IEnumerator = HostType::Create(String("IEnumerator"), col, F::Interface | F::Abstract, nullptr);
    gStd.ICollection = HostType::Create(String("ICollection"), col, F::Interface | F::Abstract, nullptr);
    gStd.ICollection->AddInterface(gStd.IEnumerable);
    for (HostType* i : {gStd.IEnumerable, gStd.IEnumerator, gStd.ICollection}) HostType::Register(i);
    M(*gStd.IEnumerable, "GetEnumerator", false, gStd.IEnumerator, {},
      [](const Value& s, const Value*) { return Value(Me<Collection>(s).GetEnumerator()); });
    Prop(*gStd.ICollection, "Count", C().Int32, [](const Value& s, const Value*) { return Value(Me<Collection>(s).Count()); });
    auto enumMembers = [](HostType& t) {
        M(t, "MoveNext", false, C().Boolean, {}, [](const Value& s, const Value*) { return Value(Me<Enumerator>(s).MoveNext()); });
        Prop(t, "Current", C().Object, [](const Value& s, const Value*) { return Me<Enumerator>(s).Current(); });
        M(t, "Reset", false, C().Void, {}, [](const Value& s, const Value*) {
            Me<Enumerator>(s).Reset();
            return Value();
        });
    };
    enumMembers(*gStd.IEnumerator);
    gStd.Enumerator = HostType::Create(String("Enumerator"), col, F::Sealed, C().Object);
    gStd.Enumerator->AddInterface(gStd.IEnumerator);
    enumMembers(*gStd.Enumerator);
    HostType::Register(gStd.Enumerator);

    gStd.ValueCell = HostType::Create(String("ValueCell"), String("Vusk"), F::Sealed, C().Object);
    Ctor(*gStd.ValueCell, {}, [](const Value&, const Value*) { return Value(Ref<ValueCell>(new ValueCell())); });
    Prop(*gStd.ValueCell, "Value", C().Object, [](const Value& s, const Value*) { return Me<ValueCell>(s).value; }, {},
         [](const Value& s, const Value* a) {
             Me<ValueCell>(s).value = a[0];
             return Value();
         });
    HostType::Register(gStd.ValueCell);

    // Comparison<T> closes to a delegate type (int (T x, T y)).
    gStd.Comparison = HostType::Create(String("Comparison`1"), sys, F::Delegate | F::Sealed, C().MulticastDelegate);
    gStd.Comparison->SetGenericDefinition(1, [](HostType& closed, std::span<const HostType* const> args) {
        std::vector<ParameterInfo> ps = Params({{"x", args[0]}, {"y", args[0]}});
        const MethodInfo* inv = closed.AddMethod(String("Invoke"), false, C().Int32, std::move(ps), [](const Value& s, const Value* a) {
            return Me<Delegate>(s).Invoke({a[0], a[1]});
        });
        closed.SetDelegateInvoke(inv);
    });
    HostType::Register(gStd.Comparison);
    DefineDelegates(sys);

    gStd.List = HostType::Create(String("List`1"), gen, F::None, C().Object);
    gStd.List->SetGenericDefinition(1, [](HostType& t, std::span<const HostType* const> a) { ListMembers(t, a[0], false); });
    gStd.Dictionary = HostType::Create(String("Dictionary`2"), gen, F::None, C().Object);
    gStd.Dictionary->SetGenericDefinition(2, [](HostType& t, std::span<const HostType* const> a) {
        MapMembers<DictionaryObject>(t, a[0], a[1], ListType(a[0]), false);
    });
    gStd.SortedDictionary = HostType::Create(String("SortedDictionary`2"), gen, F::None, C().Object);
    gStd.SortedDictionary->SetGenericDefinition(2, [](HostType& t, std::span<const HostType* const> a) {
        MapMembers<SortedDictionaryObject>(t, a[0], a[1], ListType(a[0]), false);
    });
    gStd.KeyValuePair = HostType::Create(String("KeyValuePair`2"), gen, F::ValueType | F::Sealed, C().ValueType);
    gStd.KeyValuePair->SetGenericDefinition(2, [](HostType& t, std::span<const HostType* const> a) { PairMembers(t, a[0], a[1], true); });
    for (HostType* t : {gStd.List, gStd.Dictionary, gStd.SortedDictionary, gStd.KeyValuePair}) HostType::Register(t);

    gStd.DictionaryEntry = HostType::Create(String("DictionaryEntry"), col, F::ValueType | F::Sealed, C().ValueType);
    PairMembers(*gStd.DictionaryEntry, C().Object, C().Object, true);
    HostType::Register(gStd.DictionaryEntry);

    gStd.ArrayList = HostType::Create(String("ArrayList"), col, F::None, C().Object);
    ListMembers(*gStd.ArrayList, C().Object, true);
    HostType::Register(gStd.ArrayList);
    gStd.Hashtable = HostType::Create(String("Hashtable"), col, F::None, C().Object);
    MapMembers<DictionaryObject>(*gStd.Hashtable, C().Object, C().Object, gStd.ArrayList, true);
    HostType::Register(gStd.Hashtable);

    // Delegate.Combine / Delegate.Remove.
    auto* del = const_cast<HostType*>(C().Delegate);
    M(*del, "Combine", true, C().Delegate, {{"a", C().Delegate}, {"b", C().Delegate}},
      [](const Value&, const Value* a) { return Delegate::Combine(a[0], a[1]); });
    M(*del, "Remove", true, C().Delegate, {{"source", C().Delegate}, {"value", C().Delegate}},
      [](const Value&, const Value* a) { return Delegate::Remove(a[0], a[1]); });
    M(*del, "DynamicInvoke", false, C().Object, {{"args", C().Object->MakeArrayType(1)}}, [](const Value& s, const Value* a) {
        std::vector<Value> args;
        if (auto* arr = a[0].As<ArrayObject>())
            for (int32_t i = 0; i < arr->Length(); ++i) args.push_back(arr->Get(i));
        try {
            return Me<Delegate>(s).DynamicInvoke(args);
        } catch (const TargetInvocationException& e) {
            // Reached through invoke, which wraps again: report the handler's own error once.
            if (e.InnerException()) e.InnerException()->Rethrow();
            throw;
        }
    });

    RegisterErrors();
    detail::RegisterConvertType();
    detail::RegisterJsonType();
    detail::RegisterPlatformMembers();
    detail::RegisterSystemTypes();
}

std::once_flag gOnce;

}  // namespace

void RegisterStandardTypes() {
    if (gRegistering) return;
    std::call_once(gOnce, [] {
        gRegistering = true;
        try {
            Register();
        } catch (...) {
            gRegistering = false;
            throw;
        }
        gRegistering = false;
    });
}

namespace detail {
void BuildArrayMembers(HostType& arrayType) {
    RegisterStandardTypes();
    ArrayMembers(arrayType);
}
const HostType* EnumeratorType() {
    RegisterStandardTypes();
    return gStd.Enumerator;
}
}  // namespace detail

const HostType* ListDefinition() { RegisterStandardTypes(); return gStd.List; }
const HostType* DictionaryDefinition() { RegisterStandardTypes(); return gStd.Dictionary; }
const HostType* SortedDictionaryDefinition() { RegisterStandardTypes(); return gStd.SortedDictionary; }
const HostType* KeyValuePairDefinition() { RegisterStandardTypes(); return gStd.KeyValuePair; }
const HostType* ListType(const HostType* e) { return ListDefinition()->MakeGenericType({e}); }
const HostType* DictionaryType(const HostType* k, const HostType* v) { return DictionaryDefinition()->MakeGenericType({k, v}); }
const HostType* SortedDictionaryType(const HostType* k, const HostType* v) { return SortedDictionaryDefinition()->MakeGenericType({k, v}); }
const HostType* KeyValuePairType(const HostType* k, const HostType* v) { return KeyValuePairDefinition()->MakeGenericType({k, v}); }
const HostType* ArrayListType() { RegisterStandardTypes(); return gStd.ArrayList; }
const HostType* HashtableType() { RegisterStandardTypes(); return gStd.Hashtable; }
const HostType* DictionaryEntryType() { RegisterStandardTypes(); return gStd.DictionaryEntry; }
const HostType* EnumeratorInterface() { RegisterStandardTypes(); return gStd.IEnumerator; }
const HostType* EnumerableInterface() { RegisterStandardTypes(); return gStd.IEnumerable; }
const HostType* ValueCellType() { RegisterStandardTypes(); return gStd.ValueCell; }

Ref<ListObject> MakeList(const HostType* element) { return Ref<ListObject>(new ListObject(ListType(element))); }
Ref<DictionaryObject> MakeDictionary(const HostType* k, const HostType* v) {
    return Ref<DictionaryObject>(new DictionaryObject(DictionaryType(k, v)));
}
Ref<ListObject> MakeArrayList() { return Ref<ListObject>(new ListObject(ArrayListType())); }
Ref<DictionaryObject> MakeHashtable() { return Ref<DictionaryObject>(new DictionaryObject(HashtableType())); }

// ---- errors ----

ExceptionObject::ExceptionObject(std::shared_ptr<const Exception> e)
    : error_(e ? std::move(e) : std::make_shared<Exception>()), type_(HostTypeOfException(*error_)) {}

const HostType* HostTypeOfException(const Exception& e) {
    RegisterStandardTypes();
    if (const HostType* t = HostType::Find(String(e.ClassName()))) return t;
    return HostType::Find(String("System.Exception"));
}

Ref<ExceptionObject> WrapException(std::shared_ptr<const Exception> e) { return Ref<ExceptionObject>(new ExceptionObject(std::move(e))); }

Ref<ExceptionObject> CaptureExceptionObject() { return WrapException(CaptureCurrentException()); }

const HostType* RegisterExceptionType(const char* fullName, const char* baseFullName, ExceptionFactory make) {
    RegisterStandardTypes();
    if (const HostType* t = HostType::Find(String(fullName))) return t;
    return DefineError(fullName, baseFullName ? baseFullName : "System.Exception", std::move(make));
}

}  // namespace gs
