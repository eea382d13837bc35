/*
 * Makes the C++ data classes usable from scripts: the tables and stores of GlobalData, the hashing
 * helpers, and the record types DynObject, DynNetObject and DynNetGroup. Small converters turn
 * script values into checked keys, tables and lists, and C++ collections into script collections;
 * the Bind functions register members with them. RegisterCoreDataBindings runs the whole set once
 * per process, with the network types first. CoreDataKeywords then names the bound types, and
 * RegisterCoreDataKeywords enters those names into a script environment, so the types have to be
 * bound before an environment can learn them.
 */
#include "core/CoreDataBindings.h"

#include <mutex>

#include "core/CsvTable.h"
#include "core/DynNetObject.h"
#include "core/DynObject.h"
#include "core/Encrypt.h"
#include "core/GlobalData.h"
#include "core/Main.h"
#include "core/Singleton.h"
#include "net/NetBindings.h"
#include "platform/clr/Exceptions.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Convert.h"
#include "script/RegHelper_Type.h"
#include "script/VKS_Environment.h"

namespace gs {
namespace {

// Store keys arrive as objects so that a null key is told apart from an empty one.
const String& Key(const Value& v, const char* param = "key") {
    // The null test comes first, so that a missing key is reported as a null argument and a number
    // or object used as key as a wrong type. The result is a reference, so it should not be kept
    // longer than v; the bindings below use it within the call.
    if (v.IsNull()) throw ArgumentNullException(String(param));
    if (!v.IsString()) throw ArgumentException(String("the key must be a text"), String(param));
    return v.AsString();
}

// Null passes through as an empty reference, so each caller decides whether a missing table is
// allowed: the DynNetObject factory refuses it, while Register, Merge and ReplaceData hand it on.
// A typed dictionary can also be a DictionaryObject, so IsHashtable is needed to turn it away.
Ref<DictionaryObject> Table(const Value& v) {
    if (v.IsNull()) return nullptr;
    auto* d = v.As<DictionaryObject>();
    if (!d || !d->IsHashtable()) throw InvalidCastException(String("a Hashtable is expected"));
    return Ref<DictionaryObject>(d);
}

// Lists and maps are answered as objects: scripts then see their run-time closed type.
template <class T>
Value ListOf(const HostType* element, const std::vector<T>& items) {
    // A new list is made for every call, so a script that adds or removes entries changes its own
    // list and not the C++ vector. The element type must be the one in the result type given at
    // registration.
    Ref<ListObject> list = MakeList(element);
    for (const T& item : items) {
        // The two vector types are structs, so each entry is put in a Boxed object of its own;
        // int, float and String entries go into a Value directly.
        if constexpr (std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3>)
            list->Add(Value(Ref<Object>(new Boxed<T>(item))));
        else
            list->Add(Value(item));
    }
    return Value(list);
}

Value IntMap(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
    Ref<DictionaryObject> d = MakeDictionary(CoreTypes().Int32, CoreTypes().Int32);
    for (const auto& [k, v] : pairs) d->Add(Value(k), Value(v));
    return Value(d);
}

// A list argument's items (List<T>, ArrayList or an array).
std::vector<Value> Items(const Value& v) {
    // Null is told apart from a wrong type here. The exception names the argument list, whatever
    // the bound method calls it.
    if (v.IsNull()) throw ArgumentNullException(String("list"));
    if (auto* l = v.As<ListObject>()) return l->Items();
    if (auto* a = v.As<ArrayObject>()) {
        std::vector<Value> out;
        for (int32_t i = 0; i < a->Length(); ++i) out.push_back(a->Get(i));
        return out;
    }
    throw InvalidCastException(String("a list is expected"));
}

// Takes only real ints and converts nothing: (3, 4) passes, while (3, 4.0) throws at the second
// entry, before SumScores or AverageScore is called. The setter of Port is more lenient and
// converts its entries.
std::vector<int32_t> IntItems(const Value& v) {
    std::vector<int32_t> out;
    for (const Value& item : Items(v)) {
        if (item.Kind() != ValueKind::Int32) throw InvalidCastException(String("a list of int is expected"));
        out.push_back(item.AsInt32());
    }
    return out;
}



// Members whose result is a closed generic or an array are added with that result type,
// so that scripts chaining a member on the result (GetRpcMasks().Count) resolve it.
template <class T, class F>
void TypedMethod(const HostType* result, const char* name, F f) {
    // The lambdas given here answer a plain Value, from which no list or array type can be read,
    // so the caller's result type is registered instead. Nothing here checks that the two agree; a
    // lambda that builds another type would mislead scripts chaining a member on the result.
    auto [body, params] = bind_detail::Instance<T>(std::move(f), {});
    const_cast<HostType*>(TypeOf<T>())->AddMethod(String(name), false, result, std::move(params), std::move(body));
}

template <class T, class F>
void TypedStatic(const HostType* result, const char* name, F f) {
    auto [body, params] = bind_detail::Static(std::move(f), {});
    const_cast<HostType*>(TypeOf<T>())->AddMethod(String(name), true, result, std::move(params), std::move(body));
}

// A property is two entries: the getter is added as a method with the prefix get_, and the
// property then points to it. For mData that is get_mData and mData. The null in the last place
// leaves the property without a setter.
template <class T, class F>
void TypedProperty(const HostType* result, const char* name, F getter) {
    auto [body, params] = bind_detail::Instance<T>(std::move(getter), {});
    HostType* t = const_cast<HostType*>(TypeOf<T>());
    const MethodInfo* get =
        t->AddMethod(String("get_") + String(name), false, result, std::move(params), std::move(body));
    t->AddProperty(String(name), false, result, get, nullptr);
}

// The form with a setter adds a set_ method as well, so Port ends up with get_Port, set_Port and
// the property that joins them. Both accessors are registered before the property, since
// AddProperty takes pointers to them.
template <class T, class F, class S>
void TypedProperty(const HostType* result, const char* name, F getter, S setter) {
    HostType* t = const_cast<HostType*>(TypeOf<T>());
    auto [getBody, getParams] = bind_detail::Instance<T>(std::move(getter), {});
    const MethodInfo* get =
        t->AddMethod(String("get_") + String(name), false, result, std::move(getParams), std::move(getBody));
    auto [setBody, setParams] = bind_detail::Instance<T>(std::move(setter), {});
    // The setter lambda takes a plain Value, which says nothing about the wanted type. Its
    // parameter is given the property's type, so that what scripts read and what they assign
    // agree; the lambda still has to check the value itself.
    if (!setParams.empty()) setParams[0].type = result;
    const MethodInfo* set = t->AddMethod(String("set_") + String(name), false, CoreTypes().Void, std::move(setParams),
                                         std::move(setBody));
    t->AddProperty(String(name), false, result, get, set);
}

// ServerList and CsvTable are bound ahead of GlobalData, which answers dictionaries of them. Plain
// members go through the bind chain; those that answer lists, maps or arrays are added afterwards
// with the Typed helpers, and members over dates follow where that type exists.
void BindGlobalData() {
    const HostType* textList = ListType(CoreTypes().String);
    bind<ServerList>("ServerList")
        .ctor<>()
        .field("Host", &ServerList::Host)
        .field("HostName", &ServerList::HostName)
        .field("Id", &ServerList::Id)
        .field("state", &ServerList::state)
        .property("DumpInfo", [](const ServerList& s) { return s.DumpInfo(); });
    // Port may be unset, and scripts see that as null; an empty array is a different state and
    // stays one in both directions. Reading builds a new array, so changing an element of it does
    // nothing to the server entry until the array is assigned back.
    TypedProperty<ServerList>(
        CoreTypes().Int32->MakeArrayType(1), "Port",
        [](const ServerList& s) -> Value {
            if (!s.Port) return Value();
            std::vector<Value> v(s.Port->begin(), s.Port->end());
            return Value(ArrayObject::FromValues(CoreTypes().Int32, v));
        },
        [](ServerList& s, const Value& v) {
            if (v.IsNull()) {
                s.Port.reset();
                return;
            }
            std::vector<int32_t> ports;
            // The ports are collected first and stored at the end, so an entry whose conversion
            // throws leaves the old ports in place.
            for (const Value& p : Items(v)) ports.push_back(BoxConvert::ToInt32(p));
            s.Port = std::move(ports);
        });

    bind<CsvTable>("CsvTable")
        .ctor<String, String>()
        .ctor<String, String, String>()
        .method("GetCell", &CsvTable::GetCell)
        .method("GetCellInt", &CsvTable::GetCellInt)
        .method("SetCell", &CsvTable::SetCell)
        .method("SetCellInt", &CsvTable::SetCellInt)
        .field("mKeyIndex", &CsvTable::mKeyIndex)
        .field("mKeyIndex2", &CsvTable::mKeyIndex2);

    using G = GlobalData;
    // The builder is kept in b because the date members are added to it near the end of this
    // function.
    auto b = bind<GlobalData>("GlobalData");
    // The stores take their keys as Value and pass them through Key, so a null key throws before
    // the store is touched. DesignWidth, DesignHeight, gLocalization and gConstValue have a getter
    // alone, so scripts cannot assign them. The bit and shift helpers are registered twice, for
    // int and uint, and RandomRange for int and float, because a lambda has one fixed signature
    // while scripts use one name.
    b.ctor<>()
        .static_property("DesignWidth", [] { return G::DesignWidth; })
        .static_property("DesignHeight", [] { return G::DesignHeight; })
        .property("gLocalization", [](const G& g) { return g.gLocalization; })
        .property("gConstValue", [](const G& g) { return g.gConstValue; })
        .field("extraText1", &G::extraText1)
        .field("extraText2", &G::extraText2)
        .property("acctType", [](const G& g) { return g.acctType; }, [](G& g, int32_t v) { g.acctType = v; })
        .property("loginServerId", [](const G& g) { return g.loginServerId; },
                  [](G& g, int32_t v) { g.loginServerId = v; })
        .property("serverHost", [](const G& g) { return g.serverHost; }, [](G& g, const String& v) { g.serverHost = v; })
        .property("serverPort", [](const G& g) { return g.serverPort; }, [](G& g, int32_t v) { g.serverPort = v; })
        .field("serverURL", &G::serverURL)
        .field("loginURL", &G::loginURL)
        .field("serverStateURL", &G::serverStateURL)
        .static_property("serverTimeOffset", [] { return G::serverTimeOffset.load(); },
                         [](int64_t v) { G::serverTimeOffset.store(v); })
        .method("GetSecret", [](const G& g, uint16_t id) { return g.GetSecret(id); })
        // The network session's objects, as the scripts reach them (none before they exist).
        .property("connection", [](const G& g) {
            // The pointer is loaded once, and that copy is tested and wrapped; a second load could
            // find the session gone in between. Each read makes a new wrapper, so a script should
            // not expect the same wrapper object twice.
            auto c = g.connection.load();
            return c ? Ref<ServiceConnectionRef>(new ServiceConnectionRef(std::move(c))) : Ref<ServiceConnectionRef>();
        })
        .property("player", [](const G& g) {
            auto p = g.player.load();
            return p ? Ref<PlayerRef>(new PlayerRef(std::move(p))) : Ref<PlayerRef>();
        })
        .property("messageService", [](const G& g) {
            return g.messageService ? Ref<MessageServiceRef>(new MessageServiceRef(g.messageService)) : Ref<MessageServiceRef>();
        })
        // value stores
        .method("GetString", [](const G& g, const Value& k, const String& d) { return g.GetString(Key(k), d); })
        .method("SetString", [](G& g, const Value& k, const String& v) { g.SetString(Key(k), v); })
        .method("GetInt", [](const G& g, const Value& k, int32_t d) { return g.GetInt(Key(k), d); })
        .method("SetInt", [](G& g, const Value& k, int32_t v) { g.SetInt(Key(k), v); })
        .method("GetFloat", [](const G& g, const Value& k, float d) { return g.GetFloat(Key(k), d); })
        .method("SetFloat", [](G& g, const Value& k, float v) { g.SetFloat(Key(k), v); })
        .method("GetObject", [](const G& g, const Value& k, const Value& d) { return g.GetObject(Key(k), d); })
        .method("SetObject", [](G& g, const Value& k, const Value& v) { g.SetObject(Key(k), v); })
        .method("ClearValues", &G::ClearValues)
        .method("GetThreadObject", [](const G& g, const Value& k) { return g.GetThreadObject(Key(k)); })
        .method("SetThreadObject", [](G& g, const Value& k, const Value& v) { g.SetThreadObject(Key(k), v); })
        // localisation, constants, tables
        .method("GetMsg", &G::GetMsg)
        .method("Initialize", &G::Initialize)
        .method("LoadConstValues", &G::LoadConstValues)
        .method("GetConstString", &G::GetConstString)
        .method("GetConstInt", &G::GetConstInt)
        .method("LoadLocalization", &G::LoadLocalization)
        .method("loadCsv", [](G& g, const String& f, const String& k) { g.loadCsv(f, k); })
        .method("loadCsv", [](G& g, const String& f, const String& k, const String& k2) { g.loadCsv(f, k, k2); })
        .method("GetCsv", &G::GetCsv)
        .method("GetCsvString", &G::GetCsvString)
        .method("GetCsvInt", &G::GetCsvInt)
        .method("GetCsvBool", &G::GetCsvBool)
        .method("GetCsvFloat", &G::GetCsvFloat)
        .method("GetCsvRect", &G::GetCsvRect)
        // key maps
        .static_method("MapMsgKey", [](const Value& k) { return G::MapMsgKey(Key(k, "name")); })
        .static_method("MapIntKey", [](const Value& k) { return G::MapIntKey(Key(k, "name")); })
        .static_method("MapObjectKey", [](const Value& k) { return G::MapObjectKey(Key(k, "name")); })
        .static_method("MapStringKey", [](const Value& k) { return G::MapStringKey(Key(k, "name")); })
        .static_method("MapBoolKey", [](const Value& k) { return G::MapBoolKey(Key(k, "name")); })
        .static_method("MapFloatKey", [](const Value& k) { return G::MapFloatKey(Key(k, "name")); })
        .static_method("MapMapIntKey", [](const Value& k) { return G::MapMapIntKey(Key(k, "name")); })
        .static_method("MapMapTimeKey", [](const Value& k) { return G::MapMapTimeKey(Key(k, "name")); })
        // formatting, parsing, formulas, bits, random numbers
        .static_method("GetMonthIndex", &G::GetMonthIndex)
        .static_method("GetDaysInMonth", &G::GetDaysInMonth)
        .static_method("GetYear", &G::GetYear)
        .static_method("GetDay", &G::GetDay)
        .static_method("FormatHMS", &G::FormatHMS)
        .static_method("FormatMS", &G::FormatMS)
        .static_method("FormatDayHMS", &G::FormatDayHMS)
        .static_method("FormatBigNumber", &G::FormatBigNumber)
        .static_method("ColorToTag", &G::ColorToTag)
        .static_method("JoinToString",
                       [](const Value& list) {
                           std::vector<String> texts;
                           // A null entry becomes an empty text and keeps its place, so (1, null,
                           // 3) still gives three texts to join.
                           for (const Value& v : Items(list)) texts.push_back(v.IsNull() ? String() : v.ToString());
                           return G::JoinToString(texts);
                       })
        .static_method("GetDisplayLength", &G::GetDisplayLength)
        .static_method("BytesToUtf8",
                       [](const Value& bytes) {
                           auto* a = bytes.As<ArrayObject>();
                           // Null and a wrong type fail differently: null is an
                           // ArgumentNullException, while an int[] passes the null test and fails
                           // IsBytes with an InvalidCastException.
                           if (bytes.IsNull()) throw ArgumentNullException(String("bytes"));
                           if (!a || !a->IsBytes()) throw InvalidCastException(String("a byte[] is expected"));
                           return G::BytesToUtf8(a->Bytes());
                       })
        .static_method("SumScores", [](const Value& l) { return G::SumScores(IntItems(l)); })
        .static_method("AverageScore", [](const Value& l) { return G::AverageScore(IntItems(l)); })
        .static_method("CalcRankUpCost", &G::CalcRankUpCost)
        .static_method("CalcAwakenCost", &G::CalcAwakenCost)
        .static_method("CalcLevelUpCost", &G::CalcLevelUpCost)
        .static_method("BitAnd", [](int32_t a, int32_t b2) { return G::BitAnd(a, b2); })
        .static_method("BitAnd", [](uint32_t a, uint32_t b2) { return G::BitAnd(a, b2); })
        .static_method("BitOr", [](int32_t a, int32_t b2) { return G::BitOr(a, b2); })
        .static_method("BitOr", [](uint32_t a, uint32_t b2) { return G::BitOr(a, b2); })
        .static_method("BitNot", [](int32_t a) { return G::BitNot(a); })
        .static_method("BitNot", [](uint32_t a) { return G::BitNot(a); })
        .static_method("ShiftLeft", [](int32_t a, int32_t n) { return G::ShiftLeft(a, n); })
        .static_method("ShiftLeft", [](uint32_t a, int32_t n) { return G::ShiftLeft(a, n); })
        .static_method("ShiftRight", [](int32_t a, int32_t n) { return G::ShiftRight(a, n); })
        .static_method("ShiftRight", [](uint32_t a, int32_t n) { return G::ShiftRight(a, n); })
        .static_method("RandomRange", [](int32_t f, int32_t t) { return G::RandomRange(f, t); })
        .static_method("RandomRange", [](float f, float t) { return G::RandomRange(f, t); })
        .static_method("DestroyChildren", [](engine::Transform* t) { G::DestroyChildren(t); })
        .static_method("DestroyChildrenImmediate", [](engine::Transform* t) { G::DestroyChildrenImmediate(t); })
        .static_method("GetLocalIP", &G::GetLocalIP)
        .static_method("ShowDigitSprites", [](engine::GameObject* go, int32_t v, float len) { G::ShowDigitSprites(go, v, len); })
        .static_method("LocalizeLabels", [](engine::GameObject* go, bool inactive) { G::LocalizeLabels(go, inactive); });

    // These two types are shared by several members below. In each of them the declared result and
    // the type the lambda builds have to be the same: intList goes with ListOf over Int32, intMap
    // with IntMap. The vector, float and text lists further down name their element type twice for
    // the same reason.
    const HostType* intList = ListType(CoreTypes().Int32);
    const HostType* intMap = DictionaryType(CoreTypes().Int32, CoreTypes().Int32);
    TypedMethod<CsvTable>(intList, "GetIntKeys", [](const CsvTable& t) { return ListOf(CoreTypes().Int32, t.GetIntKeys()); });
    TypedMethod<CsvTable>(intMap, "GetKeyPairs", [](const CsvTable& t) { return IntMap(t.GetKeyPairs()); });
    TypedMethod<G>(intList, "GetIntKeys", [](const G& g, const String& f) { return ListOf(CoreTypes().Int32, g.GetIntKeys(f)); });
    TypedMethod<G>(intMap, "GetKeyPairs", [](const G& g, const String& f) { return IntMap(g.GetKeyPairs(f)); });
    TypedMethod<G>(ListType(TypeOf<engine::Vector2>()), "GetCsvVector2List",
                   [](const G& g, const String& f, const String& r, const String& c) {
                       return ListOf(TypeOf<engine::Vector2>(), g.GetCsvVector2List(f, r, c));
                   });
    TypedMethod<G>(ListType(TypeOf<engine::Vector3>()), "GetCsvVector3List",
                   [](const G& g, const String& f, const String& r, const String& c) {
                       return ListOf(TypeOf<engine::Vector3>(), g.GetCsvVector3List(f, r, c));
                   });
    TypedMethod<G>(intList, "GetCsvIntList", [](const G& g, const String& f, const String& r, const String& c) {
        return ListOf(CoreTypes().Int32, g.GetCsvIntList(f, r, c));
    });
    TypedMethod<G>(ListType(CoreTypes().Single), "GetCsvFloatList",
                   [](const G& g, const String& f, const String& r, const String& c) {
                       return ListOf(CoreTypes().Single, g.GetCsvFloatList(f, r, c));
                   });
    TypedMethod<G>(textList, "GetCsvStringList", [](const G& g, const String& f, const String& r, const String& c) {
        return ListOf(CoreTypes().String, g.GetCsvStringList(f, r, c));
    });
    TypedStatic<G>(intList, "ParseIntList", [](const String& t) { return ListOf(CoreTypes().Int32, G::ParseIntList(t)); });
    TypedStatic<G>(intMap, "ParseIntMap", [](const String& t) { return IntMap(G::ParseIntMap(t)); });
    TypedStatic<G>(TypeOf<engine::TextAsset>()->MakeArrayType(1), "LoadAllTextAssets",
                   [](engine::AssetBundle* bundle) -> Value {
                       auto all = G::LoadAllTextAssets(bundle);
                       // No result at all is answered as null, while a result without assets comes
                       // out as an empty array, so scripts have to test for null before they ask
                       // for the length.
                       if (!all) return Value();
                       std::vector<Value> v(all->begin(), all->end());
                       return Value(ArrayObject::FromValues(TypeOf<engine::TextAsset>(), v));
                   });
    TypedStatic<G>(CoreTypes().String->MakeArrayType(1), "NewStringArray",
                   [](int32_t length) { return Value(G::NewStringArray(length)); });
    TypedProperty<G>(DictionaryType(CoreTypes().String, TypeOf<CsvTable>()), "gCsvs", [](const G& g) {
        // A copy is built on each read, so entries a script adds to or removes from it do not
        // reach gCsvs. Reading the property inside a loop rebuilds the dictionary every time
        // round. gServerList below works the same way.
        Ref<DictionaryObject> d = MakeDictionary(CoreTypes().String, TypeOf<CsvTable>());
        for (const auto& [k, v] : g.gCsvs) d->Set(Value(k), Value(v));
        return Value(d);
    });
    TypedProperty<G>(DictionaryType(CoreTypes().Int32, TypeOf<ServerList>()), "gServerList", [](const G& g) {
        Ref<DictionaryObject> d = MakeDictionary(CoreTypes().Int32, TypeOf<ServerList>());
        for (const auto& [k, v] : g.gServerList.Items()) d->Set(Value(k), Value(v));
        return Value(d);
    });
    TypedProperty<G>(textList, "horseLightMsgList", [](const G& g) { return Value(g.horseLightMsgList); });
    TypedProperty<G>(textList, "horseLightMsgListLoop", [](const G& g) { return Value(g.horseLightMsgListLoop); });
    TypedProperty<G>(textList, "horseLightConfigList", [](const G& g) { return Value(g.horseLightConfigList); });

    // Members over dates join once the platform's DateTime is a script type.
    if (HostType::Find(String("System.DateTime"))) {
        // Whether the date type is known is asked once, during the single registration run, so it
        // must be registered earlier; a type added later does not bring these members in.
        // DiffSeconds has three forms because a uint time may stand on either side of a date, or
        // both sides may be dates.
        b.static_method("ServerTimeToDateTime", &G::ServerTimeToDateTime)
            .static_method("GetServerNow", &G::GetServerNow)
            .static_method("DiffSeconds", [](uint32_t t, const DateTime& d) { return G::DiffSeconds(t, d); })
            .static_method("DiffSeconds", [](const DateTime& d, uint32_t t) { return G::DiffSeconds(d, t); })
            .static_method("DiffSeconds", [](const DateTime& a, const DateTime& d) { return G::DiffSeconds(a, d); })
            .static_property("loginClientTime", [] { return DateTime(G::loginClientTime.load()); });
    }

    // Main.gData: the hub's data object, pinned so that script references never free it.
    // Binding Main again (the hub's bindings) extends the same type.
    Main::gData().Retain();
    // The getter answers the address of the one data object, so scripts and C++ code work on the
    // same values; answering by value would give scripts a copy.
    bind<Main>("Main").base<engine::Component>().static_property("gData", [] { return &Main::gData(); });
}

void BindEncrypt() {
    bind<Encrypt>("Encrypt")
        .ctor<>()
        .static_method("SHA1Base64", &Encrypt::SHA1Base64)
        .static_method("MD5Base64", &Encrypt::MD5Base64)
        .static_method("HashLoginPassword", &Encrypt::HashLoginPassword);
}

// The enum goes first because the DynObject constructor takes it, then the single records, and
// last the group, whose members take and answer DynNetObject.
void BindRecords() {
    // Scripts know the values by these texts, so changing one breaks scripts without any compile
    // error here.
    bind_enum<DynObjectDataType>("DynObjectDataType")
        .value("DT_NONE", DynObjectDataType::DT_NONE)
        .value("DT_INT", DynObjectDataType::DT_INT)
        .value("DT_STRING", DynObjectDataType::DT_STRING)
        .value("DT_OBJECT", DynObjectDataType::DT_OBJECT)
        .value("DT_FLOAT", DynObjectDataType::DT_FLOAT)
        .value("DT_ALL", DynObjectDataType::DT_ALL);

    // Every keyed member takes its key as Value and checks it through Key, so a null key is
    // refused instead of being treated as an empty text. The script passes the default of each
    // getter itself.
    bind<DynObject>("DynObject")
        .ctor<DynObjectDataType>()
        .static_method("NewInstance", &DynObject::NewInstance)
        .method("Duplicate", &DynObject::Duplicate)
        .method("SetInt", [](DynObject& o, const Value& k, int32_t v) { o.SetInt(Key(k), v); })
        .method("SetFloat", [](DynObject& o, const Value& k, float v) { o.SetFloat(Key(k), v); })
        .method("SetString", [](DynObject& o, const Value& k, const String& v) { o.SetString(Key(k), v); })
        .method("SetObject", [](DynObject& o, const Value& k, const Value& v) { o.SetObject(Key(k), v); })
        .method("GetInt", [](const DynObject& o, const Value& k, int32_t d) { return o.GetInt(Key(k), d); })
        .method("GetFloat", [](const DynObject& o, const Value& k, float d) { return o.GetFloat(Key(k), d); })
        .method("GetString", [](const DynObject& o, const Value& k, const String& d) { return o.GetString(Key(k), d); })
        .method("GetObject", [](const DynObject& o, const Value& k, const Value& d) { return o.GetObject(Key(k), d); })
        .method("getMask", [](const DynObject& o, const Value& k, int32_t m) { return o.getMask(Key(k), m); })
        .method("DumpInfo", &DynObject::DumpInfo);

    // A record can be made empty or from a Hashtable given by the script. GetString goes to
    // GetStringValue and takes its default as a plain value, so the default need not be a text,
    // unlike in DynObject. RPCNetID is held as a Value: scripts read whatever is in it but can
    // assign only a text.
    bind<DynNetObject>("DynNetObject")
        .ctor<>()
        .factory([](const Value& ht) {
            Ref<DictionaryObject> t = Table(ht);
            // Table lets null through, so it is refused here; without the test the record would be
            // made over no table at all.
            if (!t) throw NullReferenceException();
            return MakeRef<DynNetObject>(t);
        })
        .field("ClassID", &DynNetObject::ClassID)
        .property("RPCNetID", [](const DynNetObject& o) { return o.RPCNetID; },
                  [](DynNetObject& o, const String& v) { o.RPCNetID = Value(v); })
        .static_method("Register", [](const Value& ht) { return DynNetObject::Register(Table(ht)); })
        .static_method("Delete", [](DynNetObject* o) { DynNetObject::Delete(o); })
        .static_method("ClearAll", &DynNetObject::ClearAll)
        .method("ReplaceData", [](DynNetObject& o, const Value& ht) { o.ReplaceData(Table(ht)); })
        .method("Merge", [](DynNetObject& o, const Value& ht) { o.Merge(Table(ht)); })
        .method("Duplicate", &DynNetObject::Duplicate)
        .method("HasRpcMask", &DynNetObject::HasRpcMask)
        .method("DumpInfo", &DynNetObject::DumpInfo)
        .static_method("SortListByNameAsc",
                       [](const Value& l) {
                           auto* list = l.As<ListObject>();
                           // Both null and a value that is not a list end here, an array included,
                           // since the sort needs a ListObject. The method returns nothing: the
                           // new order shows in the script's own list. The descending sort keeps
                           // the same rule.
                           if (!list) throw ArgumentNullException(String("list"));
                           DynNetObject::SortListByNameAsc(*list);
                       })
        .static_method("SortListByNameDesc",
                       [](const Value& l) {
                           auto* list = l.As<ListObject>();
                           if (!list) throw ArgumentNullException(String("list"));
                           DynNetObject::SortListByNameDesc(*list);
                       })
        .method("GetString",
                [](const DynNetObject& o, const Value& k, const Value& d) { return o.GetStringValue(Key(k), d); })
        .method("SetString", [](DynNetObject& o, const Value& k, const String& v) { o.SetString(Key(k), v); })
        .method("GetInt", [](const DynNetObject& o, const Value& k, int32_t d) { return o.GetInt(Key(k), d); })
        .method("SetInt", [](DynNetObject& o, const Value& k, int32_t v) { o.SetInt(Key(k), v); })
        .method("GetFloat", [](const DynNetObject& o, const Value& k, float d) { return o.GetFloat(Key(k), d); })
        .method("SetFloat", [](DynNetObject& o, const Value& k, float v) { o.SetFloat(Key(k), v); })
        .method("GetObject", [](const DynNetObject& o, const Value& k, const Value& d) { return o.GetObject(Key(k), d); })
        .method("SetObject", [](DynNetObject& o, const Value& k, const Value& v) { o.SetObject(Key(k), v); })
        .method("GetTimeLeft", [](const DynNetObject& o, const Value& k, int32_t d) { return o.GetTimeLeft(Key(k), d); })
        .method("GetBit64", [](const DynNetObject& o, const Value& k, int32_t bit, bool d) { return o.GetBit64(Key(k), bit, d); })
        .method("SetBit64", [](DynNetObject& o, const Value& k, int32_t bit, bool v) { o.SetBit64(Key(k), bit, v); })
        .method("GetBit32", [](const DynNetObject& o, const Value& k, int32_t bit, bool d) { return o.GetBit32(Key(k), bit, d); })
        .method("SetBit32", [](DynNetObject& o, const Value& k, int32_t bit, bool v) { o.SetBit32(Key(k), bit, v); })
        .method("GetBitEx", [](const DynNetObject& o, const Value& k, int32_t n, bool d) { return o.GetBitEx(Key(k), n, d); })
        .method("SetBitEx", [](DynNetObject& o, const Value& k, int32_t n, bool v) { o.SetBitEx(Key(k), n, v); })
        .method("GetMapValue",
                [](const DynNetObject& o, const Value& k, const Value& k2, const Value& d) {
                    // The second key reports itself as key2. C++ leaves the order of the two
                    // checks open, so when both are null either name may appear in the exception.
                    // This holds for the other map members below too.
                    return o.GetMapValue(Key(k), Key(k2, "key2"), d);
                })
        .method("SetMapValue",
                [](DynNetObject& o, const Value& k, const Value& k2, const Value& v) {
                    o.SetMapValue(Key(k), Key(k2, "key2"), v);
                })
        .method("GetMapInt",
                [](const DynNetObject& o, const Value& k, const Value& k2, int32_t d) {
                    return o.GetMapInt(Key(k), Key(k2, "key2"), d);
                })
        .method("SetMapInt",
                [](DynNetObject& o, const Value& k, const Value& k2, int32_t v) {
                    o.SetMapInt(Key(k), Key(k2, "key2"), v);
                })
        .method("GetMapString",
                [](const DynNetObject& o, const Value& k, const Value& k2, const String& d) {
                    return o.GetMapString(Key(k), Key(k2, "key2"), d);
                })
        .method("SetMapString",
                [](DynNetObject& o, const Value& k, const Value& k2, const String& v) {
                    o.SetMapString(Key(k), Key(k2, "key2"), v);
                })
        .method("GetMapTimeLeft", [](const DynNetObject& o, const Value& k, const Value& k2, int32_t d) {
            return o.GetMapTimeLeft(Key(k), Key(k2, "key2"), d);
        });
    TypedMethod<DynNetObject>(ListType(CoreTypes().Int32), "GetRpcMasks",
                              [](const DynNetObject& o) { return ListOf(CoreTypes().Int32, o.GetRpcMasks()); });
    // The property has no setter; scripts exchange the contents through ReplaceData or Merge.
    TypedProperty<DynNetObject>(HashtableType(), "mData", [](const DynNetObject& o) { return Value(o.mData()); });
    // The same condition as for the date members of GlobalData, asked in the same registration
    // run. extend adds to the type bound above instead of binding it anew.
    if (HostType::Find(String("System.DateTime")))
        extend<DynNetObject>().method("GetTime", [](const DynNetObject& o, const Value& k) { return o.GetTime(Key(k)); });

    // Add is registered twice, for one record and for a whole group. The factory hands a null
    // table on to the constructor, unlike the factory of DynNetObject, which throws.
    bind<DynNetGroup>("DynNetGroup")
        .ctor<>()
        .factory([](const Value& ht, const String& name) { return MakeRef<DynNetGroup>(Table(ht), name); })
        .property("Count", [](const DynNetGroup& g) { return g.Count(); })
        .method("GetChild", &DynNetGroup::GetChild)
        .method("Add", [](DynNetGroup& g, DynNetObject* o) { g.Add(Ref<DynNetObject>(o)); })
        .method("Add", [](DynNetGroup& g, DynNetGroup* other) {
            // The group is dereferenced on the next line, so null has to be stopped here; the
            // single-record form passes its pointer on in a Ref instead.
            if (!other) throw NullReferenceException();
            g.Add(*other);
        })
        .method("Remove", [](DynNetGroup& g, DynNetObject* o) { g.Remove(o); })
        .method("Clear", &DynNetGroup::Clear)
        .method("Duplicate", &DynNetGroup::Duplicate)
        .method("DumpInfo", &DynNetGroup::DumpInfo);
    TypedProperty<DynNetGroup>(ListType(TypeOf<DynNetObject>()), "mDatas", [](const DynNetGroup& g) {
        // The list is rebuilt on every read. Removing an entry from it leaves the group as it was;
        // Remove and Clear of the group are there for that. A script may therefore walk this list
        // and call Remove on the group without disturbing its own walk.
        Ref<ListObject> l = MakeList(TypeOf<DynNetObject>());
        for (const auto& r : g.mDatas) l->Add(Value(r));
        return Value(l);
    });
}

// The order matters: the standard and engine types come first, because the binders below use
// engine types such as Vector2, TextAsset and Component as elements, results and base.
void RegisterOnce() {
    RegisterStandardTypes();
    engine::RegisterEngineBindings();
    BindGlobalData();
    BindEncrypt();
    BindRecords();
    // These two go into the component registry under a text name, apart from the script classes
    // bound above.
    engine::ComponentRegistry::Register<Singleton>(String("Singleton"));
    engine::ComponentRegistry::Register<QuenlorDump>(String("QuenlorDump"));
}

}  // namespace

// May be called from several places and threads; the first call does the work and the others wait
// for it. Should the body throw, the flag stays unset and the next call starts over. Nothing
// called from inside may call this function or CoreDataKeywords again, since entering call_once
// twice on one flag can deadlock.
void RegisterCoreDataBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterNetBindings();   // the session objects' script names, read through gData
        RegisterOnce();
    });
}

