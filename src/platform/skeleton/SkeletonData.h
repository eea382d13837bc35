#pragma once
// The set-up pose of a skeleton as read from its file: bones, slots, skins, events and
// animations. Plain data, immutable once read, shared by every skeleton built on it and
// safe to read on any thread.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clr/String.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"
#include "platform/skeleton/Attachments.h"

namespace gs::skeleton {

class Animation;
class Skeleton;

class BoneData final : public gs::Object {
public:
    GS_HOST_OBJECT(BoneData)
    BoneData(int32_t index, String name, gs::Ref<BoneData> parent)
        : index(index), name(std::move(name)), parent(std::move(parent)) {}
    String ToString() const override { return name; }
    const int32_t index;
    const String name;
    const gs::Ref<BoneData> parent;   // null for a root
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

class SlotData final : public gs::Object {
public:
    GS_HOST_OBJECT(SlotData)
    SlotData(int32_t index, String name, gs::Ref<BoneData> boneData)
        : index(index), name(std::move(name)), boneData(std::move(boneData)) {}
    String ToString() const override { return name; }
    const int32_t index;
    const String name;
    const gs::Ref<BoneData> boneData;
    float r = 1, g = 1, b = 1, a = 1;
    String attachmentName;   // shown in the set-up pose; empty for none
    bool additiveBlending = false;
};

class EventData final : public gs::Object {
public:
    GS_HOST_OBJECT(EventData)
    explicit EventData(String name) : name(std::move(name)) {}
    String ToString() const override { return name; }
    const String name;
    int32_t intValue = 0;
    float floatValue = 0;
    String stringValue;
};

// One firing of an event key; its values start as the event's and the key may override them.
class Event final : public gs::Object {
public:
    GS_HOST_OBJECT(Event)
    explicit Event(gs::Ref<EventData> data) : data(std::move(data)) {}
    String ToString() const override { return data->name; }
    const gs::Ref<EventData> data;
    float time = 0;
    int32_t intValue = 0;
    float floatValue = 0;
    String stringValue;
};

// Attachments by (slot index, attachment name).
class Skin final : public gs::Object {
public:
    GS_HOST_OBJECT(Skin)
    explicit Skin(String name) : name(std::move(name)) {}
    String ToString() const override { return name; }

    void AddAttachment(int32_t slotIndex, const String& name, gs::Ref<Attachment> attachment);
    // Null when the skin has none.
    Attachment* GetAttachment(int32_t slotIndex, const String& name) const;
    // The attachment names of one slot, in no set order.
    std::vector<String> FindNamesForSlot(int32_t slotIndex) const;
    std::size_t size() const noexcept { return attachments_.size(); }
    // For each slot showing an attachment of `oldSkin`, shows this skin's attachment of
    // the same name when it has one.
    void AttachAll(Skeleton& skeleton, const Skin& oldSkin) const;

    const String name;

private:
    struct KeyHash {
        std::size_t operator()(const std::pair<int32_t, String>& k) const noexcept {
            return std::hash<String>()(k.second) * 31u + static_cast<std::size_t>(k.first);
        }
    };
    std::unordered_map<std::pair<int32_t, String>, gs::Ref<Attachment>, KeyHash> attachments_;
};

class SkeletonData final : public gs::Object {
public:
    GS_HOST_OBJECT(SkeletonData)
    String name;
    std::vector<gs::Ref<BoneData>> bones;   // parents before children
    std::vector<gs::Ref<SlotData>> slots;   // set-up draw order
    std::vector<gs::Ref<Skin>> skins;
    gs::Ref<Skin> defaultSkin;              // the skin named "default", or null
    std::vector<gs::Ref<EventData>> events;
    std::vector<gs::Ref<Animation>> animations;
    float width = 0, height = 0;

    // Lookups by name: null or -1 when missing.
    BoneData* FindBone(const String& name) const;
    int32_t FindBoneIndex(const String& name) const;
    SlotData* FindSlot(const String& name) const;
    int32_t FindSlotIndex(const String& name) const;
    Skin* FindSkin(const String& name) const;
    EventData* FindEvent(const String& name) const;
    Animation* FindAnimation(const String& name) const;
};

}  // namespace gs::skeleton
