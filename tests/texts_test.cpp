// The texts a parent reads: one catalogue per language, English beneath every other one, the
// language chosen by --lang, the locale in a window or English headless, and texts on screen
// that follow a change of language while the game runs.
#include <gtest/gtest.h>
#include "tests/build_tree_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_catalogue.h"
#include "platform/settings.h"
#include "platform/texts.h"
#include "common/parental_gate.h"
#include "tests/app_fixture.h"
#include "tests/exe_fixture.h"

namespace pawlour {
namespace {

// A file that cannot be opened reads as empty input, which parse refuses by throwing, just as it
// does for malformed JSON, so a missing catalogue or scene fails the calling test instead of
// passing as an empty object.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// Takes the top-level keys only, as a set, so two catalogues compare equal whatever order their
// files list the texts in.
std::set<std::string> KeysOf(const nlohmann::json& catalogue) {
    std::set<std::string> keys;
    for (auto& [key, value] : catalogue.items()) keys.insert(key);
    return keys;
}

// Every key a scene file shows through the catalogue, with the file it is in.
void CollectSceneKeys(const nlohmann::json& node, const std::string& file, std::set<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        // A TranslatedText without a "key" is recorded as the empty string rather than skipped, so
        // it turns up later as a key to be looked up. The walk then goes on into every member,
        // since the object's place in the scene tree is not fixed: children and components are
        // reached the same way.
        if (node.value("type", "") == "TranslatedText") out.insert({node.value("key", ""), file});
        for (auto& [name, child] : node.items()) CollectSceneKeys(child, file, out);
    } else if (node.is_array()) {
        for (auto& child : node) CollectSceneKeys(child, file, out);
    }
}

// Every language has every English text, and nothing English lacks; every key the scenes
// show is there.
TEST(TextCatalogueTest, EveryLanguageIsWholeAndEverySceneKeyIsInIt) {
    const std::string folder = std::string(PAWLOUR_DATA_DIR) + "/texts";
    const auto english = KeysOf(ReadJson(folder + "/en.json"));
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        const auto catalogue = ReadJson(entry.path().string());
        // Set equality catches both directions at once: a text missing from a translation and a
        // leftover key that English does not have. For en.json itself this holds trivially, but
        // its values are still checked below.
        EXPECT_EQ(KeysOf(catalogue), english);
        // get throws when a value is not a string, so a number or a nested object fails here too.
        for (auto& [key, value] : catalogue.items()) EXPECT_FALSE(value.get<std::string>().empty()) << key;
        ++languages;
    }
    // Guards against a loop that ran over nothing but English, where the comparison above would
    // prove nothing.
    EXPECT_GE(languages, 2);
    std::set<std::pair<std::string, std::string>> used;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PAWLOUR_DATA_DIR) + "/scenes"))
        CollectSceneKeys(ReadJson(entry.path().string()), entry.path().filename().string(), used);
    // Without this, a walk that found no keys would let the next loop pass without checking
    // anything.
    EXPECT_FALSE(used.empty());
    for (const auto& [key, file] : used) EXPECT_TRUE(english.count(key)) << file << ": " << key;
}

// Four small catalogues, each with its own purpose: fr lacks "bye" so that English must fill in,
// de is valid JSON but an array instead of an object, and es has a number where a text belongs.
class CatalogueFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.File("texts"));
        dir.Write("texts/en.json", R"({"hello": "Hello", "bye": "Bye"})");
        dir.Write("texts/fr.json", R"({"hello": "Bonjour"})");
        dir.Write("texts/de.json", R"(["Hallo"])");
        dir.Write("texts/es.json", R"({"hello": 3})");
    }
    apptest::TempDir dir;
};

TEST_F(CatalogueFolderTest, ALanguageStandsOnEnglishAndAMissingKeyShowsItself) {
    // Takes the folder above "texts", and answers in English before any language has been set.
    TextCatalogue texts(dir.Path());
    EXPECT_EQ(texts.Get("hello"), "Hello");
    std::string error;
    ASSERT_TRUE(texts.SetLanguage("fr", error)) << error;
    EXPECT_EQ(texts.Language(), "fr");
    EXPECT_EQ(texts.Get("hello"), "Bonjour");
    EXPECT_EQ(texts.Get("bye"), "Bye");  // not translated: English
    // Capturing starts only here, so the single line counted below can come only from the two
    // lookups of the missing key.
    LogCapture log;
    EXPECT_EQ(texts.Get("nowhere"), "nowhere");
    EXPECT_EQ(texts.Get("nowhere"), "nowhere");
    EXPECT_EQ(log.Lines().size(), 1u);  // told once
    // The list is sorted and names de and es as well, although SetLanguage refuses both: being
    // listed does not mean a catalogue can be loaded.
    EXPECT_EQ((std::vector<std::string>{"de", "en", "es", "fr"}), texts.Languages());
}

