/*
 * Clears a destroyed component's object references without knowing its fields, by running its own
 * Serialize twice. The write pass shows which fields are references, and the read pass hands those
 * back as null.
 */
#include "platform/widgets/WidgetComponent.h"

#include "platform/engine/Serialize.h"

namespace gs::widgets {

namespace {

// Writes references as a marker and reads every reference back as none.
class DropCodec final : public engine::RefCodec {
public:
    engine::Json Encode(const engine::EngineObject*) override { return engine::Json{{"ref", ""}}; }
    gs::Ref<engine::EngineObject> Decode(const engine::Json&) override { return nullptr; }
};

}  // namespace

void WidgetComponent::OnEngineDestroy() {
    DropCodec codec;
    engine::Json fields = engine::Json::object();
    engine::FieldIO out(engine::FieldIO::Mode::Write, fields, codec, std::string());
    Serialize(out);
    // Only fields that carry the marker are copied, so plain values such as numbers are not part
    // of the read pass.
    engine::Json none = engine::Json::object();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.value().is_object() && it.value().contains("ref")) none[it.key()] = nullptr;
    if (!none.empty()) {
        engine::FieldIO in(engine::FieldIO::Mode::Read, none, codec, std::string());
        Serialize(in);
    }
    engine::Component::OnEngineDestroy();
}

}  // namespace gs::widgets
