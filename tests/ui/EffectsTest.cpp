#include "UiTestSupport.h"

namespace gs::ui::test {
namespace {

class EffectsTest : public UiTest {
protected:
    gs::Ref<AudioClip> Clip(const char* name) { return gs::Ref<AudioClip>(new AudioClip(String(name), 10)); }
};

TEST_F(EffectsTest, MusicCrossFadesOutThenInAndSkipsTheClipItPlays) {
    auto go = GameObject::Create(String("Hub"));
    auto* src = go->AddComponent<AudioSource>();
    auto* mc = go->AddComponent<MusicControl>();
    mc->musicSource = gs::Ref<AudioSource>(src);
    auto normal = Clip("normal"), battle = Clip("battle"), login = Clip("login"), win = Clip("win");
    mc->normalBGM = normal;
    mc->battleBGM = battle;
    mc->loginBGM = login;
    mc->winBGM = win;
    Frames(1);
    EXPECT_EQ(MusicControl::gMusicControl.Lock().Get(), mc);
    EXPECT_EQ(src->clip(), login.Get());
    EXPECT_FALSE(mc->loginBGM);
    EXPECT_EQ(mc->track0, normal);

    mc->PlayBattleBGM();
    EXPECT_TRUE(mc->isFading);
    Frames(10, 0.02);   // 0.2 s: volume 1 - 0.4 = 0.6, the old clip still on
    EXPECT_NEAR(src->volume(), 0.6f, 1e-4);
    EXPECT_EQ(src->clip(), login.Get());
    mc->PlayBattleBGM();   // again before the switch: the fade-out starts over
    EXPECT_FLOAT_EQ(mc->track1Volumn, 1);
    double t = 0;
    while (src->clip() != battle.Get() && t < 2) {
        Frames(1, 0.02);
        t += 0.02;
    }
    EXPECT_NEAR(t, 0.48, 0.03);   // about 0.45 s out
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop());
    EXPECT_EQ(mc->track0, battle);
    while (mc->isFading && t < 3) {
        Frames(1, 0.02);
        t += 0.02;
    }
    EXPECT_FLOAT_EQ(src->volume(), 1);
    mc->PlayBattleBGM();   // already on: nothing
    EXPECT_FALSE(mc->isFading);

    engine->set_timeScale(0);   // a paused game stalls the fade
    mc->PlayWinBGM();
    Frames(20, 0.02);
    EXPECT_FLOAT_EQ(mc->track1Volumn, 1);
    engine->set_timeScale(1);
    Frames(60, 0.02);
    EXPECT_EQ(src->clip(), win.Get());
    EXPECT_FALSE(src->loop());   // win and lose play once
}

TEST_F(EffectsTest, StagesRunOutFreeWithTheirElementAndReuseTheLowestIndex) {
    const std::string stage = Prefab("Stage", R"([{"type": "RenderTextureRoot", "fields": {"go": {"ref": "Go"}}}])",
                                     R"([{"name": "Go"}])");
    for (int i = 1; i <= 24; ++i) Res("Static/RenderTextureRoot/RenderTextureRoot" + std::to_string(i) + ".prefab", stage);
    Res("Static/RenderTextureRoot/RenderTextureRoot.prefab", stage);
    std::vector<gs::Ref<GameObject>> elements, models;
    for (int i = 1; i <= 24; ++i) {
        elements.push_back(GameObject::Create(String("Element")));
        models.push_back(GameObject::Create(String("Model")));
        EXPECT_EQ(RenderTextureRoot::NewInstance(elements.back()->transform(), models.back().Get()), i);
    }
    EXPECT_EQ(models[4]->transform()->parent()->gameObject()->name(), String("Go"));
    EXPECT_EQ(models[4]->transform()->parent()->parent()->localPosition(), (Vector3{100, 10, 0}));
    auto extra = GameObject::Create(String("Model"));
    EXPECT_EQ(RenderTextureRoot::NewInstance(elements[0]->transform(), extra.Get()), 0);
    EXPECT_TRUE(Logged("RenderTextureRoot:is max"));

    // The particle stage: one at a time.
    auto pElement = GameObject::Create(String("PElement"));
    EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(pElement->transform(), extra.Get()), 1);
    EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(pElement->transform(), extra.Get()), 0);
    EXPECT_TRUE(Logged("RenderTextureRoot:only show 1"));

    Destroy(elements[6].Get());   // stage 7's element goes
    Destroy(elements[2].Get());   // stage 3's
    Frames(3);
    EXPECT_FALSE(RenderTextureRoot::alls.count(3));
    EXPECT_FALSE(RenderTextureRoot::alls.count(7));
    EXPECT_TRUE(RenderTextureRoot::showingParticle);   // an ordinary stage leaves the particle flag alone
    auto again = GameObject::Create(String("Model"));
    EXPECT_EQ(RenderTextureRoot::NewInstance(elements[0]->transform(), again.Get()), 3);
    Frames(3);
    EXPECT_TRUE(RenderTextureRoot::alls.count(3));   // the freed stage does not free its successor
    Destroy(pElement.Get());
    Frames(3);
    EXPECT_FALSE(RenderTextureRoot::showingParticle);

    // A stage that cannot be made keeps no index.
    std::filesystem::remove(root / "res/Static/RenderTextureRoot/RenderTextureRoot7.prefab");
    EXPECT_EQ(RenderTextureRoot::NewInstance(elements[0]->transform(), again.Get()), 0);
    EXPECT_TRUE(Logged("RenderTextureRoot:Load faild"));
    EXPECT_FALSE(RenderTextureRoot::alls.count(7));
    RenderTextureRoot::Reset();
    EXPECT_TRUE(RenderTextureRoot::alls.empty());
}

