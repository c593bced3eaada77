// The words of the grown-ups' corner and the sleeping screen, by key, in the languages the
// game has texts for.
//
// Every text is a key ("corner.title") looked up in the chosen language's table, then in
// English, then shown as the key itself, so a missing word is visible and never a crash.
// The tables are data/texts/corner-LANG.json (one flat JSON object of strings); the
// languages offered are those the texts folder holds: "LANG.json" or "corner-LANG.json".
//
// The language is chosen in the corner and saved ("GrownUpsLanguage", the code's two
// letters packed in an int, 0 for English); a language given for one run wins over it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace pawlour {

/// The languages the texts folder of `dataDir` holds, sorted; English always among them.
[[nodiscard]] std::vector<std::string> TextLanguages(const std::string& dataDir);

/// The language texts show in: the run's own when one was given, else the saved choice,
/// else "en".
[[nodiscard]] std::string TextLanguage();
/// Saves `language` as the grown-ups' choice (a two-letter code).
void ChooseTextLanguage(const std::string& language);
/// Makes `language` win over the saved choice for the rest of the run ("" lets it go).
void UseLanguageForRun(std::string language);

/// The words under `key` in the language texts show in.
[[nodiscard]] std::string Text(std::string_view key);
/// The words under `key` in `language`.
[[nodiscard]] std::string TextIn(const std::string& language, std::string_view key);

/// Shows the words under `key` on its object's text, and again whenever the language changes.
class CatalogueText : public Component {
    PAWLOUR_COMPONENT(CatalogueText)
public:
    std::string key;  ///< the text's key

    void Start() override;
    /// Writes the words of `key` in the current language into the object's text.
    void Refresh();
    /// Refreshes every catalogue text of the running scene.
    static void RefreshAll();
};

}  // namespace pawlour
