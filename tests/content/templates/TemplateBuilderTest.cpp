/*
 * Writes small JSON templates into a temporary asset root, builds them and compares the resulting
 * objects with the text. Three component types are registered to cover the ways a value can
 * arrive: straight into a member, through a setter, and through an enum's list of names. The tests
 * cover build order, references across included files, inactive roots, faults and the cache of
 * parsed files. Registrations outlast a test, while the asset root and the cache are reset around
 * each one.
 */
#include "content/templates/TemplateBuilder.h"

#include <fstream>

#include "support/EngineFixture.h"

namespace {
using Engine::GameObject;
using Kordan::Content::TemplateBuilder;

// A component with one field of each kind the builder reads; Awake records what it saw.
struct Probe : Engine::Component {
    int Number = 0;
    float Factor = 0;
    bool bFlag = false;
    std::string Text;
    Engine::Vec2 Offset;
    Engine::Color Tint;
    Engine::Ref<Probe> Other;
    // Each entry is an object path counted from the component's own object, and an empty path
    // means that object itself.
    std::vector<Engine::Ref<GameObject>> Objects;
    // Minus one means Awake has not run, since the templates here give Number positive values.
    int NumberAtAwake = -1;
    int OtherNumberAtAwake = -1;
    // Copying the values at this moment lets a test tell fields filled before waking from fields
    // filled later. Reading through Other extends that to references and to the other object's own
    // fields.
    void Awake() override {
        NumberAtAwake = Number;
        if (Other) OtherNumberAtAwake = Other->Number;
    }
};
struct Marker : Engine::Component {
    int Size = 0;
    // The factor of ten proves that the value went through the setter: 4 in a template must show
    // up as 40, which a direct write to Size would not give.
    void SetSize(int s) { Size = s * 10; }
};
enum class Mode { Slow, Fast };
struct Moded : Engine::Component {
    Mode M = Mode::Slow;
};

// Each test gets its own directory as the asset root. Names are reused between tests with
// different contents, c.json for one, so the cache of parsed files must be emptied as well.
class TemplateBuilderTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        previousRoot = Engine::Assets::Root();
        Engine::Assets::SetRoot(dir.path.string());
        TemplateBuilder::ClearCache();
        // SetUp runs before every test, but the component types need registering once per process,
        // hence the static flag.
        static bool registered = false;
        if (!registered) {
            registered = true;
            TemplateBuilder::Register<Probe>("Probe")
                .Member("Number", &Probe::Number)
                .Member("Factor", &Probe::Factor)
                .Member("bFlag", &Probe::bFlag)
                .Member("Text", &Probe::Text)
                .Member("Offset", &Probe::Offset)
                .Member("Tint", &Probe::Tint)
                .Member("Other", &Probe::Other)
                .Member("Objects", &Probe::Objects);
            TemplateBuilder::Register<Marker>("Marker").Setter("Size", &Marker::SetSize);
            // The name list serves two purposes: it maps text to values, and its order appears in
            // the error for an unknown name, as in "expected one of Slow, Fast".
            TemplateBuilder::Register<Moded>("Moded").Enum<Mode>("M", {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}},
                                                                 [](Moded& m, Mode v) { m.M = v; });
        }
    }
    void TearDown() override {
        TemplateBuilder::ClearCache();
        Engine::Assets::SetRoot(previousRoot);
        EngineFixture::TearDown();
    }
    // Creates the folders in the name first, because an ofstream does not. The stream is a
    // temporary that closes at the end of the statement, so the file is complete before a
    // following Build reads it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir.path / name).parent_path());
        std::ofstream(dir.File(name)) << text;
    }
    TestSupport::TempDir dir;
    std::string previousRoot;
};

