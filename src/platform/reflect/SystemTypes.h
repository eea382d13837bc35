#pragma once
// Host objects behind the standard-library types bound in SystemTypes.cpp.
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs {

// System.Threading.Thread as scripts see it: the calling thread (CurrentThread) and the
// statics. Scripts start threads through the script host, not through this type.
class ThreadObject final : public Object {
public:
    GS_HOST_OBJECT(ThreadObject)
    static Ref<ThreadObject> Current();
    int32_t id = 0;
    String name;
    bool nameSet = false;
    bool background = false;
};

// System.Type: the type object a script holds (`x.GetType()`), one per HostType, so two
// type objects of one type are the same object.
class TypeObject final : public Object {
public:
    GS_HOST_OBJECT(TypeObject)
    static Ref<TypeObject> Of(const HostType* t);   // null for null
    const HostType* Type() const noexcept { return type_; }
    String ToString() const override;

private:
    explicit TypeObject(const HostType* t) : type_(t) {}
    const HostType* type_;
};

// The HostType a script passes as a type object (null for null); ArgumentException for any
// other value.
const HostType* HostTypeOfTypeObject(const Value& v);

}  // namespace gs
