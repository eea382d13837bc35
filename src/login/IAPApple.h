#pragma once
// The store-payment hook of another platform: empty here, but the scripts name it and the
// platform side may still send it tips.
#include "platform/clr/String.h"
#include "platform/engine/Component.h"
#include "platform/reflect/HostType.h"

namespace gs {

class IAPApple final : public engine::Component {
public:
    GS_HOST_OBJECT(IAPApple)
    static void Pay(const String& productId) { (void)productId; }
    static void Init() {}
    static void RetryPay(bool retry) { (void)retry; }
    static void RemoveRetry(const String& id) { (void)id; }
    void OnShowTips(const String& result);
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

}  // namespace gs
