#include "login/LoginBindings.h"

#include <mutex>

#include "login/AssetContent.h"
#include "core/DynScirptBehaviour.h"
#include "login/ChannelSDKHandle.h"
#include "login/IAPApple.h"
#include "login/LoginPanels.h"
#include "login/PanelDownloadAndLoading.h"
#include "login/PanelConfrimUpdate.h"
#include "login/PanelKvoLogin.h"
#include "login/PanelServerList.h"
#include "login/PanelUser.h"
#include "login/Payment.h"
#include "login/QuenlorSDK.h"
#include "login/UserSystem.h"
#include "platform/engine/Bindings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Serialize.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/sdk/AndroidSide.h"
#include "ui/UiBindings.h"

namespace gs {

using namespace engine;

void RegisterLoginBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterUiBindings();   // names BundleType before the map type below closes over it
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
            .property("selectServer", [](PanelKvoLogin& p) { return p.selectServer(); },
                      [](PanelKvoLogin& p, ServerList* s) { p.set_selectServer(Ref<ServerList>(s)); })
            .method("CreateAssetContent",
                    [](PanelKvoLogin& p, const String& url, BundleType rt) {
                        if (rt < BundleType::Cs || rt > BundleType::Effect)
                            throw ArgumentOutOfRangeException(String("rt"), String("not a bundle category"));
                        return p.CreateAssetContent(url, rt);
                    })
            .method("StartCorLoadCS",
                    [](PanelKvoLogin& p, AssetContent* ac) {
                        if (!ac) throw ArgumentNullException(String("ac"));
                        p.StartCorLoadCS(Ref<AssetContent>(ac));
                    })
            // Started on the controller: the scripts cannot hand a routine to StartCoroutine.
            .method("httpGet", [](PanelKvoLogin& p, const String& url) { p.StartRoutine(p.httpGet(url)); })
            .method("httpPost", [](PanelKvoLogin& p, const String& url, const WWWForm& form) {
                p.StartRoutine(p.httpPost(url, form));
            })
            .method("OnDownloadConfrimOK", [](PanelKvoLogin& p) { p.OnDownloadConfrimOK(); })
            .method("OnDownloadConfrimCancel", [](PanelKvoLogin& p) { p.OnDownloadConfrimCancel(); })
            .static_field("mMinWaitTime", &PanelKvoLogin::mMinWaitTime)
            .method("GetServerInfo", [](PanelKvoLogin& p) { p.GetServerInfo(); })
            .method("OnClickEnterGame", [](PanelKvoLogin& p) { p.OnClickEnterGame(); })
            .method("OnClickSwitchAccount", [](PanelKvoLogin& p) { p.OnClickSwitchAccount(); })
            .method("ConfrimEnter", [](PanelKvoLogin& p) { p.ConfrimEnter(); })
            .method("CheckEnterGame", [](PanelKvoLogin& p) { p.CheckEnterGame(); })
            .method("OnRemindDownloadConfrimOK", [](PanelKvoLogin& p) { p.OnRemindDownloadConfrimOK(); })
            .method("SetDefaultXieYiState", [](PanelKvoLogin& p, int32_t v) { p.SetDefaultXieYiState(v); })
            .method("OnClickXieYi", [](PanelKvoLogin& p) { p.OnClickXieYi(); })
            .method("SaveXieYi", [](PanelKvoLogin& p) { p.SaveXieYi(); })
            .method("ReloadTextureAfterLoadedFirstAB", [](PanelKvoLogin& p) { p.ReloadTextureAfterLoadedFirstAB(); })
            .method("OpenUserRule", [](PanelKvoLogin& p) { p.OpenUserRule(); })
            .method("OpenYHFWXY", [](PanelKvoLogin& p) { p.OpenYHFWXY(); })
            .method("OpenYSXY", [](PanelKvoLogin& p) { p.OpenYSXY(); })
            .method("OnClickAgeTips", [](PanelKvoLogin& p) { p.OnClickAgeTips(); })
            .method("HideUserRule", [](PanelKvoLogin& p) { p.HideUserRule(); })
            .method("OnClickICP", [](PanelKvoLogin& p) { p.OnClickICP(); })
            .method("OnPermissionGranted", [](PanelKvoLogin& p, const String& n) { p.OnPermissionGranted(n); })
            .method("OnPermissionDenied", [](PanelKvoLogin& p, const String& n) { p.OnPermissionDenied(n); })
            .method("OnPermissionDeniedAndDontAskAgain",
                    [](PanelKvoLogin& p, const String& n) { p.OnPermissionDeniedAndDontAskAgain(n); })
            .field("goFirst", &PanelKvoLogin::goFirst)
            .field("tiaoKuan", &PanelKvoLogin::tiaoKuan)
            .field("texFirst", &PanelKvoLogin::texFirst)
            .field("noticeGo", &PanelKvoLogin::noticeGo)
            .field("panelMainGo", &PanelKvoLogin::panelMainGo)
            .static_field("xieYiGou", &PanelKvoLogin::xieYiGou)
            .static_field("inited", &PanelKvoLogin::inited)
            .static_field("bCheckPermissioned", &PanelKvoLogin::bCheckPermissioned);
        // The lists of the last server-state reply, as a map of the categories that have entries
        // (a copy: the controller keeps its own lists).
        {
            HostType* t = const_cast<HostType*>(TypeOf<PanelKvoLogin>());
            const HostType* listType = ListType(TypeOf<AssetContent>());
            const HostType* mapType = DictionaryType(TypeOf<BundleType>(), listType);
            const MethodInfo* get = t->AddMethod(
                String("get_abContents"), true, mapType, {}, [](const Value&, const Value*) {
                    Ref<DictionaryObject> d = MakeDictionary(TypeOf<BundleType>(), ListType(TypeOf<AssetContent>()));
                    for (size_t cat = 0; cat < PanelKvoLogin::abContents.size(); ++cat) {
                        const auto& entries = PanelKvoLogin::abContents[cat];
                        if (entries.empty()) continue;
                        Ref<ListObject> list = MakeList(TypeOf<AssetContent>());
                        for (const auto& ac : entries) list->Add(Value(ac));
                        d->Add(Value::FromEnum(TypeOf<BundleType>(), static_cast<int64_t>(cat)), Value(list));
                    }
                    return Value(d);
                });
            t->AddProperty(String("abContents"), true, mapType, get, nullptr);
        }

