// One frame of a UI-heavy screen drawn off-screen in the software renderer, and the other
// per-frame costs of the presentation layer: pointer raycasts, layout, tweens, the pool.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "services/TheObjectPool.h"

namespace {
using namespace Engine;

// Builds a synthetic scene and times five operations against the engine's process-wide singletons.
// Three of the benchmarks share BuildScene, which fills the runtime with objects and pictures made
// by Picture; the tween and pool benchmarks set up small scenes of their own. Since Runtime,
// Screen and Tween hold global state, each benchmark starts from a reset runtime and resets it
// again at the end. The screen size must be set before BuildScene, because that function finishes
// by rendering a frame.
std::shared_ptr<Sprite> Picture(int w, int h, unsigned char shade) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4), mask(px.size());
    for (int i = 0; i < w * h; ++i) {
        px[i * 4] = shade;
        px[i * 4 + 1] = static_cast<unsigned char>(shade / 2);
        px[i * 4 + 2] = 90;
        // The first eighth of each row is transparent, so pictures have both clear and solid
        // pixels: columns 0 to 7 of a 64-pixel picture, 0 to 11 of a 96-pixel one.
        px[i * 4 + 3] = (i % w) < w / 8 ? 0 : 255;
        mask[i * 4] = mask[i * 4 + 1] = mask[i * 4 + 2] = 255;
        // Integer division gives the row, so the mask is opaque for the first h / 2 rows and clear
        // for the rest.
        mask[i * 4 + 3] = (i / w) < h / 2 ? 255 : 0;
    }
    SpriteImport im;
    im.pixelsPerUnit = 64;
    return Sprite::FromPixels("Bench", w, h, px, mask, im);
}

// A lobby-like screen: a background, a scrolling list of 40 entries (icon, count, label,
// button), a grid of 48 cells, 10 slots with timers and sliders; 100 car-part sprites behind.
void BuildScene() {
    // Google Benchmark may call a benchmark function several times while choosing an iteration
    // count, so objects from an earlier call must go first.
    Runtime::Get().Reset();
    Log::SetConsoleEnabled(false);
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 6;
    auto part = Picture(64, 64, 180);
    for (int i = 0; i < 100; ++i) {
        GameObject* g = GameObject::Create("Part");
        // Twenty columns by five rows: part 47 is in column 7 of row 2, at about (-2.7, -2.2).
        g->SetPosition({-9.f + (i % 20) * 0.9f, -4.f + (i / 20) * 0.9f});
        g->SetRotation(static_cast<float>(i % 4) * 15.f);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->sprite = part;
        r->GetMaterial().SetColor(Material::RecolorProperty, {0.2f, 0.6f, 1, 1});
    }
    GameObject* canvas = UI::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    int widgets = 0;
    // Captures the widget counter by reference, so each call adds one; texts are made without this
    // helper and raise the counter themselves.
    auto box = [&](GameObject* parent, Rect r, Color c, std::shared_ptr<Sprite> s = nullptr) {
        GameObject* g = UI::CreateObject("W", parent);
        RectTransform::Of(g)->Set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.w, r.h});
        auto* img = g->AddComponent<Image>();
        img->color = c;
        img->sprite = std::move(s);
        ++widgets;
        return img;
    };
    auto icon = Picture(96, 96, 220);
    box(canvas, {0, 0, 1920, 1080}, {0.1f, 0.12f, 0.16f, 0.35f});
    // The list.
    Image* view = box(canvas, {40, 40, 420, 1000}, {0, 0, 0, 0.4f});
    view->gameObject()->AddComponent<Mask>();
    GameObject* content = UI::CreateObject("Content", view->gameObject());
    RectTransform::Of(content)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto* lg = content->AddComponent<LayoutGroup>();
    lg->spacing = 8;
    lg->fitToContents = true;
    lg->controlChildWidth = true;
    auto* sr = view->gameObject()->AddComponent<ScrollRect>();
    sr->content = RectTransform::Of(content);
    for (int i = 0; i < 40; ++i) {
        Image* entry = box(content, {0, 0, 400, 110}, {0.2f, 0.22f, 0.3f, 1});
        box(entry->gameObject(), {8, 8, 94, 94}, Color::White(), icon);
        auto* t = UI::CreateObject("Label", entry->gameObject())->AddComponent<Text>();
        t->text = fmt::format("Деталь {} x{}", i, i % 7);
        t->fontSize = 30;
        // The negative size is relative to the stretched parent: the label is 130 narrower than
        // its entry and shifted by 60, so it starts at 125, clear of the icon that ends at 102.
        RectTransform::Of(t->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-130, -20});
        ++widgets;
        entry->gameObject()->AddComponent<Button>();
    }
    // The grid.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) box(canvas, {560.f + x * 110, 300.f + y * 110, 100, 100}, {1, 1, 1, 0.15f});
    // Loot box slots.
    for (int i = 0; i < 10; ++i) {
        Image* slot = box(canvas, {1480, 60.f + i * 100, 400, 90}, {0.3f, 0.25f, 0.2f, 1});
        Image* fill = box(slot->gameObject(), {100, 10, 280, 20}, {1, 0.7f, 0.1f, 1});
        fill->type = Image::Type::Filled;
        // Runs from empty for slot 0 to 0.9 for slot 9, so the bars differ in length.
        fill->SetFillAmount(0.1f * i);
        auto* t = UI::CreateObject("Timer", slot->gameObject())->AddComponent<Text>();
        t->text = fmt::format("0{}h 1{}m", i, i);
        t->fontSize = 34;
        RectTransform::Of(t->gameObject())->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 15}, {-80, -30});
        ++widgets;
    }
    while (widgets < 200) box(canvas, {600.f + (widgets % 10) * 60, 980, 50, 50}, {0.5f, 0.9f, 0.4f, 1});
    Screen::RenderNow();  // pictures and texts made into textures once
}

