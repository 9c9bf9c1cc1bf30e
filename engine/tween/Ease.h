// Easing curves by kind or by name ("Linear", "OutQuad", "InBack", ...). Each maps time
// 0..1 to progress, 0 at the start and 1 at the end (Back and Elastic overshoot between).
// OutQuad is the default of every tween.
#pragma once
#include <optional>
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);
// The kind of a name, exactly as the kinds are spelled; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
const char* EaseName(Ease ease);

}  // namespace Engine
