/*
 * Tints the slots of a skeleton, either all alike or by slot name. Init builds the name table and
 * paints once, SetColor paints over everything for a while, and Recovery brings the configured
 * colours back from that table.
 */
#include "ui/SkeletonColor.h"

#include "platform/engine/Serialize.h"
#include "platform/skeleton/Skeleton.h"

namespace gs {

using namespace engine;

// Looks the animation component up on first need and keeps it. Null means there is nothing to
// paint, and callers then do nothing.
skeleton::Skeleton* SkeletonAnimationColor::Built() {
    if (!mSkeletonAnimation)
        mSkeletonAnimation = gs::Ref<skeleton::SkeletonAnimation>(gameObject()->GetComponent<skeleton::SkeletonAnimation>());
    return Alive(mSkeletonAnimation) ? mSkeletonAnimation->skeleton() : nullptr;
}

void SkeletonAnimationColor::MaskColor(skeleton::Skeleton& s, Color c) {
    for (auto& slot : s.slots()) slot->set_color(c);
}

// Named slots their colour, the others allColor.
void SkeletonAnimationColor::Apply() {
    skeleton::Skeleton* s = Built();
    if (!s) return;
    for (auto& slot : s->slots()) {
        auto it = slots.find(slot->data->name);
        slot->set_color(it != slots.end() ? it->second : allColor);
    }
}

void SkeletonAnimationColor::Init() {
    slots.clear();
    mSkeletonAnimation = nullptr;
    skeleton::Skeleton* s = Built();
    if (!s) return;
    // The two lists pair up by index, so unequal lengths, such as three names and two colours,
    // fall back to allColor for every slot.
    if (!allChangeColor && !slotNames.empty() && slotColors.size() == slotNames.size()) {
        for (size_t i = 0; i < slotNames.size(); ++i) slots.emplace(slotNames[i], slotColors[i]);   // first name wins
        Apply();
        return;
    }
    MaskColor(*s, allColor);
}

// Leaves the table and allColor untouched, which is what lets Recovery undo it.
void SkeletonAnimationColor::SetColor(Color c) {
    if (skeleton::Skeleton* s = Built()) MaskColor(*s, c);
}

void SkeletonAnimationColor::Recovery() {
    skeleton::Skeleton* s = Built();
    if (!s) return;
    if (!allChangeColor && !slots.empty())
        Apply();
    else
        MaskColor(*s, allColor);
}

void SkeletonAnimationColor::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("allChangeColor", allChangeColor);
    io.field("allColor", allColor);
    io.field("slotNames", slotNames);
    io.field("slotColors", slotColors);
}

}  // namespace gs
