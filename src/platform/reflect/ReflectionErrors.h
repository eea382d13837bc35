#pragma once
// The reflection error classes, in the platform's hierarchy on top of the foundation's.
#include "platform/clr/Exceptions.h"

namespace gs {

GS_EXCEPTION_CLASS(MemberAccessException, SystemException, "System.MemberAccessException",
                   "Cannot access member.")
GS_EXCEPTION_CLASS(MissingMemberException, MemberAccessException, "System.MissingMemberException",
                   "Member not found.")
GS_EXCEPTION_CLASS(MissingMethodException, MissingMemberException, "System.MissingMethodException",
                   "Method not found.")
GS_EXCEPTION_CLASS(MissingFieldException, MissingMemberException, "System.MissingFieldException",
                   "Field not found.")
GS_EXCEPTION_CLASS(FieldAccessException, MemberAccessException, "System.FieldAccessException",
                   "Attempted to access a field that is not accessible by the caller.")
GS_EXCEPTION_CLASS(AmbiguousMatchException, SystemException, "System.Reflection.AmbiguousMatchException",
                   "Ambiguous match found.")
GS_EXCEPTION_CLASS(TargetException, ApplicationException, "System.Reflection.TargetException",
                   "Non-static method requires a target.")
GS_EXCEPTION_CLASS(TargetParameterCountException, ApplicationException,
                   "System.Reflection.TargetParameterCountException", "Parameter count mismatch.")

}  // namespace gs
