// Fixture for UI tests: the engine fixture with a 1920 x 1080 screen (one canvas unit is one
// pixel), a screen canvas, helpers to place images, and pointer input injected through
// Engine::Input, the same entry the window's events use.
#pragma once
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// Writes every pointer event it takes into a shared list as "name:event".
class PointerRecorder : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerClickHandler,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler,
                        public Engine::IDropHandler {
public:
    explicit PointerRecorder(std::vector<std::string>* out) : out_(out) {}
    void OnPointerDown(Engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(Engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(Engine::PointerEventData&) override { Note("begin"); }
    void OnDrag(Engine::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { Note("end"); }
    void OnDrop(Engine::PointerEventData&) override { Note("drop"); }
    bool hover = false;  // record enter/exit too

private:
    void Note(const char* what) {
        std::string w = what;
        if (!hover && (w == "enter" || w == "exit")) return;
        out_->push_back(gameObject()->Name() + ":" + w);
    }
    std::vector<std::string>* out_;
};

class UiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Input::Reset();
        Engine::Screen::SetSize(1920, 1080);
        Engine::UI::Install();
        canvas = Engine::UI::CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Screen::SetSize(1280, 720);
    }
    // An image whose lower-left corner is at (x, y) pixels, of size (w, h), under parent.
    Engine::Image* Box(const std::string& name, float x, float y, float w, float h,
                       Engine::GameObject* parent = nullptr) {
        Engine::GameObject* g = Engine::UI::CreateObject(name, parent ? parent : canvas);
        auto* rt = Engine::RectTransform::Of(g);
        if (parent && parent != canvas) {
            // Relative to the parent's lower-left corner.
            rt->Set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
        } else {
            rt->Set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
        }
        return g->AddComponent<Engine::Image>();
    }
    PointerRecorder* Record(Engine::GameObject* g) { return g->AddComponent<PointerRecorder>(&events); }

    void Down(Engine::Vec2 p, int id = -1) { Engine::Input::Push({id, Engine::PointerAction::Down, p}); }
    void Move(Engine::Vec2 p, int id = -1) { Engine::Input::Push({id, Engine::PointerAction::Move, p}); }
    void Up(Engine::Vec2 p, int id = -1) { Engine::Input::Push({id, Engine::PointerAction::Up, p}); }
    // Press, move in steps to `to`, release; one frame per event.
    void Swipe(Engine::Vec2 from, Engine::Vec2 to, int steps = 4, int id = -1) {
        Down(from, id);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Move(Engine::Vec2::Lerp(from, to, static_cast<float>(i) / steps), id);
            Step();
        }
        Up(to, id);
        Step();
    }
    void Tap(Engine::Vec2 p, int id = -1) {
        Down(p, id);
        Step();
        Up(p, id);
        Step();
    }
    // Events without the repeated drags, for order checks.
    std::vector<std::string> Compact() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (out.empty() || out.back() != e) out.push_back(e);
        return out;
    }

    Engine::GameObject* canvas = nullptr;
    std::vector<std::string> events;
};

}  // namespace TestSupport
