// Locale: every player-visible text is looked up by its text id ("SID_...") in the table of
// the current language. The tables are text resources found by the address "Locale_" + the
// language's name ("Locale_en", "Locale_ru"), JSON of the form
//   { "LanguageCode": "en", "Data": [ { "SID": "SID_BUY", "LString": "Buy" }, ... ] }.
//
// Rules:
// - Locale is a child component of the game object; Init() picks the language (saved, else
//   the device's, saved at once), loads its table on a later frame, falls back to English,
//   hands the time unit suffixes to the duration formatter and raises OnInitDone(success).
// - Locale::I (Get()) is set when the first initialisation finishes, even when it failed.
// - Look-ups never fail: an unknown or untranslated id answers itself, trimmed.
// - LocaleText localises its label as soon as both exist and the locale is ready (on creation,
//   or when its panel first opens), again at Start (taking a newline setting or an id given
//   since), and on a language change.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace Constants {
// Saved as an integer under "Lang".
enum class Lang : int { en = 0, ru = 1, NUM = 2 };
}  // namespace Constants

namespace Plumora {

struct LocaleEntry {
    std::string SID;
    std::string LString;
};
ENGINE_JSON_DECLARE(LocaleEntry)

struct LocaleData {
    std::string LanguageCode;  // "en" or "ru"; empty when no table was loaded
    std::vector<LocaleEntry> Data;
};
ENGINE_JSON_DECLARE(LocaleData)

// A text resource: the contents of a file behind an address.
struct TextResource {
    std::string Text;
};

class LocaleText;

class Locale : public Engine::Component {
public:
    // Address prefix of the language tables; the language's name follows.
    static constexpr const char* TablePrefix = "Locale_";

    Constants::Lang CurrentLanguage = Constants::Lang::en;
    Engine::Event<bool> OnInitDone;
    Engine::Event<> OnLanguageChangedEvent;

    // Starts the initialisation routine (language choice, table load, OnInitDone).
    void Init();
    // The initialised instance, or nullptr before the first initialisation finished.
    static Locale* Get();
    static Locale* I() { return Get(); }
    // The text of SID in the current language; SID itself when there is no Locale yet.
    static std::string GetText(const std::string& SID);
    // The word for Count things in the current language: the text of SID + "_ONE", "_FEW"
    // or "_MANY" by that language's rule (English: 1 is one, the rest many; Russian: 1, 21,
    // 101 one; 2-4, 22-24 few; 0, 5-20, 25 many), e.g. "SID_PARTS" for part, parts, деталей.
    static std::string GetPlural(const std::string& SID, long long Count);
    enum class PluralForm { One, Few, Many };
    static PluralForm PluralFormOf(Constants::Lang Language, long long Count);
    // The text of SID (trimmed); the trimmed SID when the table lacks it; "" stays "".
    std::string Get(const std::string& SID) const;
    // Loads another language's table; on success switches, saves it and refreshes labels.
    Engine::RoutineHandle ChangeLanguage(Constants::Lang NewLanguage);
    void UpdateTexts(const std::vector<LocaleText*>& Texts);
    // Hands the four time unit suffixes of "SID_TIME_FORMAT" to the duration formatter.
    void SetTimePostfixes();
    void InitLocaleDictionary(const LocaleData& Data);

    // Russian (any region) gives ru; every other language en. Takes a language tag such
    // as "ru", "ru_RU" or "en-GB".
    // A language table read leniently (entries that are not records of texts are left out);
    // nullopt when the text is not a table at all.
    static std::optional<LocaleData> ParseTable(const std::string& Text);
    static Constants::Lang SystemLanguageToStr(const std::string& DeviceLanguage);
    // The language whose name is s; en for a name that is no language.
    static Constants::Lang StrToLang(const std::string& s);
    static std::string LangToStr(Constants::Lang L);

    // A language tag that stands in for the device's language for this run (the --lang
    // option); empty restores the device's own.
    static void SetLanguageOverride(const std::string& LanguageTag);
    // A language ("en" or "ru") for this run whatever was saved (the --lang option); it is
    // not saved, so the next run goes back to the saved choice. Empty clears it.
    static void SetRunLanguage(const std::string& LanguageName);
    // The device language as Init sees it: the override when set, else the platform's.
    static std::string DeviceLanguage();

    void OnDestroy() override;

private:
    Engine::Routine InitRoutine();
    Engine::Routine ChangeLanguageRoutine(Constants::Lang NewLanguage);
    Engine::Routine LoadLocaleData(std::string LanguageName, LocaleData& Out);

    std::map<std::string, std::string> CurrentLocaleDictionary;
    static Engine::Ref<Locale>& Instance();
};

// Localises the text label on its object: the label's authored text is its text id.
// The UI's text (Engine::Text) is a label from the start; a further kind of text component
// is made known once with AddLabelKind.
class LocaleText : public Engine::Component {
public:
    struct LabelKind {
        // The label component of that kind on the object, or nullptr.
        std::function<Engine::Component*(Engine::GameObject*)> Find;
        std::function<std::string(Engine::Component*)> GetText;
        std::function<void(Engine::Component*, const std::string&)> SetText;
    };
    template <class T, class Getter, class Setter>
    static void AddLabelKind(Getter get, Setter set) {
        AddLabelKind(
            LabelKind{[](Engine::GameObject* go) -> Engine::Component* { return go ? go->GetComponent<T>() : nullptr; },
                      [get](Engine::Component* c) { return std::string(get(*static_cast<T*>(c))); },
                      [set](Engine::Component* c, const std::string& t) { set(*static_cast<T*>(c), t); }});
    }
    static void AddLabelKind(LabelKind Kind);

    std::string Sid;
    Engine::Ref<Engine::Component> Label;
    bool IsInitialised = false;
    bool IsCheckForNewline = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    virtual void UpdateText(Locale* Loc);
    virtual void SetText(const std::string& NewText, const std::string& Sid);
    // The text the label shows now; "" without a label.
    std::string LabelText() const;

private:
    void Show(const std::string& Text);
    void Localise();
    const LabelKind* KindOfLabel() const;
    bool localised_ = false;
    std::string shown_;  // what Localise last put on the label
};

}  // namespace Plumora
