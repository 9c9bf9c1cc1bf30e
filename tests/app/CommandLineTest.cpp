/*
 * Turns lists of words into a real argc and argv, runs the command line parser on them and checks
 * what comes back: a set of options on success, or no options and a message in error on refusal.
 * The tests go through ParseLine and follow one pattern, with accepted lines first and malformed
 * ones after. Refusals are compared by their exact wording, so rewording a message in the parser
 * means changing it here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {
// args is taken by value, because the parser wants writable char pointers and they have to lead
// into storage owned by this call.
std::optional<KordanApp::Options> ParseLine(std::vector<std::string> args, std::string& error) {
    // The program name goes in before any pointer is taken; inserting it later would move the
    // strings and leave argv pointing at the wrong places.
    args.insert(args.begin(), "kordan");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return KordanApp::Parse(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

// Only none makes available false. With fail and dismiss a video is still on offer and just its
// outcome changes. Leaving the option out equals ok.
TEST(CommandLineTest, AdsChooseHowRewardedVideosAnswer) {
    using R = Engine::RewardedVideoResult;
    struct Case {
        std::vector<std::string> args;
        bool available;
        R outcome;
    } cases[] = {
        {{}, true, R::FinishedSuccess},
        {{"--ads", "ok"}, true, R::FinishedSuccess},
        {{"--ads", "none"}, false, R::FinishedFailure},
        {{"--ads", "fail"}, true, R::FinishedFailure},
        {{"--headless", "--ads", "dismiss", "--frames", "3"}, true, R::Dismissed},
        {{"--ads", "none", "--ads", "ok"}, true, R::FinishedSuccess},  // the last one counts
    };
    for (auto& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        std::string error;
        auto o = ParseLine(c.args, error);
        // An assertion that stops the test, since the next lines dereference o.
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->ads.available, c.available);
        EXPECT_EQ(o->ads.outcome, c.outcome);
    }
    for (std::vector<std::string> bad : {std::vector<std::string>{"--ads", "on"}, {"--ads", "OK"}, {"--ads"}}) {
        std::string error;
        EXPECT_FALSE(ParseLine(bad, error));
        // A list of one word is the option with nothing after it, and two words are a value
        // outside the set. Capital OK is refused, so case matters.
        EXPECT_EQ(error, bad.size() == 1 ? "--ads needs a value" : "--ads takes ok, none, fail or dismiss");
    }
}

TEST(CommandLineTest, RendererChoosesHowTheWindowIsDrawn) {
    using K = Engine::RendererKind;
    struct Case {
        std::vector<std::string> args;
        K kind;
    } cases[] = {
        {{}, K::Auto},
        {{"--renderer", "auto"}, K::Auto},
        {{"--renderer", "gpu"}, K::Gpu},
        {{"--renderer", "software", "--frames", "5"}, K::Software},
        {{"--renderer", "software", "--renderer", "gpu"}, K::Gpu},  // the last one counts
    };
    for (auto& c : cases) {
        std::string error;
        auto o = ParseLine(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->renderer, c.kind);
    }
    // An empty string still counts as a value: it makes a list of two words and gets the message
    // naming the choices, not the one about a missing value.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--renderer", "opengl"},
                                         {"--renderer", "GPU"},
                                         {"--renderer", ""},
                                         {"--renderer"}}) {
        std::string error;
        EXPECT_FALSE(ParseLine(bad, error));
        EXPECT_EQ(error, bad.size() == 1 ? "--renderer needs a value" : "--renderer takes auto, gpu or software");
    }
}

TEST(CommandLineTest, OpenPanelNamesOneOfTheStagedLobbyPanels) {
    for (const char* name : {"row", "info", "reward", "settings"}) {
        std::string error;
        auto o = ParseLine({"--headless", "--open-panel", name}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->openPanel, name);
    }
    std::string error;
    EXPECT_TRUE(ParseLine({}, error)->openPanel.empty());
    EXPECT_FALSE(ParseLine({"--open-panel", "terms"}, error));
    EXPECT_EQ(error, "--open-panel takes row, info, reward or settings");
    // error still holds the text of the refusal before, so the next check passes only if the
    // parser replaces it rather than adding to it.
    EXPECT_FALSE(ParseLine({"--open-panel"}, error));
    EXPECT_EQ(error, "--open-panel needs a value");
}

// The third accepted row puts both policies ahead of --autoplay, so whether they belong together
// can be judged only after the whole line has been read.
TEST(CommandLineTest, TheAutoplaysResultPolicyComesWithTheAutoplayOnly) {
    struct Case {
        std::vector<std::string> args;
        const char* roulette;
        const char* offer;
    } cases[] = {
        {{"--autoplay", "2"}, "stop", "skip"},
        {{"--autoplay", "2", "--roulette", "decline", "--offer", "watch"}, "decline", "watch"},
        {{"--offer", "watch", "--roulette", "stop", "--autoplay", "1"}, "stop", "watch"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = ParseLine(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->roulette, c.roulette);
        EXPECT_EQ(o->offer, c.offer);
    }
    struct Bad {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--autoplay", "1", "--roulette", "spin"}, "--roulette takes stop or decline"},
        {{"--autoplay", "1", "--offer", "yes"}, "--offer takes watch or skip"},
        {{"--roulette", "stop"}, "--roulette and --offer go with --autoplay"},
    };
    for (const auto& b : bad) {
        std::string error;
        EXPECT_FALSE(ParseLine(b.args, error));
        EXPECT_EQ(error, b.error);
    }
}