TEST_F(CatalogueFolderTest, ABadLanguageIsRefusedAndTheOneBeforeStays) {
    struct Case {
        const char* language;
        std::string error;
    } cases[] = {
        {"it", "no texts for the language \"it\" (" + dir.File("texts/it.json") + ": cannot be read)"},
        {"de", dir.File("texts/de.json") + ": expected an object of texts by key"},
        {"es", dir.File("texts/es.json") + ": key \"hello\": a text is needed"},
        {"../en", "no texts for the language \"../en\" (a code such as en or fr is needed)"},
        {"", "no texts for the language \"\" (a code such as en or fr is needed)"},
    };
    TextCatalogue texts(dir.Path());
    std::string error;
    // Starts from French rather than the default, so a refusal that dropped back to English would
    // show up as "Hello" in place of "Bonjour".
    ASSERT_TRUE(texts.SetLanguage("fr", error));
    const int version = texts.Version();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Cleared each time so that the text compared is the one this call wrote, not one left by
        // the case before.
        error.clear();
        EXPECT_FALSE(texts.SetLanguage(c.language, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(texts.Language(), "fr");
        EXPECT_EQ(texts.Version(), version);
        EXPECT_EQ(texts.Get("hello"), "Bonjour");
    }
}

// LC_ALL goes before LC_MESSAGES, and that before LANG. An empty variable counts as unset, but "C"
// does not: with LC_ALL=C and LANG=fr_FR.UTF-8 the search stops at LC_ALL and gives "en". Country,
// encoding and modifier are cut off, so fr_CA@euro gives "fr".
TEST(LocaleLanguageTest, TheFirstOfTheLocaleVariablesThatIsSet) {
    struct Case {
        const char *all, *messages, *lang, *language;
    } cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
        {nullptr, "de_DE", "fr_FR.UTF-8", "de"},
        {"es", "de_DE", "fr_FR.UTF-8", "es"},
        {"", "", "fr_CA@euro", "fr"},
        {"C", nullptr, "fr_FR.UTF-8", "en"},
        {nullptr, nullptr, "POSIX", "en"},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string kept[3];
    // Tells a variable that was unset from one set to an empty text, which the kept string alone
    // cannot do. The values are copied because a later setenv may invalidate the pointer getenv
    // returned.
    bool had[3];
    for (int i = 0; i < 3; ++i)
        if ((had[i] = std::getenv(names[i]) != nullptr)) kept[i] = std::getenv(names[i]);
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        // A null removes the variable, while "" sets it to empty; the cases need both.
        for (int i = 0; i < 3; ++i) values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(LocaleLanguage(), c.language) << (c.lang ? c.lang : "-");
    }
    // The environment belongs to the whole process and is inherited by the programs other tests
    // start, so it is put back as it was.
    for (int i = 0; i < 3; ++i) had[i] ? setenv(names[i], kept[i].c_str(), 1) : unsetenv(names[i]);
}

// The real main menu: a switch of language while it runs reaches the texts on screen, shown
// and hidden ones alike, and the parental gate asks in the new language.
class MenuLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.Settings().SetInt("privacy", 1);
        std::string error;
        ASSERT_TRUE(SetUpScenes(rt, PAWLOUR_DATA_DIR, error)) << error;
        ASSERT_TRUE(rt.SceneList().Load("MainMenu"));
        rt.Frame(Runtime::kFrameTime);
    }
    // Runs one frame after the switch, so texts on screen have had an update before a test reads
    // them.
    void Choose(const char* language) {
        std::string error;
        ASSERT_TRUE(rt.Texts().SetLanguage(language, error)) << error;
        rt.Frame(Runtime::kFrameTime);
    }
    // The name must exist in the loaded scene, as nothing here checks for null. The reference is
    // to the component's live text, so it shows later changes.
    const std::string& Shown(const char* name) { return Find(name)->Get<SpriteTextMesh>()->text; }
    Runtime rt;
};