TEST_F(EffectsTest, EffectObjectsParabolaAndAnimationSounds) {
    // Timed and animation-bound destruction.
    auto timed = GameObject::Create(String("Timed"));
    timed->SetActive(false);
    timed->AddComponent<AnimationPerfabScript>()->deadTime = 0.5f;
    timed->SetActive(true);
    auto animated = GameObject::Create(String("Animated"));
    auto* anim = animated->AddComponent<Animation>();
    gs::Ref<AnimationClip> clip(new AnimationClip(String("boom"), 0.2f));
    anim->AddClip(clip.Get(), String("boom"));
    anim->Play(String("boom"));
    animated->AddComponent<AnimationPerfabScript>();
    Frames(5, 0.02);
    EXPECT_TRUE(Alive(timed));
    EXPECT_TRUE(Alive(animated));
    Frames(30, 0.02);
    EXPECT_FALSE(Alive(timed));
    EXPECT_FALSE(Alive(animated));

    // The default arc rises 51 units in 1 s and stays at its end.
    auto thrown = GameObject::Create(String("Thrown"));
    thrown->transform()->set_localPosition(Vector3{1, 2, 3});
    thrown->AddComponent<ParabolaScript>();
    Frames(50, 0.02);
    EXPECT_NEAR(thrown->transform()->localPosition().y, 53, 1e-3);
    Frames(50, 0.02);
    EXPECT_NEAR(thrown->transform()->localPosition().y, 53, 1e-3);

    // Sounds named by animation events: one source per name, dropped when disabled.
    Res("audio/hit.wav", "RIFF");
    auto actor = GameObject::Create(String("Actor"));
    auto* se = actor->AddComponent<playAnimSE>();
    gs::Value name(String("hit"));
    actor->SendMessage(String("play"), &name);
    se->play(String("hit"));
    se->play(String("none"));   // no such clip: a source that plays nothing
    ASSERT_EQ(se->audios.size(), 2u);
    auto hit = se->audios[String("hit")];
    EXPECT_EQ(hit->oneShots().size(), 2u);
    EXPECT_FALSE(hit->playOnAwake());
    EXPECT_FLOAT_EQ(hit->volume(), 1);   // no hub source: volume 1
    se->set_enabled(false);
    EXPECT_TRUE(se->audios.empty());
    Frames(1);
    EXPECT_FALSE(Alive(hit));
}

}  // namespace
}  // namespace gs::ui::test

namespace gs::ui::test {
namespace {

TEST_F(EffectsTest, RealTimeAnimationAndTheEffectLoaderComponent) {
    auto go = GameObject::Create(String("Spin"));
    auto* anim = go->AddComponent<Animation>();
    gs::Ref<AnimationClip> once(new AnimationClip(String("spin"), 1.0f));
    anim->AddClip(once.Get(), String("spin"));
    gs::Ref<AnimationClip> idle(new AnimationClip(String("idle"), 1.0f));
    anim->AddClip(idle.Get(), String("idle"));
    anim->set_clip(idle.Get());   // an empty clip name takes the first clip, not the default one
    anim->playAutomatically = false;
    go->AddComponent<AnimationIgronTime>();
    engine->set_timeScale(0);   // a paused game
    Frames(1, 0.1);
    ASSERT_TRUE(anim->IsPlaying(String("spin")));
    Frames(5, 0.1);
    EXPECT_NEAR((*anim)[String("spin")]->time, 0.5f, 0.11f);   // moved on real time
    Frames(10, 0.1);
    EXPECT_FALSE(anim->IsPlaying(String("spin")));   // a clip that does not loop stops at its end
    engine->set_timeScale(1);
    auto bare = GameObject::Create(String("Still"));
    bare->AddComponent<AnimationIgronTime>();
    Frames(1);
    EXPECT_TRUE(Logged("Still not has Animation"));

    // The loader component: the effect under itself when enabled, handed over when disabled.
    Res("Effect/Boom.prefab", Prefab("Boom"));
    auto host = GameObject::Create(String("Host"));
    host->SetActive(false);
    auto* le = host->AddComponent<LoadEffect>();
    le->effectName = String("Boom");
    le->effectScale = 2;
    le->effectDestroyAfterDisable = true;
    host->SetActive(true);
    ASSERT_TRUE(Alive(le->goEffect));
    gs::Ref<GameObject> boom = le->goEffect;
    EXPECT_EQ(boom->transform()->parent(), host->transform());
    EXPECT_EQ(boom->transform()->localScale(), (Vector3{2, 2, 1}));
    le->ChangeEffectScale(Vector3{3, 3, 3});
    EXPECT_EQ(boom->transform()->localScale(), (Vector3{3, 3, 3}));
    host->SetActive(false);
    Frames(2);
    EXPECT_FALSE(Alive(boom));
    EXPECT_FALSE(le->goEffect);
}

}  // namespace
}  // namespace gs::ui::test
