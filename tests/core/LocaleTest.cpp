/*
 * Tests how the game picks a language, loads its text table and puts the texts on labels. Loading
 * runs over several frames: Init starts it, OnInitDone reports success or failure, and only then
 * do look-ups have a table to use. Labels keep the id they were authored with, so a later language
 * change can look the text up again. The chosen language, the override, the run language, the
 * asset root and the time suffixes outlive a single locale object, so the fixture and the looping
 * tests reset them by hand.
 */
#include "core/Locale.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/data/LocaleTables.h"
#include "core/Persistence.h"
#include "core/TimerFormat.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace Plumora;
using Constants::Lang;
using Engine::LogLevel;

namespace {

// A label kind of the test's own, beside the UI's text.
struct TestLabel : Engine::Component {
    std::string text;
};

// Each test starts with no forced language and the real asset folder. Tests that need special
// tables write them into the temporary folder and point the asset root there.
class LocaleTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Kordan::Content::RegisterLocaleTables();
        // The label kind is registered through a static call and stays for the whole process, so
        // this flag keeps later tests from adding it a second time.
        static bool kindAdded = false;
        if (!kindAdded) {
            LocaleText::AddLabelKind<TestLabel>([](TestLabel& l) { return l.text; },
                                                [](TestLabel& l, const std::string& t) { l.text = t; });
            kindAdded = true;
        }
        Locale::SetLanguageOverride("");
        Locale::SetRunLanguage("");
        Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
    }
    void TearDown() override {
        // Loading a table can replace these static suffixes, so they go back to the English ones;
        // otherwise a test that ran in Russian would change the timer texts seen by the next.
        TimerFormat::TimeIds = {"d", "h", "m", "s"};
        Locale::SetLanguageOverride("");
        Locale::SetRunLanguage("");
        Engine::Assets::SetRoot(KORDAN_ASSET_DIR);
        EngineFixture::TearDown();
    }

    // Creates the locale without starting it. The listener is attached before anyone calls Init,
    // so a result cannot be missed.
    Locale* MakeLocale() {
        auto* l = Engine::GameObject::Create("Locale")->AddComponent<Locale>();
        l->OnInitDone.Add([this](bool ok) { results.push_back(ok); });
        return l;
    }
    // Inits and steps until OnInitDone.
    Locale* InitLocale() {
        // Needs results to be empty on entry: the wait ends as soon as one result exists, so a
        // leftover from an earlier locale would end it before this one is ready. Tests that start
        // several locales therefore clear results first.
        auto* l = MakeLocale();
        l->Init();
        EXPECT_TRUE(StepUntil([&] { return !results.empty(); }, 20));
        return l;
    }
    // Serves the tables from a temporary asset folder: name -> file text (nullopt: no file).
    void UseTables(std::map<std::string, std::string> files) {
        // Files written by an earlier call stay in the folder, so a test that needs a table to be
        // gone has to remove it first. The new root applies to every asset loaded afterwards, not
        // just to the tables.
        std::filesystem::create_directories(dir.path / "locale");
        for (auto& [name, text] : files) std::ofstream(dir.path / "locale" / (name + ".json")) << text;
        Engine::Assets::SetRoot(dir.path.string());
    }
    // The entries are pasted in as they are, so a caller can pass malformed ones on purpose. They
    // must be the inside of a JSON array.
    static std::string Table(const std::string& code, const std::string& entries) {
        return R"({"LanguageCode":")" + code + R"(","Data":[)" + entries + "]}";
    }

    std::vector<bool> results;
    TestSupport::TempDir dir;
};

TEST_F(LocaleTest, GetTextBeforeInitAnswersTheIdUnchanged) {
    EXPECT_EQ(Locale::Get(), nullptr);
    // The spaces survive because nothing is trimmed while no locale is set; the same call after
    // loading returns a trimmed result.
    EXPECT_EQ(Locale::GetText("  SID_YOU_WIN "), "  SID_YOU_WIN ");
    auto* l = MakeLocale();
    l->Init();
    // The table arrives on a later frame; until then the instance is not set.
    EXPECT_EQ(Locale::Get(), nullptr);
    EXPECT_EQ(Locale::GetText("SID_YOU_WIN"), "SID_YOU_WIN");
}

