#include "common/parental_gate.h"

#include <string_view>
#include <utility>

#include "common/code_ui.h"
#include "platform/assets.h"
#include "platform/components.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/texts.h"
#include "platform/url_opener.h"

namespace pawlour {

PAWLOUR_REGISTER(ParentalGate, c) {
    c.Op("OnClickKey", &ParentalGate::OnClickKey);
    c.Op("OnClickCancel", &ParentalGate::OnClickCancel);
}

namespace {

using namespace code_ui;

ParentalGate* showing = nullptr;
long long closedByBackInFrame = -1;  // frame count in which the back key closed a gate

// Above everything a scene draws: backdrop, panel, texts, keys.
constexpr int kBackdropOrder = 200, kPanelOrder = 201, kTextOrder = 202, kKeyOrder = 203;

// The question in the parent's words: the catalogue's sentence with its two numbers
// written out ("What is {first} times {second}?").
std::string QuestionInWords(int first, int second) {
    std::string question = ParentText("gate.question");
    auto put = [&](std::string_view slot, int number) {
        if (auto at = question.find(slot); at != std::string::npos)
            question.replace(at, slot.size(), ParentText("gate.number." + std::to_string(number)));
    };
    put("{first}", first);
    put("{second}", second);
    return question;
}

// The gate can open over any scene with a link: its art is made ahead with the scene's.
[[maybe_unused]] const bool kArtNamed = ShownByCode({{"gate-backdrop"}, {"gate-panel"}, {"gate-key"}, {"gate-cancel"}});

// A text of the catalogue: it follows the parent's language, also while the gate shows.
void ParentWords(GameObject& o, std::string key, float size, Color color, int order) {
    Words(o, ParentText(key), size, color, order);
    o.Add<TranslatedText>().key = std::move(key);
}

// What a finger presses a key or the cancel button by: the keys stand 1.6 apart and their
// rows 1.5, so neighbours never share a point inside.
constexpr Vec2 kKeySize{1.5f, 1.5f};

}  // namespace

void ThroughParentalGate(std::function<void()> action) {
    if (showing) return;
    GameObject& gate = Runtime::Current().Create("ParentalGate");
    gate.Add<ParentalGate>().Ask(std::move(action));
}

void OpenThroughParentalGate(std::string url, std::function<void()> first) {
    ThroughParentalGate([url = std::move(url), first = std::move(first)] {
        if (first) first();
        OpenLink(url);
    });
}

ParentalGate* ParentalGate::Showing() { return showing; }

bool ParentalGate::TakesBackKey() {
    return showing || (Runtime::HasCurrent() && closedByBackInFrame == Runtime::Current().Time().frameCount);
}

Vec2 ParentalGate::KeyPosition(int digit) {
    const int slot = digit == 0 ? 9 : digit - 1;  // 1 … 9, then 0 last
    return {-3.2f + 1.6f * static_cast<float>(slot % 5), slot < 5 ? -0.35f : -1.85f};
}

void ParentalGate::Ask(std::function<void()> action) {
    action_ = std::move(action);
    first_ = RandomRange(3, 10);
    second_ = RandomRange(4, 10);
    question_ = QuestionInWords(first_, second_);
    typed_.clear();
    showing = this;
    Build();
}

void ParentalGate::Build() {
    GameObject& gate = Object();
    GameObject& backdrop = Part(gate, "GateBackdrop", {0.f, 0.f});
    Picture(backdrop, "gate-backdrop", kBackdropOrder);
    TakeEveryPress(backdrop);  // beside the keys
    Picture(Part(gate, "GatePanel", {0.f, 0.4f}), "gate-panel", kPanelOrder);
    ParentWords(Part(gate, "GateTitle", {0.f, 3.0f}), "gate.title", 0.42f, kInk, kTextOrder);
    questionText_ = &Words(Part(gate, "GateQuestion", {0.f, 2.05f}), question_, 0.36f, kInk, kTextOrder);
    questionLanguage_ = Runtime::Current().Texts().Version();
    typedText_ = &Part(gate, "GateTyped", {0.f, 1.0f});
    Words(*typedText_, "", 0.55f, {0.85f, 0.3f, 0.45f, 1.f}, kTextOrder);
    ShowTyped();
    for (int digit = 0; digit <= 9; ++digit) {
        GameObject& key = Part(gate, "GateKey" + std::to_string(digit), KeyPosition(digit));
        Picture(key, "gate-key", kKeyOrder);
        Pressable(key, gate, kKeySize, "OnClickKey", digit == 0 ? 10 : digit);
        GameObject& label = Part(key, "Digit", {0.f, 0.f});
        ParentWords(label, "gate.key." + std::to_string(digit), 0.5f, {1.f, 1.f, 1.f, 1.f}, kKeyOrder + 1);
    }
    GameObject& cancel = Part(gate, "GateCancel", kCancelPosition);
    Picture(cancel, "gate-cancel", kKeyOrder);
    Pressable(cancel, gate, kKeySize, "OnClickCancel", 0);
}

// Two places: the first digit typed shows, the second waits as a dash.
void ParentalGate::ShowTyped() {
    std::string shown;
    for (size_t i = 0; i < 2; ++i) {
        if (i) shown += ' ';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    typedText_->Need<SpriteTextMesh>().text = shown;
}

void ParentalGate::OnClickKey(int key) {
    if (showing != this || key < 1 || key > 10) return;
    typed_ += static_cast<char>('0' + key % 10);
    ShowTyped();
    if (typed_.size() < 2) return;
    const bool right = std::stoi(typed_) == first_ * second_;
    std::function<void()> action = std::move(action_);
    Close();
    if (right && action) action();
}

void ParentalGate::OnClickCancel() {
    if (showing == this) Close();
}

void ParentalGate::Update() {
    // The same question, in the words of a language chosen while the gate shows.
    if (showing == this && questionLanguage_ != Runtime::Current().Texts().Version()) {
        questionLanguage_ = Runtime::Current().Texts().Version();
        question_ = QuestionInWords(first_, second_);
        questionText_->text = question_;
    }
    if (showing != this || !Runtime::Current().InputQueue().BackReleased()) return;
    closedByBackInFrame = Runtime::Current().Time().frameCount;
    Close();
}

void ParentalGate::Close() {
    action_ = nullptr;
    showing = nullptr;
    Runtime::Current().Remove(Object());
}

void ParentalGate::OnDestroy() {
    if (showing == this) showing = nullptr;
}

}  // namespace pawlour
