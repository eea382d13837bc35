#pragma once
// The reflection error classes, in the platform's hierarchy on top of the foundation's.
#include "platform/clr/Exceptions.h"

namespace gs {

#define GS_REFLECT_ERROR(Name, Base, FullName, DefaultMessage)                                      \
    class Name : public Base {                                                                      \
    public:                                                                                         \
        Name() : Base(String(DefaultMessage)) {}                                                    \
        explicit Name(String message) : Base(std::move(message)) {}                                \
        Name(String message, std::shared_ptr<const Exception> inner)                               \
            : Base(std::move(message), std::move(inner)) {}                                        \
        GS_EXCEPTION_COMMON(Name, FullName)                                                         \
    };

GS_REFLECT_ERROR(MemberAccessException, SystemException, "System.MemberAccessException",
                 "Cannot access member.")
GS_REFLECT_ERROR(MissingMemberException, MemberAccessException, "System.MissingMemberException",
                 "Member not found.")
GS_REFLECT_ERROR(MissingMethodException, MissingMemberException, "System.MissingMethodException",
                 "Method not found.")
GS_REFLECT_ERROR(MissingFieldException, MissingMemberException, "System.MissingFieldException",
                 "Field not found.")
GS_REFLECT_ERROR(FieldAccessException, MemberAccessException, "System.FieldAccessException",
                 "Attempted to access a field that is not accessible by the caller.")
GS_REFLECT_ERROR(AmbiguousMatchException, SystemException, "System.Reflection.AmbiguousMatchException",
                 "Ambiguous match found.")
GS_REFLECT_ERROR(TargetException, ApplicationException, "System.Reflection.TargetException",
                 "Non-static method requires a target.")
GS_REFLECT_ERROR(TargetParameterCountException, ApplicationException,
                 "System.Reflection.TargetParameterCountException", "Parameter count mismatch.")

#undef GS_REFLECT_ERROR

}  // namespace gs
