// UITasksScreen: the small screen of the day's tasks and the reward road. Each task row shows
// what to do with its count and a claim button once it is complete; each road row shows a
// level with its threshold and reward, claimable in order once reached. The rows are built
// with the screen; the screen fills them from the scene's task master.
//
// Rules:
// - A road level pays once: only the lowest reached, unclaimed level with a reward can be
//   claimed, so claiming never skips a level's reward.
// - What a claim pays goes to GrantReward (the game puts it in the inventory or the row),
//   except a task reward in the road's own points, which the claim already paid into the road.
#pragma once
#include <functional>
#include <vector>

#include "core/Item.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progression/AProgress.h"
#include "progression/FTask.h"

namespace Plumora {

class ATaskMaster;

class UITasksScreen : public Engine::Component {
public:
    struct Row {
        Engine::Ref<Engine::GameObject> Root;
        Engine::Ref<Engine::Text> Label;
        Engine::Ref<Engine::Text> Status;
        Engine::Ref<Engine::Button> Claim;
    };
    std::vector<Row> TaskRows;
    std::vector<Row> RoadRows;
    Engine::Ref<Engine::Text> RoadSummary;
    std::function<void(const ItemPtr&)> GrantReward;

    void Start() override;
    void OnDestroy() override;
    void Refresh();
    // Claims the task shown in that row; what it paid, or none.
    ItemPtr OnClaimTask(int Row);
    // Claims the road level shown in that row; what it paid, or none.
    ItemPtr OnClaimRoad(int Row);

    // The level the road lets claim next, or -1.
    static int NextClaimableLevel(const AProgress& Road);

private:
    void Master_EventTaskProgress(FTaskPtr Task);
    ATaskMaster* Master() const;
    Engine::Ref<ATaskMaster> Subscribed;
};

}  // namespace Plumora