// Pairs each script keyword with its bound type, and binds the types first, so a caller need not
// have registered anything. Main is left out here and added by RegisterCoreDataKeywords.
std::vector<std::pair<String, const HostType*>> CoreDataKeywords() {
    RegisterCoreDataBindings();
    const HostType* dynObject = TypeOf<DynObject>();
    const HostType* dynNet = TypeOf<DynNetObject>();
    const HostType* group = TypeOf<DynNetGroup>();
    const HostType* i32 = CoreTypes().Int32;
    // Each closed generic has an entry of its own; the one for DynObject does not cover
    // List<DynObject>. A new record type therefore needs its list, dictionary and pair forms added
    // as far as scripts use them. The KeyValuePair entries, under their full name, are the element
    // types met when walking the int-keyed dictionaries.
    return {
        {String("GlobalData"), TypeOf<GlobalData>()},
        {String("Encrypt"), TypeOf<Encrypt>()},
        {String("DynObject"), dynObject},
        {String("DynObjectDataType"), TypeOf<DynObjectDataType>()},
        {String("List<DynObject>"), ListType(dynObject)},
        {String("Dictionary<int,DynObject>"), DictionaryType(i32, dynObject)},
        {String("SortedDictionary<int,DynObject>"), SortedDictionaryType(i32, dynObject)},
        {String("System.Collections.Generic.KeyValuePair<int,DynObject>"), KeyValuePairType(i32, dynObject)},
        {String("DynNetGroup"), group},
        {String("List<DynNetGroup>"), ListType(group)},
        {String("DynNetObject"), dynNet},
        {String("DynNetObject[]"), dynNet->MakeArrayType(1)},
        {String("List<DynNetObject>"), ListType(dynNet)},
        {String("Dictionary<int,DynNetObject>"), DictionaryType(i32, dynNet)},
        {String("SortedDictionary<int,DynNetObject>"), SortedDictionaryType(i32, dynNet)},
        {String("System.Collections.Generic.KeyValuePair<int,DynNetObject>"), KeyValuePairType(i32, dynNet)},
    };
}

void RegisterCoreDataKeywords(VKS_Environment& env) {
    auto keywords = CoreDataKeywords();
    // The lookup by name can answer null, which the loop skips.
    keywords.emplace_back(String("Main"), HostType::Find(String("Main")));
    for (const auto& [keyword, type] : keywords) {
        // A keyword the environment already knows keeps its type, so this can follow other
        // registrations without replacing what they made.
        if (!type || env.GetTypeByKeywordQuiet(keyword)) continue;
        if (auto made = RegHelper_Type::MakeType(type, keyword)) env.RegType(made);
    }
}

}  // namespace gs
