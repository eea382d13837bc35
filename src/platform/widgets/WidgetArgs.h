#pragma once
// Helpers shared inside the toolkit: arguments of by-name messages, clamping, pixel offsets.
#include "platform/engine/GameObject.h"
#include "platform/engine/Platform.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Value.h"

namespace gs::widgets::detail {

// 0..1, NaN as 0.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : (v == v ? v : 0)); }

// A pixel offset on the screen as a world-space offset, through the first interface camera
// (one unit per pixel without one).
engine::Vector3 PixelsToWorld(engine::Vector2 px);

inline bool ArgBool(const gs::Value* a, bool def = false) {
    if (!a) return def;
    if (a->Kind() == gs::ValueKind::Bool) return a->AsBool();
    if (a->IsInteger()) return a->AsInt64() != 0;
    return def;
}

inline double ArgNumber(const gs::Value* a, double def = 0) {
    if (!a) return def;
    switch (a->Kind()) {
        case gs::ValueKind::Single: return a->AsSingle();
        case gs::ValueKind::Double: return a->AsDouble();
        default: return a->IsInteger() || a->IsEnum() ? static_cast<double>(a->AsInt64()) : def;
    }
}

inline engine::Vector2 ArgVector2(const gs::Value* a) {
    if (!a) return {};
    if (auto* b = a->As<gs::Boxed<engine::Vector2>>()) return b->value;
    if (auto* b = a->As<gs::Boxed<engine::Vector3>>()) return {b->value.x, b->value.y};
    return {};
}

inline String ArgString(const gs::Value* a) {
    if (!a) return String();
    if (a->IsString()) return a->AsString();
    if (a->Kind() == gs::ValueKind::Char) return String::FromChar(a->AsChar());
    return String();
}

inline gs::Value Vector2Value(engine::Vector2 v) {
    return gs::Value(gs::Ref<gs::Object>(new gs::Boxed<engine::Vector2>(v)));
}

inline gs::Value KeyValue(engine::KeyCode k) {
    return gs::Value::FromEnum(gs::TypeOf<engine::KeyCode>(), static_cast<int64_t>(k));
}

inline gs::Value ObjectValue(const gs::Object* o) { return gs::Value(o); }

}  // namespace gs::widgets::detail
