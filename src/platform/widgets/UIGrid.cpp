/*
 * Places the children of a transform in rows or columns, once the component has started and again
 * when repositionNow is found set. Reposition collects the live children into a local list, sorts
 * them by name if asked, then writes local x and y and keeps z. The grid uses fixed cells and can
 * hand the movement to SpringPosition; the table first measures widgets to get its column widths
 * and row heights. A call before Start just leaves the flag, which the frame callback (Update for
 * the grid, LateUpdate for the table) picks up later.
 */
#include "platform/widgets/UIGrid.h"

#include <algorithm>
#include <memory>
#include <string>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "platform/engine/Serialize.h"
#include "platform/widgets/SpringPosition.h"
#include "platform/widgets/UIDraggablePanel.h"
#include "platform/widgets/UIWidget.h"

namespace gs::widgets {

namespace {

// Collation keys of the root locale (the culture-aware compare of texts), one per name.
icu::Collator* KeyCollator() {
    // Built on first use, one per thread, so no lock is needed. If creation fails the pointer
    // stays null for that thread and SortKey falls back to ordinal order. Tertiary strength tells
    // accents and case apart.
    thread_local std::unique_ptr<icu::Collator> coll = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) c.reset();
        if (c) c->setStrength(icu::Collator::TERTIARY);
        return c;
    }();
    return coll.get();
}

// Turns a name into bytes whose plain string comparison gives the collation order, so the collator
// runs once per name and not once per comparison.
std::string SortKey(const String& s) {
    icu::Collator* c = KeyCollator();
    if (!c) {
        // Ordinal order when collation is unavailable: code units, big-endian.
        std::string k;
        for (char16_t u : s.View()) {
            // High byte first, so comparing bytes equals comparing units: U+00E9 gives 00 E9 and
            // sorts before U+4E00, which gives 4E 00.
            k.push_back(static_cast<char>(u >> 8));
            k.push_back(static_cast<char>(u & 0xFF));
        }
        return k;
    }
    // This constructor aliases the characters without copying them (false: no terminator
    // promised), so s must outlive u.
    icu::UnicodeString u(false, reinterpret_cast<const UChar*>(s.Data()), s.Length());
    std::string key(64, '\0');
    int32_t n = c->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    // getSortKey returns the length it needs even when the buffer is too small, so a key over 64
    // bytes takes a second call with the exact size.
    if (n > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(n));
        n = c->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), n);
    }
    key.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return key;
}

const String& NameOf(engine::Transform* t) {
    static const String empty;
    return t && t->gameObject() ? t->gameObject()->name() : empty;
}

}  // namespace

int32_t UIGrid::SortByNameASC(engine::Transform* a, engine::Transform* b) {
    return String::Compare(NameOf(a), NameOf(b));
}

int32_t UIGrid::SortByNameDESC(engine::Transform* a, engine::Transform* b) {
    return String::Compare(NameOf(b), NameOf(a));
}

void UIGrid::Start() {
    // Set before the call, or Reposition would only raise the flag again.
    mStarted = true;
    Reposition(true);
}

void UIGrid::Update() {
    if (repositionNow) {
        // Cleared first, so a request raised during the layout survives to the next frame.
        repositionNow = false;
        Reposition(true);
    }
}

