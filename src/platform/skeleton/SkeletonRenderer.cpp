/*
 * Builds a skeleton from a data asset, poses it from an animation state and flattens its
 * attachments into parts in draw order. Reset chooses the data and makes the skeleton; each frame
 * Update advances and poses it, and LateUpdate reads the bone world transforms that the pose left.
 * A reset replaces the skeleton, so code holding a bone also holds the skeleton it came from and
 * looks the bone up again when the two differ. While valid() is false, updates, mesh building and
 * followers do nothing.
 */
#include "platform/skeleton/SkeletonRenderer.h"

#include <mutex>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace gs::skeleton {

namespace {

// Errors of handlers and lookups in a frame are logged; the frame goes on.
template <class F>
void Logged(const char* where, F&& f) {
    // The result of f is not passed back, so a caller that needs one sets a captured variable, as
    // LoadSkeletonData does with `started`. Something thrown that is neither kind below still
    // reaches the caller.
    try {
        f();
    } catch (const gs::Exception& e) {
        log::Error(String(where) + String(": ") + e.Message());
    } catch (const std::exception& e) {
        log::Error(String(where) + String(": ") + String::FromUtf8(e.what()));
    }
}

// Template documents name the engine's skeleton asset; the renderer keeps its shared data asset.
void SerializeDataAsset(engine::FieldIO& io, gs::Ref<SkeletonDataAsset>& asset) {
    // Starting from the current asset gives a write its value; a read replaces `source` and then
    // maps it to the shared data asset.
    gs::Ref<engine::SkeletonAsset> source(asset ? asset->skeletonAsset() : nullptr);
    io.field("skeletonDataAsset", source);
    if (io.reading()) asset = SkeletonDataAsset::For(source.Get());
}

}  // namespace

// ---- renderer ----

std::function<bool(SkeletonRenderer&, const String&)> SkeletonRenderer::startPreload;

gs::Ref<SkeletonData> SkeletonRenderer::LoadSkeletonData() {
    // The flag is tested first: once a preload has started, later resets load directly, even after
    // `replaces` changes.
    if (!mIsNeedSyncLoad && startPreload && skeletonDataAsset->IsNeedSyncLoad(replaces)) {
        // Name and look are joined without a separator: object "hero" with look "_red" gives
        // "hero_red".
        String key = (gameObject() ? gameObject()->name() : String()) + replaces;
        bool started = false;
        Logged("SkeletonRenderer", [&] { started = startPreload(*this, key); });
        if (started) {
            // Set only when the preload was taken. If the hook returned false or threw, control
            // falls through to the direct load and the next reset may try again. The null makes
            // Reset stop with the renderer not valid, so another Reset is needed to get a
            // skeleton.
            mIsNeedSyncLoad = true;
            return nullptr;
        }
    }
    return skeletonDataAsset->GetSkeletonData(false, replaces);
}

// Replaces each slot's alpha rather than multiplying it; BuildMesh later multiplies it with the
// skeleton's and the attachment's alpha.
void SkeletonRenderer::set_alpha(float a) {
    mAlpha = a;
    if (!skeleton_) return;
    for (const auto& slot : skeleton_->slots()) slot->a = a;
}

// Unlike alpha, the colour is not remembered: without a skeleton the call has no effect.
void SkeletonRenderer::set_maskColor(engine::Color c) {
    if (!skeleton_) return;
    for (const auto& slot : skeleton_->slots()) slot->set_color(c);
}

// The old mesh, skeleton and flag go first, so each early return below leaves the renderer empty
// and not valid.
void SkeletonRenderer::Reset() {
    mesh_.clear();
    skeleton_ = nullptr;
    valid_ = false;
    if (!engine::Alive(skeletonDataAsset)) {
        if (logErrors) log::Error(String("Missing SkeletonData asset."));
        return;
    }
    gs::Ref<SkeletonData> data = LoadSkeletonData();
    if (!data) return;
    valid_ = true;
    skeleton_ = gs::MakeRef<Skeleton>(std::move(data));
    if (!initialSkinName.IsEmpty() && initialSkinName != String("default"))
        Logged("SkeletonRenderer", [&] { skeleton_->SetSkin(initialSkinName); });
    // Raised last, so handlers see a valid renderer with its skin tried. A SkeletonAnimation makes
    // its state only after this returns, so `state` is null here unless a handler has reset it
    // again.
    if (!onReset.IsEmpty()) Logged("SkeletonRenderer", [&] { onReset.Raise({gs::Value(static_cast<const gs::Object*>(this))}); });
}

