#pragma once
// The toolkit's utility, debug and maths classes (WidgetTools, WidgetDebug, WidgetMath).
#include <vector>

#include "platform/engine/Media.h"
#include "platform/reflect/Value.h"

namespace gs::widgets {

struct WidgetTools {
    // The text without the colour codes "[RRGGBB]" and "[-]" (nothing else is touched).
    static String StripColorCodes(const String& text);
    // The colour code at `offset` ("[RRGGBB]", hex digits of either case): true and the
    // colour; false for anything else ("[FF00]" is plain text).
    static bool ParseColorCode(const String& text, int32_t offset, engine::Color& out);
    // "RRGGBB", upper-case hex, channels clamped to 0..1.
    static String EncodeColor(engine::Color c);
    static engine::Color ParseColor(const String& text, int32_t offset);

    // Activates or deactivates the object the toolkit's way: activating also activates
    // every parent and enables the widgets below.
    static void SetActive(engine::GameObject* go, bool state);
    static void SetActiveChildren(engine::GameObject* go, bool state);
    // A new child object (or a copy of a template) under parent, in its layer.
    static engine::GameObject* AddChild(engine::GameObject* parent);
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* prefab);
    // The object's path from its root ("Root/Panel/Button").
    static String GetHierarchy(const engine::GameObject* go);
    // One more than the highest widget depth under the object.
    static int32_t CalculateNextDepth(engine::GameObject* go);
    // Marks every widget on the object and under it changed.
    static void MarkParentAsChanged(engine::GameObject* go);
    static void MarkChanged(engine::GameObject* go);
    // Plays a one-shot clip (on an audio source of the interface camera's object).
    static engine::AudioSource* PlaySound(engine::AudioClip* clip, float volume = 1, float pitch = 1);
    static float soundVolume;
    // By-name message to every active object.
    static void Broadcast(const String& funcName, const gs::Value* arg = nullptr);
    static bool IsChild(const engine::Transform* parent, const engine::Transform* child);

    // The finish notification of tweens and springs: delivered to a script behaviour on
    // the receiver through "CallWithList", else as the plain by-name message.
    static void NotifyFinished(engine::GameObject* receiver, const String& functionName, engine::Component* source);
    // Runs a delegate value with the arguments; errors are logged and the caller goes on.
    static void InvokeDelegate(const gs::Value& d, std::initializer_list<gs::Value> args, const char* what);
};

struct WidgetDebug {
    static bool debugRaycast;
    // Lines logged through the toolkit, newest last (at most 64 kept).
    static std::vector<String>& lines();
    static void Log(const String& text);
    static void Clear();
};

struct WidgetMath {
    static float Lerp(float from, float to, float factor);
    static int32_t ClampIndex(int32_t val, int32_t max);
    static int32_t RepeatIndex(int32_t val, int32_t max);
    static float WrapAngle(float angle);
    static float Wrap01(float val);
    static int32_t HexToDecimal(char16_t ch);
    static char16_t DecimalToHexChar(int32_t num);
    static String DecimalToHex(int32_t num);
    static int32_t ColorToInt(engine::Color c);
    static engine::Color IntToColor(int32_t val);
    static String IntToBinary(int32_t val, int32_t bits);
    static engine::Rect ConvertToTexCoords(engine::Rect rect, int32_t width, int32_t height);
    static engine::Rect ConvertToPixels(engine::Rect rect, int32_t width, int32_t height, bool round);
    static engine::Rect MakePixelPerfect(engine::Rect rect);
    // The fraction of the way a spring of this strength closes in one step of delta seconds.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static engine::Vector3 SpringLerp(engine::Vector3 from, engine::Vector3 to, float strength, float deltaTime);
    static float RotateTowards(float from, float to, float maxAngle);
};

}  // namespace gs::widgets
