// SimulatedRewardedVideo: the rewarded video of a platform without an ad network. It plays a
// pretend video on real time and answers the way a network's callbacks would: success once
// the video has run to its end (and the player collected it, or a moment passed), dismissed
// when the player closes it early, failure when it cannot be displayed. It draws nothing: the
// game reads Shown() each frame and draws the video itself.
//
// How it answers comes from its RewardedVideoStandIn: unavailable answers failure at once; a
// length of 0 answers the planned outcome at once (inside the request; the Platform facade
// holds every answer for a later frame); a "dismiss" outcome closes itself half-way; "fail"
// shows its failure for FailSeconds before answering.
#pragma once
#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace Engine {

class SimulatedRewardedVideo {
public:
    static constexpr float FailSeconds = 1.f;     // how long a failed video shows its message
    static constexpr float CollectSeconds = 1.f;  // a watched video answers by itself after this

    explicit SimulatedRewardedVideo(RewardedVideoStandIn standIn = {}) : standIn_(standIn) {}

    // How the next videos answer; a video already playing keeps its plan.
    void Set(const RewardedVideoStandIn& standIn) { standIn_ = standIn; }
    const RewardedVideoStandIn& StandIn() const { return standIn_; }
    bool Available() const { return standIn_.available; }

    // Starts a video; a video still playing is answered as dismissed first (a network plays
    // one at a time).
    void Show(const std::string& placement, RewardedVideoDone answer);
    // The player's close button: a playing video is dismissed, a watched one collected, a
    // failed one answered. Nothing without a video.
    void Close();
    // Advances the video by realSeconds (once a frame).
    void Update(float realSeconds);
    // What the screen shows now; nothing when no video plays.
    std::optional<RewardedVideoPlayback> Shown() const;

private:
    void Answer(RewardedVideoResult result);

    RewardedVideoStandIn standIn_;
    RewardedVideoDone answer_;
    RewardedVideoPlayback playing_;
    RewardedVideoResult planned_ = RewardedVideoResult::FinishedSuccess;
    bool bPlaying_ = false;
};

}  // namespace Engine