TEST_F(TemplateBuilderTest, BuildsTheTreeWithPosesAndFieldsBeforeAnythingWakes) {
    // In "Arm/Tip#Probe" the part before the hash is a path down from the object holding the
    // field, and the part after it names the component wanted there. Tip comes later in the file
    // than the reference to it, so references cannot be resolved while the text is first walked.
    Write("t/Thing.json", R"({"Root": {
        "Layer": 3, "Tag": "Part",
        "Components": [{"Type": "Probe", "Number": 7, "Factor": 1.5, "bFlag": true, "Text": "hi",
                        "Offset": [1, 2], "Tint": [0.5, 0.25, 1], "Other": "Arm/Tip#Probe",
                        "Objects": ["", "Arm", "Arm/Tip"]},
                       {"Type": "Marker", "Size": 4}, {"Type": "Moded", "M": "Fast"}],
        "Children": [{"Name": "Arm", "Position": [0.5, -1], "Rotation": 90, "Scale": [-1, 2],
                      "Children": [{"Name": "Tip", "Active": false,
                                    "Components": [{"Type": "Probe", "Number": 3}]}]}]}})");
    auto* parent = GameObject::Create("Parent");
    GameObject* g = TemplateBuilder::Build("t/Thing.json", parent);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Name(), "Thing");  // the file's name when the root has none
    EXPECT_EQ(g->Parent(), parent);
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_EQ(g->layer, 3);
    EXPECT_EQ(g->tag, "Part");
    auto* p = g->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->NumberAtAwake, 7);
    // Tip is inactive and has not woken, yet its Number is already 3 when the root's Probe wakes.
    // The fields of the whole tree are filled before the first Awake.
    EXPECT_EQ(p->OtherNumberAtAwake, 3);
    EXPECT_FLOAT_EQ(p->Factor, 1.5f);
    EXPECT_TRUE(p->bFlag);
    EXPECT_EQ(p->Text, "hi");
    EXPECT_EQ(p->Offset, (Engine::Vec2{1, 2}));
    // The template gives three numbers for Tint; alpha defaults to 1.
    EXPECT_EQ(p->Tint, (Engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(g->GetComponent<Marker>()->Size, 40);
    EXPECT_EQ(g->GetComponent<Moded>()->M, Mode::Fast);

    GameObject* arm = g->FindChild("Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->Local().position, (Engine::Vec2{0.5f, -1}));
    EXPECT_FLOAT_EQ(arm->Local().rotation, 90);
    EXPECT_EQ(arm->Local().scale, (Engine::Vec2{-1, 2}));
    GameObject* tip = arm->FindChild("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->ActiveSelf());
    EXPECT_EQ(p->Other.Get(), tip->GetComponent<Probe>());
    // An inactive object's components have not woken.
    EXPECT_EQ(tip->GetComponent<Probe>()->NumberAtAwake, -1);
    ASSERT_EQ(p->Objects.size(), 3u);
    EXPECT_EQ(p->Objects[0].Get(), g);
    EXPECT_EQ(p->Objects[1].Get(), arm);
    EXPECT_EQ(p->Objects[2].Get(), tip);
}

TEST_F(TemplateBuilderTest, IncludedFilesResolveTheirReferencesFromWhereTheyAreIncluded) {
    // "Fill" has no hash, so the field's own type, Probe, decides which component is taken from
    // that object.
    Write("common/Bar.json", R"({"Root": {"Name": "Bar", "Active": false,
        "Components": [{"Type": "Probe", "Number": 1, "Other": "Fill"}],
        "Children": [{"Name": "Fill", "Components": [{"Type": "Probe", "Number": 2}]}]}})");
    // An entry with "Template" can override the included root's name, pose and active state, and
    // can add components to it. The outer reference uses the overriding name, Left, to reach
    // inside the included tree.
    Write("Part.json", R"({"Root": {"Name": "Part",
        "Components": [{"Type": "Probe", "Number": 9, "Other": "Left/Fill#Probe"}],
        "Children": [{"Template": "common/Bar.json", "Name": "Left", "Position": [-1, 0]},
                     {"Template": "common/Bar.json", "Active": true,
                      "Components": [{"Type": "Marker", "Size": 1}]}]}})");
    GameObject* g = TemplateBuilder::Build("Part.json");
    ASSERT_NE(g, nullptr);
    GameObject* left = g->Child(0);
    GameObject* right = g->Child(1);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->Name(), "Left");
    EXPECT_EQ(right->Name(), "Bar");
    EXPECT_FALSE(left->ActiveSelf());  // the included root's own state
    EXPECT_TRUE(right->ActiveSelf());  // overridden where it is included
    EXPECT_EQ(left->Local().position, (Engine::Vec2{-1, 0}));
    // One path in Bar.json must give two different objects here, one per inclusion, so it is
    // resolved against each copy rather than against the outer root.
    EXPECT_EQ(left->GetComponent<Probe>()->Other.Get(), left->FindChild("Fill")->GetComponent<Probe>());
    EXPECT_EQ(right->GetComponent<Probe>()->Other.Get(), right->FindChild("Fill")->GetComponent<Probe>());
    EXPECT_EQ(right->GetComponent<Marker>()->Size, 10);
    EXPECT_EQ(g->GetComponent<Probe>()->Other.Get(), left->FindChild("Fill")->GetComponent<Probe>());
}

TEST_F(TemplateBuilderTest, AnInactiveRootIsBuiltAsleep) {
    Write("Off.json", R"({"Root": {"Active": false, "Components": [{"Type": "Probe", "Number": 5}]}})");
    GameObject* g = TemplateBuilder::Build("Off.json");
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->ActiveSelf());
    EXPECT_EQ(g->GetComponent<Probe>()->NumberAtAwake, -1);
    // Waking is put off, not skipped: Awake runs on activation and sees the 5 that the build
    // stored.
    g->SetActive(true);
    EXPECT_EQ(g->GetComponent<Probe>()->NumberAtAwake, 5);
}

