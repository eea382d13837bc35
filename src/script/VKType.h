#pragma once
// VKType: the interned identity of a host type or of a script class. Type tests are
// pointer comparisons; identities live for the whole process and are shared by every
// environment.
#include <atomic>
#include <cstdint>

#include "platform/clr/String.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs {

class SType;

class VKType {
public:
    VKType(const VKType&) = delete;
    VKType& operator=(const VKType&) = delete;

    // The one identity of a host type / script class. Null is refused with ArgumentNullException.
    // Safe for concurrent callers.
    static VKType* From(const HostType* type);
    static VKType* From(SType* stype);
    static VKType* From(const Ref<SType>& stype) { return From(stype.Get()); }

    // The host type / script class an identity stands for; null for the other kind or a null identity.
    static const HostType* ToHostType(const VKType* t) noexcept { return t ? t->type : nullptr; }
    static SType* ToSType(const VKType* t) noexcept { return t ? t->stype : nullptr; }

    // Host type: its full name. Script class: the host name of the class record, the same
    // for every class.
    String ToString() const;
    String Name() const;
    String NameSpace() const;

    const HostType* const type;   // exactly one of the two is set
    SType* const stype;
    // Rank of the host type among the eleven number types (double 0 ... char 10), else -1.
    const int8_t numericRank;

private:
    static VKType* FromLocked(const HostType* type);
    explicit VKType(const HostType* t) noexcept;
    explicit VKType(SType* s) noexcept : type(nullptr), stype(s), numericRank(-1) {}
};

// Host types of the engine's own classes, in the engine's namespace "Vusk".
struct VKS_EngineTypes {
    const HostType* SType;        // the script-class record
    const HostType* VarMarker;    // VKS_Type_Var.var, the identity of `var`
    const HostType* DeleFunction;
    const HostType* DeleLambda;
    const HostType* DeleEvent;
    const HostType* SInstance;
    const HostType* Content;     // VKS_Content
    const HostType* NotScipt;    // Vusk.NotScipt: the attribute that keeps a class out of scripts
};
const VKS_EngineTypes& EngineTypes();

// Identities that the hot paths use, made once.
struct VKS_CoreIds {
    VKType* Void;
    VKType* Bool;
    VKType* Char;
    VKType* SByte;
    VKType* Byte;
    VKType* Int16;
    VKType* UInt16;
    VKType* Int32;
    VKType* UInt32;
    VKType* Int64;
    VKType* UInt64;
    VKType* Single;
    VKType* Double;
    VKType* String;
    VKType* Object;
    VKType* Var;
};
namespace detail {
// Set once the identities are made; the inline read below then skips the call and its guard.
extern std::atomic<const VKS_CoreIds*> coreIds;
const VKS_CoreIds& MakeCoreIds();
}  // namespace detail
inline const VKS_CoreIds& CoreIds() {
    if (const VKS_CoreIds* p = detail::coreIds.load(std::memory_order_acquire)) [[likely]] return *p;
    return detail::MakeCoreIds();
}

}  // namespace gs
