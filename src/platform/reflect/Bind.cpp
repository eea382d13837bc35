/*
 * Holds the non-template half of the binder: name splitting, static classes and enums that have no
 * C++ type. A full name is split first, then a HostType is created, described and registered, in
 * that order, so a registered type already carries its names.
 */
#include "platform/reflect/Bind.h"

namespace gs {

const String& StringOrNull::Required(const char* param) const {
    if (isNull) throw ArgumentNullException(String(param));
    return value;
}

namespace bind_detail {

String Prefixed(const char* prefix, const char* name) {
    std::string s(prefix);
    s += name;
    return String(s.c_str());
}

// Splits at the last '+', then at the last dot before it: "A.B+C" gives namespace "A" and name
// "C", and "B" stays in the full name alone. A null name counts as empty.
void SplitFullName(const char* fullName, String& name, String& ns, String& full) {
    std::string f = fullName ? fullName : "";
    full = String(f.c_str());
    std::size_t plus = f.rfind('+');
    std::string outer = plus == std::string::npos ? f : f.substr(0, plus);
    std::size_t dot = outer.rfind('.');
    ns = dot == std::string::npos ? String() : String(outer.substr(0, dot).c_str());
    std::string shortName;
    if (plus != std::string::npos) shortName = f.substr(plus + 1);
    else shortName = dot == std::string::npos ? f : f.substr(dot + 1);
    name = String(shortName.c_str());
}

}  // namespace bind_detail

Binder<StaticClass> bind_static(const char* fullName) {
    String name, ns, full;
    bind_detail::SplitFullName(fullName, name, ns, full);
    // A name registered earlier is extended, keeping its flags and base.
    if (const HostType* existing = HostType::Find(full)) return Binder<StaticClass>(const_cast<HostType*>(existing));
    HostType* t = HostType::Create(name, ns, TypeFlags::Static | TypeFlags::Abstract | TypeFlags::Sealed, CoreTypes().Object);
    t->SetFullName(full);
    HostType::Register(t);
    return Binder<StaticClass>(t);
}

HostType* DefineEnumType(const char* fullName, const HostType* underlying, std::vector<EnumEntry> values) {
    String name, ns, full;
    bind_detail::SplitFullName(fullName, name, ns, full);
    HostType* t = HostType::Create(name, ns, TypeFlags::ValueType | TypeFlags::Enum | TypeFlags::Sealed, CoreTypes().Enum);
    t->SetFullName(full);
    // A null underlying type means Int32.
    t->SetEnum(underlying ? underlying : CoreTypes().Int32, std::move(values));
    HostType::Register(t);
    return t;
}

}  // namespace gs