void SkeletonRenderer::LateUpdate() {
    if (valid_ && skeleton_) BuildMesh();
}

// Uses the bones' world transforms as they stand and does not update them, so posing has to come
// first. Each part copies its vertices, and its references keep the slot and attachment alive
// after a reset.
void SkeletonRenderer::BuildMesh() {
    mesh_.clear();
    const Skeleton& sk = *skeleton_;
    for (const auto& slotRef : sk.drawOrder()) {
        Slot& slot = *slotRef;
        Attachment* att = slot.attachment();
        if (!att) continue;
        Part part;
        const Textured* tex = nullptr;
        const Bone& bone = *slot.bone;
        if (auto* r = dynamic_cast<RegionAttachment*>(att)) {
            part.vertices.resize(8);
            r->ComputeWorldVertices(bone, part.vertices.data());
            part.uvs.assign(r->uvs, r->uvs + 8);
            // Two triangles cover the four corners, sharing corners 0 and 2.
            part.triangles = {0, 1, 2, 2, 3, 0};
            tex = r;
        } else if (auto* m = dynamic_cast<MeshAttachment*>(att)) {
            m->ComputeWorldVertices(bone, part.vertices);
            part.uvs = m->uvs;
            part.triangles = m->triangles;
            tex = m;
        } else if (auto* s = dynamic_cast<SkinnedMeshAttachment*>(att)) {
            const auto& bones = sk.bones();
            std::size_t w = 0;
            // `bones` holds, per vertex, a count and then that many bone indices; `weights` holds
            // x, y and weight for each index. With bones {2, 0, 3, 1, 0}, the first vertex blends
            // bones 0 and 3 from weights 0 to 5, and the second uses bone 0 with weights 6 to 8.
            for (std::size_t i = 0; i < s->bones.size();) {
                auto n = static_cast<std::size_t>(s->bones[i++]);
                float x = 0, y = 0;
                for (std::size_t k = 0; k < n && i < s->bones.size(); ++k, ++i, w += 3) {
                    auto bi = static_cast<std::size_t>(s->bones[i]);
                    // The loop header still steps i and w on continue, so a bad entry adds nothing
                    // and later entries stay aligned. A negative index turns into a huge size_t
                    // and is caught here too.
                    if (bi >= bones.size() || w + 2 >= s->weights.size()) continue;
                    const Bone& b = *bones[bi];
                    float vx = s->weights[w], vy = s->weights[w + 1], wt = s->weights[w + 2];
                    // Each bone places the point in world space and the results are blended: x of
                    // 10 at weight 0.75 and 20 at 0.25 give 12.5.
                    x += (vx * b.m00 + vy * b.m01 + b.worldX) * wt;
                    y += (vx * b.m10 + vy * b.m11 + b.worldY) * wt;
                }
                part.vertices.push_back(x);
                part.vertices.push_back(y);
            }
            part.uvs = s->uvs;
            part.triangles = s->triangles;
            tex = s;
        } else {
            continue;   // bounding boxes are not drawn
        }
        part.region = tex->region;
        // The three colours multiply per channel: 1, 0.5 and 0.5 give 0.25.
        part.r = sk.r * slot.r * tex->r;
        part.g = sk.g * slot.g * tex->g;
        part.b = sk.b * slot.b * tex->b;
        part.a = sk.a * slot.a * tex->a;
        part.slot = slotRef;
        part.attachment = gs::Ref<Attachment>(att);
        mesh_.push_back(std::move(part));
    }
}

void SkeletonRenderer::Serialize(engine::FieldIO& io) {
    widgets::IgnoreTimeScale::Serialize(io);
    SerializeDataAsset(io, skeletonDataAsset);
    io.field("initialSkinName", initialSkinName);
    io.field("logErrors", logErrors);
    io.field("replaces", replaces);
}

