/*
 * Switches panel groups on and off, tracks the current full-screen panels, passes clicks to
 * callbacks and lays out grids. UIManager registers itself in Start, and the static group calls
 * find their objects through that reference, so they do nothing before it is set. PanelCurrent's
 * OnEnable and OnDisable change one shared list. Adding a child to a grid only lists it; placing
 * is the work of Reposition, called directly or through repositionNow.
 */
#include "ui/Panels.h"

#include <algorithm>

#include "core/DynScirptBehaviour.h"
#include "platform/engine/Media.h"
#include "platform/engine/Platform.h"

namespace gs {

using namespace engine;

// ---- UIManager

gs::WeakRef<UIManager> UIManager::instance;

void UIManager::Start() {
    instance = gs::WeakRef<UIManager>(this);
    Logger::LogWarning(String("Screen.width=") + String(std::to_string(Screen::width()).c_str()) +
                       String("Screen.height=") + String(std::to_string(Screen::height()).c_str()));
}

void UIManager::OnDestroy() {
    // A later manager may already have registered itself; the old one must not clear that
    // reference.
    if (instance.Lock().Get() == this) instance = gs::WeakRef<UIManager>();
}

GameObject* UIManager::Group(PanelType type) {
    auto ui = instance.Lock();
    if (!ui) return nullptr;
    switch (type) {
        case PanelType::Main: return ui->goPanelMain.Get();
        case PanelType::Battle: return ui->goPanelBattle.Get();
        case PanelType::Other: return ui->goAllMainPanel.Get();
        case PanelType::Pop: return ui->goAllPopPanel.Get();
        case PanelType::Turorial: return ui->goPanelTutorial.Get();
        // texMap is a component, not an object like the others, so it must be alive before its
        // object is asked for.
        case PanelType::Map: return Alive(ui->texMap) ? ui->texMap->gameObject() : nullptr;
        default: return nullptr;
    }
}

void UIManager::ShowPanelGroup(PanelType type, bool bTween) {
    GameObject* go = Group(type);
    if (!Alive(go)) return;
    if (type == PanelType::Main) {
        // The main group stays hidden while the battle panel is active along with its parents.
        DynScirptBehaviour* battle = DynScirptBehaviour::GetPanel(String("BattleField"));
        if (Alive(battle) && battle->gameObject()->activeInHierarchy()) return;
    }
    if (go->activeSelf()) return;
    go->SetActive(true);
    if (bTween) ui::PlayTweenGroup(go, 1, true, false, true);
}

void UIManager::HidePanelGroup(PanelType type) {
    GameObject* go = Group(type);
    if (Alive(go) && go->activeSelf()) go->SetActive(false);
}

void UIManager::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("goPanelMain", goPanelMain);
    io.field("goPanelMainCenter", goPanelMainCenter);
    io.field("goPanelMainLeft", goPanelMainLeft);
    io.field("goPanelMainRight", goPanelMainRight);
    io.field("goPanelBattle", goPanelBattle);
    io.field("goAllMainPanel", goAllMainPanel);
    io.field("goAllPopPanel", goAllPopPanel);
    io.field("goPanelTutorial", goPanelTutorial);
    io.field("texMap", texMap);
}

// ---- PanelCurrent

std::vector<gs::Ref<GameObject>> PanelCurrent::mCurrentPanelGos;

void PanelCurrent::OnEnable() {
    GameObject* self = gameObject();
    auto& list = mCurrentPanelGos;
    if (std::any_of(list.begin(), list.end(), [&](const auto& g) { return g.Get() == self; })) return;
    if (removeOldPanel && !list.empty()) {
        // SetActive(false) runs the other panel's OnDisable, which erases from this same list, so
        // the loop walks a copy. With A listed and B coming up, A is removed and the list ends as
        // {B}; with removeOldPanel false it ends as {A, B}.
        auto copy = list;
        for (auto& g : copy)
            if (Alive(g)) g->SetActive(false);
        list.clear();
    }
    list.push_back(gs::Ref<GameObject>(self));
}

