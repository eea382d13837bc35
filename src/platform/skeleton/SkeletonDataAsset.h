#pragma once
// The assets renderers read: one AtlasAsset and one SkeletonDataAsset per engine skeleton
// asset (its JSON and atlas files), shared by every renderer of it.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Replaces.h"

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

    // The parsed data of one replacement string.
    struct SkeletonDataAssetInfo {
        gs::Ref<SkeletonData> skeletonData;
        gs::Ref<AnimationStateData> stateData;
    };
    // Replacement string -> its data; shared with the preload jobs, touched only under
    // KarthThread::guard. Entries are added if absent: the first one stays.
    using Cache = std::map<String, std::shared_ptr<const SkeletonDataAssetInfo>>;

    // A preload: prepared on the main thread (PreLoad), run() on a thread of its own,
    // isDone() polled by the main thread. run() touches plain data only.
    class KarthThread {
    public:
        static std::mutex guard;   // every cache of every asset, and each job's done flag
        void run();
        bool isDone() const;

        std::vector<String> fromAnimation, toAnimation;
        std::vector<float> duration;
        float defaultMix = 0;
        String strReplaces;
        std::shared_ptr<Cache> data;
        // The reader's atlas and scale (mJson), the JSON text read on the main thread (mReader).
        std::shared_ptr<const Atlas> mJson;
        float mScale = 1;
        std::string mReader;
        String mAssetName;   // for the file name and log lines
        std::shared_ptr<const ReplaceMap> mReplaceMaps;
        std::shared_ptr<SkeletonDataAssetInfo> mSkeletonDataAssetInfo;

    private:
        friend class SkeletonDataAsset;
        bool mIsDone = false;
    };

    // The data of a replacement string: from the cache, else read now and cached (the entry
    // already there when a preload got in first). Null when the asset is incomplete (logged
    // unless quiet; the key's entry removed) or the file does not read (logged unless quiet:
    // "Error reading skeleton JSON file for SkeletonData asset: " + name + the reason;
    // nothing cached, the next call reads again). A bad replacement string is logged unless
    // quiet and its readable groups still apply.
    gs::Ref<SkeletonData> GetSkeletonData(bool quiet, const String& strReplaces = String());
    // The mixes of that data; reads it first when not cached. Null when it does not read.
    gs::Ref<AnimationStateData> GetAnimationStateData(const String& replaces = String());
    // True when the asset is complete and the string is not cached yet; false when cached,
    // and false with a warning when the asset is incomplete.
    bool IsNeedSyncLoad(const String& strReplaces);
    // Prepares a preload job on the main thread; without an atlas the key's entry is removed
    // and the job stays unprepared (its run() only reports done).
    void PreLoad(KarthThread& job, const String& strReplaces);
    // Empty: forgets every entry (and the atlas, read again next time); else that one entry.
    void Reset(const String& strReplace = String());
    bool IsCached(const String& strReplaces) const;

    // Mix settings onto state data: empty names skip a pair; unknown ones are logged.
    void ApplyMixes(AnimationStateData& stateData) const;
    static void ApplyMixes(AnimationStateData& stateData, float defaultMix, const std::vector<String>& from,
                           const std::vector<String>& to, const std::vector<float>& duration, const String& assetName);

    // Where the warnings of the incomplete asset go (the game's logger, installed above).
    static std::function<void(const String&)> logWarning;

private:
    static void ReadLook(SkeletonDataAssetInfo& info, std::shared_ptr<const Atlas> atlas, float scale,
                         std::shared_ptr<const ReplaceMap> map, std::string_view text, const String& assetName,
                         float defaultMix, const std::vector<String>& from, const std::vector<String>& to,
                         const std::vector<float>& duration);
    // Inserts unless the key is there; the entry that stays.
    std::shared_ptr<const SkeletonDataAssetInfo> Insert(const String& key, std::shared_ptr<const SkeletonDataAssetInfo> info);
    std::shared_ptr<const SkeletonDataAssetInfo> Cached(const String& key) const;

    gs::Ref<engine::SkeletonAsset> source_;
    std::shared_ptr<Cache> data_ = std::make_shared<Cache>();
};

}  // namespace gs::skeleton
