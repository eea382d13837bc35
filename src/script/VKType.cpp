#include "script/VKType.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/clr/Exceptions.h"
#include "script/SType.h"

namespace gs {
namespace {

struct Interning {
    std::mutex hostLock;
    std::unordered_map<const HostType*, VKType*> types;
    std::mutex scriptLock;
    std::unordered_map<SType*, VKType*> stypes;
};

Interning& interning() {
    static Interning* i = new Interning();   // identities live for the whole process
    return *i;
}

HostType* engineType(const char* name, const HostType* base) {
    HostType* t = HostType::Create(String(name), String("Vusk"), TypeFlags::None, base);
    HostType::Register(t);
    return t;
}

int8_t numericRankOf(const HostType* t) noexcept {
    const CoreTypeSet& c = CoreTypes();
    const HostType* list[] = {c.Double, c.Single, c.Int64, c.UInt64, c.Int32, c.UInt32,
                              c.Int16,  c.UInt16, c.SByte, c.Byte,   c.Char};
    for (int8_t i = 0; i < 11; ++i)
        if (list[i] == t) return i;
    return -1;
}

}  // namespace

VKType::VKType(const HostType* t) noexcept : type(t), stype(nullptr), numericRank(numericRankOf(t)) {}

VKType* VKType::From(const HostType* type) {
    if (!type) throw ArgumentNullException(String("key"));
    // Identities are never freed, so a thread may remember the ones it looked up and skip
    // the lock the next time (results of host calls ask for the same few types).
    struct Recent {
        const HostType* key;
        VKType* id;
    };
    thread_local Recent recent[64] = {};
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (slot.key == type) return slot.id;
    VKType* found = FromLocked(type);
    slot.key = type;
    slot.id = found;
    return found;
}

VKType* VKType::FromLocked(const HostType* type) {
    Interning& in = interning();
    std::lock_guard<std::mutex> g(in.hostLock);
    auto it = in.types.find(type);
    if (it != in.types.end()) return it->second;
    VKType* t = new VKType(type);
    in.types.emplace(type, t);
    return t;
}

VKType* VKType::From(SType* stype) {
    if (!stype) throw ArgumentNullException(String("key"));
    Interning& in = interning();
    std::lock_guard<std::mutex> g(in.scriptLock);
    auto it = in.stypes.find(stype);
    if (it != in.stypes.end()) return it->second;
    stype->Retain();   // the map keeps the class for as long as its identity exists: forever
    VKType* t = new VKType(stype);
    in.stypes.emplace(stype, t);
    return t;
}

String VKType::ToString() const {
    if (type) return type->FullName();
    return EngineTypes().SType->FullName();
}

String VKType::Name() const {
    if (type) return type->Name();
    return stype->Name;
}

String VKType::NameSpace() const {
    if (type) return type->Namespace();
    return stype->Namespace;
}

const VKS_EngineTypes& EngineTypes() {
    static const VKS_EngineTypes t = [] {
        VKS_EngineTypes e{};
        const HostType* obj = CoreTypes().Object;
        e.SType = engineType("SType", obj);
        HostType* var = HostType::Create(String("var"), String("Vusk"), TypeFlags::Sealed, obj);
        var->SetFullName(String("Vusk.VKS_Type_Var+var"));
        HostType::Register(var);
        e.VarMarker = var;
        e.DeleFunction = engineType("DeleFunction", obj);
        e.DeleLambda = engineType("DeleLambda", obj);
        e.DeleEvent = engineType("DeleEvent", obj);
        e.SInstance = engineType("SInstance", obj);
        e.Content = engineType("VKS_Content", obj);
        e.NotScipt = engineType("NotScipt", obj);
        return e;
    }();
    return t;
}

std::atomic<const VKS_CoreIds*> detail::coreIds{nullptr};

const VKS_CoreIds& detail::MakeCoreIds() {
    static const VKS_CoreIds ids = [] {
        const CoreTypeSet& c = CoreTypes();
        VKS_CoreIds i{};
        i.Void = VKType::From(c.Void);
        i.Bool = VKType::From(c.Boolean);
        i.Char = VKType::From(c.Char);
        i.SByte = VKType::From(c.SByte);
        i.Byte = VKType::From(c.Byte);
        i.Int16 = VKType::From(c.Int16);
        i.UInt16 = VKType::From(c.UInt16);
        i.Int32 = VKType::From(c.Int32);
        i.UInt32 = VKType::From(c.UInt32);
        i.Int64 = VKType::From(c.Int64);
        i.UInt64 = VKType::From(c.UInt64);
        i.Single = VKType::From(c.Single);
        i.Double = VKType::From(c.Double);
        i.String = VKType::From(c.String);
        i.Object = VKType::From(c.Object);
        i.Var = VKType::From(EngineTypes().VarMarker);
        return i;
    }();
    coreIds.store(&ids, std::memory_order_release);
    return ids;
}

}  // namespace gs
