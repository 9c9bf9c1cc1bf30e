/*
 * Builds the vehicle templates with the same TemplateBuilder the game uses and reports what is
 * wrong to a ContentCheck. CheckVehicleTemplates goes through the catalogue's parts, then the car,
 * then the pooled templates; each tree is built below one inactive holder, inspected and destroyed
 * before the next. A fault does not end the run, so one pass gathers the faults of all three
 * groups.
 */
#include "content/templates/TemplateCheck.h"

#include <fmt/format.h>

#include "car/KordanStatics.h"
#include "content/templates/TemplateBuilder.h"
#include "content/templates/Templates.h"
#include "content/templates/VehiclePools.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "services/PoolObject.h"
#include "vehicle/Car.h"
#include "vehicle/Health.h"
#include "vehicle/SparePartBase.h"
#include "vehicle/UISparePartBase.h"

namespace Kordan::Content {
namespace {
using Engine::GameObject;

// Builds file under an inactive holder; the fault line of a failed build, or empty.
GameObject* TryBuild(const std::string& file, GameObject* holder, std::string& fault) {
    // Build gives the reason for a failure through the log, so the capture has to be in place
    // before the call; the last line caught becomes the fault text.
    Engine::LogCapture capture;
    GameObject* g = TemplateBuilder::Build(file, holder);
    if (!g) fault = capture.Lines().empty() ? "it does not build" : capture.Lines().back().text;
    return g;
}

// Every picture of the built tree that failed to load.
int MissingPictures(GameObject* g) {
    int n = 0;
    // Counts components, not files: two renderers that name the same unreadable picture add 2.
    for (auto* sr : g->GetComponentsInChildren<Engine::SpriteRenderer>(true)) n += sr->sprite ? 0 : 1;
    for (auto* im : g->GetComponentsInChildren<Engine::Image>(true)) n += im->sprite ? 0 : 1;
    return n;
}

void CheckPart(ContentCheck& check, const SparePartPtr& part, GameObject* holder) {
    std::string address = KordanStatics::GetSparePartPrefabPath(part);
    std::string file = TemplateFileFor(address);
    std::string where = fmt::format("part template {}", file);
    std::string fault;
    GameObject* g = TryBuild(file, holder, fault);
    if (!g) {
        // Build fails both for a broken template and for one without a file; HasTemplate tells
        // them apart, and just the first kind is recorded here.
        if (Engine::Assets::HasTemplate(address)) check.Fault(where + ": " + fault);
        return;  // a missing template is the catalogue check's fault
    }
    // These tests are independent, so one part can add several faults.
    if (!g->GetComponent<SparePartBase>()) check.Fault(where + " has no spare part component on its root");
    if (!g->GetComponent<Health>()) check.Fault(where + " has no Health on its root");
    if (!g->GetComponent<Engine::Rigidbody2D>()) check.Fault(where + " has no Rigidbody2D on its root");
    if (!g->GetComponentInChildren<UISparePartBase>(true)) check.Fault(where + " has no health bar");
    if (int n = MissingPictures(g))
        check.Fault(fmt::format("{} has {} picture{} that cannot be loaded", where, n, n == 1 ? "" : "s"));
    GameObject::DestroyImmediate(g);
}
}  // namespace

void CheckVehicleTemplates(ContentCheck& Check, const SparePartsConfig* Catalogue) {
    // Has to come first: the builds need the registered component types, and HasTemplate needs the
    // resolver.
    RegisterTemplates();
    GameObject* holder = GameObject::Create("TemplateCheck");
    // Build ends by activating the root it made; below an inactive parent that wakes nothing.
    holder->SetActive(false);
    // Without a catalogue the parts are skipped, and the car and the pools are still checked.
    if (Catalogue && Catalogue->Data)
        for (auto& p : *Catalogue->Data)
            if (p) CheckPart(Check, p, holder);

    std::string fault;
    std::string carFile = TemplateFileFor(Car::PrefabAddress);
    if (GameObject* car = TryBuild(carFile, holder, fault)) {
        if (!car->GetComponent<Car>()) Check.Fault(fmt::format("the car template {} has no Car on its root", carFile));
        if (int n = MissingPictures(car))
            Check.Fault(fmt::format("the car template {} has {} missing pictures", carFile, n));
        GameObject::DestroyImmediate(car);
    } else {
        Check.Fault(fmt::format("the car template {}: {}", carFile, fault.empty() ? "missing" : fault));
    }

    for (auto& address : VehiclePoolAddresses()) {
        std::string file = TemplateFileFor(address);
        fault.clear();
        GameObject* g = TryBuild(file, holder, fault);
        if (!g) {
            Check.Fault(fmt::format("pooled template {}: {}", file, fault));
            continue;
        }
        if (!g->GetComponent<Plumora::PoolObject>())
            Check.Fault(fmt::format("pooled template {} has no PoolObject", file));
        if (int n = MissingPictures(g)) Check.Fault(fmt::format("pooled template {} has {} missing pictures", file, n));
        GameObject::DestroyImmediate(g);
    }
    GameObject::DestroyImmediate(holder);
}

}  // namespace Kordan::Content