        ComponentRegistry::Register<PanelDownloadAndLoading>(String("PanelDownloadAndLoading"));
        gs::bind<PanelDownloadAndLoading>("PanelDownloadAndLoading")
            .base<Component>()
            .method("Reset", [](PanelDownloadAndLoading& p) { p.Reset(); })
            .method("LoadMainMenu", [](PanelDownloadAndLoading& p) { p.LoadMainMenu(); })
            .setter("loadingStepIn", [](PanelDownloadAndLoading& p, float v) { p.set_loadingStepIn(v); })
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
            .static_method("Pay", [](int32_t pid) { Payment::Pay(pid); })
            .static_method("Pay", [](const String& id, const String& name, int32_t price) { Payment::Pay(id, name, price); })
            .static_method("LogAccount", [](const String& t) { Payment::LogAccount(t); })
            .static_method("GetLocalPriceByProductId", [](const String& id) { return Payment::GetLocalPriceByProductId(id); })
            .static_method("GetUUID", [] { return Payment::GetUUID(); })
            .static_method("LogEvent", [](const String& e, bool unique) { Payment::LogEvent(e, unique); })
            .static_method("Share", [](const String& sceneType, const String& msgType, const String& msg, engine::Rect rect,
                                       DynScirptBehaviour* notify, int32_t quality) {
                QuenlorSDK::Share(sceneType, msgType, msg, rect, notify, quality);
            })
            .static_method("SavePhoto", [](engine::Rect rect, int32_t quality) { QuenlorSDK::SavePhoto(rect, quality); })
            .static_method("ShowNotice", [] { QuenlorSDK::ShowNotice(); })
            // Entries that are empty or constant in this build.
            .static_method("OnInitGame", [] { QuenlorSDK::OnInitGame(); })
            .static_method("Invite", [](const String&, const String&, const String&) {})
            .static_method("CopyToClip", [](const String&) {})
            .static_method("BTBindFacebook", [] {})
            .static_method("BTShare", [] {})
            .static_method("PushTopic", [](const String&, bool) {})
            .static_method("GetVersionName", [] { return String("unknown"); })
            .static_method("GetFromClip", [] { return String(); })
            .static_method("PushDeviceToken", [] { return String(); })
            .static_method("IsLiuHai", [] { return false; })
            .static_method("getChannelInfo", [] { return String("unknow"); })
            .static_method("getLanguage", [] { return String("unknow"); })
            .static_field("isInitOK", &QuenlorSDK::isInitOK);

