/*
 * Declares the UI root, panels and grids, and carries the template code that creates panels and
 * list items. PanelKvo<T> keeps one weak reference per T: Show reuses that panel or loads its
 * template and puts it under UIManager's main group, and Hide deactivates or destroys it. Creating
 * a panel therefore needs a registered UIManager, while OneKvo takes the parent from its caller.
 * In both, a failed creation returns null.
 */
#pragma once
// The native building blocks of the screens: the single-instance panel base, the list-item
// base, the UI root with its panel groups, the current full-screen panel, click-delegate
// buttons and simple grids.
#include <functional>
#include <vector>

#include "core/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Serialize.h"
#include "ui/Callback.h"
#include "ui/HubLink.h"

namespace gs {

class UIManager final : public engine::Component {
public:
    GS_HOST_OBJECT(UIManager)
    const char* KindName() const noexcept override { return "UIManager"; }
    enum class PanelType : int32_t { Main = 0, Battle = 1, Other = 2, Pop = 3, Turorial = 4, Map = 5 };

    gs::Ref<engine::GameObject> goPanelMain, goPanelMainCenter, goPanelMainLeft, goPanelMainRight;
    gs::Ref<engine::GameObject> goPanelBattle, goAllMainPanel, goAllPopPanel, goPanelTutorial;
    gs::Ref<engine::Component> texMap;   // the map's texture widget

    // Weak, so it does not keep the manager alive; lock it and test the result, which is null
    // before the first Start.
    static gs::WeakRef<UIManager> instance;

    static void ShowPanelGroup(PanelType type, bool bTween);
    static void HidePanelGroup(PanelType type);

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::FieldIO& io) override;

private:
    static engine::GameObject* Group(PanelType type);
};

// The single-instance panel of class T, shown from the template "Prefab/UI/" + name.
template <class T>
class PanelKvo : public engine::Component {
public:
    // One per T, as each instantiation of the template has its own static. Show sets it once the
    // component is found.
    inline static gs::WeakRef<T> mSelfInstance;
    // Makes Hide deactivate the panel instead of destroying it, so the next Show brings back the
    // same object with its state.
    bool keepInMemory = false;

    static T* instance() {
        auto r = mSelfInstance.Lock();
        return r.Get();
    }
    static bool isActived() {
        T* t = instance();
        // Looks at the object's own flag only, so a panel inside a deactivated group still counts
        // as active.
        return t && t->gameObject()->activeSelf();
    }
    static engine::GameObject* Show(const String& name, engine::Vector3 localPosition = {0, 0, -5});
    static void Hide();

    void Serialize(engine::FieldIO& io) override {
        engine::Component::Serialize(io);
        io.field("keepInMemory", keepInMemory);
    }
};

// A list item of class T made from the template "Prefab/UI/" + name.
template <class T>
class OneKvo : public engine::Component {
public:
    static T* NewInstance(engine::GameObject* parent, const String& name);
};

// At most one current full-screen panel: enabling one deactivates the others.
class PanelCurrent final : public engine::Component {
public:
    GS_HOST_OBJECT(PanelCurrent)
    const char* KindName() const noexcept override { return "PanelCurrent"; }
    static std::vector<gs::Ref<engine::GameObject>> mCurrentPanelGos;
    // When false, the panel joins the list without deactivating the others, so more than one can
    // be listed.
    bool removeOldPanel = true;
    static bool hasCurrentPanel() { return !mCurrentPanelGos.empty(); }
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(engine::FieldIO& io) override;
};

// A button that calls its delegate on a click; its collider decides whether it takes one.
class GOButton : public engine::Component {
public:
    GS_HOST_OBJECT(GOButton)
    const char* KindName() const noexcept override { return "GOButton"; }
    ui::Callback onButtonClick;
    bool isEnable() const;
    void set_isEnable(bool value);
    void OnClick();
    bool ReceiveMessage(const String& name, const gs::Value* arg) override;
};

class KvoGOButton final : public GOButton {
public:
    GS_HOST_OBJECT(KvoGOButton)
    const char* KindName() const noexcept override { return "KvoGOButton"; }
};

