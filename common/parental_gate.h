// The parental gate: every outside link of the game (more games, rating, the privacy
// policy, the promotion tiles) opens only after a grown-up has answered a question that a
// child of three to seven cannot answer alone.
//
// The gate is a panel laid over the running scene: "For grown-ups", a multiplication written
// in words ("What is seven times four?"), the digits typed so far, ten number keys and a
// cancel cross. Its words are the parent's language's (data/texts/, platform/texts.h), read
// when it is asked. The factors are drawn from the shared random generator (3 to 9 and 4 to 9),
// so every answer has two digits and guessing one is a one-in-ninety chance. The second
// digit decides: the right answer closes the gate and runs the action; a wrong one closes it
// and runs nothing. The cancel cross and the back key close it and run nothing. The gate
// itself never writes a setting, so whatever the action stores is stored only once it runs.
//
// The panel is made in code, so any scene can use it without scene data; it sits above
// everything (sorting orders 200 to 203) and a see-through backdrop takes every press
// beside its keys, so nothing under it can be pressed while it shows. It goes with its
// scene: an action whose scene was left never runs.
//
// It stands on platform/ alone, so the shared pieces (the promotion tiles among them) may use
// it as the menus do. How game code uses it, from any component:
//
//     #include "common/parental_gate.h"
//     void MainMenuButtons::MoreGames() {
//         OpenThroughParentalGate(OutsideLinks::more_games);
//     }
//     void MainMenuButtons::RateUsLink() {   // stored only once the gate is passed
//         OpenThroughParentalGate(OutsideLinks::rates_us, [] { Settings().SetInt("rateus", 1); });
//     }
//     void PromotionTile::OnClick() {      // anything else behind the gate
//         ThroughParentalGate([this] { OpenTheStorePage(); });
//     }
//
// A component that handles the back key itself asks ParentalGate::TakesBackKey() first, so
// that the press that cancels the gate does nothing else.
#pragma once

#include <functional>
#include <string>

#include "platform/object.h"

namespace pawlour {

class SpriteTextMesh;

/// Shows the gate over the running scene; `action` runs once, when a grown-up answers right.
/// While a gate shows, further requests are ignored (the first one is answered first).
void ThroughParentalGate(std::function<void()> action);

/// The one way the game opens an outside link: behind the gate, `first` (when given) and
/// then OpenLink(url) run once it is passed (platform/url_opener.h: only http, https and the
/// store's scheme open). The address is read now, when the link is pressed.
void OpenThroughParentalGate(std::string url, std::function<void()> first = {});

class ParentalGate : public Component {
    PAWLOUR_COMPONENT(ParentalGate)
public:
    /// The gate that shows now, or nullptr.
    [[nodiscard]] static ParentalGate* Showing();
    /// True while a gate shows, and in the frame in which the back key closed one.
    [[nodiscard]] static bool TakesBackKey();

    /// Draws a new question, lays out the panel and waits for the answer.
    void Ask(std::function<void()> action);
    /// A number key: `key` 1 to 9 types that digit, 10 types 0 (a button's number 0 would
    /// pass no argument).
    void OnClickKey(int key);
    /// The cancel cross: closes the gate and runs nothing.
    void OnClickCancel();
    /// The back key cancels, as the cross does; a change of language rewords the question.
    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] int First() const { return first_; }    ///< the first factor
    [[nodiscard]] int Second() const { return second_; }  ///< the second factor
    /// The question as it is shown, e.g. "What is seven times four?".
    [[nodiscard]] const std::string& Question() const { return question_; }
    /// The digits typed so far.
    [[nodiscard]] const std::string& Typed() const { return typed_; }

    /// Where the keys and the cross sit (world units), for replays and tests: key `digit`
    /// 1 to 5 on the upper row, 6 to 9 and 0 on the lower one.
    [[nodiscard]] static Vec2 KeyPosition(int digit);
    static constexpr Vec2 kCancelPosition{3.9f, 3.05f};

private:
    void Build();
    void ShowTyped();
    void Close();

    std::function<void()> action_;  ///< runs on the right answer
    int first_ = 0;
    int second_ = 0;
    std::string question_;
    std::string typed_;
    GameObject* typedText_ = nullptr;  ///< shows the typed digits
    SpriteTextMesh* questionText_ = nullptr;  ///< shows the question
    int questionLanguage_ = -1;        ///< the catalogue's version the question is in
};

}  // namespace pawlour