TEST_F(MenuLanguageTest, TextsOnScreenFollowTheLanguage) {
    struct Case {
        const char* language;
        const char *shelf, *exitTitle, *later;
    } cases[] = {{"fr", "Plus de jeux", "Quitter le jeu ?", "Plus tard"}, {"en", "More games", "Leave the game?", "Later"}};
    EXPECT_EQ(Shown("PromoTitle"), "More games");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Choose(c.language);
        EXPECT_EQ(Shown("PromoTitle"), c.shelf);  // shown while the language changed
        // No frame runs between activating the panels and reading them, so their texts must be
        // right as soon as they are shown.
        Find("ExistPanel")->SetActive(true);      // hidden while it changed
        Find("RateUs")->SetActive(true);
        EXPECT_EQ(Shown("ExistPanelLine1"), c.exitTitle);
        EXPECT_EQ(Shown("RateLaterText"), c.later);
        // Hidden again so that the next case also changes the language while the panels are out of
        // sight.
        Find("ExistPanel")->SetActive(false);
        Find("RateUs")->SetActive(false);
    }
}

TEST_F(MenuLanguageTest, TheGateAsksInTheParentsLanguage) {
    Choose("fr");
    ThroughParentalGate([] {});
    ParentalGate* gate = ParentalGate::Showing();
    ASSERT_NE(gate, nullptr);
    const char* numbers[] = {"zéro", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"};
    // The expected text is built from the gate's own two numbers, which the test does not choose;
    // both must lie from 0 to 9 to index the words. With 3 and 7 it is "Que font trois fois sept
    // ?".
    EXPECT_EQ(gate->Question(),
              std::string("Que font ") + numbers[gate->First()] + " fois " + numbers[gate->Second()] + " ?");
    EXPECT_EQ(Find("GateTitle")->Get<SpriteTextMesh>()->text, "Pour les adultes");
    // A language chosen while the gate shows: the same question, reworded.
    const std::string french = gate->Question();
    Choose("en");
    EXPECT_NE(gate->Question(), french);
    EXPECT_EQ(gate->Question().rfind("What is ", 0), 0u) << gate->Question();
    // The text on screen is held to Question() itself, so the two cannot drift apart after the
    // change.
    EXPECT_EQ(Find("GateQuestion")->Get<SpriteTextMesh>()->text, gate->Question());
    EXPECT_EQ(Find("GateTitle")->Get<SpriteTextMesh>()->text, "For grown-ups");
}

// Headless runs are in English whatever the machine's locale, unless --lang says otherwise.
TEST(LanguageOptionTest, HeadlessIsEnglishAndLangChooses) {
    struct Case {
        const char* args;
        const char* shelfTitle;
    } cases[] = {{"", "More games"}, {"--lang fr", "Plus de jeux"}};
    const char* kept = std::getenv("LC_ALL");
    // Copied before setenv below, which may invalidate the pointer; kept is afterwards used only
    // to tell whether the variable was set.
    const std::string keptValue = kept ? kept : "";
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A new folder for each case, so a menu.json from the previous run cannot be read by
        // mistake.
        apptest::TempDir dir;
        auto run = apptest::RunPawlour(dir, std::string("--headless --scene MainMenu --seconds 0.5 --dump menu.json --at 0.2 ") +
                                                c.args);
        // The locale of the run is French: only --lang counts headless.
        ASSERT_EQ(run.code, 0) << run.err;
        const auto dump = ReadJson(dir.File("menu.json"));
        // Stays empty if the dump has no object at that path, which then fails the comparison.
        std::string shown;
        for (auto& o : dump["objects"])
            if (o["path"] == "PromoShelf/PromoTitle") shown = o["text"].get<std::string>();
        EXPECT_EQ(shown, c.shelfTitle);
    }
    kept ? setenv("LC_ALL", keptValue.c_str(), 1) : unsetenv("LC_ALL");
    apptest::TempDir dir;
    auto bad = apptest::RunPawlour(dir, "--headless --seconds 0.1 --lang xx");
    EXPECT_EQ(bad.code, 2);
    // Only the start of the message is looked for, because the path of the file that could not be
    // read follows it.
    EXPECT_NE(bad.err.find("no texts for the language \"xx\""), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace pawlour
