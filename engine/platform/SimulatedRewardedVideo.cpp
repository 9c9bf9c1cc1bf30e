/*
 * Runs one pretend video at a time as a small state machine. Show either answers at once or stores
 * the callback and plan, Update moves the phase on by elapsed time, and Close ends it early with a
 * result that depends on the phase. Both finish through Answer, which frees the player before
 * calling back.
 */
#include "engine/platform/SimulatedRewardedVideo.h"

#include <utility>

namespace Engine {

void SimulatedRewardedVideo::Show(const std::string& placement, RewardedVideoDone answer) {
    if (bPlaying_) Answer(RewardedVideoResult::Dismissed);
    if (!standIn_.available) {
        if (answer) answer(RewardedVideoResult::FinishedFailure);
        return;
    }
    if (standIn_.seconds <= 0) {
        if (answer) answer(standIn_.outcome);
        return;
    }
    answer_ = std::move(answer);
    // Copied, so a later Set cannot change the video that is playing.
    planned_ = standIn_.outcome;
    playing_ =
        RewardedVideoPlayback{placement,
                              planned_ == RewardedVideoResult::FinishedFailure ? RewardedVideoPlayback::EPhase::Failed
                                                                               : RewardedVideoPlayback::EPhase::Playing,
                              0.f, standIn_.seconds};
    bPlaying_ = true;
}

// The phase decides the result, not the plan: closing during Playing dismisses even a video
// planned to succeed.
void SimulatedRewardedVideo::Close() {
    if (!bPlaying_) return;
    switch (playing_.phase) {
        case RewardedVideoPlayback::EPhase::Playing:
            Answer(RewardedVideoResult::Dismissed);
            break;
        case RewardedVideoPlayback::EPhase::Watched:
            Answer(RewardedVideoResult::FinishedSuccess);
            break;
        case RewardedVideoPlayback::EPhase::Failed:
            Answer(RewardedVideoResult::FinishedFailure);
            break;
    }
}

// A 10-second video planned as dismissed answers at 5 seconds. One planned to succeed becomes
// Watched at 10 and answers at 11, counted from the start. A failed one answers after 1 second
// whatever its length. Each call handles one phase, so a single long step past the end only
// reaches Watched, and the next call answers.
void SimulatedRewardedVideo::Update(float realSeconds) {
    if (!bPlaying_) return;
    playing_.elapsed += realSeconds;
    switch (playing_.phase) {
        case RewardedVideoPlayback::EPhase::Failed:
            if (playing_.elapsed >= FailSeconds) Answer(RewardedVideoResult::FinishedFailure);
            break;
        case RewardedVideoPlayback::EPhase::Playing:
            // "Dismiss" stands for a player who gives up half-way.
            if (planned_ == RewardedVideoResult::Dismissed && playing_.elapsed >= playing_.length / 2)
                Answer(RewardedVideoResult::Dismissed);
            else if (playing_.elapsed >= playing_.length)
                playing_.phase = RewardedVideoPlayback::EPhase::Watched;
            break;
        case RewardedVideoPlayback::EPhase::Watched:
            if (playing_.elapsed >= playing_.length + CollectSeconds) Answer(RewardedVideoResult::FinishedSuccess);
            break;
    }
}

std::optional<RewardedVideoPlayback> SimulatedRewardedVideo::Shown() const {
    if (!bPlaying_) return std::nullopt;
    return playing_;
}

void SimulatedRewardedVideo::Answer(RewardedVideoResult result) {
    bPlaying_ = false;
    auto answer = std::move(answer_);
    // State is cleared before the callback runs, so the callback may start a new video without
    // having it wiped afterwards.
    answer_ = nullptr;
    if (answer) answer(result);
}

}  // namespace Engine
