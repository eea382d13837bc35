#pragma once
// The skeletal components: the renderer (builds the skeleton from its data asset and the
// mesh of its attachments each late frame; nothing is drawn), the animation component
// (an animation state on it, its animation name on track 0), and the followers that pin
// scene objects to bones.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Serialize.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/widgets/IgnoreTimeScale.h"

namespace gs::skeleton {

class SkeletonRenderer : public widgets::IgnoreTimeScale {
public:
    GS_HOST_OBJECT(SkeletonRenderer)
    const char* KindName() const noexcept override { return "SkeletonRenderer"; }

    gs::Ref<SkeletonDataAsset> skeletonDataAsset;
    String initialSkinName;   // empty or "default": no skin is set
    bool logErrors = false;
    // The look: the data asset's replacement string (scripts set it, then reset).
    String replaces;
    float mAlpha = 1;              // the value last given to alpha
    bool mIsNeedSyncLoad = false;  // set when the one preload of this renderer starts; never cleared
    // Raised at the end of a reset that built a skeleton, with the renderer.
    gs::Event onReset;

    bool valid() const noexcept { return valid_; }
    Skeleton* skeleton() const noexcept { return skeleton_.Get(); }

    // One drawn attachment of the last built mesh, in draw order.
    struct Part {
        gs::Ref<Slot> slot;
        gs::Ref<Attachment> attachment;
        std::shared_ptr<const AtlasRegion> region;
        std::vector<float> vertices;   // world x, y pairs
        std::vector<float> uvs;
        std::vector<int32_t> triangles;
        float r = 1, g = 1, b = 1, a = 1;
    };
    const std::vector<Part>& mesh() const noexcept { return mesh_; }

    // Whole-skeleton alpha and tint over the slots of the current skeleton (a later reset
    // builds a skeleton at full colour; alpha still reads the last value).
    float alpha() const noexcept { return mAlpha; }
    void set_alpha(float a);
    void set_maskColor(engine::Color c);

    // Starts the hub's preload routine for this renderer under the key; false without a
    // hub (the reset then loads at once). Installed by the layer that owns the hub.
    static std::function<bool(SkeletonRenderer& renderer, const String& key)> startPreload;

    // Drops the mesh and the skeleton (not valid), then builds them again from the data
    // asset: "Missing SkeletonData asset." (when logErrors) without one; not valid when its
    // data does not read (the asset logs why).
    virtual void Reset();

    void Awake() override { Reset(); }
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;

protected:
    // The skeleton data a reset builds on; null leaves the renderer not valid. The first
    // reset of data not yet cached starts a preload (when a hub takes it) and gives null.
    virtual gs::Ref<SkeletonData> LoadSkeletonData();
    void BuildMesh();

private:
    gs::Ref<Skeleton> skeleton_;
    std::vector<Part> mesh_;
    bool valid_ = false;
};

class SkeletonAnimation : public SkeletonRenderer {
public:
    GS_HOST_OBJECT(SkeletonAnimation)
    const char* KindName() const noexcept override { return "SkeletonAnimation"; }

    gs::Ref<AnimationState> state;   // null while not valid
    bool loop = false;
    float timeScale = 1;
    bool ignoreTimeScale = false;   // real time instead of game time (scripts: IgnoreTimeScale)

    // The animation playing on track 0 (the set name while there is no state). Setting it
    // plays it on track 0 with `loop` (empty clears the track); an unknown name is logged
    // ("Animation not found: " + name) and changes nothing.
    String AnimationName() const;
    void set_AnimationName(const String& name);

    // The renderer's reset, then a new state on the asset's mixes with the animation name
    // set on track 0 and posed at once.
    void Reset() override;
    // Advances skeleton time and the state by the frame's game (or real) time × timeScale, poses.
    void Update() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;

protected:
    // The delta one update advances by, before timeScale.
    virtual float FrameDelta();
    void Advance(float delta);

private:
    String animationName_;
};

// Keeps its object on a bone of a renderer: position (and rotation) each late frame.
class BoneFollower : public engine::Component {
public:
    GS_HOST_OBJECT(BoneFollower)
    const char* KindName() const noexcept override { return "BoneFollower"; }
    gs::Ref<SkeletonRenderer> skeletonRenderer;
    String boneName;
    bool followZPosition = true;
    bool followBoneRotation = true;
    Bone* bone() const noexcept { return bone_.Get(); }

    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;

protected:
    // The bone of that name; with no such bone, the second one (FindBoneEx).
    virtual Bone* FindBone(Skeleton& skeleton, const String& name);

private:
    gs::Ref<Bone> bone_;
    gs::Ref<Skeleton> boneOf_;   // the skeleton and name bone_ was looked up for
    String lookedUp_;
};

// On a renderer's object: drives the SkeletonUtilityBone objects under it.
class SkeletonUtility : public engine::Component {
public:
    GS_HOST_OBJECT(SkeletonUtility)
    const char* KindName() const noexcept override { return "SkeletonUtility"; }
    gs::Ref<SkeletonRenderer> skeletonRenderer;   // the renderer on the same object when unset
    SkeletonRenderer* renderer();
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;
};

// An object under a SkeletonUtility that takes the local pose of its bone each late frame.
class SkeletonUtilityBone : public engine::Component {
public:
    GS_HOST_OBJECT(SkeletonUtilityBone)
    const char* KindName() const noexcept override { return "SkeletonUtilityBone"; }
    String boneName;
    bool position = true, rotation = true, scale = true;
    Bone* bone() const noexcept { return bone_.Get(); }
    void LateUpdate() override;
    void Serialize(engine::FieldIO& io) override;
    void Traverse(gs::RefVisitor& v) const override;

private:
    gs::Ref<Bone> bone_;
    gs::Ref<Skeleton> boneOf_;
};

// Registers the component types with the engine's component registry. Idempotent.
void RegisterSkeletonComponents();

// The type of onReset's handlers: void (SkeletonRenderer) (defined on first use).
const gs::HostType* SkeletonRendererDelegateType();

}  // namespace gs::skeleton
