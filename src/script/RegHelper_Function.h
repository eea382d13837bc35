#pragma once
// RegHelper_Function: one host delegate as a global script function, called by a bare name.
#include <optional>
#include <vector>

#include "platform/reflect/Delegate.h"
#include "script/IVKS_Environment.h"

namespace gs {

class RegHelper_Function final : public IVKS_Function {
public:
    // Keyword: the name of the delegate's method (its Invoke for a handler delegate).
    explicit RegHelper_Function(Ref<Delegate> dele);
    // Keyword: setkeyword as given (spaces kept), or the method's name when absent.
    RegHelper_Function(Ref<Delegate> dele, const std::optional<String>& setkeyword);

    String keyword() override { return keyword_; }
    // Arguments converted to the declared parameter types by their own script types; missing
    // ones take the declared defaults; extra ones are ignored. The result cell is typed by
    // the declared result type.
    VKS_CellRef Call(VKS_Content& content, const VKS_CellList& params) override;

    const Ref<Delegate> dele;
    std::vector<Value> defvalues;
    std::vector<bool> hasdefault;
    std::vector<const HostType*> paramtype;
    const HostType* returntype = nullptr;

private:
    String keyword_;
};

}  // namespace gs
