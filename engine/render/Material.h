// Materials: named colour and number properties read by the renderers. The sprite
// renderers' recolour step reads RecolorProperty: the recolour mask of a sprite is drawn
// multiplied by that colour (the car tint). A renderer's Material() is its own instance,
// copied from the shared material on first use, so tinting one car leaves the others alone.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class Material {
public:
    static constexpr const char* RecolorProperty = "_ColorChangeNewCol";

    explicit Material(std::string name = "Material") : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    void SetColor(const std::string& property, Color c) { colors_[property] = c; }
    Color GetColor(const std::string& property, Color fallback = Color::White()) const {
        auto it = colors_.find(property);
        return it == colors_.end() ? fallback : it->second;
    }
    bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
    void SetFloat(const std::string& property, float v) { floats_[property] = v; }
    float GetFloat(const std::string& property, float fallback = 0) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? fallback : it->second;
    }
    // The recolour tint, when set.
    std::optional<Color> Tint() const {
        auto it = colors_.find(RecolorProperty);
        if (it == colors_.end()) return std::nullopt;
        return it->second;
    }
    std::shared_ptr<Material> Clone() const {
        auto m = std::make_shared<Material>(name_ + " (Instance)");
        m->colors_ = colors_;
        m->floats_ = floats_;
        return m;
    }

private:
    std::string name_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

// Shared material plus a lazily made own instance; what every renderer holds.
class MaterialSlot {
public:
    const std::shared_ptr<Material>& Shared() const { return shared_; }
    void SetShared(std::shared_ptr<Material> m) {
        shared_ = std::move(m);
        own_.reset();
    }
    // The renderer's own instance (made from the shared one on first use).
    Material& Own() {
        if (!own_) own_ = shared_ ? shared_->Clone() : std::make_shared<Material>("Default (Instance)");
        return *own_;
    }
    // What is drawn with: the own instance when made, else the shared material (or none).
    const Material* Current() const { return own_ ? own_.get() : shared_.get(); }

private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> own_;
};

}  // namespace Engine
