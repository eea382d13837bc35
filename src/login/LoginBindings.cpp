#include "login/LoginBindings.h"

#include <mutex>

#include "login/AssetContent.h"
#include "login/ChannelSDKHandle.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelKvoLogin.h"
#include "login/QuenlorSDK.h"
#include "login/UserSystem.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/Serialize.h"
#include "platform/reflect/Bind.h"

namespace gs {

using namespace engine;

void RegisterLoginBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        gs::bind<AssetContent>("PanelKvoLogin+AssetContent")
            .field("rt", &AssetContent::rt)
            .field("url", &AssetContent::url)
            .field("fileName", &AssetContent::fileName)
            .field("size", &AssetContent::size)
            .field("isExist", &AssetContent::isExist)
            .field("isStreamingAssets", &AssetContent::isStreamingAssets)
            .property("urlLocal", [](const AssetContent& a) { return a.urlLocal(); })
            .property("DumpInfo", [](const AssetContent& a) { return a.DumpInfo(); })
            .method("CheckExist", [](AssetContent& a) { a.CheckExist(); })
            .method("Cache", [](AssetContent& a) { a.Cache(); })
            .static_method("CacheClear", [] { AssetContent::CacheClear(); });

        ComponentRegistry::Register<PanelKvoLogin>(String("PanelKvoLogin"));
        gs::bind<PanelKvoLogin>("PanelKvoLogin")
            .base<Component>()
            .field("initDone", &PanelKvoLogin::initDone)
            .method("GetServerInfo", [](PanelKvoLogin& p) { p.GetServerInfo(); })
            .method("OnClickEnterGame", [](PanelKvoLogin& p) { p.OnClickEnterGame(); })
            .method("OnClickSwitchAccount", [](PanelKvoLogin& p) { p.OnClickSwitchAccount(); })
            .method("ConfrimEnter", [](PanelKvoLogin& p) { p.ConfrimEnter(); })
            .method("CheckEnterGame", [](PanelKvoLogin& p) { p.CheckEnterGame(); })
            .method("OnRemindDownloadConfrimOK", [](PanelKvoLogin& p) { p.OnRemindDownloadConfrimOK(); })
            .static_field("xieYiGou", &PanelKvoLogin::xieYiGou);

        ComponentRegistry::Register<PanelDownloadAndLoading>(String("PanelDownloadAndLoading"));
        gs::bind<PanelDownloadAndLoading>("PanelDownloadAndLoading")
            .base<Component>()
            .method("Reset", [](PanelDownloadAndLoading& p) { p.Reset(); })
            .static_field("waittingDataSynFromServer", &PanelDownloadAndLoading::waittingDataSynFromServer);

        // The listener is not for the scripts; templates may still name it.
        ComponentRegistry::Register<ChannelSDKHandle>(String("ChannelSDKHandle"));

        ComponentRegistry::Register<QuenlorSDK>(String("QuenlorSDK"));
        gs::bind<QuenlorSDK>("QuenlorSDK")
            .base<Component>()
            .static_method("GetPackageName", [] { return QuenlorSDK::GetPackageName(); })
            .static_method("Init", [] { QuenlorSDK::Init(); })
            .static_method("LoginReady", [] { QuenlorSDK::LoginReady(); })
            .static_method("Login", [] { QuenlorSDK::Login(); })
            .static_method("Logout", [] { QuenlorSDK::Logout(); })
            .static_method("Switch", [] { QuenlorSDK::Switch(); })
            .static_method("OnLoginFaildFromServer", [] { QuenlorSDK::OnLoginFaildFromServer(); })
            .static_method("StartLogin", [] { QuenlorSDK::StartLogin(); })
            .static_method("QuitGame", [] { return QuenlorSDK::QuitGame(); })
            .static_method("Exit", [] { QuenlorSDK::Exit(); })
            .static_field("isInitOK", &QuenlorSDK::isInitOK);

        ComponentRegistry::Register<UserSystem>(String("UserSystem"));
        gs::bind<UserSystem>("UserSystem")
            .base<Component>()
            .static_field("mUid", &UserSystem::mUid)
            .static_method("LoadLoginedAccountLvAndHeadicon",
                           [](const String& uid) { UserSystem::LoadLoginedAccountLvAndHeadicon(uid); })
            .static_method("SetLoginedAccountLvAndHeadicon", [](int32_t lv, int32_t h, int32_t p, int32_t x) {
                UserSystem::SetLoginedAccountLvAndHeadicon(lv, h, p, x);
            });
    });
}

}  // namespace gs
