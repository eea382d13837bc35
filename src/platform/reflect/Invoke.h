#pragma once
// The platform's binding and invocation rules, shared by lookups, invoke and the builder.
#include <span>
#include <vector>

#include "platform/reflect/HostType.h"

namespace gs {

// The implicit widenings the binder and invoke accept between primitive kinds (CLR table:
// e.g. Int32 -> Int64, Single, Double; Byte -> Char ...). Identity counts as widening.
bool CanWidenPrimitive(ValueKind from, ValueKind to) noexcept;

// Whether an argument of type `arg` binds to a parameter of type `param` (identical,
// object parameter, assignable reference, primitive widening).
bool BinderAccepts(const HostType* param, const HostType* arg) noexcept;

// The most specific of `candidates` (all of one name) whose parameters accept `types`;
// null when none fits; AmbiguousMatchException on a tie. Only when none takes the types as
// they are, a `params` array in expanded form (the extra arguments as its elements) counts.
const MethodInfo* SelectMethod(const std::vector<const MethodInfo*>& candidates,
                               std::span<const HostType* const> types);
// As SelectMethod, by argument values: a null argument fits any reference parameter, and
// trailing optional parameters may be left out.
const MethodInfo* SelectByValues(const std::vector<const MethodInfo*>& candidates, std::span<const Value> args);

// What invoke does with an argument for a parameter of type `param`: the value unchanged
// when it is already an instance (or null for a reference type), widened when the
// primitive widening allows (enums count as their underlying type), a value type's default
// for null. `ok` false when none applies.
Value CoerceArgument(const Value& v, const HostType* param, bool& ok);
// Same, raising ArgumentException "Object of type 'X' cannot be converted to type 'Y'.".
Value CoerceArgumentOrThrow(const Value& v, const HostType* param);
// True when `v` can be passed to `param` without any change.
bool FitsExactly(const Value& v, const HostType* param) noexcept;

namespace detail {
// Members of a new array type (Length, GetValue, SetValue ...); defined with the collections.
void BuildArrayMembers(HostType& arrayType);
// The concrete type of the collections' enumerators.
const HostType* EnumeratorType();
}  // namespace detail

}  // namespace gs

#include "platform/clr/Exceptions.h"

namespace gs {
// Raised by a member body that refuses an argument before doing anything: invoke reports
// it as a plain ArgumentException instead of wrapping it as an error of the member.
class ArgumentRefused : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};
[[noreturn]] void ThrowCannotConvert(const Value& v, const HostType* to);
}  // namespace gs