void SkeletonRenderer::Traverse(gs::RefVisitor& v) const {
    widgets::IgnoreTimeScale::Traverse(v);
    onReset.Traverse(v);
}

// ---- animation ----

String SkeletonAnimation::AnimationName() const {
    // With a state, this is what track 0 plays, which can differ from animationName_, the name
    // that a reset plays again.
    if (!valid() || !state) return animationName_;
    TrackEntry* e = state->GetCurrent(0);
    return e ? e->animation->name : String();
}

void SkeletonAnimation::set_AnimationName(const String& name) {
    if (!valid() || !state) {
        animationName_ = name;
        return;
    }
    // Setting the name that is already playing does not restart it, and a changed `loop` is not
    // applied by it.
    if (name == AnimationName()) return;
    if (name.IsEmpty()) state->ClearTrack(0);
    else if (!state->SetAnimation(0, name, loop)) return;   // logged; nothing changed
    animationName_ = name;
}

void SkeletonAnimation::Reset() {
    // Dropped before the base reset, so a reset that fails leaves no state tied to the old
    // skeleton.
    state = nullptr;
    SkeletonRenderer::Reset();
    if (!valid()) return;
    gs::Ref<AnimationStateData> stateData = skeletonDataAsset->GetAnimationStateData(replaces);
    if (!stateData) stateData = gs::MakeRef<AnimationStateData>(skeleton()->data);
    state = gs::MakeRef<AnimationState>(std::move(stateData));
    if (!animationName_.IsEmpty()) {
        Logged("SkeletonAnimation", [&] { state->SetAnimation(0, animationName_, loop); });
        // A zero step poses the skeleton at once without moving time on.
        Advance(0);
    }
}

float SkeletonAnimation::FrameDelta() {
    return ignoreTimeScale ? UpdateRealTimeDelta() : static_cast<float>(engine::Time::deltaTime());
}

void SkeletonAnimation::Update() {
    if (!valid()) return;
    Advance(FrameDelta());
}

void SkeletonAnimation::Advance(float delta) {
    if (!valid() || !state) return;
    delta *= timeScale;
    // Held: a handler told during the update may reset the renderer (new or no skeleton and state).
    gs::Ref<Skeleton> sk(skeleton());
    gs::Ref<AnimationState> st = state;
    sk->Update(delta);
    st->Update(delta);
    // Comparing addresses is reliable because sk and st keep the old objects alive, so a new one
    // cannot take their place in memory.
    if (!valid() || state.Get() != st.Get() || skeleton() != sk.Get()) return;   // the reset posed it
    // Apply sets the pose first; the world transforms are then worked out from it for BuildMesh
    // and the followers.
    st->Apply(*sk);
    sk->UpdateWorldTransform();
}

void SkeletonAnimation::Serialize(engine::FieldIO& io) {
    SkeletonRenderer::Serialize(io);
    io.field("animationName", animationName_);
    io.field("loop", loop);
    io.field("timeScale", timeScale);
    io.field("IgnoreTimeScale", ignoreTimeScale);
}

void SkeletonAnimation::Traverse(gs::RefVisitor& v) const {
    SkeletonRenderer::Traverse(v);
    v.Visit(state.Get());
}

// ---- followers ----

Bone* BoneFollower::FindBone(Skeleton& skeleton, const String& name) { return skeleton.FindBoneEx(name); }

void BoneFollower::LateUpdate() {
    SkeletonRenderer* r = skeletonRenderer.Get();
    if (!engine::Alive(r) || !r->valid() || boneName.IsEmpty()) return;
    Skeleton& sk = *r->skeleton();
    // A failed lookup is remembered as well, so a missing bone is not searched for each frame.
    // Holding boneOf_ keeps the address comparison sound.
    if (boneOf_.Get() != &sk || lookedUp_ != boneName) {
        bone_ = gs::Ref<Bone>(FindBone(sk, boneName));
        boneOf_ = gs::Ref<Skeleton>(&sk);
        lookedUp_ = boneName;
        if (!bone_) log::Error(String("Bone not found: ") + boneName);   // once per skeleton and name
    }
    if (!bone_) return;
    engine::Transform* t = transform();
    engine::Transform* rt = r->transform();
    if (!t || !rt) return;
    // Bone world values are in the renderer's local space, so a direct child can take them
    // unchanged.
    if (t->parent() == rt) {
        engine::Vector3 p = t->localPosition();
        t->set_localPosition({bone_->worldX, bone_->worldY, followZPosition ? 0.0f : p.z});
        if (followBoneRotation) t->set_localEulerAngles({0, 0, bone_->worldRotation});
    } else {
        engine::Vector3 p = rt->TransformPoint({bone_->worldX, bone_->worldY, 0});
        if (!followZPosition) p.z = t->position().z;
        t->set_position(p);
        // A renderer turned 30 degrees with a bone at 45 gives 75.
        if (followBoneRotation) t->set_eulerAngles({0, 0, rt->eulerAngles().z + bone_->worldRotation});
    }
}

