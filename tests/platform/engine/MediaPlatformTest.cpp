/*
 * Tests animation events, audio, particles, cameras and the simulated device through what
 * components can see of them. Time is stepped by hand, so the tests count frames: EventSink stamps
 * each message with Time::frameCount(), and the expected strings follow from the number and length
 * of the Ticks. PlatformTest fills settings with canned Android answers and permissions, then
 * drives keys and messages through engine->platform() and checks both the replies and the calls
 * that were recorded.
 */
#include "EngineTestSupport.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"
#include "platform/reflect/Value.h"

namespace gs::engine::test {
namespace {

class EventSink : public Component {
public:
    std::vector<std::string> got;
    // Writes the name, then :text if the argument is a string, then @frame, as in OnHitEnd:x@60.
    // Returning true for every name means that each message sent here counts as received.
    bool ReceiveMessage(const String& name, const gs::Value* arg) override {
        std::string s = S(name);
        if (arg && arg->IsString()) s += ":" + S(arg->AsString());
        got.push_back(s + "@" + std::to_string(Time::frameCount()));
        return true;
    }
};

class MediaTest : public EngineTest {};

TEST_F(MediaTest, AnimationEndEventFiresAtTheClipLengthOnTheGameClock) {
    gs::Ref<GameObject> go = GameObject::Create(String("Fx"));
    EventSink* sink = go->AddComponent<EventSink>();
    Animation* anim = go->AddComponent<Animation>();
    gs::Ref<AnimationClip> clip(new AnimationClip(String("hit"), 1.0f, WrapMode::Once));
    clip->AddEvent({1.0f, String("OnHitEnd"), String("x"), 0, 0});
    clip->AddEvent({0.5f, String("OnHalf"), String(), 0, 0});
    anim->AddClip(clip.Get(), String("hit"));
    ASSERT_TRUE(anim->Play(String("hit")));
    Frames(4, 0.1);   // 0.4 s
    EXPECT_TRUE(sink->got.empty());
    engine->set_timeScale(0);
    Frames(50, 0.1);   // frozen
    EXPECT_TRUE(sink->got.empty());
    EXPECT_TRUE(anim->isPlaying());
    engine->set_timeScale(1);
    Frames(1, 0.1);
    // Frame 55 is 4 + 50 + 1: frozen frames still count as frames but add no clip time, which goes
    // from 0.4 to 0.5 s here. Five more frames bring 1.0 s and OnHitEnd at frame 60.
    EXPECT_EQ(sink->got, (std::vector<std::string>{"OnHalf@55"}));
    Frames(4, 0.1);
    EXPECT_TRUE(anim->isPlaying());
    Frames(1, 0.1);   // reaches 1.0 s
    ASSERT_EQ(sink->got.size(), 2u);
    EXPECT_EQ(sink->got[1], "OnHitEnd:x@60");
    EXPECT_FALSE(anim->isPlaying());

    // A looping clip fires its end event each time round.
    clip->set_wrapMode(WrapMode::Loop);
    (*anim)[String("hit")]->wrapMode = WrapMode::Loop;
    sink->got.clear();
    anim->Play(String("hit"));
    Frames(25, 0.1);
    // 25 frames make 2.5 s of a 1 s clip, so the end is passed twice. The prefix test leaves out
    // OnHalf, which belongs to the same clip.
    EXPECT_EQ(std::count_if(sink->got.begin(), sink->got.end(), [](auto& s) { return s.rfind("OnHitEnd", 0) == 0; }), 2);
}

// Plays the next clip from the end event of the first, adding it on the way.
class Chainer : public Component {
public:
    bool ReceiveMessage(const String& name, const gs::Value*) override {
        if (!(name == String("OnHitEnd"))) return false;
        // This runs while the Animation is delivering its own event, so AddClip and Play change
        // its clips and its playing state in the middle of that work.
        Animation* a = gameObject()->GetComponent<Animation>();
        gs::Ref<AnimationClip> idle(new AnimationClip(String("idle"), 5.0f, WrapMode::Loop));
        a->AddClip(idle.Get(), String("idle"));
        a->Play(String("idle"));
        return true;
    }
};

TEST_F(MediaTest, EndEventMayPlayAnotherClip) {
    gs::Ref<GameObject> go = GameObject::Create(String("Hero"));
    go->AddComponent<Chainer>();
    Animation* anim = go->AddComponent<Animation>();
    gs::Ref<AnimationClip> hit(new AnimationClip(String("hit"), 0.3f, WrapMode::Once));
    hit->AddEvent({0.3f, String("OnHitEnd"), String(), 0, 0});
    anim->AddClip(hit.Get(), String("hit"));
    anim->Play(String("hit"));
    // Three frames of 0.1 only just touch the 0.3 s end, where rounding decides; the fourth
    // settles it. idle loops, so it is still playing.
    Frames(4, 0.1);
    EXPECT_FALSE(anim->IsPlaying(String("hit")));
    EXPECT_TRUE(anim->IsPlaying(String("idle")));
    EXPECT_EQ(anim->GetClipCount(), 2);
}

TEST_F(MediaTest, AnimationClipsFromADocument) {
    gs::Ref<GameObject> t = BuildTemplate(nlohmann::json::parse(R"({"name": "E", "components": [
        {"type": "Animation", "fields": {"clip": "show", "clips": [
            {"name": "show", "length": 0.2, "wrapMode": "once", "events": [{"time": 0.2, "function": "Done"}]}]}}]})"),
                                          AssetResolver{}, "test");
    ASSERT_TRUE(t);
    GameObject* e = Instantiate(t.Get());
    // Added after playback has begun but before a frame runs, so the event at 0.2 s still finds
    // it. The check below cuts off the frame number.
    EventSink* sink = e->AddComponent<EventSink>();
    EXPECT_TRUE(e->GetComponent<Animation>()->isPlaying());   // plays automatically
    Frames(3, 0.1);
    ASSERT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(sink->got[0].substr(0, 5), "Done@");
}

