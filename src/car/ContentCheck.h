// ContentCheck: checks authored car content against the rules the game relies on, and says
// in plain words what is wrong: every blueprint names catalogue parts, has exactly one
// pilot, takes no cell twice and has every part linked to its pilot; no list repeats a UID;
// every catalogue part can form its template and icon addresses, has the stats its kind
// needs, and (once part templates are required) has a template behind its address.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "car/CarBlueprintsConfig.h"
#include "car/FCarShort.h"
#include "car/SparePartsConfig.h"
#include "core/Item.h"
#include "engine/core/Math.h"

namespace Kordan {

struct ContentCheckReport {
    std::vector<std::string> Faults;  // content that breaks a rule
    std::vector<std::string> Notes;   // content still to come, not a fault yet
    bool Ok() const { return Faults.empty(); }
};

class ContentCheck {
public:
    // A catalogue part without a template at its address is a fault when set, a note otherwise.
    bool bRequirePartTemplates = false;
    // Whether a template exists at an address; Engine::Assets::HasTemplate unless replaced.
    std::function<bool(const std::string&)> HasTemplate;
    ContentCheckReport Report;

    ContentCheck();

    void CheckCatalogue(const SparePartsConfig* Catalogue);
    // Every blueprint of the list; bEverySizeClass also wants a blueprint in each class 0..6.
    void CheckBlueprintList(const std::string& ListName, const CarBlueprintsConfig* List,
                            const SparePartsConfig* Catalogue, bool bEverySizeClass = false);
    void CheckBlueprint(const std::string& Where, const FCarShort* Blueprint, const SparePartsConfig* Catalogue);
    // The new player's inventory: known parts, positive amounts, no UID twice, and enough of
    // every part the new player's car uses.
    void CheckInitialInventory(const ItemsSO* Inventory, const SparePartsConfig* Catalogue,
                               const FCarShort* NewUserCar);
    void CheckRarityColors(const std::vector<Engine::Color>& Colors);

    void Fault(std::string Text) { Report.Faults.push_back(std::move(Text)); }
    void Note(std::string Text) { Report.Notes.push_back(std::move(Text)); }
};

}  // namespace Kordan