void UIGrid::Reposition(bool bSortASC) {
    if (!mStarted) {
        repositionNow = true;
        return;
    }
    engine::Transform* myTrans = transform();
    if (!myTrans) return;

    // The walk list belongs to this call: a layout reached from inside another (a spring
    // or scroll-bar callback, a script) cannot disturb it.
    std::vector<gs::Ref<engine::Transform>> list;
    list.reserve(static_cast<size_t>(myTrans->childCount()));
    for (int i = 0; i < myTrans->childCount(); ++i) {
        engine::Transform* t = myTrans->GetChild(i);
        if (!t || !engine::Alive(t->gameObject())) continue;
        if (hideInactive && !t->gameObject()->activeSelf()) continue;
        list.emplace_back(t);
    }
    // Each key is paired with its index in the list, and the list is rebuilt from the sorted
    // indices. The descending case swaps the operands instead of reversing the result, so equal
    // names keep their child order both ways.
    if (sorted) {
        std::vector<std::pair<std::string, size_t>> keys;
        keys.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(SortKey(NameOf(list[i].Get())), i);
        if (bSortASC)
            std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
        std::vector<gs::Ref<engine::Transform>> ordered;
        ordered.reserve(list.size());
        for (const auto& k : keys) ordered.push_back(list[k.second]);
        list = std::move(ordered);
    }

    // x counts along a line and y counts lines, whichever way the lines run. With 200 by 200 cells
    // and maxPerLine 3, the sixth child has x = 2 and y = 1: (400, -200) when Horizontal, (200,
    // -400) when Vertical.
    int32_t x = 0, y = 0;
    for (const auto& ref : list) {
        engine::Transform* t = ref.Get();
        // Checked again because placing an earlier child can run code that destroys or deactivates
        // this one. A skipped child takes no cell.
        if (!engine::Alive(t) || !engine::Alive(t->gameObject())) continue;
        if (hideInactive && !t->gameObject()->activeSelf()) continue;
        float z = t->localPosition().z;
        engine::Vector3 pos;
        if (arrangement == Arrangement::Horizontal) {
            float px = cellWidth * static_cast<float>(x);
            pos = {oppositeDir ? -px : px, -cellHeight * static_cast<float>(y), z};
        } else {
            float py = cellHeight * static_cast<float>(x);
            pos = {cellWidth * static_cast<float>(y), oppositeDir ? py : -py, z};
        }
        if (repositionStrength > 0) {
            SpringPosition::Begin(t->gameObject(), pos, repositionStrength);
        } else {
            // A direct move marks the child's widgets as changed here; with a spring the move is
            // left to SpringPosition.
            t->set_localPosition(pos);
            for (const auto& c : t->gameObject()->components())
                if (auto* w = dynamic_cast<UIWidget*>(c.Get()); w && !w->IsDestroyed()) w->MarkAsChanged();
        }
        // maxPerLine of 0 or less never wraps, so the children form a single line.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    // Callbacks during the layout may have destroyed the grid, so it is checked before looking for
    // the panel whose scroll bars depend on the new extent.
    if (engine::Alive(this))
        if (engine::GameObject* go = gameObject())
            if (auto* drag = go->GetComponentInParent<UIDraggablePanel>()) drag->UpdateScrollbars(true);
}

void UIGrid::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("arrangement", arrangement);
    io.field("maxPerLine", maxPerLine);
    io.field("cellWidth", cellWidth);
    io.field("cellHeight", cellHeight);
    io.field("repositionNow", repositionNow);
    io.field("sorted", sorted);
    io.field("hideInactive", hideInactive);
    io.field("oppositeDir", oppositeDir);
    io.field("repositionStrength", repositionStrength);
    // A stored number outside the enum falls back to Horizontal.
    if (io.reading()) {
        int a = static_cast<int>(arrangement);
        if (a < 0 || a > 1) arrangement = Arrangement::Horizontal;
    }
}

// ---- table
void UITable::Start() {
    mStarted = true;
    Reposition();
}

void UITable::LateUpdate() {
    if (repositionNow) {
        repositionNow = false;
        Reposition();
    }
}

// Works in two passes, because a cell's position depends on the sizes of the columns and rows
// before it: the first finds the maxima, the second places the children.
void UITable::Reposition() {
    if (!mStarted) {
        repositionNow = true;
        return;
    }
    engine::Transform* myTrans = transform();
    if (!myTrans) return;
    std::vector<engine::Transform*> list;
    for (int i = 0; i < myTrans->childCount(); ++i) {
        engine::Transform* t = myTrans->GetChild(i);
        if (!t || !engine::Alive(t->gameObject())) continue;
        if (hideInactive && !t->gameObject()->activeSelf()) continue;
        list.push_back(t);
    }
    // A stable sort, so children with equal names keep their order under the parent.
    if (sorted)
        std::stable_sort(list.begin(), list.end(),
                         [](engine::Transform* a, engine::Transform* b) { return String::Compare(NameOf(a), NameOf(b)) < 0; });
    // Each child's size: the largest widget local size on it.
    auto sizeOf = [](engine::Transform* t) {
        engine::Vector2 s;
        for (UIWidget* w : t->gameObject()->GetComponents<UIWidget>()) {
            engine::Vector2 ws = w->localSize();
            // Sizes count by magnitude, so a negative one cannot shrink a cell.
            s.x = std::max(s.x, std::fabs(ws.x));
            s.y = std::max(s.y, std::fabs(ws.y));
        }
        return s;
    };
    int cols = columns > 0 ? columns : static_cast<int>(list.size());
    // Reached with no children and no fixed column count; going on would divide by zero.
    if (cols <= 0) return;
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = (static_cast<int>(list.size()) + cols - 1) / cols;
    std::vector<float> colW(static_cast<size_t>(cols), 0), rowH(static_cast<size_t>(rows), 0);
    for (size_t i = 0; i < list.size(); ++i) {
        engine::Vector2 s = sizeOf(list[i]);
        colW[i % cols] = std::max(colW[i % cols], s.x);
        rowH[i / cols] = std::max(rowH[i / cols], s.y);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        float x = 0, y = 0;
        // Padding lies on both sides of a cell, hence twice for each cell passed and once more for
        // the child's own near side. With a first column 100 wide and padding.x 5, the second
        // column starts at 110 and its child is placed at 115.
        for (int k = 0; k < c; ++k) x += colW[k] + padding.x * 2;
        for (int k = 0; k < r; ++k) y += rowH[k] + padding.y * 2;
        float z = list[i]->localPosition().z;
        list[i]->set_localPosition({x + padding.x, direction == Direction::Down ? -(y + padding.y) : y + padding.y, z});
    }
}

void UITable::Serialize(engine::FieldIO& io) {
    engine::Component::Serialize(io);
    io.field("columns", columns);
    io.field("direction", direction);
    io.field("padding", padding);
    io.field("sorted", sorted);
    io.field("hideInactive", hideInactive);
    io.field("repositionNow", repositionNow);
    io.field("keepWithinPanel", keepWithinPanel);
}

}  // namespace gs::widgets