TEST_F(MediaTest, AudioAndParticlesReportTheirState) {
    gs::Ref<GameObject> go = GameObject::Create(String("Audio"));
    AudioSource* src = go->AddComponent<AudioSource>();
    gs::Ref<AudioClip> clip(new AudioClip(String("bgm"), 0.5f));
    src->set_clip(clip.Get());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    engine->set_timeScale(0);   // audio keeps real time
    // At timeScale 0 the clip still moves on: six frames make 0.6 s, past its 0.5 s length. With
    // loop set, 2 s or four lengths don't stop it.
    Frames(6, 0.1);
    EXPECT_FALSE(src->isPlaying());
    src->set_loop(true);
    src->Play();
    Frames(20, 0.1);
    EXPECT_TRUE(src->isPlaying());
    src->set_mute(true);
    EXPECT_TRUE(src->mute());
    go->SetActive(false);
    EXPECT_FALSE(src->isPlaying());

    engine->set_timeScale(1);
    gs::Ref<GameObject> fx = GameObject::Create(String("Fx"));
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.3f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(4, 0.1);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(MediaTest, CamerasAndScreenCapture) {
    gs::Ref<GameObject> c = GameObject::Create(String("Cam"));
    c->set_tag(String("MainCamera"));
    Camera* cam = c->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    // A fresh camera maps the world origin to the middle of the 960 by 640 screen.
    EXPECT_FLOAT_EQ(s.x, 480);
    EXPECT_FLOAT_EQ(s.y, 320);
    EXPECT_TRUE(Approximately(cam->ScreenToWorldPoint(cam->WorldToScreenPoint({0.5f, -0.25f, 0})), {0.5f, -0.25f, 0}));
    gs::Ref<Texture2D> shot = CaptureScreenshotAsTexture();
    EXPECT_EQ(shot->width(), 960);
    EXPECT_EQ(shot->height(), 640);
    EXPECT_EQ(Screen::width(), Screen::kDesignWidth);
}

class PlatformTest : public EngineTest {
protected:
    void SetUp() override {
        // settings must be filled before EngineTest::SetUp, which copies them into the config and
        // builds the engine. The first android key is a bare method name, the second carries the
        // class in front.
        settings = nlohmann::json::parse(R"({"android": {"IsLiuHai": true, "com.x.Sdk.GetChannel": "qq"},
                                             "permissions": {"android.permission.CAMERA": false},
                                             "grantPermissionsOnRequest": false,
                                             "packageId": "com.wqzt.plk.nelk", "systemMemorySize": 2048})");
        EngineTest::SetUp();
    }
};