void PanelCurrent::OnDisable() {
    GameObject* self = gameObject();
    auto& list = mCurrentPanelGos;
    // Destroyed objects are dropped here too, so that they do not keep hasCurrentPanel true.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& g) { return g.Get() == self || !Alive(g); }),
               list.end());
}

void PanelCurrent::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("removeOldPanel", removeOldPanel);
}

// ---- buttons

bool GOButton::isEnable() const {
    auto* c = gameObject()->GetComponent<BoxCollider>();
    // No BoxCollider counts as disabled, and set_isEnable then has no effect. OnClick itself does
    // not ask this.
    return c && c->enabled();
}

void GOButton::set_isEnable(bool value) {
    if (auto* c = gameObject()->GetComponent<BoxCollider>()) c->set_enabled(value);
}

void GOButton::OnClick() {
    if (onButtonClick) onButtonClick();
}

bool GOButton::ReceiveMessage(const String& name, const gs::Value* arg) {
    if (name == String("OnClick")) {
        OnClick();
        return true;
    }
    return Component::ReceiveMessage(name, arg);
}

// ---- grids

void GOGrid::AddChild(GameObject* child) {
    // A child already listed is ignored, so it cannot take two cells.
    if (std::none_of(children.begin(), children.end(), [&](const auto& g) { return g.Get() == child; }))
        children.push_back(gs::Ref<GameObject>(child));
}

void GOGrid::removeChild(GameObject* child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& g) { return g.Get() == child; });
    if (it != children.end()) children.erase(it);
}

void KvoGrid::AddChild(GameObject* child) {
    if (Alive(child)) GOGrid::AddChild(child);
}

void KvoGrid::removeChild(GameObject* child) {
    // A destroyed child stays listed, but TakesCell gives it no cell.
    if (Alive(child)) GOGrid::removeChild(child);
}

bool KvoGrid::TakesCell(const GameObject* child) const { return Alive(child) && child->activeSelf(); }

void GOGrid::Reposition() {
    if (!mStarted) {
        repositionNow = true;
        return;
    }
    // The sort reorders children itself, and equal ones keep their order. Destroyed or null
    // entries are not filtered out first, so comparer must cope with them.
    if (comparer)
        std::stable_sort(children.begin(), children.end(),
                         [this](const auto& a, const auto& b) { return comparer(a.Get(), b.Get()) < 0; });
    // x counts along a line, y counts lines. With maxPerLine 3 and cells of 200, the fourth child
    // has x 0 and y 1: (0, -200) when Horizontal, (200, 0) when Vertical. With maxPerLine 0 the
    // line never wraps.
    int x = 0, y = 0;
    for (const auto& child : children) {
        if (!TakesCell(child.Get())) continue;
        if (Alive(child)) {   // a destroyed child of a GOGrid keeps its cell empty
            Transform* t = child->transform();
            const float z = t->localPosition().z;
            if (arrangement == Arrangement::Horizontal)
                t->set_localPosition(Vector3{cellWidth * x, -cellHeight * y, z});
            else
                t->set_localPosition(Vector3{cellWidth * y, -cellHeight * x, z});
        }
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    ui::UpdateScrollBarsAbove(gameObject());
}

void GOGrid::Start() {
    mStarted = true;
    Reposition();
}

void GOGrid::Update() {
    if (!repositionNow) return;
    repositionNow = false;
    Reposition();
}

void GOGrid::Serialize(FieldIO& io) {
    Component::Serialize(io);
    io.field("arrangement", arrangement);
    io.field("maxPerLine", maxPerLine);
    io.field("cellWidth", cellWidth);
    io.field("cellHeight", cellHeight);
    io.field("repositionNow", repositionNow);
    io.field("hideInactive", hideInactive);
    io.field("children", children);
}

}  // namespace gs
