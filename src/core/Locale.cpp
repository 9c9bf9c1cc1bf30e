/*
 * Loads one language table at a time into a dictionary, answers text lookups from it and keeps the
 * scene's labels translated. Init picks the language, loads its table with English as the
 * fallback, and only then publishes the instance. Labels wait for that instance, then take their
 * current text as an id and show the translation. A language change swaps the dictionary,
 * refreshes the labels by their kept ids and raises its event last. An unknown id is shown as
 * itself.
 */
#include "core/Locale.h"

#include <cctype>

#include "core/Persistence.h"
#include "core/TimerFormat.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace Plumora {
namespace {
using Constants::Lang;

std::string& Override() {
    static std::string s;
    return s;
}

std::string& RunLanguage() {
    static std::string s;
    return s;
}

// With one space before SID_A and a line break after it, b is 1 and e is 5, so five characters are
// kept. Text of nothing but whitespace gives an empty string.
std::string Trim(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Reads a table leniently: entries that are not records, or whose fields are not texts,
// are left out; anything that is not a table at all gives nullopt.
std::optional<LocaleData> ReadTable(const std::string& text) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested on the next line.
    Engine::Json j = Engine::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    LocaleData d;
    if (auto it = j.find("LanguageCode"); it != j.end() && it->is_string()) d.LanguageCode = it->get<std::string>();
    if (auto it = j.find("Data"); it != j.end() && it->is_array()) {
        for (auto& e : *it) {
            if (!e.is_object()) continue;
            LocaleEntry entry;
            auto sid = e.find("SID");
            auto text = e.find("LString");
            if (sid == e.end() || !sid->is_string()) continue;
            entry.SID = sid->get<std::string>();
            // An entry with a valid SID but no text here is kept with an empty string, so its
            // lookup gives an empty text and not the id.
            if (text != e.end() && text->is_string()) entry.LString = text->get<std::string>();
            d.Data.push_back(std::move(entry));
        }
    }
    return d;
}

std::string WithLineBreaks(std::string text, bool bCheck) {
    if (!bCheck) return text;
    // Turns each backslash followed by the letter n into one line break, then steps past it.
    for (std::size_t p = 0; (p = text.find("\\n", p)) != std::string::npos;) {
        text.replace(p, 2, "\n");
        ++p;
    }
    return text;
}

// The UI's text label is known from the start; other kinds are added by their modules.
std::vector<LocaleText::LabelKind>& LabelKinds() {
    // Order matters: the first kind that finds a component on an object wins, and added kinds come
    // after this one.
    static std::vector<LocaleText::LabelKind> kinds{LocaleText::LabelKind{
        [](Engine::GameObject* go) -> Engine::Component* { return go ? go->GetComponent<Engine::Text>() : nullptr; },
        [](Engine::Component* c) { return static_cast<Engine::Text*>(c)->text; },
        [](Engine::Component* c, const std::string& t) { static_cast<Engine::Text*>(c)->SetText(t); }}};
    return kinds;
}
}  // namespace

Engine::Ref<Locale>& Locale::Instance() {
    static Engine::Ref<Locale> instance;
    return instance;
}

Locale* Locale::Get() { return Instance().Get(); }

// Before a locale is published the id comes back exactly as given, untrimmed.
std::string Locale::GetText(const std::string& SID) {
    if (auto* l = Get()) return l->Get(SID);
    return SID;
}

Locale::PluralForm Locale::PluralFormOf(Lang Language, long long Count) {
    const long long n = Count < 0 ? -Count : Count;
    // The last digit decides, except for 11 to 14: 1 and 21 are One, 3 and 22 are Few, while 5,
    // 11, 12 and 111 are Many.
    if (Language == Lang::ru) {
        if (n % 10 == 1 && n % 100 != 11) return PluralForm::One;
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return PluralForm::Few;
        return PluralForm::Many;
    }
    return n == 1 ? PluralForm::One : PluralForm::Many;
}

std::string Locale::GetPlural(const std::string& SID, long long Count) {
    const Lang language = Get() ? Get()->CurrentLanguage : Lang::en;
    // Indexed by the number of the plural form, so this order has to match the enum. A Count of 3
    // picks _FEW in Russian and _MANY in English.
    static const char* const suffixes[] = {"_ONE", "_FEW", "_MANY"};
    return GetText(SID + suffixes[static_cast<int>(PluralFormOf(language, Count))]);
}

std::string Locale::Get(const std::string& SID) const {
    if (SID.empty()) return SID;
    std::string key = Trim(SID);
    auto it = CurrentLocaleDictionary.find(key);
    return it != CurrentLocaleDictionary.end() ? it->second : key;
}

