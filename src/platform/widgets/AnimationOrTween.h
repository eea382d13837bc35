/*
 * Names what fires an effect, which way it plays, and whether its target is enabled before or
 * disabled after.
 */
#pragma once
// The enumerations that buttons, tweens and animations share.
namespace gs::widgets::AnimationOrTween {

enum class Trigger {
    OnClick = 0, OnHover = 1, OnPress = 2, OnHoverTrue = 3, OnHoverFalse = 4, OnPressTrue = 5, OnPressFalse = 6,
    OnActivate = 7, OnActivateTrue = 8, OnActivateFalse = 9, OnDoubleClick = 10, OnSelect = 11,
};
enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };
enum class EnableCondition { DoNothing = 0, EnableThenPlay = 1, IgnoreDisabledState = 2 };
// The numbers line up with Direction: -1 goes with Reverse, 1 with Forward.
enum class DisableCondition { DisableAfterReverse = -1, DoNotDisable = 0, DisableAfterForward = 1 };

}  // namespace gs::widgets::AnimationOrTween
