/*
 * Holds integers, texts, objects and floats in four separate insertion-ordered stores, so one key
 * may carry a value of each type at once and must be read back with the type it was written with.
 * Setters and getters first pass the key through the map for that type, then use the matching
 * store. The constructor makes all four stores or none. Without them the accessors throw, while
 * copying, dumping and the reference walk pass over what is absent.
 */
#include "core/DynObject.h"

#include "core/GlobalData.h"
#include "core/ObfuscationMaps.h"
#include "core/Logger.h"
#include "platform/clr/Exceptions.h"
#include "platform/clr/Number.h"
#include "platform/clr/StringBuilder.h"

namespace gs {
namespace {

template <class P>
P& Need(const std::unique_ptr<P>& store) {
    // Stops an access to a bag without stores with an exception, where a plain dereference would
    // be undefined behaviour.
    if (!store) throw NullReferenceException();
    return *store;
}

// A null object adds nothing after the equals sign, so its entry dumps as "[key=]".
String TextOf(const Value& v) { return v.IsNull() ? String() : v.ToString(); }

}  // namespace

DynObject::DynObject(DynObjectDataType dt) {
    GcTrack();
    if (static_cast<int32_t>(dt) < 0) return;
    mInts = std::make_unique<OrderedStore<int32_t>>();
    mStrings = std::make_unique<OrderedStore<String>>();
    mObjects = std::make_unique<OrderedStore<Value>>();
    mFloats = std::make_unique<OrderedStore<float>>();
}

Ref<DynObject> DynObject::NewInstance(DynObjectDataType dt) { return MakeRef<DynObject>(dt); }

Ref<DynObject> DynObject::Duplicate() const {
    // As the stores exist together or not at all, flags is 15 or 0. The 0 has to become -1 below,
    // because the constructor makes every store for 0.
    int32_t flags = (mInts ? 1 : 0) | (mStrings ? 2 : 0) | (mObjects ? 4 : 0) | (mFloats ? 8 : 0);
    // A record without stores copies to one without stores.
    Ref<DynObject> copy = MakeRef<DynObject>(flags ? static_cast<DynObjectDataType>(flags)
                                                   : static_cast<DynObjectDataType>(-1));
    if (mInts)
        for (const auto& [k, v] : mInts->Items()) copy->SetInt(k, v);
    if (mStrings)
        for (const auto& [k, v] : mStrings->Items()) copy->SetString(k, v);
    if (mObjects)
        for (const auto& [k, v] : mObjects->Items()) copy->SetObject(k, v);
    if (mFloats)
        for (const auto& [k, v] : mFloats->Items()) copy->SetFloat(k, v);
    return copy;
}

// Each setter uses the same key map as the getter of its type; a different map on one side could
// send the read to another entry.
void DynObject::SetInt(const String& key, int32_t v) { Need(mInts).Set(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetInts, key), v); }
void DynObject::SetFloat(const String& key, float v) { Need(mFloats).Set(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetFloats, key), v); }
void DynObject::SetString(const String& key, const String& v) { Need(mStrings).Set(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetStrings, key), v); }
void DynObject::SetObject(const String& key, const Value& v) { Need(mObjects).Set(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetObjects, key), v); }

int32_t DynObject::GetInt(const String& key, int32_t iDefault) const {
    // Find returns a pointer into the store's vector, which a later insertion may move, so the
    // value is copied out at once.
    const int32_t* v = Need(mInts).Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetInts, key));
    return v ? *v : iDefault;
}
float DynObject::GetFloat(const String& key, float fDefault) const {
    const float* v = Need(mFloats).Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetFloats, key));
    return v ? *v : fDefault;
}
String DynObject::GetString(const String& key, const String& strDefault) const {
    const String* v = Need(mStrings).Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetStrings, key));
    return v ? *v : strDefault;
}
Value DynObject::GetObject(const String& key, const Value& oDefault) const {
    const Value* v = Need(mObjects).Find(ObfuscationMaps::LookupRef(ObfuscationMaps::GetSetObjects, key));
    return v ? *v : oDefault;
}

// One shared bit is enough: mask 6 against a stored 4 gives 4, so true, and against a stored 8
// gives 0, so false. A missing key counts as 0.
bool DynObject::getMask(const String& key, int32_t mask) const { return (mask & GetInt(key, 0)) > 0; }

String DynObject::DumpText() const {
    StringBuilder sb;
    auto entry = [&sb](const String& k, const String& v) {
        sb.Append(String("["));
        sb.Append(k);
        sb.Append(String("="));
        sb.Append(v);
        sb.Append(String("]"));
    };
    if (mInts)
        for (const auto& [k, v] : mInts->Items()) entry(k, Number::ToString(v));
    if (mStrings)
        for (const auto& [k, v] : mStrings->Items()) entry(k, v);
    if (mObjects)
        for (const auto& [k, v] : mObjects->Items()) entry(k, TextOf(v));
    if (mFloats)
        for (const auto& [k, v] : mFloats->Items()) entry(k, Number::ToString(v));
    return sb.ToString();
}

void DynObject::DumpInfo() const { Logger::LogInfo(DumpText()); }

void DynObject::Traverse(RefVisitor& v) const {
    // Only the object store can hold references to other objects; numbers and texts have nothing
    // to visit.
    if (mObjects)
        for (const auto& item : mObjects->Items()) v.Visit(item.second);
}

void DynObject::ClearRefs() {
    // Empties the store but keeps it allocated, so a later SetObject or GetObject still works
    // instead of throwing.
    if (mObjects) mObjects->Clear();
}

}  // namespace gs
