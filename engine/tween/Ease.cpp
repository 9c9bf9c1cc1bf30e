/*
 * Turns a 0 to 1 time into eased progress with closed formulas, and translates between curve kinds
 * and their names through one table. Evaluate holds no state, so a caller may ask for times in
 * whatever order it likes. A new kind needs an enumerator, a case in Evaluate and a row in kNames;
 * without the row it has no name to be found by.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {
constexpr float Pi = std::numbers::pi_v<float>;
// With this factor InBack dips to about -0.1 near t = 0.42 before rising to 1.
constexpr float Back = 1.70158f;

// Four parabolas of the same steepness, each touching 1 where it meets the next. Since n is d
// squared, the first reaches 1 at t = 1/d; the second is centred on 1.5/d, 0.5/d away from its
// edges, so it dips to 0.75 and returns to 0.75 + 0.25 = 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Named {
    const char* name;
    Ease ease;
};
constexpr Named kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};
}  // namespace

float Evaluate(Ease e, float t) {
    // The ends are pinned because some formulas miss them: InExpo gives 2^-10, about 0.001, at 0,
    // and InCirc would take the root of a negative number past 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine:
            return std::sin(t * Pi / 2);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The InOut kinds run the In shape at double speed up to 0.5, then its mirror: 0.25
            // gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
        case Ease::InExpo:
            return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InElastic:
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * Pi / 3));
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
        case Ease::InOutElastic: {
            const float c = 2 * Pi / 4.5f;
            // At t = 0.5 the sine's argument is -1.125 * c, which is -Pi / 2, so both halves give
            // 0.5 and join.
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::InBack:
            return (Back + 1) * t * t * t - Back * t * t;
        case Ease::OutBack:
            return 1 + (Back + 1) * std::pow(t - 1, 3.f) + Back * std::pow(t - 1, 2.f);
        case Ease::InOutBack: {
            const float c = Back * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then runs as linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (auto& n : kNames)
        if (name == n.name) return n.ease;
    return std::nullopt;
}

// The pointer is to a literal, so it stays valid for the whole run and must not be freed.
const char* EaseName(Ease e) {
    for (auto& n : kNames)
        if (n.ease == e) return n.name;
    return "Linear";
}

}  // namespace Engine