TEST_F(PlatformTest, BackKeyIsDownForOneFrameAndHeldUntilReleased) {
    Platform& p = engine->platform();
    p.PressBack();
    engine->Tick(0.1);
    // Read after the frame: down was visible during it; check through a component next.
    class Probe : public Component {
    public:
        std::vector<std::string> seen;
        void Update() override {
            seen.push_back(std::string(Input::GetKey(KeyCode::Escape) ? "held" : "-") +
                           (Input::GetKeyDown(KeyCode::Escape) ? "+down" : "") + (Input::GetKeyUp(KeyCode::Escape) ? "+up" : ""));
        }
    };
    Probe* probe = GameObject::Create(String("P"))->AddComponent<Probe>();
    engine->Tick(0.1);   // Start only
    p.SetKey(KeyCode::Escape, false);
    p.PressBack();        // released and pressed again between frames
    engine->Tick(0.1);
    engine->Tick(0.1);
    p.SetKey(KeyCode::Escape, false);
    engine->Tick(0.1);
    engine->Tick(0.1);
    // One entry for each of the five ticks since Probe was added. The first shows only held, as
    // down belonged to the tick before. Release and press between two frames give both edges with
    // the key held, then plain held; the last release gives up for one frame and then nothing.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"held", "held+down+up", "held", "-+up", "-"}));
}

TEST_F(PlatformTest, DeviceAnswersAndroidBridgeAndPermissions) {
    Platform& p = engine->platform();
    EXPECT_EQ(p.CallAndroid(String("com.unity3d.player.UnityPlayer"), String("IsLiuHai")), true);
    EXPECT_EQ(p.CallAndroid(String("com.x.Sdk"), String("GetChannel")), "qq");
    // A call with no canned answer gives null JSON but is recorded with its arguments like the
    // others, hence three entries.
    EXPECT_TRUE(p.CallAndroid(String("com.x.Sdk"), String("Unknown"), {String("a")}).is_null());
    ASSERT_EQ(p.androidCalls().size(), 3u);
    EXPECT_EQ(S(p.androidCalls()[2].method), "Unknown");
    EXPECT_EQ(S(p.androidCalls()[2].args[0]), "a");

    EXPECT_FALSE(p.HasUserAuthorizedPermission(String("android.permission.CAMERA")));
    // grantPermissionsOnRequest is false, so the request is recorded and the permission stays
    // refused.
    p.RequestUserPermission(String("android.permission.RECORD_AUDIO"));
    EXPECT_FALSE(p.HasUserAuthorizedPermission(String("android.permission.RECORD_AUDIO")));
    EXPECT_EQ(p.permissionRequests().size(), 1u);

    EXPECT_EQ(S(Application::identifier()), "com.wqzt.plk.nelk");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
    EXPECT_EQ(S(Application::streamingAssetsPath()), "jar:file:///data/app/com.wqzt.plk.nelk/base.apk!/assets");
    String id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.Length(), 32);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    p.SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::OpenURL(String("https://example.com/x"));
    EXPECT_EQ(p.openedUrls().size(), 1u);
    Application::Quit();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(PlatformTest, PlatformMessagesReachTheNamedObjectNextFrame) {
    gs::Ref<GameObject> hub = GameObject::Create(String("Main"));
    EventSink* sink = hub->AddComponent<EventSink>();
    // Messages are queued: nothing arrives until the Tick, which is frame 1. The one for an absent
    // object is logged and does not hold up the other.
    engine->platform().UnitySendMessage(String("Main"), String("OnPushRequestSucc"), String("{}"));
    engine->platform().UnitySendMessage(String("Nobody"), String("X"), String());
    EXPECT_TRUE(sink->got.empty());
    engine->Tick(0.1);
    EXPECT_EQ(sink->got, (std::vector<std::string>{"OnPushRequestSucc:{}@1"}));
    EXPECT_TRUE(Logged("Nobody"));
}

}  // namespace
}  // namespace gs::engine::test
