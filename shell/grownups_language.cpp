#include "shell/grownups_language.h"

#include <string_view>

#include "platform/log.h"
#include "platform/settings.h"
#include "platform/texts.h"

namespace pawlour {

namespace {

constexpr std::string_view kLanguageKey = "GrownUpsLanguage";

// A language code is two lowercase letters: they fit one int, as the store keeps only ints.
int Pack(const std::string& language) {
    if (language.size() != 2) return 0;
    return (static_cast<unsigned char>(language[0]) << 8) | static_cast<unsigned char>(language[1]);
}

std::optional<std::string> Unpack(int packed) {
    const char first = static_cast<char>(packed >> 8), second = static_cast<char>(packed & 0xFF);
    const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    if (packed <= 0 || packed > 0xFFFF || !letter(first) || !letter(second)) return std::nullopt;
    return std::string{first, second};
}

}  // namespace

std::optional<std::string> SavedLanguage(const SettingsStore& settings) {
    return Unpack(settings.GetInt(kLanguageKey));
}

bool UseSavedLanguage(const SettingsStore& settings, TextCatalogue& catalogue) {
    const auto saved = SavedLanguage(settings);
    if (!saved) return false;
    std::string error;
    if (catalogue.SetLanguage(*saved, error)) return true;
    // A catalogue removed since (an older install): the game goes on in the one it has.
    Log::Diagnostic("saved language " + *saved + " is not there: " + error);
    return false;
}

bool ChooseLanguage(SettingsStore& settings, TextCatalogue& catalogue, const std::string& language) {
    std::string error;
    if (!catalogue.SetLanguage(language, error)) return false;
    settings.SetInt(kLanguageKey, Pack(language));
    return true;
}

}  // namespace pawlour