TEST_F(LocaleTest, LookUpsTrimTheIdAndFallBackToIt) {
    // The preference stores the language as a number, 0 for English and 1 for Russian. Setting it
    // keeps the result independent of the device's language.
    Engine::Prefs::SetInt("Lang", 0);
    auto* l = InitLocale();
    ASSERT_EQ(Locale::Get(), l);
    struct Case {
        std::string sid, expected;
    } cases[] = {
        {"SID_YOU_WIN", "YOU WIN!"},
        {"  SID_YOU_WIN \t", "YOU WIN!"},
        {"SID_OPENS_IN", "Opens in "},  // texts keep their own spaces
        {" SID_NOT_THERE  ", "SID_NOT_THERE"},
        {"", ""},
        {"   ", ""},
    };
    // The member and the static call must agree once the instance is set. An unknown id comes back
    // trimmed, and blank input gives an empty text.
    for (auto& c : cases) {
        EXPECT_EQ(l->Get(c.sid), c.expected) << "'" << c.sid << "'";
        EXPECT_EQ(Locale::GetText(c.sid), c.expected) << "'" << c.sid << "'";
    }
}

TEST_F(LocaleTest, LanguageIsSavedThenOverrideThenDevice) {
    // The rows go from weakest to strongest source. With nothing saved, an override of ru beats an
    // en_US device, and an unsupported device language such as de_DE gives English. In the last
    // two rows the saved number wins over both.
    struct Case {
        std::optional<int> saved;
        const char* override_;
        const char* deviceLang;
        Lang expected;
        int savedAfter;
        std::string winText;
    } cases[] = {
        {std::nullopt, "", "ru_RU", Lang::ru, 1, "ПОБЕДА!"},
        {std::nullopt, "", "de_DE", Lang::en, 0, "YOU WIN!"},
        {std::nullopt, "", "", Lang::en, 0, "YOU WIN!"},
        {std::nullopt, "ru", "en_US", Lang::ru, 1, "ПОБЕДА!"},
        {std::nullopt, "en", "ru_RU", Lang::en, 0, "YOU WIN!"},
        {0, "ru", "ru_RU", Lang::en, 0, "YOU WIN!"},
        {1, "en", "en_US", Lang::ru, 1, "ПОБЕДА!"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("override '") + c.override_ + "' device " + c.deviceLang);
        // Every row acts as a fresh start of the game, so the objects, the saved preferences and
        // the collected results of the previous row all have to go.
        Engine::Runtime::Get().Reset();
        Engine::Prefs::DeleteAll();
        results.clear();
        // The device's first language, none for an empty tag.
        platform->SetPreferredLanguages(*c.deviceLang ? std::vector<std::string>{c.deviceLang}
                                                      : std::vector<std::string>{});
        if (c.saved) Engine::Prefs::SetInt("Lang", *c.saved);
        // Must come before Init, which is where the language gets chosen.
        Locale::SetLanguageOverride(c.override_);
        auto* l = InitLocale();
        EXPECT_EQ(l->CurrentLanguage, c.expected);
        // The default of -1 tells an unsaved choice from a saved English 0. Rows without a saved
        // value thus prove that the first start writes its choice.
        EXPECT_EQ(Engine::Prefs::GetInt("Lang", -1), c.savedAfter);
        EXPECT_EQ(Locale::GetText("SID_YOU_WIN"), c.winText);
        EXPECT_EQ(results, std::vector<bool>{true});
    }
}

// The command line's language holds for its run only: the saved choice (or, on a first
// start, the device's) is what is kept for the next run.
TEST_F(LocaleTest, TheRunLanguageBeatsTheSavedOneWithoutReplacingIt) {
    // In the fourth row nothing is saved, the run asks for ru and the device is en_US: the texts
    // are Russian, yet 0 is written, so the next plain start is English. The last row shows that
    // an empty run language leaves the saved one in charge.
    struct Case {
        std::optional<int> saved;
        const char* run;
        const char* deviceLang;
        Lang expected;
        int savedAfter;
    } cases[] = {
        {0, "ru", "en_US", Lang::ru, 0},
        {1, "en", "ru_RU", Lang::en, 1},
        {1, "ru", "en_US", Lang::ru, 1},
        {std::nullopt, "ru", "en_US", Lang::ru, 0},
        {std::nullopt, "en", "ru_RU", Lang::en, 1},
        {1, "", "en_US", Lang::ru, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("run '") + c.run + "' device " + c.deviceLang);
        Engine::Runtime::Get().Reset();
        Engine::Prefs::DeleteAll();
        results.clear();
        platform->SetPreferredLanguages({c.deviceLang});
        if (c.saved) Engine::Prefs::SetInt("Lang", *c.saved);
        Locale::SetRunLanguage(c.run);
        auto* l = InitLocale();
        EXPECT_EQ(l->CurrentLanguage, c.expected);
        EXPECT_EQ(Locale::GetText("SID_YOU_WIN"), c.expected == Lang::ru ? "ПОБЕДА!" : "YOU WIN!");
        EXPECT_EQ(Engine::Prefs::GetInt("Lang", -1), c.savedAfter);
    }
}

