#pragma once
// Input for the interface. The first enabled UICamera reads the engine's touches, mouse
// button 0 and pointer, and keys; it hits the enabled BoxCollider of an active object under
// the point (nearest the camera first, then the higher widget depth) and sends by name
// (no receiver required): "OnHover"(bool), "OnPress"(bool), "OnSelect"(bool), "OnClick",
// "OnDoubleClick", "OnDrag"(Vector2 pixel delta), "OnDrop"(object), "OnInput"(text),
// "OnKey"(KeyCode).
#include <vector>

#include "platform/engine/Media.h"
#include "platform/widgets/WidgetComponent.h"
#include "platform/engine/Platform.h"
#include "platform/reflect/Value.h"

namespace gs::widgets {

class UICamera final : public WidgetComponent {
public:
    enum class ClickNotification { None = 0, Always = 1, BasedOnDelta = 2 };

    // The state of one touch (or of the mouse).
    class MouseOrTouch final : public gs::Object {
    public:
        GS_HOST_OBJECT(MouseOrTouch)
        engine::Vector2 pos, delta, totalDelta;
        gs::Ref<engine::GameObject> current, pressed, dragged;
        float clickTime = 0;
        ClickNotification clickNotification = ClickNotification::Always;
        bool touchBegan = true, pressStarted = false, dragStarted = false;
        void Traverse(gs::RefVisitor& v) const override;
        void ClearRefs() override;
    };

    GS_HOST_OBJECT(UICamera)
    const char* KindName() const noexcept override { return "UICamera"; }

    bool useMouse = true;
    bool useTouch = true;
    bool useKeyboard = true;
    int32_t eventReceiverMask = -1;
    float mouseDragThreshold = 4;
    float mouseClickThreshold = 10;
    float touchDragThreshold = 40;
    float touchClickThreshold = 40;
    float rangeDistance = -1;

    // ---- statics of the running interface
    static engine::Vector2 lastTouchPosition;
    static int32_t currentTouchID;
    static MouseOrTouch* currentTouch;
    static UICamera* currentCamera();
    static engine::GameObject* hoveredObject();
    static engine::GameObject* selectedObject();
    static void set_selectedObject(engine::GameObject* go);
    static engine::GameObject* fallThrough();
    static void set_fallThrough(engine::GameObject* go);
    // Receives a copy of every event sent.
    static engine::GameObject* genericEventHandler();
    static void set_genericEventHandler(engine::GameObject* go);
    static bool inputHasFocus();
    static bool isDragging;

    // Every enabled UICamera, the one that reads input first.
    static std::vector<UICamera*> list();
    // The object whose collider is hit at the screen point (pixels), or null.
    static engine::GameObject* Raycast(engine::Vector3 screenPos);
    // Characters for the selected object, delivered as "OnInput" in the next update.
    static void QueueInput(const String& text);
    // Sends a by-name event (no receiver required) and a copy to the generic handler.
    static void Notify(engine::GameObject* go, const String& funcName, const gs::Value* arg);

    engine::Camera* cachedCamera() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

private:
    void ProcessTouch(MouseOrTouch& t, bool pressed, bool unpressed, bool isMouse);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessKeys();
};

}  // namespace gs::widgets
