#pragma once
// The literal nodes: each evaluation answers a new cell with the node's type and value,
// so writing into the answered cell never changes the literal.
#include <type_traits>

#include "platform/reflect/HostType.h"
#include "script/IVKS_Type.h"
#include "script/VKType.h"

namespace gs {

class SType;
class SInstance;

// A literal of host type T: bool, char16_t, double, float, int32_t, int64_t or String.
template <class T>
class VKS_Value_Value final : public IVKS_Value {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, double> ||
                  std::is_same_v<T, float> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                  std::is_same_v<T, String>);

public:
    explicit VKS_Value_Value(T v) : value_(Value(v)), type_(VKType::From(TypeOf<T>())), value_value(std::move(v)) {}
    VKType* type() const override { return type_; }
    const Value& value() const override { return value_; }
    // The type's Name + "|" + the value's text.
    String ToString() const override { return type_->Name() + String("|") + value_.ToString(); }

private:
    Value value_;      // boxed once
    VKType* type_;

public:
    const T value_value;
};

class VKS_Value_Null final : public IVKS_Value {
public:
    VKType* type() const override { return nullptr; }
    const Value& value() const override { return null_; }
    String ToString() const override { return String("<unknown> null"); }
    String Dump() const { return ToString(); }

private:
    Value null_;
};

// A literal of any host type, filled by the host type adapter.
class VKS_Value_Object final : public IVKS_Value {
public:
    explicit VKS_Value_Object(const HostType* hostType) : type_(VKType::From(hostType)) {}
    VKType* type() const override { return type_; }
    const Value& value() const override { return value_value; }
    String ToString() const override { return String("Vusk.VKS_Value_Object"); }

    Value value_value;

private:
    VKType* type_;
};

// A script instance literal.
class VKS_Value_ScriptValue final : public IVKS_Value {
public:
    VKS_Value_ScriptValue(Ref<SType> type, Ref<SInstance> instance);
    ~VKS_Value_ScriptValue() override;
    VKType* type() const override { return type_; }
    const Value& value() const override { return value_; }
    // The class Name + "|" + the instance's text.
    String ToString() const override;

    const Ref<SType> value_type;
    const Ref<SInstance> value_value;

private:
    VKType* type_;
    Value value_;
};

}  // namespace gs
