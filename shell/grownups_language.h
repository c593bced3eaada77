// The language a grown-up chose in the corner, kept between runs.
//
// The words themselves are the texts catalogue's (data/texts/LANG.json): the corner only
// remembers which of its languages was chosen, under "GrownUpsLanguage" (the code's two
// letters packed in an int, 0 when none was chosen), and switches the catalogue to it. A
// language given for one run (--lang) wins over the saved one at the start of that run.
#pragma once

#include <optional>
#include <string>

namespace pawlour {

class SettingsStore;
class TextCatalogue;

/// The language saved in `settings`, or nothing when no grown-up chose one.
[[nodiscard]] std::optional<std::string> SavedLanguage(const SettingsStore& settings);
/// Shows `catalogue` in the saved language, when one was saved and it still has its
/// texts. Returns whether it did.
bool UseSavedLanguage(const SettingsStore& settings, TextCatalogue& catalogue);
/// Switches `catalogue` to `language` and saves it as the grown-ups' choice; nothing is
/// saved when the catalogue has no such language.
bool ChooseLanguage(SettingsStore& settings, TextCatalogue& catalogue, const std::string& language);

}  // namespace pawlour
