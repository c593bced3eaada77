// The texts a parent reads, one catalogue per language.
//
// What it must do. Words shown to a grown-up (the parental gate, the panels and popups of the
// menus and locks) come from DATA/texts/LANG.json, a JSON object of key to text, where LANG
// is a language code ("en", "fr"). English is the catalogue every other one stands on: a key
// another language lacks is shown in English, and a key no catalogue has is shown as the key
// itself, with one diagnostic line, so a missing word never stops a child's game. The log's
// lines and the settings' keys are not texts of the catalogue: they never change language.
//
// The language may change while the game runs: every change moves Version() on, and the
// texts on screen (TranslatedText) look again when it has moved. A text asked for in code
// (the gate's question) is asked when it is shown.
//
// How. Each catalogue is read whole (a size cap before the read) into a map; a lookup is one
// find in the chosen language and, failing that, one in English.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace pawlour {

class TextCatalogue {
public:
    static constexpr const char* kEnglish = "en";

    /// A catalogue reading DATA/texts/ under `dataDir`, in English until SetLanguage.
    explicit TextCatalogue(std::string dataDir);

    /// Chooses `language` (its file must exist and be an object of strings). Returns
    /// false with a one-line `error` and keeps the language it had otherwise.
    bool SetLanguage(const std::string& language, std::string& error);
    /// The language chosen (English at first).
    [[nodiscard]] const std::string& Language() const { return language_; }
    /// The languages there are catalogues for, in alphabetical order.
    [[nodiscard]] std::vector<std::string> Languages() const;
    /// Moves on at every change of language.
    [[nodiscard]] int Version() const { return version_; }

    /// The text of `key` in the chosen language, else in English, else `key` itself.
    [[nodiscard]] const std::string& Get(std::string_view key);

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    [[nodiscard]] std::optional<Texts> Read(const std::string& language, std::string& error) const;
    const Texts& English();

    std::string folder_;              ///< DATA/texts
    std::string language_ = kEnglish;  ///< the chosen language
    Texts chosen_;                    ///< its texts (empty for English: English is looked up)
    std::optional<Texts> english_;    ///< read at first use
    Texts missing_;                   ///< keys told of once, shown as themselves
    int version_ = 0;
};

/// The text of `key` in the running game's language (Runtime::Current().Texts()).
[[nodiscard]] const std::string& ParentText(std::string_view key);

/// The language of the user's locale (LC_ALL, LC_MESSAGES, then LANG: "fr_FR.UTF-8" is
/// "fr"); English when none is set or it is "C" or "POSIX".
[[nodiscard]] std::string LocaleLanguage();

/// Shows the catalogue's text of `key` in the SpriteTextMesh or UIText of its object, when
/// it is enabled and again whenever the language changes.
class TranslatedText : public Component {
    PAWLOUR_COMPONENT(TranslatedText)
public:
    std::string key;  ///< the catalogue's key

    void OnEnable() override;
    void Update() override;

private:
    void Show();
    int shown_ = -1;  ///< the catalogue's version last shown
};

}  // namespace pawlour
