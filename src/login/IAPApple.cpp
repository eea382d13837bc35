#include "login/IAPApple.h"

#include "core/Main.h"

namespace gs {

void IAPApple::OnShowTips(const String& result) { Main::ShowTipsBox(result); }

bool IAPApple::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name != String("OnShowTips")) return Component::ReceiveMessage(name, arg);
    OnShowTips(arg && arg->IsString() ? arg->AsString() : String());
    return true;
}

}  // namespace gs
