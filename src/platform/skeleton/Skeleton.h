#pragma once
// A posed skeleton: its bones and slots, built on shared skeleton data. Main-thread objects
// (the components own them), though nothing here calls the engine.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/skeleton/SkeletonData.h"

namespace gs::skeleton {

class Bone final : public gs::Object {
public:
    GS_HOST_OBJECT(Bone)
    Bone(gs::Ref<BoneData> data, gs::Ref<Bone> parent);
    String ToString() const override { return data->name; }

    const gs::Ref<BoneData> data;
    const gs::Ref<Bone> parent;
    // Local pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World pose, from UpdateWorldTransform: position, and the 2x2 matrix of rotation and scale.
    float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;

    void SetToSetupPose();
    // Needs the parent's world pose first (the skeleton runs its bones in order).
    void UpdateWorldTransform();
};

class Slot final : public gs::Object {
public:
    GS_HOST_OBJECT(Slot)
    Slot(gs::Ref<SlotData> data, gs::Ref<Bone> bone);
    String ToString() const override { return data->name; }

    const gs::Ref<SlotData> data;
    const gs::Ref<Bone> bone;
    float r = 1, g = 1, b = 1, a = 1;
    void set_color(engine::Color c) {
        r = c.r;
        g = c.g;
        b = c.b;
        a = c.a;
    }
    Attachment* attachment() const noexcept { return attachment_.Get(); }
    void SetAttachment(gs::Ref<Attachment> attachment) { attachment_ = std::move(attachment); }

private:
    gs::Ref<Attachment> attachment_;
};

class Skeleton final : public gs::Object {
public:
    GS_HOST_OBJECT(Skeleton)
    // In the set-up pose, with no skin.
    explicit Skeleton(gs::Ref<SkeletonData> data);

    const gs::Ref<SkeletonData> data;
    const std::vector<gs::Ref<Bone>>& bones() const noexcept { return bones_; }
    const std::vector<gs::Ref<Slot>>& slots() const noexcept { return slots_; }
    // Slots in the order they are drawn (animations change it).
    std::vector<gs::Ref<Slot>>& drawOrder() noexcept { return drawOrder_; }
    const std::vector<gs::Ref<Slot>>& drawOrder() const noexcept { return drawOrder_; }
    Bone* RootBone() const noexcept { return bones_.empty() ? nullptr : bones_[0].Get(); }
    Skin* skin() const noexcept { return skin_.Get(); }
    float r = 1, g = 1, b = 1, a = 1;
    float time = 0;

    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void Update(float delta) { time += delta; }

    // Null or -1 when missing.
    Bone* FindBone(const String& name) const;
    // The bone of that name; else, on a skeleton of two or more bones, the second one;
    // else null.
    Bone* FindBoneEx(const String& boneName) const;
    int32_t FindBoneIndex(const String& name) const;
    Slot* FindSlot(const String& name) const;
    int32_t FindSlotIndex(const String& name) const;

    // A skin by name (ArgumentException "Skin not found: " + name), or a skin object (null
    // for none). Slots that showed the old skin's attachments show the new skin's of the
    // same name; with no old skin, each slot shows its set-up attachment from the new one.
    void SetSkin(const String& skinName);
    void SetSkin(gs::Ref<Skin> newSkin);
    // From the skin, else the data's default skin; null when neither has it.
    Attachment* GetAttachment(const String& slotName, const String& attachmentName) const;
    Attachment* GetAttachment(int32_t slotIndex, const String& attachmentName) const;
    // An empty name clears the slot. ArgumentException for an unknown slot or attachment.
    void SetAttachment(const String& slotName, const String& attachmentName);

private:
    std::vector<gs::Ref<Bone>> bones_;
    std::vector<gs::Ref<Slot>> slots_;
    std::vector<gs::Ref<Slot>> drawOrder_;
    gs::Ref<Skin> skin_;
};

}  // namespace gs::skeleton
