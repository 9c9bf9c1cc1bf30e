/*
 * Fills the task rows and the road rows from the scene's task master and turns clicks on their
 * claim buttons into payouts. Refresh redraws all rows from the master's data at start, on task
 * progress and after a claim that passed its checks, so a row holds no state of its own. The index
 * ties view to data: task row i shows entry i of the saved list, road row i shows level i.
 * NextClaimableLevel decides both which road button is offered and whether a road click is
 * accepted, so the two agree. Without a master the rows are hidden and claims return null.
 */
#include "progression/UITasksScreen.h"

#include <fmt/format.h>

#include "core/Locale.h"
#include "progression/ATaskMaster.h"
#include "progression/ProgressConfigSO.h"

namespace Plumora {
namespace {
std::string Text(const std::string& SID) { return Locale::GetText(SID); }

template <class... A>
std::string Format(const std::string& SID, A&&... args) {
    try {
        return fmt::format(fmt::runtime(Text(SID)), std::forward<A>(args)...);
    } catch (const fmt::format_error&) {
        // A translation whose placeholders don't fit the arguments is shown raw instead of letting
        // the exception escape into Refresh.
        return Text(SID);
    }
}

// A reward in words: a loot box by its kind, anything else by its amount.
std::string RewardText(const ItemPtr& I) {
    if (!I) return {};
    if (IsLootBox(I)) return Format("SID_ROAD_REWARD_BOX", Text("SID_" + I->UID));
    return Format("SID_TASK_REWARD", I->Amount);
}

void Show(UITasksScreen::Row& r, bool bShow) {
    if (auto* g = r.Root.Get()) g->SetActive(bShow);
}
void SetText(const Engine::Ref<Engine::Text>& t, const std::string& s) {
    if (auto* l = t.Get()) l->text = s;
}
// Button and status text exclude each other: a claimable row shows the button, any other row the
// text.
void SetClaim(UITasksScreen::Row& r, bool bClaimable, const std::string& status) {
    if (auto* b = r.Claim.Get()) b->gameObject()->SetActive(bClaimable);
    if (auto* s = r.Status.Get()) s->gameObject()->SetActive(!bClaimable);
    SetText(r.Status, status);
}
}  // namespace

ATaskMaster* UITasksScreen::Master() const { return ATaskMaster::Exist() ? ATaskMaster::I() : nullptr; }

void UITasksScreen::Start() {
    for (std::size_t i = 0; i < TaskRows.size(); ++i)
        if (auto* b = TaskRows[i].Claim.Get()) b->onClick.Add([this, i] { OnClaimTask(static_cast<int>(i)); }, this);
    for (std::size_t i = 0; i < RoadRows.size(); ++i)
        if (auto* b = RoadRows[i].Claim.Get()) b->onClick.Add([this, i] { OnClaimRoad(static_cast<int>(i)); }, this);
    if (auto* m = Master()) {
        // Remembered so that OnDestroy unsubscribes from the same master that was subscribed to,
        // even if Master() answers differently by then.
        Subscribed = Engine::Ref<ATaskMaster>(m);
        m->EventTaskProgress.Add(this, &UITasksScreen::Master_EventTaskProgress);
    }
    Refresh();
}

void UITasksScreen::OnDestroy() {
    if (auto* m = Subscribed.Get()) m->EventTaskProgress.Remove(this, &UITasksScreen::Master_EventTaskProgress);
}

void UITasksScreen::Master_EventTaskProgress(FTaskPtr) { Refresh(); }

// Starts just after the last claimed level and skips levels without a reward. With ClaimedReward
// 1, CurrentLevel 4 and no reward on level 2, it returns 3; with CurrentLevel 2 it returns -1. The
// max keeps the index from going below 0.
int UITasksScreen::NextClaimableLevel(const AProgress& Road) {
    for (int i = std::max(0, Road.ClaimedReward + 1); i <= Road.CurrentLevel && i < Road.LevelCount(); ++i)
        if (Road.GetReward(i)) return i;
    return -1;
}

void UITasksScreen::Refresh() {
    ATaskMaster* m = Master();
    const std::vector<FTaskPtr> none;
    const auto& tasks = m && m->SaveData ? m->SaveData->Data : none;
    for (std::size_t i = 0; i < TaskRows.size(); ++i) {
        auto& row = TaskRows[i];
        const FTaskPtr t = i < tasks.size() ? tasks[i] : nullptr;
        Show(row, t != nullptr);
        if (!t) continue;
        const int done = t->Progress ? t->Progress->Amount : 0, target = t->Progress ? t->Progress->MaxAmount : 0;
        // The count is capped at the target, so 12 done of 10 reads as 10 of 10.
        SetText(row.Label,
                Format("SID_TASK_" + t->ImplUID, std::min(done, target), target) + "   " + RewardText(t->Reward));
        using S = FTask::EState;
        SetClaim(row, t->State == S::COMPLETE,
                 Text(t->State == S::REWARD_CLAIMED ? "SID_TASK_CLAIMED" : "SID_TASK_COUNTING"));
    }
    AProgress* road = m ? m->Road() : nullptr;
    SetText(RoadSummary, Format("SID_ROAD_POINTS", road ? road->CurrentAmount : 0));
    const int next = road ? NextClaimableLevel(*road) : -1;
    for (std::size_t i = 0; i < RoadRows.size(); ++i) {
        auto& row = RoadRows[i];
        const int level = static_cast<int>(i);
        const bool bShown = road && road->Config && level < road->LevelCount();
        Show(row, bShown);
        if (!bShown) continue;
        SetText(row.Label, Format("SID_ROAD_LEVEL", level + 1, road->Config->Levels[i].Required) + "   " +
                               RewardText(road->GetReward(level)));
        // The order of the tests matters: claimed levels are sorted out first, then unreached
        // ones, so the last two texts concern reached, unclaimed levels only. For the level that
        // is next, SetClaim hides this text behind the button.
        const char* status = level <= road->ClaimedReward ? "SID_TASK_CLAIMED"
                             : level > road->CurrentLevel ? "SID_ROAD_LOCKED"
                             : road->GetReward(level)     ? "SID_ROAD_WAITING"
                                                          : "SID_ROAD_NO_REWARD";
        SetClaim(row, level == next, Text(status));
    }
}

ItemPtr UITasksScreen::OnClaimTask(int Row) {
    ATaskMaster* m = Master();
    if (!m || !m->SaveData || Row < 0 || static_cast<std::size_t>(Row) >= m->SaveData->Data.size()) return nullptr;
    const FTaskPtr t = m->SaveData->Data[Row];
    // The master is asked by the task's own Index, not by the row number. A null result means
    // nothing was paid, and then nothing is granted.
    ItemPtr paid = t ? m->ClaimReward(t->Index) : nullptr;
    // Points of the road itself were paid into the road by the claim.
    AProgress* road = m->Road();
    const bool bRoadPoints = road && road->Config && TypeUIDEqual(paid, road->Config->ProgressItem);
    if (paid && !bRoadPoints && GrantReward) GrantReward(paid);
    Refresh();
    return paid;
}

ItemPtr UITasksScreen::OnClaimRoad(int Row) {
    ATaskMaster* m = Master();
    AProgress* road = m ? m->Road() : nullptr;
    // Any level other than the next claimable one is refused, including a second click on a level
    // already claimed.
    if (!road || Row != NextClaimableLevel(*road)) return nullptr;
    // The reward is copied before the claim changes the road, so what is granted and returned is a
    // separate item and not the road's own.
    ItemPtr paid = Item::Clone(road->GetReward(Row));
    m->ClaimRewardRoad(Row);
    m->Save();
    if (paid && GrantReward) GrantReward(paid);
    Refresh();
    return paid;
}

}  // namespace Plumora