void BoneFollower::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("skeletonRenderer", skeletonRenderer);
    io.field("boneName", boneName);
    io.field("followZPosition", followZPosition);
    io.field("followBoneRotation", followBoneRotation);
}

void BoneFollower::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    v.Visit(skeletonRenderer.Get());
}

// Looks again while the reference is unset or destroyed, and gives null when the object has no
// live renderer.
SkeletonRenderer* SkeletonUtility::renderer() {
    if (!engine::Alive(skeletonRenderer) && gameObject())
        skeletonRenderer = gs::Ref<SkeletonRenderer>(gameObject()->GetComponent<SkeletonRenderer>());
    return engine::Alive(skeletonRenderer) ? skeletonRenderer.Get() : nullptr;
}

void SkeletonUtility::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("skeletonRenderer", skeletonRenderer);
}

void SkeletonUtility::Traverse(gs::RefVisitor& v) const {
    engine::Component::Traverse(v);
    v.Visit(skeletonRenderer.Get());
}

void SkeletonUtilityBone::LateUpdate() {
    SkeletonUtility* u = gameObject() ? gameObject()->GetComponentInParent<SkeletonUtility>() : nullptr;
    SkeletonRenderer* r = u ? u->renderer() : nullptr;
    if (!r || !r->valid() || boneName.IsEmpty()) return;
    Skeleton& sk = *r->skeleton();
    // A missing bone is searched for again each frame, without a log line, so one that appears
    // later is picked up.
    if (!bone_ || boneOf_.Get() != &sk || bone_->data->name != boneName) {
        bone_ = gs::Ref<Bone>(sk.FindBone(boneName));
        boneOf_ = gs::Ref<Skeleton>(&sk);
        if (!bone_) return;
    }
    engine::Transform* t = transform();
    if (!t) return;
    // These values are relative to the parent bone, so the object lands on its bone only if its
    // own parent stands where the parent bone does. Its own z is kept.
    if (position) t->set_localPosition({bone_->x, bone_->y, t->localPosition().z});
    if (rotation) t->set_localEulerAngles({0, 0, bone_->rotation});
    if (scale) t->set_localScale({bone_->scaleX, bone_->scaleY, 1});
}

void SkeletonUtilityBone::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("boneName", boneName);
    io.field("position", position);
    io.field("rotation", rotation);
    io.field("scale", scale);
}

void SkeletonUtilityBone::Traverse(gs::RefVisitor& v) const { engine::Component::Traverse(v); }

void RegisterSkeletonComponents() {
    static std::once_flag once;
    std::call_once(once, [] {
        using engine::ComponentRegistry;
        ComponentRegistry::Register<SkeletonRenderer>(String("SkeletonRenderer"));
        ComponentRegistry::Register<SkeletonAnimation>(String("SkeletonAnimation"));
        ComponentRegistry::Register<BoneFollower>(String("BoneFollower"));
        ComponentRegistry::Register<SkeletonUtility>(String("SkeletonUtility"));
        ComponentRegistry::Register<SkeletonUtilityBone>(String("SkeletonUtilityBone"));
    });
}

const gs::HostType* SkeletonRendererDelegateType() {
    static const gs::HostType* t = gs::DefineDelegateType("SkeletonRenderer+SkeletonRendererDelegate", gs::CoreTypes().Void,
                                                          {gs::TypeOf<SkeletonRenderer>()});
    return t;
}

}  // namespace gs::skeleton
