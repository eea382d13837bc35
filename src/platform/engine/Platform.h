#pragma once
// Device and application services of the running engine: input (back key, touches,
// pointer), screen, device information, application paths and calls, network
// reachability, runtime permissions, the platform's by-name messages into scene objects,
// and a stand-in for the Android activity bridge. Answers come from EngineConfig::settings:
//   "screenWidth" 960, "screenHeight" 640, "dpi" 240, "systemMemorySize" 4096 (MB),
//   "deviceModel" "gameshell", "deviceUniqueIdentifier" (else made once and kept in the
//   data folder), "operatingSystem", "version" "1.0.0", "packageId" "com.gameshell.client",
//   "dataPath" (the package path), "systemLanguage", "internetReachability" 2,
//   "permissions" {name: granted}, "grantPermissionsOnRequest" true,
//   "android" {method or "Class.method": answer}, "shaders" [extra shader names],
//   "caBundle" (CA file for web requests).
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clr/String.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Math.h"

namespace gs::engine {

class Engine;

enum class KeyCode : int32_t {
    None = 0, Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127, UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276, Home = 278,
    Menu = 319, Mouse0 = 323, Mouse1 = 324, Mouse2 = 325,
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int32_t fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int32_t tapCount = 1;
};

enum class RuntimePlatform { WindowsEditor = 7, IPhonePlayer = 8, Android = 11, LinuxPlayer = 13 };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct AndroidCall {
    String className;
    String method;
    std::vector<String> args;
};

class Platform {
public:
    explicit Platform(Engine& engine);

    // Frame hooks (called by the engine).
    void BeginFrame();
    void AfterRoutines() {}
    void EndFrame();

    // ---- input: tests and the app feed it between frames
    void SetKey(KeyCode key, bool down);
    void PressBack() { SetKey(KeyCode::Escape, true); }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    void SetPointer(Vector3 position) { pointer_ = position; }
    void SetMouseButton(int button, bool down);
    bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
    bool GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
    bool GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector3 mousePosition() const noexcept { return pointer_; }
    int touchCount() const noexcept { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;   // a default touch when out of range

    // ---- screen
    int screenWidth() const noexcept { return width_; }
    int screenHeight() const noexcept { return height_; }
    void SetResolution(int width, int height, bool fullScreen = true);
    float dpi() const noexcept { return dpi_; }
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autorotateToPortrait = false, autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeLeft = true, autorotateToLandscapeRight = true;
    int32_t sleepTimeout = -2;   // SystemSetting
    bool fullScreen = true;
    gs::Ref<Texture2D> CaptureScreen() const;

    // ---- device
    int systemMemorySize() const;
    String deviceModel() const;
    String deviceUniqueIdentifier();
    String operatingSystem() const;
    int processorCount() const;

    // ---- application
    RuntimePlatform platform() const noexcept { return RuntimePlatform::Android; }
    String version() const;
    String identifier() const;
    String persistentDataPath() const;
    String dataPath() const;
    String streamingAssetsPath() const;   // "jar:file://" + dataPath + "!/assets"
    String temporaryCachePath() const;
    String systemLanguage() const;
    void OpenURL(const String& url);
    const std::vector<String>& openedUrls() const noexcept { return openedUrls_; }
    void Quit();
    int32_t targetFrameRate = -1;
    bool runInBackground = false;
    // Analytics and reporting switches the hub turns off; kept and reported.
    bool analyticsEnabled = true, deviceStatsEnabled = true, analyticsInitializeOnStartup = true;
    bool limitUserTracking = false, performanceReportingEnabled = true;

    NetworkReachability internetReachability() const noexcept { return reachability_; }
    void SetInternetReachability(NetworkReachability r) noexcept { reachability_ = r; }

    // ---- runtime permissions
    bool HasUserAuthorizedPermission(const String& permission) const;
    void RequestUserPermission(const String& permission);
    void SetPermission(const String& permission, bool granted);
    const std::vector<String>& permissionRequests() const noexcept { return permissionRequests_; }

    // ---- by-name messages from the platform side (push plugin, SDK, memory warnings):
    // delivered to the named active scene object at the start of the next frame. Safe to
    // call from any thread.
    void UnitySendMessage(const String& objectName, const String& method, const String& argument);
    // True while such a message is being delivered: receivers that must trust only the
    // platform side (login and pay results) test it.
    bool deliveringPlatformMessage() const noexcept { return delivering_; }

    // ---- Android activity bridge stand-in
    nlohmann::json CallAndroid(const String& className, const String& method, std::vector<String> args = {});
    const std::vector<AndroidCall>& androidCalls() const noexcept { return androidCalls_; }
    void SetAndroidAnswer(const String& key, nlohmann::json answer);

private:
    const nlohmann::json& setting(const char* key) const;
    Engine& engine_;
    std::set<KeyCode> held_, down_, up_, pendingDown_, pendingUp_;
    std::set<int> mouseHeld_, mouseDown_, mouseUp_, pendingMouseDown_, pendingMouseUp_;
    std::vector<Touch> touches_;
    Vector3 pointer_;
    int width_ = 960, height_ = 640;
    float dpi_ = 240;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::vector<String> openedUrls_;
    std::map<String, bool> permissions_;
    std::vector<String> permissionRequests_;
    struct PlatformMessage {
        String object, method, arg;
    };
    std::mutex messagesLock_;
    std::deque<PlatformMessage> messages_;
    bool delivering_ = false;
    std::vector<AndroidCall> androidCalls_;
    nlohmann::json androidAnswers_ = nlohmann::json::object();
    String uniqueId_;
};

// The platform's static views of the running engine's services.
struct Input {
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vector3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int i);
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int w, int h, bool fullScreen);
    // The design size the interface is laid out for.
    static constexpr int kDesignWidth = 960;
    static constexpr int kDesignHeight = 640;
};

struct SystemInfo {
    static int systemMemorySize();
    static String deviceModel();
    static String deviceUniqueIdentifier();
    static String operatingSystem();
    static int processorCount();
};

struct Application {
    static RuntimePlatform platform();
    static String version();
    static String identifier();
    static String persistentDataPath();
    static String dataPath();
    static String streamingAssetsPath();
    static String temporaryCachePath();
    static void OpenURL(const String& url);
    static void Quit();
    static NetworkReachability internetReachability();
    static int targetFrameRate();
    static void set_targetFrameRate(int fps);
};

}  // namespace gs::engine
