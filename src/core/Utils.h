// Utils: opening an address in the browser, remapping a value between ranges, collecting
// components of a hierarchy, random picks and the text form of a list.
#pragma once
#include <algorithm>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/ExtensionMethods.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Plumora {

class Utils {
public:
    // Opens the address in the platform's browser; the title is not used.
    static void OpenURL(const std::string& url, const std::string& pageTitle = "");

    // To.x + (Value - From.x) / (From.y - From.x) * (To.y - To.x), kept between To.x and To.y
    // when bClamped.
    static float Remap(float Value, Engine::Vec2 From, Engine::Vec2 To, bool bClamped);

    // Appends the T of the object and of every descendant, depth first, parents first.
    template <class T>
    static void FindAllComponents(const Engine::GameObject* t, std::vector<T*>& list) {
        if (!t) return;
        for (auto* c : t->GetComponents<T>()) list.push_back(c);
        for (auto* child : t->Children()) FindAllComponents<T>(child, list);
    }

    template <class L>
    static auto GetRandomFromList(const L& list) {
        return ExtensionMethods::Random(list);
    }

    // "( " + each present element's text followed by a tab + " )"; empty for no elements.
    template <class T>
    static std::string ListToString(const std::vector<T>& list) {
        if (list.empty()) return {};
        std::string out = "( ";
        for (auto& e : list)
            if (auto text = TextOf(e)) out += *text + "\t";
        return out + " )";
    }
    template <class T>
    static std::string ListToString(const std::optional<std::vector<T>>& list) {
        return list ? ListToString(*list) : std::string();
    }

private:
    template <class T>
    static std::optional<std::string> TextOf(const T& e) {
        if constexpr (requires { e.ToString(); }) {
            return std::string(e.ToString());
        } else if constexpr (requires {
                                 e ? 1 : 0;
                                 *e;
                             }) {
            if (!e) return std::nullopt;
            return TextOf(*e);
        } else {
            return fmt::format("{}", e);
        }
    }
};

}  // namespace Plumora
