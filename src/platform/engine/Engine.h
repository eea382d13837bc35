#pragma once
// The headless engine: one instance per process (tests make one per case). Tick(dt) runs
// one frame in the engine's order:
//   1. pending Start of components created before this frame
//   2. Update
//   3. step routines (next frame, game/real seconds, conditions, async operations)
//   4. LateUpdate
//   5. step routines waiting for the end of the frame
//   6. due timed destructions, then every destruction deferred during the frame
//   7. scene loads and unloads requested during the frame
// Clocks are injectable: Tick(dt) advances real time by dt and game time by dt times the
// time scale; RunFrame() takes dt from the real clock (steady clock unless replaced).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/GameObject.h"

namespace gs::engine {

class Platform;
class PlayerPrefsStore;
class ResourceStore;
class WebService;
struct RoutineTask;

struct EngineConfig {
    std::filesystem::path dataFolder;             // persistent data (preferences live here)
    std::filesystem::path resourcesFolder;        // built-in resources (Resources.Load)
    std::filesystem::path streamingAssetsFolder;  // read through web requests
    std::filesystem::path scenesFolder;           // "<scene name>.json" documents
    nlohmann::json settings = nlohmann::json::object();   // device and platform answers
};

class Scene {
public:
    const String& name() const noexcept { return name_; }
    bool isLoaded() const noexcept { return loaded_; }
    const std::vector<gs::Ref<GameObject>>& GetRootGameObjects() const noexcept { return roots_; }
    int rootCount() const noexcept { return static_cast<int>(roots_.size()); }
    int buildIndex() const noexcept { return -1; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    String name_;
    bool loaded_ = true;
    bool persistent_ = false;   // the survive-scene-load scene
    std::vector<gs::Ref<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; Get() throws when there is none.
    static Engine* Current() noexcept;
    static Engine& Get();

    const EngineConfig& config() const noexcept { return config_; }

    // ---- frames and clocks
    void Tick(double realDeltaSeconds);
    void RunFrame();
    // Test and tool helpers on the injected clock: n frames of dt; or frames until the
    // predicate holds (true) or maxFrames ran (false).
    void RunFrames(int n, double dt);
    bool RunUntil(const std::function<bool()>& done, int maxFrames, double dt);
    void SetRealClock(std::function<double()> secondsNow);
    int64_t frameCount() const noexcept { return frameCount_; }
    double time() const noexcept { return time_; }
    double deltaTime() const noexcept { return deltaTime_; }
    double unscaledTime() const noexcept { return unscaledTime_; }
    double unscaledDeltaTime() const noexcept { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const noexcept { return realtime_; }
    double timeScale() const noexcept { return timeScale_; }
    void set_timeScale(double s) noexcept { timeScale_ = s < 0 ? 0 : s; }
    bool inFrame() const noexcept { return inFrame_; }

    // ---- scenes
    Scene* activeScene() const noexcept { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(const String& name) const;
    int sceneCount() const noexcept;
    Scene* GetSceneAt(int index) const;
    // Scene documents come from the scenes folder or from RegisterSceneDocument.
    void RegisterSceneDocument(const String& name, nlohmann::json document);
    // Loads after the current frame (at once when called outside a frame).
    gs::Ref<AsyncOperation> LoadScene(const String& name, LoadSceneMode mode = LoadSceneMode::Single);
    gs::Ref<AsyncOperation> UnloadScene(const String& name);
    // A new empty scene, for objects made in code.
    Scene* CreateScene(const String& name);

    // ---- objects
    void Destroy(EngineObject* obj, double delaySeconds = 0);
    void DestroyImmediate(EngineObject* obj);
    void DontDestroyOnLoad(GameObject* go);
    // Clones original (a scene object or a template) with all its components and fields.
    // An active clone awakes and is enabled before this returns.
    GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation);
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
    // Every live scene object (in scenes), in scene and hierarchy order.
    std::vector<GameObject*> AllSceneObjects(bool includeInactive) const;
    // Components of active objects of the type, in the same order.
    template <class T> T* FindObjectOfType() const;
    template <class T> std::vector<T*> FindObjectsOfType() const;
    // Registers a template (or other asset) the engine destroys at shutdown unless destroyed before.
    void AdoptAsset(gs::Ref<EngineObject> asset);
    // A template object that is in no scene; its components receive no events.
    gs::Ref<GameObject> CreateTemplate(String name);

    // ---- application
    void Pause(bool paused);
    void Quit();   // OnApplicationQuit to every component, preferences saved
    bool quitRequested() const noexcept { return quitRequested_; }

    // Subsystems (made on first use).
    ResourceStore& resources();
    PlayerPrefsStore& prefs();
    WebService& web();
    Platform& platform();

    // Async operations the engine completes itself: polled at the start of every frame
    // until poll() answers true.
    void AddPoller(std::function<bool()> poll);

    // Internal bookkeeping used by components and objects.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    // The component's wish for its Update changed (Component::SetUpdateWanted).
    void UpdateWantChanged(Component* c);
    void QueueStart(Component* c);
    RoutineId StartRoutineOn(Component* owner, const String& name, Routine routine);
    void StopRoutinesOf(Component* owner, const String* name, RoutineId id);
    bool IsRoutineRunning(const Component* owner, RoutineId id) const;
    void PlaceInScene(GameObject* go, Scene* scene);
    void RemoveRoot(GameObject* go);

private:
    void RunRoutines(bool endOfFrame);
    void ResumeTask(RoutineTask& task);
    void RunDestructions();
    void DestroyNow(EngineObject* obj);
    void DestroyTree(GameObject* go);
    void RunSceneLoads();
    void DoLoadScene(const String& name, LoadSceneMode mode);
    void DoUnloadScene(Scene* scene);
    void Compact();
    void PruneTemplates();
    void ShutdownObjects();
    void ApplyUpdateWant(Component* c);
    void DropUpdateSlot(Component* c);
    void ForgetUpdateReturn(Component* c);
    void MergeUpdateReturns();
    void UpdateOne(Component* c);
    void RunLateJoins(uint64_t before);

    EngineConfig config_;
    int64_t frameCount_ = 0;
    double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0, realtime_ = 0;
    double timeScale_ = 1;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::function<double()> realClock_;
    double lastRealNow_ = -1;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    std::vector<std::pair<String, nlohmann::json>> sceneDocuments_;
    struct SceneRequest {
        String name;
        bool unload;
        LoadSceneMode mode;
        gs::Ref<AsyncOperation> op;
    };
    std::vector<SceneRequest> sceneRequests_;

    // Components with a per-frame event, in update order (holes are null until Compact).
    // One whose Update is not wanted is left out and comes back through updateReturns_,
    // merged in its place at the start of the next Update pass.
    std::vector<Component*> behaviours_;
    size_t liveBehaviours_ = 0;
    size_t holes_ = 0;
    uint64_t nextUpdateOrder_ = 0;
    std::vector<Component*> updateReturns_;
    // During the Update pass: the order reached, and returns placed after it (still due this
    // frame), the soonest last.
    bool inUpdatePass_ = false;
    uint64_t updateCursor_ = 0;
    std::vector<Component*> lateJoins_;
    // Wishes changed on other threads, applied on the frame's thread.
    std::thread::id frameThread_ = std::this_thread::get_id();
    std::mutex foreignMu_;
    std::vector<gs::Ref<Component>> foreignWants_;
    std::atomic<bool> hasForeignWants_{false};
    std::vector<gs::Ref<Component>> pendingStart_;
    std::vector<std::unique_ptr<RoutineTask>> routines_;
    uint64_t nextRoutineId_ = 1;
    std::vector<gs::Ref<EngineObject>> destroyQueue_;
    struct TimedDestroy {
        double due;
        gs::Ref<EngineObject> obj;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<gs::Ref<EngineObject>> assets_;
    // Every object made outside a scene; at shutdown the live ones are destroyed, which
    // breaks the object <-> component cycles of templates nobody destroyed.
    std::vector<gs::WeakRef<GameObject>> templates_;
    size_t templatesPruned_ = 0;
    std::vector<std::function<bool()>> pollers_;

    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<PlayerPrefsStore> prefs_;
    std::unique_ptr<WebService> web_;
    std::unique_ptr<Platform> platform_;
};

template <class T>
T* Engine::FindObjectOfType() const {
    for (GameObject* g : AllSceneObjects(false))
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* g : AllSceneObjects(false))
        for (T* c : g->GetComponents<T>()) out.push_back(c);
    return out;
}

// The platform's scene manager over the running engine. Scene handles are by name.
struct SceneHandle {
    String name;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    friend bool operator==(const SceneHandle& a, const SceneHandle& b) { return a.name == b.name; }
};

struct SceneManager {
    static SceneHandle GetActiveScene();
    static SceneHandle GetSceneByName(const String& name);
    static bool SetActiveScene(const SceneHandle& scene);
    static int sceneCount();
    // Both load after the current frame; the operation completes then.
    static void LoadScene(const String& name, LoadSceneMode mode = LoadSceneMode::Single);
    static gs::Ref<AsyncOperation> LoadSceneAsync(const String& name, LoadSceneMode mode = LoadSceneMode::Single);
    static gs::Ref<AsyncOperation> UnloadSceneAsync(const String& name);
};

// The platform's static time view of the running engine.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void set_timeScale(float s);
    static int frameCount();
};

// Static object operations of the platform, on the running engine.
inline void Destroy(EngineObject* obj, float delay = 0) { Engine::Get().Destroy(obj, delay); }
inline void DestroyImmediate(EngineObject* obj) { Engine::Get().DestroyImmediate(obj); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::Get().DontDestroyOnLoad(go); }
inline GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation) {
    return Engine::Get().Instantiate(original, position, rotation);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    return Engine::Get().Instantiate(original, parent, worldPositionStays);
}

// Instantiate a component's object; answers the copy's component at the same place.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (!Alive(original) || !original->gameObject()) return nullptr;
    const GameObject* src = original->gameObject();
    size_t index = 0;
    while (index < src->components().size() && src->components()[index].Get() != original) ++index;
    GameObject* copy = Engine::Get().Instantiate(src, parent, worldPositionStays);
    if (!copy || index >= copy->components().size()) return nullptr;
    return dynamic_cast<T*>(copy->components()[index].Get());
}

}  // namespace gs::engine
