#include "minigames/spinner_play.h"

#include <algorithm>
#include <cmath>

#include "minigames/rotate_spinner.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {

PAWLOUR_REGISTER(SpinnerPlay, c) {
    c.Field("spinner", &SpinnerPlay::spinner).Carrying<RotateSpinner, Rigidbody2D>();
    c.Field("whirr", &SpinnerPlay::whirr).Carrying<AudioSource>();
    c.Field("hint", &SpinnerPlay::hint).Optional();
    c.Field("turnsPerCoins", &SpinnerPlay::turnsPerCoins);
    c.Field("loudAt", &SpinnerPlay::loudAt);
}

PAWLOUR_REGISTER(SpinnerButtons, c) {
    c.Field("pauseMenu", &SpinnerButtons::pauseMenu).Optional();  // the play scene only
    c.Op("OnClickPause", &SpinnerButtons::OnClickPause);
    c.Op("OnClickResume", &SpinnerButtons::OnClickResume);
    c.Op("OnClickMenu", &SpinnerButtons::OnClickMenu);
    c.Op("OnClickHome", &SpinnerButtons::OnClickHome);
}

// ---- SpinnerPlay -------------------------------------------------------------------------

void SpinnerPlay::Update() {
    CountTurns(AngleTurned());
    FollowSpeed(std::abs(spinner->Need<Rigidbody2D>().angularVelocity));
}

// The turns are counted from the angle the child saw the pinwheel turn since the last frame,
// either way round: its speed times the frame's time misses the physics steps that fall
// between frames. A frame turns it by far less than half a turn, so the shorter way is the way
// it went.
float SpinnerPlay::AngleTurned() {
    const float angle = spinner->EulerAngles().z;
    if (!seenAngle_) {
        seenAngle_ = true;
        lastAngle_ = angle;
        return 0.f;
    }
    const float turned = std::remainder(angle - lastAngle_, 360.f);
    lastAngle_ = angle;
    return std::abs(turned);
}

// The points go through the spinner's own operations, as an animation event would call them.
void SpinnerPlay::CountTurns(float degrees) {
    turned_ += degrees;
    while (turned_ >= 360.f) {
        turned_ -= 360.f;
        ++turns_;
        if (hint) hint->SetActive(false);
        spinner->SendMessage("AddScore", 1);
        if (turnsPerCoins > 0 && turns_ % turnsPerCoins == 0) {
            spinner->SendMessage("PlusAnimationAndSetText");
            spinner->SendMessage("MoveCoinsAnimationHolder");
        }
    }
}

void SpinnerPlay::FollowSpeed(float speed) {
    AudioSource& loop = whirr->Need<AudioSource>();
    loop.volume = std::min(1.f, speed / loudAt);
    if (loop.volume > 0.02f && !loop.IsPlaying()) loop.Play();
    if (loop.volume <= 0.01f && loop.IsPlaying()) loop.Stop();
}

// ---- SpinnerButtons ----------------------------------------------------------------------

void SpinnerButtons::OnClickPause() {
    RotateSpinner* spinner = RotateSpinner::Instance();
    if (!spinner) return;
    pauseMenu->SetActive(true);
    spinner->PauseGame(pauseMenu);
}

void SpinnerButtons::OnClickResume() {
    RotateSpinner* spinner = RotateSpinner::Instance();
    if (!spinner) return;
    pauseMenu->SetActive(false);
    spinner->ResumeGame(pauseMenu);
}

// The panel goes at once, so the child sees the spinner for the second before the menu.
void SpinnerButtons::OnClickMenu() {
    RotateSpinner* spinner = RotateSpinner::Instance();
    if (!spinner) return;
    pauseMenu->SetActive(false);
    spinner->BackToMenu();
}

void SpinnerButtons::OnClickHome() { LoadScene("Selection"); }

}  // namespace pawlour
