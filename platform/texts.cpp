/*
 * Finds the words for a key by trying the chosen language, then English, then the key itself, and
 * puts them on screen. SetLanguage reads a whole catalogue before it replaces the current one and
 * moves the version on; English is read at the first lookup that needs it. TranslatedText compares
 * the version it last showed with the catalogue's at each Update, and looks its key up again only
 * when they differ.
 */
#include "platform/texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/components.h"
#include "platform/file_read.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {

constexpr std::size_t kTextsFileCap = 1u << 20;  // a catalogue is a few kilobytes

}  // namespace

TextCatalogue::TextCatalogue(std::string dataDir) : folder_(std::move(dataDir) + "/texts") {}

std::optional<TextCatalogue::Texts> TextCatalogue::Read(const std::string& language, std::string& error) const {
    const std::string path = folder_ + "/" + language + ".json";
    // A language is a code of letters, never a path.
    const bool code = !language.empty() && language.size() <= 8 &&
                      language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
    // Checked before the file is opened, since the code becomes part of its path: "fr" passes,
    // while "../fr", "FR" and "fr_FR" are refused.
    if (!code) {
        error = "no texts for the language \"" + OneLine(language) + "\" (a code such as en or fr is needed)";
        return std::nullopt;
    }
    std::string why;
    auto bytes = ReadFileCapped(path, kTextsFileCap, why);
    if (!bytes) {
        error = "no texts for the language \"" + language + "\" (" + path + ": " + why + ")";
        return std::nullopt;
    }
    auto doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": expected an object of texts by key";
        return std::nullopt;
    }
    Texts texts;
    for (auto& [key, value] : doc.items()) {
        // One value that is not a string refuses the whole file, so a catalogue is never half
        // loaded.
        if (!value.is_string()) {
            error = path + ": key \"" + OneLine(key) + "\": a text is needed";
            return std::nullopt;
        }
        texts.emplace(key, value.get<std::string>());
    }
    return texts;
}

const TextCatalogue::Texts& TextCatalogue::English() {
    if (!english_) {
        std::string error;
        english_ = Read(kEnglish, error);
        if (!english_) {
            Log::Diagnostic(error);
            // An empty map stands in after a failed read, so the file is not tried again, nor the
            // error logged, at every lookup.
            english_.emplace();
        }
    }
    return *english_;
}

// A failed read returns before any member changes. English leaves `chosen` empty and succeeds
// without touching its file.
bool TextCatalogue::SetLanguage(const std::string& language, std::string& error) {
    if (language == language_) return true;
    Texts chosen;
    if (language != kEnglish) {
        auto read = Read(language, error);
        if (!read) return false;
        chosen = std::move(*read);
    }
    chosen_ = std::move(chosen);
    language_ = language;
    ++version_;
    return true;
}

std::vector<std::string> TextCatalogue::Languages() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".json") found.push_back(entry.path().stem().string());
    std::sort(found.begin(), found.end());
    return found;
}

// The reference points into a map node, which later insertions do not move; one into `chosen_`
// lasts only until the language changes.
const std::string& TextCatalogue::Get(std::string_view key) {
    if (auto it = chosen_.find(key); it != chosen_.end()) return it->second;
    const Texts& english = English();
    if (auto it = english.find(key); it != english.end()) return it->second;
    auto [it, first] = missing_.emplace(std::string(key), std::string(key));
    if (first) Log::Diagnostic("no text \"" + it->first + "\" in " + folder_ + "/" + kEnglish + ".json");
    return it->second;
}

const std::string& ParentText(std::string_view key) { return Runtime::Current().Texts().Get(key); }

std::string LocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code(value);
        code = code.substr(0, code.find_first_of("_.@"));
        // Ends the search instead of trying the next variable: LC_ALL=C with LANG=fr_FR gives
        // English.
        if (code == "C" || code == "POSIX") break;
        return code;
    }
    return TextCatalogue::kEnglish;
}

PAWLOUR_REGISTER(TranslatedText, c) { c.Field("key", &TranslatedText::key); }

void TranslatedText::OnEnable() { Show(); }

// `shown_` starts at -1 and versions at 0, so a text enabled without a key tries again each frame
// until it has one.
void TranslatedText::Update() {
    if (shown_ != Runtime::Current().Texts().Version()) Show();
}

void TranslatedText::Show() {
    if (key.empty()) return;  // added in code and not yet given its key: shown at the next frame
    TextCatalogue& texts = Runtime::Current().Texts();
    shown_ = texts.Version();
    const std::string& words = texts.Get(key);
    if (auto* mesh = Object().Get<SpriteTextMesh>()) mesh->text = words;
    if (auto* ui = Object().Get<UIText>()) ui->text = words;
}

}  // namespace pawlour
