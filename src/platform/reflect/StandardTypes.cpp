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
};
Std gStd;
thread_local bool gRegistering = false;

void EnumerableMembers(HostType& t) {
    M(t, "GetEnumerator", false, gStd.IEnumerator, {},
      [](const Value& self, const Value*) { return Value(Me<Collection>(self).GetEnumerator()); });
    Prop(t, "Count", C().Int32, [](const Value& self, const Value*) { return Value(Me<Collection>(self).Count()); });
}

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
}

// Members shared by Dictionary<K,V>, SortedDictionary<K,V> and Hashtable.
template <class D>
void MapMembers(HostType& t, const HostType* k, const HostType* v, const HostType* keysType, bool hashtable) {
    t.AddInterface(gStd.IEnumerable);
    t.AddInterface(gStd.ICollection);
    const HostType* self = &t;
    Ctor(t, {}, [self](const Value&, const Value*) { return Value(Ref<D>(new D(self))); });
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