// Returns before the table has loaded; OnInitDone tells when it is ready and whether a table was
// found.
void Locale::Init() { StartRoutine(InitRoutine()); }

Engine::Routine Locale::InitRoutine() {
    Lang lang;
    if (Persistence::IsHasSavedLang()) {
        lang = static_cast<Lang>(Persistence::Lang());
    } else {
        lang = SystemLanguageToStr(DeviceLanguage());
        // Saved on the first run, so a later change of the device language no longer affects the
        // choice.
        Persistence::SetLang(static_cast<int>(lang));
    }
    // Asked for on the command line: this run only, the saved choice stays for the next.
    if (!RunLanguage().empty()) lang = StrToLang(RunLanguage());
    CurrentLanguage = lang;

    LocaleData data;
    co_await LoadLocaleData(LangToStr(lang), data);
    // An empty LanguageCode is the sign of failure: LoadLocaleData leaves its output alone when it
    // gets no table, and a table without a code counts as failed too.
    if (data.LanguageCode.empty() && lang != Lang::en) {
        Engine::Log::Error("Can't load locale " + LangToStr(lang) + ". Try to load English");
        co_await LoadLocaleData(LangToStr(Lang::en), data);
        if (!data.LanguageCode.empty()) CurrentLanguage = Lang::en;
    }
    bool success = false;
    if (!data.LanguageCode.empty()) {
        InitLocaleDictionary(data);
        // The table's own code has the last word over the language that was asked for.
        CurrentLanguage = StrToLang(data.LanguageCode);
        success = true;
    }
    // Published only once the dictionary is filled, because labels localise as soon as Get
    // answers. It is published after a failed load as well, and lookups then give back the ids.
    Instance() = Engine::Ref<Locale>(this);
    SetTimePostfixes();
    OnInitDone.Invoke(success);
}

std::optional<LocaleData> Locale::ParseTable(const std::string& Text) { return ReadTable(Text); }

// The name is taken by value so that the routine owns it while suspended. Out is a reference, so
// the caller has to keep it alive until the routine ends, as the callers here do by awaiting with
// a local.
Engine::Routine Locale::LoadLocaleData(std::string LanguageName, LocaleData& Out) {
    // The request completes on a later frame: the table never arrives in the asking frame.
    auto request = Engine::Assets::LoadAsync<TextResource>(TablePrefix + LanguageName);
    co_await request;
    std::optional<LocaleData> table;
    if (auto res = request.Result()) table = ReadTable(res->Text);
    // Released after parsing, when the table already holds its own copies of the texts.
    request.Release();
    if (table) {
        Out.LanguageCode = table->LanguageCode;
        Out.Data = std::move(table->Data);
    } else {
        Engine::Log::Error("[ERROR] Can't load Language Data with Lang = " + LanguageName);
    }
}

void Locale::InitLocaleDictionary(const LocaleData& Data) {
    // A table without entries leaves the previous dictionary in use.
    if (Data.Data.empty()) return;
    std::map<std::string, std::string> dict;
    for (auto& e : Data.Data)
        if (!e.SID.empty()) dict.emplace(e.SID, e.LString);  // the first occurrence wins
    CurrentLocaleDictionary = std::move(dict);
}

Engine::RoutineHandle Locale::ChangeLanguage(Lang NewLanguage) {
    return StartRoutine(ChangeLanguageRoutine(NewLanguage));
}

Engine::Routine Locale::ChangeLanguageRoutine(Lang NewLanguage) {
    LocaleData data;
    co_await LoadLocaleData(LangToStr(NewLanguage), data);
    // A failed load ends here, with the language, the texts and the saved choice unchanged.
    if (data.LanguageCode.empty()) co_return;
    InitLocaleDictionary(data);
    CurrentLanguage = StrToLang(data.LanguageCode);
    Persistence::SetLang(static_cast<int>(CurrentLanguage));
    // Every label of every scene object, inactive ones too, so hidden panels are current
    // when they open.
    UpdateTexts(Engine::Runtime::Get().FindAll<LocaleText>(true));
    // Read from the new dictionary, and set before the event so that handlers format times in the
    // new language.
    SetTimePostfixes();
    OnLanguageChangedEvent.Invoke();
}

void Locale::UpdateTexts(const std::vector<LocaleText*>& Texts) {
    for (auto* t : Texts)
        if (t) t->UpdateText(this);
}