TEST_F(LocaleTest, AnUnusableRussianTableFallsBackToEnglish) {
    // The English text differs from the shipped one, so seeing Win proves that the fallback read
    // this table.
    const std::string en = Table("en", R"({"SID":"SID_YOU_WIN","LString":"Win"})");
    // Four ways for a table to be of no use: no file, text cut off in the middle, valid JSON that
    // is an array, and a table whose entries are fine but which does not name its language.
    struct Case {
        std::string name;
        std::optional<std::string> ru;
    } cases[] = {
        {"missing", std::nullopt},
        {"not JSON", "{\"LanguageCode\": \"ru\", \"Data\": ["},
        {"not a table", "[1, 2, 3]"},
        {"no language code", R"({"Data":[{"SID":"SID_YOU_WIN","LString":"Победа"}]})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Get().Reset();
        log->Clear();
        results.clear();
        // Without this, the Russian file of the previous row would still be there.
        std::filesystem::remove_all(dir.path / "locale");
        std::map<std::string, std::string> files{{"Locale_en", en}};
        if (c.ru) files["Locale_ru"] = *c.ru;
        UseTables(files);
        Engine::Prefs::SetInt("Lang", 1);
        auto* l = InitLocale();
        // A table without its language code is still valid JSON, so the load error is not asserted
        // for that row, just the fallback message below.
        if (c.name != "no language code") {
            EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = ru"));
        }
        EXPECT_TRUE(Logged(LogLevel::Error, "Can't load locale ru. Try to load English"));
        EXPECT_EQ(l->CurrentLanguage, Lang::en);
        // Init counts as a success here, since the player ends up with usable texts, although in
        // another language than the saved one.
        EXPECT_EQ(Locale::GetText("SID_YOU_WIN"), "Win");
        EXPECT_EQ(results, std::vector<bool>{true});
        // The saved choice stays: the Russian table may be back next time.
        EXPECT_EQ(Engine::Prefs::GetInt("Lang", -1), 1);
    }
}

TEST_F(LocaleTest, WithNoTableAtAllLookUpsAnswerTheirIds) {
    // Creates the locale folder with no file in it, so English cannot be loaded either.
    UseTables({});
    Engine::Prefs::SetInt("Lang", 0);
    auto* l = InitLocale();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Locale::Get(), l);  // set even though it failed
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = en"));
    EXPECT_EQ(log->Count(LogLevel::Error), 1);  // English has nothing to fall back to
    // The id comes back trimmed, which shows that the look-up went through the instance even
    // though it holds no texts.
    EXPECT_EQ(Locale::GetText(" SID_YOU_WIN "), "SID_YOU_WIN");

    // Russian with neither table: both lines, failure, the language stays as chosen.
    Engine::Runtime::Get().Reset();
    log->Clear();
    results.clear();
    Engine::Prefs::SetInt("Lang", 1);
    l = InitLocale();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = ru"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Can't load locale ru. Try to load English"));
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = en"));
    EXPECT_EQ(l->CurrentLanguage, Lang::ru);
}

