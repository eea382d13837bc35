// Device and application services of the headless engine.
#include "platform/engine/Platform.h"

#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Value.h"

namespace gs::engine {

namespace {
String Text(const nlohmann::json& j, const char* fallback) {
    return j.is_string() ? String::FromUtf8(j.get<std::string>()) : String(fallback);
}
}  // namespace

Platform::Platform(Engine& engine) : engine_(engine) {
    const auto& w = setting("screenWidth");
    const auto& h = setting("screenHeight");
    if (w.is_number_integer() && w.get<int>() > 0) width_ = w.get<int>();
    if (h.is_number_integer() && h.get<int>() > 0) height_ = h.get<int>();
    if (const auto& d = setting("dpi"); d.is_number()) dpi_ = d.get<float>();
    if (const auto& r = setting("internetReachability"); r.is_number_integer()) {
        int v = r.get<int>();
        if (v >= 0 && v <= 2) reachability_ = static_cast<NetworkReachability>(v);
    }
    if (const auto& p = setting("permissions"); p.is_object())
        for (auto it = p.begin(); it != p.end(); ++it)
            if (it->is_boolean()) permissions_[String::FromUtf8(it.key())] = it->get<bool>();
    if (const auto& a = setting("android"); a.is_object()) androidAnswers_ = a;
}

const nlohmann::json& Platform::setting(const char* key) const {
    static const nlohmann::json none;
    const auto& s = engine_.config().settings;
    if (!s.is_object()) return none;
    auto it = s.find(key);
    return it == s.end() ? none : *it;
}

void Platform::BeginFrame() {
    down_.swap(pendingDown_);
    up_.swap(pendingUp_);
    pendingDown_.clear();
    pendingUp_.clear();
    mouseDown_.swap(pendingMouseDown_);
    mouseUp_.swap(pendingMouseUp_);
    pendingMouseDown_.clear();
    pendingMouseUp_.clear();
    std::deque<PlatformMessage> msgs;
    {
        std::lock_guard<std::mutex> g(messagesLock_);
        msgs.swap(messages_);
    }
    for (auto& m : msgs) {
        GameObject* go = GameObject::Find(m.object);
        if (!go) {
            log::Warning(String::FromUtf8("SendMessage: object " + U8(m.object) + " not found"));
            continue;
        }
        gs::Value arg(m.arg);
        delivering_ = true;
        try {
            go->SendMessage(m.method, &arg, SendMessageOptions::RequireReceiver);
        } catch (...) {
            delivering_ = false;
            throw;
        }
        delivering_ = false;
    }
}

void Platform::EndFrame() {
    down_.clear();
    up_.clear();
    mouseDown_.clear();
    mouseUp_.clear();
}

void Platform::SetKey(KeyCode key, bool down) {
    if (down) {
        if (held_.insert(key).second) pendingDown_.insert(key);
    } else if (held_.erase(key)) {
        pendingUp_.insert(key);
    }
}

void Platform::SetMouseButton(int button, bool down) {
    if (down) {
        if (mouseHeld_.insert(button).second) pendingMouseDown_.insert(button);
    } else if (mouseHeld_.erase(button)) {
        pendingMouseUp_.insert(button);
    }
}

bool Platform::GetMouseButton(int b) const { return mouseHeld_.count(b) != 0; }
bool Platform::GetMouseButtonDown(int b) const { return mouseDown_.count(b) != 0; }
bool Platform::GetMouseButtonUp(int b) const { return mouseUp_.count(b) != 0; }

Touch Platform::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

void Platform::SetResolution(int width, int height, bool fs) {
    if (width > 0) width_ = width;
    if (height > 0) height_ = height;
    fullScreen = fs;
}

gs::Ref<Texture2D> Platform::CaptureScreen() const {
    gs::Ref<Texture2D> t(new Texture2D(width_, height_));
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, Color::black());
    t->set_name(String("Screenshot"));
    return t;
}

gs::Ref<Texture2D> CaptureScreenshotAsTexture() { return Engine::Get().platform().CaptureScreen(); }

int Platform::systemMemorySize() const {
    const auto& m = setting("systemMemorySize");
    return m.is_number_integer() ? m.get<int>() : 4096;
}
String Platform::deviceModel() const { return Text(setting("deviceModel"), "gameshell"); }
String Platform::operatingSystem() const { return Text(setting("operatingSystem"), "Android OS 10 / API-29"); }
int Platform::processorCount() const {
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

String Platform::deviceUniqueIdentifier() {
    if (!uniqueId_.IsEmpty()) return uniqueId_;
    if (const auto& s = setting("deviceUniqueIdentifier"); s.is_string()) return uniqueId_ = Text(s, "");
    const auto& folder = engine_.config().dataFolder;
    std::string id;
    if (!folder.empty()) {
        std::ifstream in(folder / "device_id");
        std::getline(in, id);
    }
    if (id.size() != 32) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        id.clear();
        for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
        if (!folder.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            std::ofstream(folder / "device_id") << id << '\n';
        }
    }
    return uniqueId_ = String::FromUtf8(id);
}

