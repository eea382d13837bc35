/*
 * Builds a posable instance of shared skeleton data and resolves what each slot shows. Posing
 * changes the bones' local values, and UpdateWorldTransform must run afterwards to derive world
 * positions and matrices from them. The slot index ties the parts together: it is the position in
 * the slot list and half of a skin's key. Attachments come from the current skin first and then
 * from the data's default skin, both when the set-up pose is restored and when one is set by name.
 */
#include "platform/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>

#include "platform/clr/Exceptions.h"
#include "platform/skeleton/Animation.h"

namespace gs::skeleton {

// ---- data lookups ----

void Skin::AddAttachment(int32_t slotIndex, const String& name, gs::Ref<Attachment> attachment) {
    // Adding a second attachment under the same slot and name replaces the first.
    attachments_[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::GetAttachment(int32_t slotIndex, const String& name) const {
    auto it = attachments_.find({slotIndex, name});
    return it == attachments_.end() ? nullptr : it->second.Get();
}

std::vector<String> Skin::FindNamesForSlot(int32_t slotIndex) const {
    std::vector<String> out;
    for (const auto& [key, att] : attachments_)
        if (key.first == slotIndex) out.push_back(key.second);
    return out;
}

// Works by identity: a slot changes just when it shows the very object the old skin holds. A slot
// showing something else, or one whose name this skin lacks, keeps its attachment.
void Skin::AttachAll(Skeleton& skeleton, const Skin& oldSkin) const {
    for (const auto& [key, att] : oldSkin.attachments_) {
        const auto& slots = skeleton.slots();
        // A skin's keys are not tied to this skeleton's slot count, so an index outside it is
        // skipped.
        if (key.first < 0 || static_cast<std::size_t>(key.first) >= slots.size()) continue;
        Slot& slot = *slots[static_cast<std::size_t>(key.first)];
        if (slot.attachment() != att.Get()) continue;
        if (Attachment* mine = GetAttachment(key.first, key.second)) slot.SetAttachment(gs::Ref<Attachment>(mine));
    }
}

// Linear search; with duplicate names the first entry wins. The raw pointer returned is still
// owned by the list.
template <class V>
static auto* FindNamed(const V& list, const String& name) {
    for (const auto& e : list)
        if (e->name == name) return e.Get();
    // The cast gives both returns the same type, which the deduced return type requires. decltype
    // does not evaluate front(), so an empty list is fine.
    return static_cast<decltype(list.front().Get())>(nullptr);
}

BoneData* SkeletonData::FindBone(const String& n) const { return FindNamed(bones, n); }
SlotData* SkeletonData::FindSlot(const String& n) const { return FindNamed(slots, n); }
Skin* SkeletonData::FindSkin(const String& n) const { return FindNamed(skins, n); }
EventData* SkeletonData::FindEvent(const String& n) const { return FindNamed(events, n); }
Animation* SkeletonData::FindAnimation(const String& n) const { return FindNamed(animations, n); }
// Returns the index stored in the data, which the skeleton uses as a position in its own lists.
int32_t SkeletonData::FindBoneIndex(const String& n) const {
    BoneData* b = FindBone(n);
    return b ? b->index : -1;
}
int32_t SkeletonData::FindSlotIndex(const String& n) const {
    SlotData* s = FindSlot(n);
    return s ? s->index : -1;
}

// ---- bones and slots ----

Bone::Bone(gs::Ref<BoneData> d, gs::Ref<Bone> p) : data(std::move(d)), parent(std::move(p)) { SetToSetupPose(); }

// Resets the local pose alone; the world values stay as they were until UpdateWorldTransform runs.
void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

void Bone::UpdateWorldTransform() {
    if (parent) {
        const Bone& p = *parent;
        // The parent's matrix turns and scales the local position before its own position is
        // added. With a parent at (10, 0), rotated 90 degrees at scale 1, a child at x = 5, y = 0
        // lands at (10, 5).
        worldX = x * p.m00 + y * p.m01 + p.worldX;
        worldY = x * p.m10 + y * p.m11 + p.worldY;
        // Scales multiply and angles add, and the matrix is rebuilt from the results rather than
        // multiplied by the parent's. An uneven parent scale therefore never skews a child's axes.
        worldScaleX = p.worldScaleX * scaleX;
        worldScaleY = p.worldScaleY * scaleY;
        worldRotation = p.worldRotation + rotation;
    } else {
        worldX = x;
        worldY = y;
        worldScaleX = scaleX;
        worldScaleY = scaleY;
        worldRotation = rotation;
    }
    double rad = static_cast<double>(worldRotation) * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    // The first column is the bone's x axis, scaled by worldScaleX; the second is its y axis,
    // scaled by worldScaleY.
    m00 = c * worldScaleX;
    m10 = s * worldScaleX;
    m01 = -s * worldScaleY;
    m11 = c * worldScaleY;
}

// Copies the colour but leaves the attachment null, since finding one needs the skeleton's skins;
// SetSlotsToSetupPose fills it in.
Slot::Slot(gs::Ref<SlotData> d, gs::Ref<Bone> b) : data(std::move(d)), bone(std::move(b)) {
    r = data->r;
    g = data->g;
    // The constructor's bone parameter hides the member of the same name, hence the explicit this.
    this->b = data->b;
    a = data->a;
}

// ---- skeleton ----

Skeleton::Skeleton(gs::Ref<SkeletonData> d) : data(std::move(d)) {
    bones_.reserve(data->bones.size());
    for (const auto& bd : data->bones) {
        gs::Ref<Bone> parent;
        // The parent is taken from the bones built so far, so the data must list parents before
        // children, and each bone's index must equal its position in the list.
        if (bd->parent) parent = bones_[static_cast<std::size_t>(bd->parent->index)];
        bones_.push_back(gs::MakeRef<Bone>(bd, parent));
    }
    slots_.reserve(data->slots.size());
    for (const auto& sd : data->slots)
        slots_.push_back(gs::MakeRef<Slot>(sd, bones_[static_cast<std::size_t>(sd->boneData->index)]));
    drawOrder_ = slots_;
    // No skin is set yet, so the set-up attachments come from the data's default skin, if there is
    // one.
    SetSlotsToSetupPose();
    UpdateWorldTransform();
}

// A single pass is enough because parents come before children, so a parent's world pose is
// already fresh when its child reads it.
void Skeleton::UpdateWorldTransform() {
    for (const auto& b : bones_) b->UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (const auto& b : bones_) b->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    // Undoes any reordering by animations. Both lists refer to the same Slot objects, so a change
    // to a slot shows through either.
    drawOrder_ = slots_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = *slots_[i];
        s.r = s.data->r;
        s.g = s.data->g;
        s.b = s.data->b;
        s.a = s.data->a;
        const String& n = s.data->attachmentName;
        // A name that neither the current skin nor the default one has also leaves the slot empty,
        // without an exception.
        s.SetAttachment(n.IsEmpty() ? nullptr : gs::Ref<Attachment>(GetAttachment(static_cast<int32_t>(i), n)));
    }
}

Bone* Skeleton::FindBone(const String& name) const {
    for (const auto& b : bones_)
        if (b->data->name == name) return b.Get();
    return nullptr;
}

Bone* Skeleton::FindBoneEx(const String& boneName) const {
    if (Bone* b = FindBone(boneName)) return b;
    return bones_.size() >= 2 ? bones_[1].Get() : nullptr;
}

int32_t Skeleton::FindBoneIndex(const String& name) const { return data->FindBoneIndex(name); }

Slot* Skeleton::FindSlot(const String& name) const {
    for (const auto& s : slots_)
        if (s->data->name == name) return s.Get();
    return nullptr;
}

int32_t Skeleton::FindSlotIndex(const String& name) const { return data->FindSlotIndex(name); }

// Throws before anything is changed, so an unknown name leaves the current skin in place.
void Skeleton::SetSkin(const String& skinName) {
    Skin* s = data->FindSkin(skinName);
    if (!s) throw ArgumentException(String("Skin not found: ") + skinName);
    SetSkin(gs::Ref<Skin>(s));
}

// A null skin clears the current one but leaves the slots showing what they showed. The member is
// replaced last because AttachAll still needs the old skin to compare against.
void Skeleton::SetSkin(gs::Ref<Skin> newSkin) {
    if (newSkin) {
        if (skin_) {
            newSkin->AttachAll(*this, *skin_);
        } else {
            for (std::size_t i = 0; i < slots_.size(); ++i) {
                const String& n = slots_[i]->data->attachmentName;
                if (n.IsEmpty()) continue;
                // A slot whose set-up attachment the new skin lacks keeps what it has, for
                // instance one from the default skin.
                if (Attachment* a = newSkin->GetAttachment(static_cast<int32_t>(i), n))
                    slots_[i]->SetAttachment(gs::Ref<Attachment>(a));
            }
        }
    }
    skin_ = std::move(newSkin);
}

Attachment* Skeleton::GetAttachment(const String& slotName, const String& attachmentName) const {
    return GetAttachment(data->FindSlotIndex(slotName), attachmentName);
}

Attachment* Skeleton::GetAttachment(int32_t slotIndex, const String& attachmentName) const {
    // An unknown slot name arrives here as -1 from the overload above and so gives null.
    if (slotIndex < 0) return nullptr;
    if (skin_)
        if (Attachment* a = skin_->GetAttachment(slotIndex, attachmentName)) return a;
    if (data->defaultSkin) return data->defaultSkin->GetAttachment(slotIndex, attachmentName);
    return nullptr;
}

void Skeleton::SetAttachment(const String& slotName, const String& attachmentName) {
    int32_t i = data->FindSlotIndex(slotName);
    if (i < 0) throw ArgumentException(String("Slot not found: ") + slotName);
    Slot& slot = *slots_[static_cast<std::size_t>(i)];
    if (attachmentName.IsEmpty()) {
        slot.SetAttachment(nullptr);
        return;
    }
    // Both lookups finish before the slot is touched, so a thrown exception leaves its attachment
    // as it was.
    Attachment* a = GetAttachment(i, attachmentName);
    if (!a) throw ArgumentException(String("Attachment not found: ") + attachmentName + String(", for slot: ") + slotName);
    slot.SetAttachment(gs::Ref<Attachment>(a));
}

}  // namespace gs::skeleton