        ComponentRegistry::Register<IAPApple>(String("IAPApple"));
        gs::bind<IAPApple>("IAPApple")
            .base<Component>()
            .static_method("Pay", [](const String& id) { IAPApple::Pay(id); })
            .static_method("Init", [] { IAPApple::Init(); })
            .static_method("RetryPay", [](bool b) { IAPApple::RetryPay(b); })
            .static_method("RemoveRetry", [](const String& id) { IAPApple::RemoveRetry(id); })
            .method("OnShowTips", [](IAPApple& a, const String& r) { a.OnShowTips(r); });

        // The push plugin's wrapper: the scripts register an object for its answers.
        gs::bind_static("PushPlugin").static_method("Register", [](const String& objectName) {
            sdk::PushPlugin::Register(engine::Engine::Get(), objectName);
        });

        ComponentRegistry::Register<PanelConfrimUpdate>(String("PanelConfrimUpdate"));
        gs::bind<PanelConfrimUpdate>("PanelConfrimUpdate")
            .base<Component>()
            .method("Init", [](PanelConfrimUpdate& p, float mib) { p.Init(mib); })
            .method("OnClickOK", [](PanelConfrimUpdate& p) { p.OnClickOK(); })
            .method("OnClickCancel", [](PanelConfrimUpdate& p) { p.OnClickCancel(); });

        ComponentRegistry::Register<PanelUser>(String("PanelUser"));
        gs::bind<PanelUser>("PanelUser")
            .base<Component>()
            .field("isInit", &PanelUser::isInit)
            .method("OnClickBack", [](PanelUser& p) { p.OnClickBack(); })
            .method("OnClickLoginRegister", [](PanelUser& p) { p.OnClickLoginRegister(); })
            .method("OnClickLoginBind", [](PanelUser& p) { p.OnClickLoginBind(); })
            .method("OnClickLoginPassword", [](PanelUser& p) { p.OnClickLoginPassword(); })
            .method("OnClickLoginSelect", [](PanelUser& p, bool b) { p.OnClickLoginSelect(b); })
            .method("OnClickHideAccountList", [](PanelUser& p) { p.OnClickHideAccountList(); })
            .method("OnClickLoginLogin", [](PanelUser& p) { p.OnClickLoginLogin(); })
            .method("OnClickRegisterRegister", [](PanelUser& p) { p.OnClickRegisterRegister(); })
            .method("OnClickRegisterBind", [](PanelUser& p) { p.OnClickRegisterBind(); })
            .method("OnClickPasswordChange", [](PanelUser& p) { p.OnClickPasswordChange(); })
            .method("OnGetAccountDone", [](PanelUser& p) { p.OnGetAccountDone(); })
            .method("OnClickLoginSavePW", [](PanelUser& p, bool b) { p.OnClickLoginSavePW(b); })
            .method("OnClickLoginAuto", [](PanelUser& p) { p.OnClickLoginAuto(); })
            .method("OnClickLoginContinue", [](PanelUser& p) { p.OnClickLoginContinue(); });

        // The server list and its items: templates and the scene name them; not for the scripts.
        ComponentRegistry::Register<PanelServerList>(String("PanelServerList"));
        ComponentRegistry::Register<OneServerSelect>(String("OneServerSelect"));
        ComponentRegistry::Register<OneServerInfo>(String("OneServerInfo"));

        // Panels and items of the login scene that templates name; not for the scripts.
        ComponentRegistry::Register<PanelLoginName>(String("PanelLoginName"));
        ComponentRegistry::Register<PanelNotice>(String("PanelNotice"));
        ComponentRegistry::Register<OneAccountHis>(String("OneAccountHis"));
        ComponentRegistry::Register<PanelKvoLoading>(String("PanelKvoLoading"));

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
