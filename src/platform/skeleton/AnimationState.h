#pragma once
// Playing animations on a skeleton: numbered tracks, each with its current entry, the entry
// it is mixing out of, and a queue of entries to come.
//
// Notifications, each raised first on the entry, then on the state:
//   Start     when an entry becomes the current entry of its track
//   End       when a current entry is replaced or its track cleared (not for queued
//             entries that never started, nor again for an entry being mixed out)
//   Complete  each time a looping entry passes the end of its animation, and once for an
//             entry that does not loop (loop count 1, 2, ...)
//   Event     each event key once as the entry's time passes it, across a loop's wrap too
// They are queued while the state changes and delivered when it is consistent again, so a
// handler may set, add or clear tracks; a handler's error is logged and the rest go on.
#include <functional>
#include <map>

#include "platform/reflect/Delegate.h"
#include "platform/skeleton/Animation.h"

namespace gs::skeleton {

class AnimationState;

// Mix durations between pairs of animations (seconds of cross-fade), and a default.
class AnimationStateData final : public gs::Object {
public:
    GS_HOST_OBJECT(AnimationStateData)
    explicit AnimationStateData(gs::Ref<SkeletonData> data) : skeletonData(std::move(data)) {}
    const gs::Ref<SkeletonData> skeletonData;
    float defaultMix = 0;
    // By names: ArgumentException "Animation not found: " + name when the data lacks one.
    void SetMix(const String& fromName, const String& toName, float duration);
    void SetMix(Animation* from, Animation* to, float duration);
    float GetMix(const Animation* from, const Animation* to) const;

private:
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

class TrackEntry final : public gs::Object {
public:
    GS_HOST_OBJECT(TrackEntry)
    TrackEntry(gs::Ref<Animation> animation, bool loop);
    ~TrackEntry() override;
    String ToString() const override { return animation->name; }

    const gs::Ref<Animation> animation;
    bool loop;
    float delay = 0;       // seconds of the entry before it, before this one starts
    float time = 0;        // seconds played
    float lastTime = -1;   // time when notifications were last reckoned; -1 before the first
    float timeScale = 1;
    float mix = 1;         // how much of this entry is applied (0..1)
    float mixTime = 0, mixDuration = 0;
    gs::Ref<TrackEntry> next;       // the next queued entry
    gs::Ref<TrackEntry> previous;   // the entry being mixed out, while the fade lasts
    float endTime() const noexcept { return animation->duration; }

    // onStart and onEnd are the entry's start and end (raised just before the state's own).
    gs::Event onStart, onEnd, Complete, Event;

    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;
};

class AnimationState final : public gs::Object {
public:
    GS_HOST_OBJECT(AnimationState)
    explicit AnimationState(gs::Ref<AnimationStateData> data);
    ~AnimationState() override;

    const gs::Ref<AnimationStateData> data;
    float timeScale = 1;
    gs::Event Start, End, Complete, Event;

    // Advances every track by delta × timeScale (a non-finite or negative delta is ignored)
    // and raises what that passes.
    void Update(float delta);
    // Poses the skeleton from every track, lowest first.
    void Apply(Skeleton& skeleton) const;

    // Plays the animation on the track at once, dropping its queue. By name: when the data
    // has none, "Animation not found: " + name is logged (logError), null is returned and the
    // track is unchanged. ArgumentOutOfRangeException for a negative track index.
    gs::Ref<TrackEntry> SetAnimation(int32_t trackIndex, const String& animationName, bool loop);
    gs::Ref<TrackEntry> SetAnimation(int32_t trackIndex, gs::Ref<Animation> animation, bool loop);
    // Where a missing name of SetAnimation is reported (the game's logger, installed above).
    static std::function<void(const String&)> logError;

    // Queues the animation after the track's last entry, starting `delay` seconds into it; a
    // delay of 0 or less counts from the end of that entry's animation less their mix. On
    // an empty track it plays at once.
    gs::Ref<TrackEntry> AddAnimation(int32_t trackIndex, const String& animationName, bool loop, float delay);
    gs::Ref<TrackEntry> AddAnimation(int32_t trackIndex, gs::Ref<Animation> animation, bool loop, float delay);
    void ClearTrack(int32_t trackIndex);
    void ClearTracks();
    TrackEntry* GetCurrent(int32_t trackIndex) const;   // null when the track is empty

    void Traverse(gs::RefVisitor& v) const override;
    void ClearRefs() override;

    // Passes of the end reported per update at most; a longer jump reports the last ones.
    static constexpr int64_t MaxLoopsPerUpdate = 100;
    // Notifications handlers may cause within one delivery; past it they are dropped (a Start
    // handler that sets its own track again would otherwise never end).
    static constexpr std::size_t MaxNotesFromHandlers = 10000;

private:
    enum class Kind : uint8_t { Start, End, Complete, Event };
    struct Note {
        Note(Kind k, int32_t t, gs::Ref<TrackEntry> e, int32_t loops = 0, gs::Ref<gs::skeleton::Event> ev = nullptr)
            : kind(k), track(t), entry(std::move(e)), loopCount(loops), event(std::move(ev)) {}
        Kind kind;
        int32_t track;
        gs::Ref<TrackEntry> entry;
        int32_t loopCount;
        gs::Ref<gs::skeleton::Event> event;
    };
    void Queue(Note n);

    Animation* Find(const String& name) const;
    static void CheckTrack(int32_t trackIndex);
    void SetCurrent(int32_t trackIndex, gs::Ref<TrackEntry> entry);
    void Reckon(int32_t trackIndex, TrackEntry& entry);
    static void Advance(float& time, float step);
    void Deliver();

    std::map<int32_t, gs::Ref<TrackEntry>> tracks_;
    std::vector<Note> notes_;
    bool delivering_ = false;
    std::size_t fromHandlers_ = 0;   // notes queued by handlers in this delivery
};

// The delegate types of the notifications (defined on first use): Start and End take the
// track index; Event the track index and the event; Complete the track index and loop count.
const gs::HostType* StartEndDelegateType();
const gs::HostType* EventDelegateType();
const gs::HostType* CompleteDelegateType();

}  // namespace gs::skeleton
