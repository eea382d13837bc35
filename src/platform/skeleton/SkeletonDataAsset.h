#pragma once
// The assets renderers read: one AtlasAsset and one SkeletonDataAsset per engine skeleton
// asset (its JSON and atlas files), shared by every renderer of it.
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/skeleton/AnimationState.h"

namespace gs::skeleton {

class AtlasAsset final : public engine::EngineObject {
public:
    GS_HOST_OBJECT(AtlasAsset)
    explicit AtlasAsset(gs::Ref<engine::SkeletonAsset> source);
    const char* KindName() const noexcept override { return "AtlasAsset"; }
    bool IsDestroyed() const noexcept override;

    // The atlas, read on first use. A bad atlas text is logged (naming the line) and gives
    // null; nothing is kept, so the next call reads again.
    std::shared_ptr<const Atlas> GetAtlas();
    void Reset() { atlas_.reset(); }

private:
    gs::Ref<engine::SkeletonAsset> source_;
    std::shared_ptr<const Atlas> atlas_;
};

class SkeletonDataAsset final : public engine::EngineObject {
public:
    GS_HOST_OBJECT(SkeletonDataAsset)
    // The one of that skeleton asset, made on the first request (main thread); null for none.
    static gs::Ref<SkeletonDataAsset> For(engine::SkeletonAsset* asset);
    explicit SkeletonDataAsset(gs::Ref<engine::SkeletonAsset> source);
    const char* KindName() const noexcept override { return "SkeletonDataAsset"; }
    bool IsDestroyed() const noexcept override;

    engine::SkeletonAsset* skeletonAsset() const noexcept { return source_.Get(); }
    const engine::Bytes& skeletonJSON() const noexcept { return source_->skeletonJson(); }
    gs::Ref<AtlasAsset> atlasAsset;
    float scale = 1;
    float defaultMix = 0;
    // Mix pairs, by index: from animation, to animation, seconds.
    std::vector<String> fromAnimation, toAnimation;
    std::vector<float> duration;

    // Read on first use and kept. A file that does not read gives null, logged unless quiet
    // ("Error reading skeleton JSON file for SkeletonData asset: " + name + the reason), and
    // keeps nothing: the next call reads again.
    gs::Ref<SkeletonData> GetSkeletonData(bool quiet);
    // Mixes from the settings above, on the data; null when the data does not read.
    gs::Ref<AnimationStateData> GetAnimationStateData();
    // Forgets what was read (the next request reads the files again).
    void Reset();

    // Mix settings onto state data: empty names skip a pair; unknown ones are logged.
    void ApplyMixes(AnimationStateData& stateData) const;

private:
    gs::Ref<engine::SkeletonAsset> source_;
    gs::Ref<SkeletonData> skeletonData_;
    gs::Ref<AnimationStateData> stateData_;
};

}  // namespace gs::skeleton