TEST_F(TemplateBuilderTest, FaultsAreLoggedAndLeaveNothingBehind) {
    // One faulty template, with the exact error line that Build must log for it.
    struct Case {
        const char* file;
        const char* text;
        const char* line;
    };
    // Messages run from file to object to component and field, then the reason. A nameless root is
    // shown as (root) and a nameless child as GameObject. The range cases are valid JSON numbers
    // that do not fit the target: 3.6e26 is beyond an int's 2147483647, and 1e39 is beyond a
    // float's limit of about 3.4e38.
    const Case cases[] = {
        {"a.json", R"({"Root": {"Components": [{"Type": "Nope"}]}})",
         "Template a.json: (root): unknown component type Nope"},
        {"b.json", R"({"Root": {"Children": [{"Name": "X", "Components": [{"Type": "Probe", "Wrong": 1}]}]}})",
         "Template b.json: X: Probe has no field Wrong"},
        {"c.json", R"({"Root": {"Components": [{"Type": "Probe", "Number": "seven"}]}})",
         "Template c.json: (root)#Probe.Number: expected a number"},
        {"c2.json", R"({"Root": {"Components": [{"Type": "Probe", "Number": 3.6e26}]}})",
         "Template c2.json: (root)#Probe.Number: number out of range"},
        {"c3.json", R"({"Root": {"Components": [{"Type": "Probe", "Factor": -6.6e94}]}})",
         "Template c3.json: (root)#Probe.Factor: number out of range"},
        {"c4.json", R"({"Root": {"Position": [0, 1e39]}})", "Template c4.json: (root): number out of range"},
        {"d.json", R"({"Root": {"Components": [{"Type": "Probe", "Other": "Missing"}]}})",
         "Template d.json: (root)#Probe.Other: no object at that path"},
        {"e.json", R"({"Root": {"Components": [{"Type": "Probe", "Other": "#Marker"}]}})",
         "Template e.json: (root)#Probe.Other: no Marker on ''"},
        {"f.json", R"({"Root": {"Components": [{"Type": "Moded", "M": "Medium"}]}})",
         "Template f.json: (root)#Moded.M: expected one of Slow, Fast"},
        {"g.json", R"({"Root": {"Colour": 1}})", "Template g.json: (root): unknown key Colour"},
        {"h.json", R"({"Root": {"Children": [{"Template": "none.json"}]}})",
         "Template h.json: GameObject: Template none.json is missing"},
        {"i.json", R"({"Root": {"Children": [{"Template": "i.json"}]}})",
         "Template i.json: GameObject: templates include each other in a loop"},
        {"j.json", R"({"Root": {"Layer": 40}})", "Template j.json: (root): layer must be 0 to 31"},
        {"k.json", R"({"Nothing": 1})", "Template k.json has no \"Root\" object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        log->Clear();
        // Some faults lie below the root, such as the child X in b.json, so objects may exist by
        // the time they are found. An equal count afterwards shows that a failed build keeps none
        // of them.
        std::size_t before = Engine::Runtime::Get().ObjectCount();
        EXPECT_EQ(TemplateBuilder::Build(c.file), nullptr);
        EXPECT_TRUE(log->Has(Engine::LogLevel::Error, c.line)) << (log->Lines().empty() ? "" : log->Lines()[0].text);
        // A fault must be reported once, without follow-up errors. The count covers this case
        // alone because the log was cleared above.
        EXPECT_EQ(log->Count(Engine::LogLevel::Error), 1);
        EXPECT_EQ(Engine::Runtime::Get().ObjectCount(), before);
    }
    log->Clear();
    EXPECT_EQ(TemplateBuilder::Build("missing.json"), nullptr);
    EXPECT_TRUE(log->Has(Engine::LogLevel::Error, "Template missing.json is missing"));
    Write("broken.json", "{\"Root\": ");
    EXPECT_EQ(TemplateBuilder::Build("broken.json"), nullptr);
    // The log is not cleared between the missing and the broken file, so the second error is at
    // index 1. This must be an assertion, as the next line indexes the list.
    ASSERT_EQ(log->Count(Engine::LogLevel::Error), 2);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the text after the prefix is left open.
    EXPECT_EQ(log->Lines()[1].text.rfind("Template broken.json is broken: ", 0), 0u);
}

TEST_F(TemplateBuilderTest, ParsedFilesAreCachedUntilCleared) {
    Write("c.json", R"({"Root": {"Components": [{"Type": "Probe", "Number": 1}]}})");
    ASSERT_NE(TemplateBuilder::Build("c.json"), nullptr);
    Write("c.json", R"({"Root": {"Components": [{"Type": "Probe", "Number": 2}]}})");
    // The file on disk already says 2, but the build still uses the text parsed the first time.
    EXPECT_EQ(TemplateBuilder::Build("c.json")->GetComponent<Probe>()->Number, 1);
    TemplateBuilder::ClearCache();
    EXPECT_EQ(TemplateBuilder::Build("c.json")->GetComponent<Probe>()->Number, 2);
}

}  // namespace
