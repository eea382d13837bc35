// The facade's share, photo and notice entries.
#include "core/DynScirptBehaviour.h"
#include "core/Main.h"
#include "login/PanelKvoLogin.h"
#include "login/Payment.h"
#include "login/QuenlorSDK.h"
#include "platform/clr/Log.h"
#include "platform/widgets/UITweener.h"

namespace gs {

gs::WeakRef<engine::Component> QuenlorSDK::mDsbShareNotify;

void QuenlorSDK::Share(const String& sceneType, const String& msgType, const String& msg, engine::Rect rect,
                       engine::Component* dsbNotify, int32_t qualityJPG) {
    (void)sceneType;
    (void)msg;   // handed to no share service in this build
    mDsbShareNotify = gs::WeakRef<engine::Component>(dsbNotify);
    QuenlorSDK* sdk = mInstance.Lock().Get();
    if (!engine::Alive(sdk)) {
        log::Warning(String("QuenlorSDK.Share: no facade object"));
        return;
    }
    sdk->StartRoutine(sdk->CorShare(msgType, rect, qualityJPG));
}

void QuenlorSDK::SavePhoto(engine::Rect rect, int32_t qualityJPG) {
    QuenlorSDK* sdk = mInstance.Lock().Get();
    if (!engine::Alive(sdk)) {
        log::Warning(String("QuenlorSDK.SavePhoto: no facade object"));
        return;
    }
    sdk->StartRoutine(sdk->CorSavePhoto(rect, qualityJPG));
}

engine::Routine QuenlorSDK::CorShare(String msgType, engine::Rect rect, int32_t qualityJPG) {
    co_await engine::EndOfFrame();
    if (msgType == String("img")) Payment::TakePhoto(rect, qualityJPG);
}

engine::Routine QuenlorSDK::CorSavePhoto(engine::Rect rect, int32_t qualityJPG) {
    co_await engine::EndOfFrame();
    Payment::TakePhoto(rect, qualityJPG);
}

void QuenlorSDK::OnShareSuccess(const String& result) {
    (void)result;
    log::Warning(String("OnShareSuccess"));
    if (auto* dsb = dynamic_cast<DynScirptBehaviour*>(mDsbShareNotify.Lock().Get()); engine::Alive(dsb))
        dsb->CallFunctionDelay(String("OnShareSuccess"), {}, 0);
}

void QuenlorSDK::ShowNotice() {
    PanelKvoLogin* login = PanelKvoLogin::Current();
    if (!login || !engine::Alive(login->noticeGo)) return;
    for (auto* t : login->noticeGo->GetComponentsInChildren<widgets::UITweener>(true)) {
        t->Reset();
        t->PlayForward();
    }
    login->noticeGo->SetActive(true);
}

}  // namespace gs