TEST_F(LocaleTest, FirstOfDuplicatedIdsWinsAndBadEntriesAreSkipped) {
    // The null, the number and the entry without an id must be skipped one by one. SID_C stands
    // last, so finding it shows that reading went on past them.
    UseTables({{"Locale_en", Table("en", R"({"SID":"SID_A","LString":"first"},
                                            {"SID":"SID_A","LString":"second"},
                                            {"SID":"","LString":"nameless"},
                                            null, 7, {"LString":"no id"},
                                            {"SID":"SID_B"},
                                            {"SID":"SID_C","LString":"c"})")}});
    Engine::Prefs::SetInt("Lang", 0);
    auto* l = InitLocale();
    EXPECT_EQ(l->Get("SID_A"), "first");
    EXPECT_EQ(l->Get("SID_B"), "");  // present without a text: an empty text
    EXPECT_EQ(l->Get("SID_C"), "c");
    EXPECT_EQ(l->Get(""), "");

    // An empty table leaves the dictionary as it was.
    l->InitLocaleDictionary(LocaleData{"en", {}});
    EXPECT_EQ(l->Get("SID_C"), "c");
    // A table with entries replaces the dictionary instead of adding to it, so SID_C is now
    // unknown and answers its own id.
    l->InitLocaleDictionary(LocaleData{"en", {{"SID_D", "d"}}});
    EXPECT_EQ(l->Get("SID_C"), "SID_C");
    EXPECT_EQ(l->Get("SID_D"), "d");
}

TEST_F(LocaleTest, LabelsLocaliseOnceWhenTheLocaleIsReady) {
    // Builds a text that shows an id, with a component that will translate it. The newline setting
    // is made after the component is added, which is in time because its Start runs in a later
    // step.
    auto label = [](const std::string& name, const std::string& authored, bool newline) {
        auto* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::Text>()->text = authored;
        go->AddComponent<LocaleText>()->IsCheckForNewline = newline;
        return go;
    };
    // In these raw strings the JSON holds an escaped backslash, so the loaded text has a backslash
    // followed by the letter n. A label turns that pair into a real line break only if its newline
    // setting is on.
    UseTables({{"Locale_en", Table("en", R"({"SID":"SID_WIN","LString":"You\\nwin"})")},
               {"Locale_ru", Table("ru", R"({"SID":"SID_WIN","LString":"Ты\\nпобедил"})")}});
    Engine::Prefs::SetInt("Lang", 0);
    // Loading takes several steps, so this label gets its Start while no locale is set yet.
    auto* early = label("Early", "SID_WIN", true);
    auto* l = InitLocale();
    // Made before the locale was ready: keeps its authored text.
    EXPECT_EQ(early->GetComponent<Engine::Text>()->text, "SID_WIN");

    auto* plain = label("Plain", "SID_WIN", false);
    auto* broken = label("Broken", "SID_WIN", true);
    auto* missing = label("Missing", " SID_NOPE ", false);
    Step();
    EXPECT_EQ(plain->GetComponent<Engine::Text>()->text, "You\\nwin");
    EXPECT_EQ(broken->GetComponent<Engine::Text>()->text, "You\nwin");
    EXPECT_EQ(missing->GetComponent<Engine::Text>()->text, "SID_NOPE");
    // The id is kept apart from the label, whose text is now the translation. Without it a
    // language change would have nothing to look up.
    EXPECT_EQ(plain->GetComponent<LocaleText>()->Sid, "SID_WIN");

    // SetText shows the given text as it is and keeps Start from localising it.
    auto* set = label("Set", "SID_WIN", true);
    // No step has run for this object yet, so the label is assigned by hand before SetText writes
    // to it.
    set->GetComponent<LocaleText>()->Label = set->GetComponent<Engine::Text>();
    set->GetComponent<LocaleText>()->SetText("12\\n3", "SID_WIN");
    Step();
    // The given text replaces the table's one but still goes through the newline setting.
    EXPECT_EQ(set->GetComponent<Engine::Text>()->text, "12\n3");

    // A language change refreshes every label, inactive ones included.
    broken->SetActive(false);
    int changed = 0;
    l->OnLanguageChangedEvent.Add([&] { ++changed; });
    l->ChangeLanguage(Lang::ru);
    // The change loads a table first, so the new texts are checked after the event and not right
    // after the call.
    EXPECT_TRUE(StepUntil([&] { return changed > 0; }, 10));
    EXPECT_EQ(l->CurrentLanguage, Lang::ru);
    EXPECT_EQ(Engine::Prefs::GetInt("Lang", -1), 1);
    EXPECT_EQ(broken->GetComponent<Engine::Text>()->text, "Ты\nпобедил");
    EXPECT_EQ(plain->GetComponent<Engine::Text>()->text, "Ты\\nпобедил");
    // The early label never took a label or an id, so it has nothing to refresh.
    EXPECT_EQ(early->GetComponent<Engine::Text>()->text, "SID_WIN");
}

// Opens a panel from its Update, as game code does in the middle of a frame.
struct PanelOpener : Engine::Component {
    Engine::GameObject* panel = nullptr;
    void Update() override {
        if (panel) panel->SetActive(true);
        // Cleared after use, so the panel opens in one frame and later steps do not open it again.
        panel = nullptr;
    }
};

TEST_F(LocaleTest, APanelOpenedMidFrameShowsItsTextsInThatFrame) {
    UseTables({{"Locale_en", Table("en", R"({"SID":"SID_STOP","LString":"Stop"},
                                           {"SID":"SID_TITLE","LString":"Big\\nwin"})")}});
    Engine::Prefs::SetInt("Lang", 0);
    InitLocale();
    // The labels must show their texts in the frame they appear, whether the parent or the label
    // itself is switched on, and again when a panel that has already run is reopened.
    struct Case {
        const char* name;
        bool openLabelItself;  // else its parent panel opens
        bool startedBefore;    // the panel was shown and hidden once before
    };
    const Case cases[] = {
        {"panel opens", false, false}, {"label opens", true, false}, {"panel opens again", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = Engine::GameObject::Create("Panel");
        // Hidden before the labels are added, so they first show when something opens the panel.
        panel->SetActive(false);
        auto* stop = Engine::GameObject::Create("Stop", panel);
        stop->AddComponent<Engine::Text>()->text = "SID_STOP";
        stop->AddComponent<LocaleText>();
        auto* title = Engine::GameObject::Create("Title", panel);
        title->AddComponent<Engine::Text>()->text = "SID_TITLE";
        title->AddComponent<LocaleText>()->IsCheckForNewline = true;
        Engine::GameObject* opened = panel;
        // Only the one label stays hidden here; the parent is already active, so the opener
        // switches on the label and not the panel.
        if (c.openLabelItself) {
            stop->SetActive(false);
            panel->SetActive(true);
            opened = stop;
        }
        // One full show and hide lets Start run. The labels then hold translated texts, and the
        // second opening must not mistake those for ids.
        if (c.startedBefore) {
            panel->SetActive(true);
            Step();
            panel->SetActive(false);
        }
        auto* opener = Engine::GameObject::Create("Opener")->AddComponent<PanelOpener>();
        opener->panel = opened;
        Step();  // the opener's Update runs; the labels' Start only comes next frame
        EXPECT_EQ(stop->GetComponent<Engine::Text>()->text, "Stop");
        // When just the stop label is opened, the title was already shown by the test itself, so
        // its text in the opening frame is not part of the case.
        if (!c.openLabelItself) {
            EXPECT_EQ(title->GetComponent<Engine::Text>()->text, "Big\nwin");
        }
        Step();  // Start takes the newline setting made after the label
        EXPECT_EQ(stop->GetComponent<Engine::Text>()->text, "Stop");
        EXPECT_EQ(title->GetComponent<Engine::Text>()->text, "Big\nwin");
        // Still the authored id, even after two openings: the translation did not take its place.
        EXPECT_EQ(title->GetComponent<LocaleText>()->Sid, "SID_TITLE");
    }
}

TEST_F(LocaleTest, FurtherKindsOfLabelCanBeAdded) {
    UseTables({{"Locale_en", Table("en", R"({"SID":"SID_WIN","LString":"Win"})")}});
    Engine::Prefs::SetInt("Lang", 0);
    InitLocale();
    auto* go = Engine::GameObject::Create("Custom");
    go->AddComponent<TestLabel>()->text = "SID_WIN";
    // No label is assigned by hand: the component has to find the TestLabel on the same object
    // through the kind registered in SetUp.
    auto* lt = go->AddComponent<LocaleText>();
    Step();
    EXPECT_EQ(go->GetComponent<TestLabel>()->text, "Win");
    EXPECT_EQ(lt->Label.Get(), go->GetComponent<TestLabel>());
    // Reads the text back through the getter given at registration, so both directions of the new
    // kind are covered.
    EXPECT_EQ(lt->LabelText(), "Win");
}

TEST_F(LocaleTest, ChangingToAMissingTableChangesNothing) {
    UseTables({{"Locale_en", Table("en", R"({"SID":"SID_WIN","LString":"Win"})")}});
    Engine::Prefs::SetInt("Lang", 0);
    auto* l = InitLocale();
    int changed = 0;
    l->OnLanguageChangedEvent.Add([&] { ++changed; });
    // A failed change raises no event, so the test waits on the returned handle instead.
    auto h = l->ChangeLanguage(Lang::ru);
    EXPECT_TRUE(StepUntil([&] { return !h.Running(); }, 10));
    // The new table has to load before anything is given up. On failure the language, the saved
    // number and the dictionary therefore stay together on English, where Init would have tried
    // another table.
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(l->CurrentLanguage, Lang::en);
    EXPECT_EQ(Engine::Prefs::GetInt("Lang", -1), 0);
    EXPECT_EQ(l->Get("SID_WIN"), "Win");
    EXPECT_TRUE(Logged(LogLevel::Error, "[ERROR] Can't load Language Data with Lang = ru"));
}

TEST_F(LocaleTest, TheTimeUnitSuffixesFollowTheLanguage) {
    Engine::Prefs::SetInt("Lang", 1);
    auto* l = InitLocale();
    EXPECT_EQ(TimerFormat::TimeIds, (std::vector<std::string>{"д", "ч", "м", "с"}));
    // 11100 seconds are 3 hours and 5 minutes; the format pads both to two digits and takes the
    // second and third suffixes.
    EXPECT_EQ(TimerFormat::ShortTime(3 * 3600 + 5 * 60), "03ч 05м");
    l->ChangeLanguage(Lang::en);
    Step(3);
    EXPECT_EQ(TimerFormat::TimeIds, (std::vector<std::string>{"d", "h", "m", "s"}));

    // Fewer than four suffixes are not taken.
    Engine::Runtime::Get().Reset();
    results.clear();
    // Capitals differ from both the defaults and the table's letters, so a list replaced in part
    // or put back to the defaults would be noticed.
    TimerFormat::TimeIds = {"D", "H", "M", "S"};
    // The suffixes come as one text split at commas. This one has three parts, which leaves one of
    // the four units without a suffix, so the whole list is refused.
    UseTables({{"Locale_en", Table("en", R"({"SID":"SID_TIME_FORMAT","LString":"d,h,m"})")}});
    Engine::Prefs::SetInt("Lang", 0);
    InitLocale();
    EXPECT_EQ(TimerFormat::TimeIds, (std::vector<std::string>{"D", "H", "M", "S"}));
}

TEST_F(LocaleTest, LanguageNames) {
    // The tag's language part decides, whatever its case and whatever follows an underscore or
    // hyphen. It has to be exactly ru: rus and uk give English, as do an empty tag and C.
    struct Case {
        std::string device;
        Lang expected;
    } device[] = {{"ru", Lang::ru},          {"ru_RU", Lang::ru}, {"ru-UA", Lang::ru}, {"RU", Lang::ru},
                  {"ru_RU.UTF-8", Lang::ru}, {"en_GB", Lang::en}, {"uk", Lang::en},    {"", Lang::en},
                  {"rus", Lang::en},         {"C", Lang::en}};
    for (auto& c : device) EXPECT_EQ(Locale::SystemLanguageToStr(c.device), c.expected) << c.device;
    EXPECT_EQ(Locale::StrToLang("en"), Lang::en);
    EXPECT_EQ(Locale::StrToLang("ru"), Lang::ru);
    // An unknown code gives English rather than an error.
    EXPECT_EQ(Locale::StrToLang("xx"), Lang::en);
    EXPECT_EQ(Locale::LangToStr(Lang::ru), "ru");
}

}  // namespace

TEST_F(LocaleTest, CountedWordsTakeEachLanguagesPluralForm) {
    // English uses the singular for 1 alone, so 21 takes parts. Russian goes by the last digit: 1
    // takes the first form, 2 to 4 the second and the rest the third, except that endings from 11
    // to 14 take the third as well. That is why 21 and 101 share a form with 1 while 11 and 111 do
    // not, and why 23 differs from 112.
    struct Case {
        int lang;
        long long count;
        std::string word;
    } cases[] = {
        {0, 1, "part"},     {0, 0, "parts"},    {0, 2, "parts"},     {0, 11, "parts"},    {0, 21, "parts"},
        {1, 1, "деталь"},   {1, 21, "деталь"},  {1, 101, "деталь"},  {1, 2, "детали"},    {1, 4, "детали"},
        {1, 23, "детали"},  {1, 0, "деталей"},  {1, 5, "деталей"},   {1, 11, "деталей"},  {1, 12, "деталей"},
        {1, 14, "деталей"}, {1, 20, "деталей"}, {1, 111, "деталей"}, {1, 112, "деталей"}, {1, 25, "деталей"},
    };
    // Each language is loaded once and then checked against all of its rows; clearing results
    // makes the second load wait for its own table.
    for (int lang : {0, 1}) {
        Engine::Runtime::Get().Reset();
        results.clear();
        Engine::Prefs::SetInt("Lang", lang);
        InitLocale();
        for (auto& c : cases)
            if (c.lang == lang) {
                EXPECT_EQ(Locale::GetPlural("SID_PARTS", c.count), c.word) << c.count;
            }
    }
}
