#pragma once
// RegHelper_Type: the script type standing for one host type (keyword, identity, member
// table, conversions and the host type's operator methods). MakeType picks a plain adapter
// or, for a delegate type, the delegate adapter of its invoke signature's shape.
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "platform/reflect/HostType.h"
#include "script/IVKS_Type.h"

namespace gs {

// The delegate adapter shapes, by invoke signature.
enum class VKS_DeleShape {
    NotDelegate,
    Action0,         // RegHelper_DeleAction
    Action1,         // RegHelper_DeleAction<T>
    Action2,         // RegHelper_DeleAction<T, T1>
    Action3,         // RegHelper_DeleAction<T, T1, T2>
    NonVoidAction0,  // RegHelper_DeleNonVoidAction<ReturnType>
    NonVoidAction1,  // RegHelper_DeleNonVoidAction<ReturnType, T>
    NonVoidAction2,  // RegHelper_DeleNonVoidAction<ReturnType, T, T1>
    NonVoidAction3,  // RegHelper_DeleNonVoidAction<ReturnType, T, T1, T2>
};

struct VKS_DeleShapeInfo {
    VKS_DeleShape shape = VKS_DeleShape::NotDelegate;
    std::vector<const HostType*> typeArgs;   // in the adapter's order: result first for NonVoid
};

class RegHelper_Type : public IVKS_Type {
public:
    // Keyword: the host type's short name; delegate types accepted.
    explicit RegHelper_Type(const HostType* type);
    // Keyword: setkeyword without spaces, or the short name when absent. Delegate types are
    // refused: "你想注册的Type是一个Delegate，需要用特别的注册方法".
    RegHelper_Type(const HostType* type, const std::optional<String>& setkeyword);

    // The adapter for a registration. "还没有支持这么多参数的委托" for a delegate of 4+ parameters.
    static Ref<RegHelper_Type> MakeType(const HostType* type, const std::optional<String>& keyword);
    static Ref<RegHelper_Type> Make(const HostType* t, const std::optional<String>& k) { return MakeType(t, k); }
    static Ref<RegHelper_Type> MakeClass(const HostType* t, const std::optional<String>& k) { return MakeType(t, k); }
    static Ref<RegHelper_Type> MakeDelegate(const HostType* t, const std::optional<String>& k) { return MakeType(t, k); }
    // The shape MakeType chooses (NotDelegate for other types); same errors as MakeType.
    static VKS_DeleShapeInfo DelegateShapeOf(const HostType* type);
    static bool IsDelegateType(const HostType* type) noexcept;

    String keyword() override { return keyword_; }
    String _namespace() override;
    VKType* type() override { return type_; }
    Value DefValue() override { return Value(); }
    std::shared_ptr<IVKS_Value> MakeValue(const Value& value) override;
    Value ConvertTo(VKS_Content& content, const Value& src, VKType* targetType) override;
    Value Math2Value(VKS_Content& content, char16_t code, const Value& left, const VKS_TypedValue& right,
                     VKType*& returntype) override;
    bool MathLogic(VKS_Content& content, logictoken code, const Value& left, const VKS_TypedValue& right) override;
    // The member table, made on first use (no reflection work before that).
    IVKS_TypeFunction* function() override;

    const HostType* const _type;

protected:
    struct DeleTag {};
    // Accepts delegate types; the form subclasses and MakeType use.
    RegHelper_Type(const HostType* type, const std::optional<String>& setkeyword, DeleTag);

private:
    String keyword_;
    VKType* type_;
    // Made on first use; script threads of one environment may ask at once.
    std::atomic<IVKS_TypeFunction*> function_{nullptr};

public:
    ~RegHelper_Type() override;
};

// The delegate adapter of a shape over its type arguments (defined with the delegate bridge).
Ref<RegHelper_Type> MakeDelegateAdapter(const VKS_DeleShapeInfo& shape, const HostType* type,
                                        const std::optional<String>& keyword);

// The platform's general conversion of a boxed value to a primitive kind (Convert.ToXxx):
// range-checked (OverflowException), floating point rounded half to even, null gives zero,
// text parsed; other values InvalidCastException.
Value VKS_ConvertChangeType(const Value& v, ValueKind target);

}  // namespace gs
