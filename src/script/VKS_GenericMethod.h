#pragma once
// Generic host methods (GetComponent<T>(), Load<T>(string) ...): a definition per method,
// closed at run time over the type arguments a script writes between angle brackets.
//
// The host type descriptors list only closed members, so generic definitions live in this
// registry beside them, keyed by the declaring type. Register them at start-up, before
// scripts run; lookups are safe from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/reflect/HostType.h"

namespace gs {

class GenericMethodDefinition {
public:
    // What closing over a list of type arguments produces.
    struct Closed {
        const HostType* returnType = nullptr;
        std::vector<ParameterInfo> params;
        MethodBody body;
    };
    using Closer = std::function<Closed(std::span<const HostType* const> typeArgs)>;

    // `pattern` has one entry per parameter: the parameter's host type, or null where the
    // parameter is a generic parameter or a generic type over one (it matches any argument).
    GenericMethodDefinition(const HostType* declaring, String name, bool isStatic, int32_t arity,
                            std::vector<const HostType*> pattern, Closer closer);

    const HostType* DeclaringType() const noexcept { return declaring_; }
    const String& Name() const noexcept { return name_; }
    bool IsStatic() const noexcept { return static_; }
    int32_t Arity() const noexcept { return arity_; }
    const std::vector<const HostType*>& Pattern() const noexcept { return pattern_; }

    // The method closed over `typeArgs`: one MethodInfo per argument list for the process
    // life. ArgumentException when the count differs from the arity or an argument is null.
    const MethodInfo* MakeGenericMethod(std::span<const HostType* const> typeArgs) const;

private:
    const HostType* declaring_;
    String name_;
    bool static_;
    int32_t arity_;
    std::vector<const HostType*> pattern_;
    Closer closer_;
    mutable std::mutex lock_;
    mutable std::vector<std::pair<std::vector<const HostType*>, std::unique_ptr<MethodInfo>>> closed_;
};

// Registers a definition (owned by the registry for the process life).
const GenericMethodDefinition* DefineGenericMethod(const HostType* declaring, String name, bool isStatic,
                                                   int32_t arity, std::vector<const HostType*> pattern,
                                                   GenericMethodDefinition::Closer closer);

// The generic definitions a type offers, as reflection lists methods: instance ones declared
// here and by its bases (most derived first), then this type's own statics.
std::vector<const GenericMethodDefinition*> GenericMethodsOf(const HostType* type);

}  // namespace gs
