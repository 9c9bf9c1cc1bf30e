// The game's daily tasks: implementations that count combats fought, combats won and loot
// boxes opened, and the factory that hands them to the task master by the task's ImplUID.
//
// Rules:
// - Each count is saved at once through the master, so a task's progress survives a quit.
// - The factory counts the tasks that became complete while it lived (autoplay reports it).
// - Combats are counted in the combat scene from its end event; boxes wherever the game's
//   slot controller opens them (the row, the result screen's offer).
#pragma once
#include <array>
#include <memory>
#include <string>

#include "core/CombatEndData.h"
#include "engine/core/Object.h"
#include "lootbox/FLootBox.h"
#include "progression/ATaskImplementation.h"
#include "progression/TaskImplementationFactory.h"

namespace Kordan {

class LootBoxController;
class CombatGameMode;
class KordanTaskFactory;

// Counts through the master and saves.
class KordanTaskImplementation : public Plumora::ATaskImplementation {
public:
    std::weak_ptr<KordanTaskFactory> Factory;
    void Count(int Delta);
};

class CombatsTask : public KordanTaskImplementation {
public:
    explicit CombatsTask(bool bWinsOnly) : bWinsOnly(bWinsOnly) {}
    void ToggleSubscrptionToEvents(bool bSubscribe) override;
    void CGM_EventOnCombatEnd(const CombatEndData& CED);

private:
    bool bWinsOnly;
    Engine::Ref<CombatGameMode> Mode;
};

class BoxesOpenedTask : public KordanTaskImplementation {
public:
    Engine::Ref<LootBoxController> Boxes;
    void ToggleSubscrptionToEvents(bool bSubscribe) override;
    void LBCtr_EventOnLootBoxOpenReward(std::shared_ptr<FLootBox> Box, int Amount,
                                        const std::vector<std::shared_ptr<Plumora::Item>>& Reward);

private:
    Engine::Ref<LootBoxController> Subscribed;
};

class KordanTaskFactory : public Plumora::TaskImplementationFactory,
                          public std::enable_shared_from_this<KordanTaskFactory> {
public:
    static constexpr const char* CombatsFought = "CombatsFought";
    static constexpr const char* CombatsWon = "CombatsWon";
    static constexpr const char* BoxesOpened = "BoxesOpened";
    static constexpr std::array<const char*, 3> Known = {CombatsFought, CombatsWon, BoxesOpened};

    Engine::Ref<LootBoxController> Boxes;
    int CompletedTasks = 0;

    std::shared_ptr<Plumora::ATaskImplementation> GetImplementation(const Plumora::FTaskPtr& InitialState) override;
    static bool Knows(const std::string& ImplUID);
};

}  // namespace Kordan