String Platform::version() const { return Text(setting("version"), "1.0.0"); }
String Platform::identifier() const { return Text(setting("packageId"), "com.gameshell.client"); }
String Platform::persistentDataPath() const { return String::FromUtf8(engine_.config().dataFolder.string()); }
String Platform::dataPath() const {
    if (const auto& d = setting("dataPath"); d.is_string()) return Text(d, "");
    return String::FromUtf8("/data/app/" + identifier().ToUtf8() + "/base.apk");
}
String Platform::streamingAssetsPath() const {
    return String::FromUtf8("jar:file://" + dataPath().ToUtf8() + "!/assets");
}
String Platform::temporaryCachePath() const {
    return String::FromUtf8((engine_.config().dataFolder / "cache").string());
}
String Platform::systemLanguage() const { return Text(setting("systemLanguage"), "ChineseSimplified"); }

void Platform::OpenURL(const String& url) {
    openedUrls_.push_back(url);
    log::Info(String::FromUtf8("Application.OpenURL " + U8(url)));
}

void Platform::Quit() { engine_.Quit(); }

bool Platform::HasUserAuthorizedPermission(const String& permission) const {
    auto it = permissions_.find(permission);
    return it != permissions_.end() && it->second;
}

void Platform::RequestUserPermission(const String& permission) {
    permissionRequests_.push_back(permission);
    const auto& g = setting("grantPermissionsOnRequest");
    bool grant = g.is_boolean() ? g.get<bool>() : true;
    if (grant && !permissions_.count(permission)) permissions_[permission] = true;
}

void Platform::SetPermission(const String& permission, bool granted) { permissions_[permission] = granted; }

void Platform::UnitySendMessage(const String& objectName, const String& method, const String& argument) {
    std::lock_guard<std::mutex> g(messagesLock_);
    messages_.push_back({objectName, method, argument});
}

nlohmann::json Platform::CallAndroid(const String& className, const String& method, std::vector<String> args) {
    androidCalls_.push_back({className, method, args});
    std::string full = className.ToUtf8() + "." + method.ToUtf8();
    if (auto it = androidAnswers_.find(full); it != androidAnswers_.end()) return *it;
    if (auto it = androidAnswers_.find(method.ToUtf8()); it != androidAnswers_.end()) return *it;
    return nullptr;
}

void Platform::SetAndroidAnswer(const String& key, nlohmann::json answer) { androidAnswers_[key.ToUtf8()] = std::move(answer); }

// ---------------------------------------------------------------- static views

bool Input::GetKey(KeyCode k) { return Engine::Get().platform().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Engine::Get().platform().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Engine::Get().platform().GetKeyUp(k); }
bool Input::GetMouseButton(int b) { return Engine::Get().platform().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Engine::Get().platform().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::Get().platform().GetMouseButtonUp(b); }
Vector3 Input::mousePosition() { return Engine::Get().platform().mousePosition(); }
int Input::touchCount() { return Engine::Get().platform().touchCount(); }
Touch Input::GetTouch(int i) { return Engine::Get().platform().GetTouch(i); }

int Screen::width() { return Engine::Get().platform().screenWidth(); }
int Screen::height() { return Engine::Get().platform().screenHeight(); }
float Screen::dpi() { return Engine::Get().platform().dpi(); }
void Screen::SetResolution(int w, int h, bool fs) { Engine::Get().platform().SetResolution(w, h, fs); }

int SystemInfo::systemMemorySize() { return Engine::Get().platform().systemMemorySize(); }
String SystemInfo::deviceModel() { return Engine::Get().platform().deviceModel(); }
String SystemInfo::deviceUniqueIdentifier() { return Engine::Get().platform().deviceUniqueIdentifier(); }
String SystemInfo::operatingSystem() { return Engine::Get().platform().operatingSystem(); }
int SystemInfo::processorCount() { return Engine::Get().platform().processorCount(); }

RuntimePlatform Application::platform() { return RuntimePlatform::Android; }
String Application::version() { return Engine::Get().platform().version(); }
String Application::identifier() { return Engine::Get().platform().identifier(); }
String Application::persistentDataPath() { return Engine::Get().platform().persistentDataPath(); }
String Application::dataPath() { return Engine::Get().platform().dataPath(); }
String Application::streamingAssetsPath() { return Engine::Get().platform().streamingAssetsPath(); }
String Application::temporaryCachePath() { return Engine::Get().platform().temporaryCachePath(); }
void Application::OpenURL(const String& url) { Engine::Get().platform().OpenURL(url); }
void Application::Quit() { Engine::Get().platform().Quit(); }
NetworkReachability Application::internetReachability() { return Engine::Get().platform().internetReachability(); }
int Application::targetFrameRate() { return Engine::Get().platform().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { Engine::Get().platform().targetFrameRate = fps; }

}  // namespace gs::engine