// Splits the text at commas and keeps empty parts: "a,,b" gives three. If the id has no
// translation, Get returns the id itself, which has no comma and so makes a single part.
void Locale::SetTimePostfixes() {
    std::vector<std::string> parts;
    std::string all = Get("SID_TIME_FORMAT");
    for (std::size_t b = 0;;) {
        auto e = all.find(',', b);
        parts.push_back(all.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    TimerFormat::SetTimePostfixes(parts);  // kept only when there are four or more
}

Lang Locale::SystemLanguageToStr(const std::string& DeviceLanguage) {
    // "ru_RU.UTF-8" is cut at the underscore to "ru"; a tag without a separator is used whole.
    // Languages other than Russian get English.
    std::string code = DeviceLanguage.substr(0, DeviceLanguage.find_first_of("_-.@"));
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code == "ru" ? Lang::ru : Lang::en;
}

Lang Locale::StrToLang(const std::string& s) {
    for (int i = 0; i < static_cast<int>(Lang::NUM); ++i)
        if (LangToStr(static_cast<Lang>(i)) == s) return static_cast<Lang>(i);
    return Lang::en;
}

// The name is both the end of the table's address and what StrToLang compares with the table's
// code, so the three have to agree.
std::string Locale::LangToStr(Lang L) {
    switch (L) {
        case Lang::en:
            return "en";
        case Lang::ru:
            return "ru";
        case Lang::NUM:
            return "NUM";
    }
    // Reached by a saved number outside the enum: 7 gives "7", and when no such table loads,
    // InitRoutine turns to English.
    return std::to_string(static_cast<int>(L));
}

// Stands in for the device's language, so it counts only while no language is saved.
void Locale::SetLanguageOverride(const std::string& LanguageTag) { Override() = LanguageTag; }

void Locale::SetRunLanguage(const std::string& LanguageName) { RunLanguage() = LanguageName; }

std::string Locale::DeviceLanguage() {
    if (!Override().empty()) return Override();
    return Engine::Platform::DeviceLanguage();
}

void Locale::OnDestroy() {
    // Destroying a locale that is not the published one leaves the published one in place.
    if (Instance().Get() == this) Instance().Reset();
}

// ---- LocaleText ----

void LocaleText::AddLabelKind(LabelKind Kind) { LabelKinds().push_back(std::move(Kind)); }

// Asks each kind for its component on the label's object and accepts only the label itself. The
// kind's casts depend on this match.
const LocaleText::LabelKind* LocaleText::KindOfLabel() const {
    auto* c = Label.Get();
    if (!c) return nullptr;
    for (auto& k : LabelKinds())
        if (k.Find && k.Find(c->gameObject()) == c) return &k;
    return nullptr;
}

std::string LocaleText::LabelText() const {
    auto* k = KindOfLabel();
    return k ? k->GetText(Label.Get()) : std::string();
}

void LocaleText::Show(const std::string& Text) {
    if (auto* k = KindOfLabel()) k->SetText(Label.Get(), WithLineBreaks(Text, IsCheckForNewline));
}

void LocaleText::Awake() {
    if (!localised_) Localise();
}

void LocaleText::OnEnable() {
    if (!localised_) Localise();
}

// Runs even after an earlier success, to pick up an id the label was given since Awake.
void LocaleText::Start() { Localise(); }

void LocaleText::Localise() {
    // Done as soon as the label exists or its panel opens, so no frame ever draws the id.
    if (IsInitialised || !Locale::Get()) return;
    if (!Label)
        for (auto& k : LabelKinds())
            if (auto* c = k.Find ? k.Find(gameObject()) : nullptr) {
                Label = Engine::Ref<Engine::Component>(c);
                break;
            }
    if (!Label) return;
    // A label given another id since it was last localised takes that one.
    if (!localised_ || LabelText() != shown_) Sid = LabelText();
    Show(Locale::GetText(Sid));
    // Read back from the label rather than taken from the translation, since Show may have changed
    // line breaks; otherwise the comparison above would take the shown text for a new id.
    shown_ = LabelText();
    localised_ = true;
}

void LocaleText::UpdateText(Locale* Loc) {
    if (!Label || !Loc) return;
    // Uses the kept id because the label now holds translated words.
    Show(Loc->Get(Sid));
}

void LocaleText::SetText(const std::string& NewText, const std::string& NewSid) {
    Sid = NewSid;
    // Stops Localise from taking the given text for an id. NewSid still serves the next language
    // change.
    IsInitialised = true;
    Show(NewText);
}

ENGINE_JSON_DEFINE(LocaleEntry, SID, LString)

ENGINE_JSON_DEFINE(LocaleData, LanguageCode, Data)

}  // namespace Plumora