// Lays its listed children out in cells.
class GOGrid : public engine::Component {
public:
    GS_HOST_OBJECT(GOGrid)
    const char* KindName() const noexcept override { return "GOGrid"; }
    enum class Arrangement : int32_t { Horizontal = 0, Vertical = 1 };
    Arrangement arrangement = Arrangement::Horizontal;
    // Children per row, or per column when Vertical; 0 or less puts all on one line.
    int32_t maxPerLine = 0;
    float cellWidth = 200;
    float cellHeight = 200;
    // Setting this asks for one Reposition in the next Update, which spares a layout per change
    // when many children are added.
    bool repositionNow = false;
    bool hideInactive = true;
    // The grid's own list, independent of the transform tree: an object parented to the grid but
    // not added gets no cell.
    std::vector<gs::Ref<engine::GameObject>> children;
    // Negative, zero or positive as a orders before, with or after b.
    std::function<int(engine::GameObject*, engine::GameObject*)> comparer;
    bool mStarted = false;

    virtual void AddChild(engine::GameObject* child);
    virtual void removeChild(engine::GameObject* child);
    // Empties the list only; the objects are not deactivated or moved.
    void removeAllChild() { children.clear(); }
    void Reposition();
    void Start() override;
    void Update() override;
    void Serialize(engine::FieldIO& io) override;

protected:
    // KvoGrid: missing and inactive children take no cell.
    virtual bool TakesCell(const engine::GameObject* child) const { (void)child; return true; }
};

// A grid that closes its gaps: with A, B, C listed and B inactive, C takes the second cell, where
// GOGrid would place it in the third.
class KvoGrid final : public GOGrid {
public:
    GS_HOST_OBJECT(KvoGrid)
    const char* KindName() const noexcept override { return "KvoGrid"; }
    void AddChild(engine::GameObject* child) override;
    void removeChild(engine::GameObject* child) override;

protected:
    bool TakesCell(const engine::GameObject* child) const override;
};

// ---- templates

template <class T>
engine::GameObject* PanelKvo<T>::Show(const String& name, engine::Vector3 localPosition) {
    // An existing panel wins: it is reactivated if needed, and name and localPosition are ignored.
    if (T* t = instance()) {
        if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
        return t->gameObject();
    }
    auto ui = UIManager::instance.Lock();
    if (!ui || !engine::Alive(ui->goAllMainPanel)) {
        Logger::LogWarning(String("PanelKvo.Show: no UIManager for ") + name);
        return nullptr;
    }
    engine::GameObject* tmpl = engine::Resources::Load<engine::GameObject>(String("Prefab/UI/") + name);
    if (!tmpl) {
        Logger::LogWarning(String("PanelKvo.Show: can't load Prefab/UI/") + name);
        return nullptr;
    }
    engine::GameObject* go = ui::InstantiateUnder(tmpl, ui->goAllMainPanel->transform(), localPosition);
    if (!engine::Alive(go)) return nullptr;
    go->transform()->set_localScale(engine::Vector3::one());
    T* t = go->GetComponent<T>();
    // Without a T on it the new object could not be found again through mSelfInstance, so Hide
    // could not remove it; it is removed here instead.
    if (!t) {
        Logger::LogWarning(name + String(" has no panel component"));
        ui::DestroyLater(go, 0);
        return nullptr;
    }
    mSelfInstance = gs::WeakRef<T>(t);
    return go;
}

template <class T>
void PanelKvo<T>::Hide() {
    T* t = instance();
    if (!t) return;
    if (t->keepInMemory) {
        if (t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
        return;
    }
    ui::DestroyLater(t->gameObject(), 0);
    // Cleared at once, as the object may outlive this call; otherwise a Show right after could
    // return the panel that is on its way out.
    mSelfInstance = gs::WeakRef<T>();
}

template <class T>
T* OneKvo<T>::NewInstance(engine::GameObject* parent, const String& name) {
    engine::GameObject* tmpl = engine::Resources::Load<engine::GameObject>(String("Prefab/UI/") + name);
    // Each success makes a new object, and nothing here keeps track of it, so the caller has to
    // see to its removal.
    if (!tmpl || !engine::Alive(parent)) {
        Logger::LogWarning(name + String(" NewInstance == null"));
        return nullptr;
    }
    engine::GameObject* go = ui::InstantiateUnder(tmpl, parent->transform(), engine::Vector3{0, 0, -5});
    if (!engine::Alive(go)) {
        Logger::LogWarning(name + String(" NewInstance == null"));
        return nullptr;
    }
    go->transform()->set_localScale(engine::Vector3::one());
    T* t = go->GetComponent<T>();
    if (!t) {
        Logger::LogWarning(name + String(" NewInstance == null"));
        // t is null here, so the caller gets null while the unusable copy is removed.
        ui::DestroyLater(go, 0);
    }
    return t;
}

}  // namespace gs
