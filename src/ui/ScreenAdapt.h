#pragma once
// Adapters that correct one property of a layout laid out for 960 x 640 once, when they
// start, for the screen they find: wider phones, narrower tablets, notches. A layout
// started in portrait waits for the first landscape frame.
#include <cstdint>

#include "platform/engine/Component.h"

namespace gs {

enum class OffsetScaleType : int32_t { Both = 0, OnlyZoomIn = 1, OnlyZoomOut = 2 };

// Screen quantities for a W x H screen.
struct ScreenExtent {
    float R;   // aspect W / H
    float E;   // design units each side extends beyond the 960-wide design
    float A;   // the same for top and bottom on screens narrower than 1.5
    static ScreenExtent Of(int width, int height);
    static ScreenExtent Current();
    bool Passes(OffsetScaleType ost) const;
};

// The common start: at once in landscape, else on the first landscape frame.
class PanelAdapterBase : public engine::Component {
public:
    GS_HOST_OBJECT(PanelAdapterBase)
    const char* KindName() const noexcept override { return "PanelAdapterBase"; }
    void Start() override;
    virtual void OnStart() = 0;

protected:
    engine::Routine CorStart();
};

class PanelOffset final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffset)
    const char* KindName() const noexcept override { return "PanelOffset"; }
    bool isLeft = true;
    float percent = 1;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetBoxCollider final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetBoxCollider)
    const char* KindName() const noexcept override { return "PanelOffsetBoxCollider"; }
    float percent = 1;
    OffsetScaleType ost = OffsetScaleType::Both;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetDrag final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetDrag)
    const char* KindName() const noexcept override { return "PanelOffsetDrag"; }
    float percent = 1;
    OffsetScaleType ost = OffsetScaleType::Both;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetGrid final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetGrid)
    const char* KindName() const noexcept override { return "PanelOffsetGrid"; }
    float percent = 0.5f;
    OffsetScaleType ost = OffsetScaleType::Both;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetLabel final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetLabel)
    const char* KindName() const noexcept override { return "PanelOffsetLabel"; }
    float percent = 1;
    OffsetScaleType ost = OffsetScaleType::Both;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetSize final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetSize)
    const char* KindName() const noexcept override { return "PanelOffsetSize"; }
    float percent = 1;
    OffsetScaleType ost = OffsetScaleType::Both;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetIpad final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetIpad)
    const char* KindName() const noexcept override { return "PanelOffsetIpad"; }
    bool isChangeX = true, isLeft = true, isTop = false, isScale = false;
    float percent = 1;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetIpadScale final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetIpadScale)
    const char* KindName() const noexcept override { return "PanelOffsetIpadScale"; }
    float percent = 1;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelOffsetScale final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelOffsetScale)
    const char* KindName() const noexcept override { return "PanelOffsetScale"; }
    float percent = 1;
    OffsetScaleType ost = OffsetScaleType::Both;
    bool withZ = true;
    void OnStart() override;
    void Serialize(engine::FieldIO& io) override;
};

class PanelFixFullSrceen final : public PanelAdapterBase {
public:
    GS_HOST_OBJECT(PanelFixFullSrceen)
    const char* KindName() const noexcept override { return "PanelFixFullSrceen"; }
    void OnStart() override;
};

// Moves its object clear of a notch.
class PanelOffsetIphoneX final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelOffsetIphoneX)
    const char* KindName() const noexcept override { return "PanelOffsetIphoneX"; }
    static constexpr float fOffset = 50;
    static int32_t mIsLiuHai;   // -1 not asked yet, 0 no, 1 yes
    // Asks the Android activity once per process; later calls answer from the cache.
    static bool isLiuHai();
    void Start() override;
};

}  // namespace gs