void BM_UiHeavyFrame(benchmark::State& state) {
    Screen::InitHeadless(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BuildScene();
    for (auto _ : state) {
        Screen::RenderNow();
        benchmark::DoNotOptimize(Screen::LastFrameStats().drawCalls);
    }
    // Draw calls of the last frame alone, not a sum over the iterations.
    state.counters["draws"] = Screen::LastFrameStats().drawCalls;
    Runtime::Get().Reset();
    Screen::Shutdown();
}
// Each pair arrives as range(0) for the width and range(1) for the height.
BENCHMARK(BM_UiHeavyFrame)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// The same screen's whole frame without drawing (what a headless run pays).
void BM_UiHeavyFrameNoDrawing(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    BuildScene();
    for (auto _ : state) Runtime::Get().Frame(1.0 / 60);
    Runtime::Get().Reset();
}
BENCHMARK(BM_UiHeavyFrameNoDrawing)->Unit(benchmark::kMicrosecond);

void BM_PointerRaycast(benchmark::State& state) {
    Screen::SetSize(1920, 1080);
    BuildScene();
    // The point lies inside the list (x 40 to 460, y 40 to 1040), so the ray meets nested, masked
    // widgets rather than just the background.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast({250, 600}).graphic);
    Runtime::Get().Reset();
}
BENCHMARK(BM_PointerRaycast)->Unit(benchmark::kMicrosecond);

void BM_TweensUpdate(benchmark::State& state) {
    Runtime::Get().Reset();
    std::vector<GameObject*> objs;
    for (int i = 0; i < 200; ++i) objs.push_back(GameObject::Create("T"));
    for (auto _ : state) {
        state.PauseTiming();
        // Tweens from the previous iteration are dropped before 200 new ones start; otherwise they
        // would pile up and each update would cost more than the last. This setup stays outside
        // the timed part.
        Tween::KillAll();
        for (auto* g : objs) Tween::LocalMove(g, {10, 10}, 100.f);
        state.ResumeTiming();
        Tween::UpdateAll();
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_TweensUpdate)->Unit(benchmark::kMicrosecond);

void BM_PoolGetAndPutBack(benchmark::State& state) {
    Runtime::Get().Reset();
    Log::SetConsoleEnabled(false);
    auto prefab = std::make_shared<Template>("VFX_Hit", [](GameObject* parent) {
        GameObject* g = GameObject::Create("Hit", parent);
        // The timed loop fetches this component from the object it got in order to hand it back,
        // so the template has to add it.
        g->AddComponent<Plumora::PoolObject>();
        g->AddComponent<SpriteRenderer>();
        return g;
    });
    GameObject* holder = GameObject::Create("TheObjectPool");
    // The holder stays inactive until Pools is filled in, so the pool component becomes active
    // with its configuration already in place.
    holder->SetActive(false);
    auto* pool = holder->AddComponent<Plumora::TheObjectPool>();
    pool->Pools = std::vector<Plumora::TheObjectPool::Pool>{
        {"VFX_Hit", {prefab}, 16, Plumora::TheObjectPool::ResizePolicy::LIMIT}};
    holder->SetActive(true);
    for (auto _ : state) {
        GameObject* g = Plumora::TheObjectPool::Get("VFX_Hit", {1, 2}, 0, true);
        // Returning the object in the same iteration keeps at most one out, so the pool does not
        // run dry however many iterations are run.
        Plumora::TheObjectPool::PutBack(g->GetComponent<Plumora::PoolObject>());
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_PoolGetAndPutBack)->Unit(benchmark::kNanosecond);

}  // namespace
