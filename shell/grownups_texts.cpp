/*
 * Turns a text key into words in the current language and writes them onto text objects. TextIn
 * asks Table for the language's words, then for the English ones, and Table keeps what it has read
 * in `tables`, so each path is read from disk once per process. TextLanguage decides between the
 * run's own language and the saved number. Neither ChooseTextLanguage nor UseLanguageForRun
 * redraws anything: texts already on screen change when RefreshAll is called afterwards.
 */
#include "shell/grownups_texts.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/components.h"
#include "platform/file_read.h"
#include "platform/runtime.h"
#include "platform/settings.h"

namespace pawlour {

PAWLOUR_REGISTER(CatalogueText, c) { c.Field("key", &CatalogueText::key); }

namespace {

constexpr std::string_view kLanguageKey = "GrownUpsLanguage";
constexpr std::size_t kTableCap = 256u << 10;  // a table of words is a few kilobytes

std::string runLanguage;  // the run's own language, "" for none

// Tables read once per data folder and language.
std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;

std::string TextsDir() { return Runtime::Current().AssetLibrary().DataDir() + "/texts"; }

const std::map<std::string, std::string, std::less<>>& Table(const std::string& language) {
    const std::string path = TextsDir() + "/corner-" + language + ".json";
    auto found = tables.find(path);
    if (found != tables.end()) return found->second;
    // The empty entry is made before the file is read, so a file that is absent or malformed is
    // remembered as an empty table and not tried again. Map entries stay in place when others are
    // added, so TextIn can hold this reference while it loads English.
    auto& table = tables[path];
    std::string why;
    auto bytes = ReadFileCapped(path, kTableCap, why);
    if (!bytes) return table;
    // With exceptions off, bad JSON yields a discarded value, which the object test below turns
    // away.
    auto json = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return table;
    for (auto& [key, value] : json.items())
        if (value.is_string()) table[key] = value.get<std::string>();
    return table;
}

// Puts the first letter in the high byte: "fr" is 0x66 and 0x72, so 0x6672 or 26226, which Unpack
// splits back into "fr". A code that is not two bytes long is stored as 0, English.
int Pack(const std::string& language) {
    if (language.size() != 2 || language == "en") return 0;
    return (static_cast<unsigned char>(language[0]) << 8) | static_cast<unsigned char>(language[1]);
}

std::string Unpack(int packed) {
    if (packed <= 0 || packed > 0xFFFF) return "en";
    return {static_cast<char>(packed >> 8), static_cast<char>(packed & 0xFF)};
}

}  // namespace

std::vector<std::string> TextLanguages(const std::string& dataDir) {
    std::vector<std::string> found{"en"};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/texts", ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        // "corner-fr.json" and "fr.json" both come down to "fr", so the search below keeps a
        // language from being listed twice.
        if (stem.rfind("corner-", 0) == 0) stem = stem.substr(7);
        const bool code = stem.size() == 2 && std::all_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (code && std::find(found.begin(), found.end(), stem) == found.end()) found.push_back(stem);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string TextLanguage() {
    if (!runLanguage.empty()) return runLanguage;
    return Unpack(Settings().GetInt(kLanguageKey));
}

void ChooseTextLanguage(const std::string& language) { Settings().SetInt(kLanguageKey, Pack(language)); }

void UseLanguageForRun(std::string language) { runLanguage = std::move(language); }

std::string TextIn(const std::string& language, std::string_view key) {
    const auto& table = Table(language);
    if (auto it = table.find(key); it != table.end()) return it->second;
    const auto& english = Table("en");
    if (auto it = english.find(key); it != english.end()) return it->second;
    return std::string(key);
}

std::string Text(std::string_view key) { return TextIn(TextLanguage(), key); }

void CatalogueText::Start() { Refresh(); }

void CatalogueText::Refresh() {
    if (auto* text = Object().Get<SpriteTextMesh>()) text->text = Text(key);
}

void CatalogueText::RefreshAll() {
    for (GameObject* o : Runtime::Current().Objects())
        for (auto& c : o->Components())
            if (auto* t = dynamic_cast<CatalogueText*>(c.get())) t->Refresh();
}

}  // namespace pawlour
