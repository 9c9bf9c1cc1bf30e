// Small builders of part records and blueprints for the car tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "car/FCar.h"
#include "car/FCarShort.h"

namespace TestSupport {

// Builds a part with just the fields given here; rarity and stats keep their defaults unless the
// caller sets them, as the catalogue builder below does.
inline Kordan::SparePartPtr MakePart(Kordan::FSparePart::EType type, std::string uid, Kordan::Vec2Int slot,
                                     std::vector<Kordan::FSparePart::ESide> connectors, float rotation = 0) {
    auto p = std::make_shared<Kordan::FSparePart>();
    p->MyType = type;
    p->UID = std::move(uid);
    p->Slot = slot;
    p->Connectors = std::move(connectors);
    p->Rotation = rotation;
    return p;
}

inline Kordan::SparePartShortPtr MakeShort(Kordan::FSparePart::EType type, std::string uid, Kordan::Vec2Int slot,
                                           float rotation = 0) {
    // The values are matched to members by position, so their order must follow the declaration of
    // FSparePartShort.
    return std::make_shared<Kordan::FSparePartShort>(Kordan::FSparePartShort{type, std::move(uid), slot, rotation});
}

inline Kordan::CarShortPtr MakeBlueprint(std::string uid, std::vector<Kordan::SparePartShortPtr> parts) {
    // The blueprint shares ownership of its parts, so a test can keep its own pointer to one and
    // see changes made through either.
    auto bp = std::make_shared<Kordan::FCarShort>();
    bp->UID = std::move(uid);
    bp->PartsShort = std::move(parts);
    return bp;
}

}  // namespace TestSupport

#include "car/CarBlueprintsConfig.h"
#include "car/SparePartsConfig.h"
#include "core/Configs.h"
#include "engine/core/Object.h"

namespace TestSupport {

// A Configs object with a small catalogue: pilot "P" (ALL), armour "Box" (ALL) and "Plate"
// (LEFT, RIGHT), wheel "W" (TOP), weapon "Saw" (LEFT). Blueprints are added by the test.
inline Kordan::Configs* MakeConfigsWithCatalogue() {
    using Kordan::FSparePart;
    using S = FSparePart::ESide;
    // The component belongs to its GameObject in the engine, so callers must not delete the
    // returned pointer.
    auto* c = Engine::GameObject::Create("Configs")->AddComponent<Kordan::Configs>();
    auto cat = std::make_shared<Kordan::SparePartsConfig>();
    // Data starts without a value, and the lambda below pushes through it, so the list must be
    // created first.
    cat->Data.emplace();
    auto add = [&](FSparePart::EType t, const char* uid, FSparePart::ERarity r, std::vector<S> conn, int health) {
        // Catalogue entries describe kinds of part and not placed ones, so they all use slot {0,
        // 0} and the default rotation of 0.
        auto p = MakePart(t, uid, {0, 0}, std::move(conn));
        p->Rarity = r;
        // Health is the only stat a part gets: "Box", for example, holds a single item with the
        // value 50.
        p->Stats = Plumora::ItemList{Plumora::Item::Make("Stat", "Health", health)};
        cat->Data->push_back(p);
    };
    add(FSparePart::EType::PILOT, "P", FSparePart::ERarity::COMMON, {S::ALL}, 100);
    add(FSparePart::EType::ARMOR, "Box", FSparePart::ERarity::COMMON, {S::ALL}, 50);
    add(FSparePart::EType::ARMOR, "Plate", FSparePart::ERarity::RARE, {S::LEFT, S::RIGHT}, 80);
    add(FSparePart::EType::WHEEL, "W", FSparePart::ERarity::COMMON, {S::TOP}, 30);
    add(FSparePart::EType::WEAPON, "Saw", FSparePart::ERarity::EPIC, {S::LEFT}, 40);
    // Called after the last add, so that it works on the complete list.
    cat->InitDataTables();
    c->AllSpares = cat;
    // Left without blueprints, but present, so a test can add its own straight away.
    c->CarBPs = std::make_shared<Kordan::CarBlueprintsConfig>();
    return c;
}

}  // namespace TestSupport
