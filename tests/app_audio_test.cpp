// Sound on real channels (SDL's dummy audio driver): sources start, restart, stop, end and
// loop on their channel, follow the volumes, and never leave a channel to a dead source.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>

#include "app/audio.h"
#include "app_fixture.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace pawlour {
namespace {

// A mono 16-bit WAV of silence lasting `seconds`.
std::string WriteSilence(const apptest::TempDir& dir, const std::string& name, float seconds) {
    // Each sample takes two bytes: 0.1 s gives 2205 samples and 4410 bytes of data.
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(seconds * rate), bytes = samples * 2;
    std::ofstream out(dir.File(name), std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the remaining 36 bytes of header
    // plus the data; 4446 for the 0.1 s clip.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame, bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
    return dir.File(name);
}

// With -1 SDL_mixer returns how many channels are playing, not a yes or no for one.
int PlayingChannels() { return Mix_Playing(-1); }

// Waits (up to a few seconds of real time) for `done`; the audio thread plays in real time.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a condition that came true during the final sleep.
    return done();
}

// The sources hold pointers to the clips kept here. Each test's runtime is local to its body, so
// it is gone before the clips and the mixer output are destroyed.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver has to be chosen before the mixer is opened; if opening still fails,
        // the test is skipped, not failed.
        apptest::UseDummyDrivers();
        std::string error;
        output = MixerOutput::Open(error);
        if (!output) GTEST_SKIP() << error;
        shortClip = {"blip", WriteSilence(dir, "blip.wav", 0.1f), 0.1f};
        longClip = {"hum", WriteSilence(dir, "hum.wav", 5.f), 5.f};
    }
    // The listener's volume is static and outlives the test, so it is put back for the next one.
    void TearDown() override { AudioListener::volume = 1.f; }
    AudioSource& Source(Runtime& rt, const AudioClip& clip, bool loop = false) {
        auto& s = rt.Create(clip.name).Add<AudioSource>();
        s.clip = &clip;
        s.loop = loop;
        return s;
    }

    apptest::TempDir dir;
    std::unique_ptr<MixerOutput> output;
    AudioClip shortClip, longClip;
};

TEST_F(AudioTest, PlayRestartsOnOneChannelAndStopEndsIt) {
    Runtime rt;
    AudioSource& hum = Source(rt, longClip);
    hum.Play();
    EXPECT_TRUE(hum.IsPlaying());
    // Played again while the first run still sounds: the play count rises to 2 but the channel
    // count stays at 1.
    hum.Play();
    EXPECT_EQ(hum.PlayCount(), 2);
    EXPECT_EQ(PlayingChannels(), 1) << "a restart reuses, not adds";
    hum.Stop();
    EXPECT_FALSE(hum.IsPlaying());
    EXPECT_EQ(PlayingChannels(), 0);
}

TEST_F(AudioTest, IsPlayingFollowsTheChannelToTheClipsEndUnlessItLoops) {
    Runtime rt;
    AudioSource& once = Source(rt, shortClip);
    once.Play();
    EXPECT_TRUE(once.IsPlaying());
    // No frame is run while waiting, so the source must learn of the clip's end from its channel.
    EXPECT_TRUE(Eventually([&] { return !once.IsPlaying(); }));
    AudioSource& looped = Source(rt, shortClip, true);
    looped.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // four times the clip
    EXPECT_TRUE(looped.IsPlaying());
}

TEST_F(AudioTest, HidingOrRemovingTheObjectOrEndingTheGameStopsTheSound) {
    auto rt = std::make_unique<Runtime>();
    AudioSource& hidden = Source(*rt, longClip);
    AudioSource& removed = Source(*rt, longClip);
    AudioSource& kept = Source(*rt, longClip);
    for (AudioSource* s : {&hidden, &removed, &kept}) s->Play();
    ASSERT_EQ(PlayingChannels(), 3);
    hidden.Object().SetActive(false);
    EXPECT_FALSE(hidden.IsPlaying());
    rt->Remove(removed.Object());
    rt->Frame(Runtime::kFrameTime);
    // Three were playing; the hidden and the removed one are silent, which leaves `kept`.
    EXPECT_EQ(PlayingChannels(), 1);
    // A hidden object's source makes no sound when asked to play.
    hidden.Play();
    EXPECT_EQ(PlayingChannels(), 1);
    // The runtime goes with a sound playing: the channel must not outlive its source.
    rt.reset();
    EXPECT_EQ(PlayingChannels(), 0);
    // A second runtime on the same mixer output shows that sound still works after the first one
    // has gone.
    Runtime next;
    AudioSource& again = Source(next, longClip);
    again.Play();
    EXPECT_TRUE(again.IsPlaying());
}

TEST_F(AudioTest, MusicKeptAcrossScenesPlaysOnWhileTheOldScenesSoundsStop) {
    Runtime rt;
    rt.SceneList().SetBuild({"first", "second"});
    // The builder adds nothing, so the two sources made below are the only ones in the test.
    rt.SceneList().SetBuilder([](Runtime&, const std::string&) -> std::optional<std::string> { return std::nullopt; });
    rt.SceneList().Load("first");
    rt.Frame(Runtime::kFrameTime);
    AudioSource& music = Source(rt, longClip, true);
    // Marked before the second load, which would otherwise take the music away along with
    // `splash`.
    rt.KeepAcrossLoads(music.Object());
    AudioSource& splash = Source(rt, longClip);
    music.Play();
    splash.Play();
    rt.SceneList().Load("second");
    rt.Frame(Runtime::kFrameTime);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(PlayingChannels(), 1);
}

TEST_F(AudioTest, VolumeIsTheSourcesTimesTheListeners) {
    Runtime rt;
    AudioSource& hum = Source(rt, longClip);
    hum.volume = 0.5f;
    AudioListener::volume = 0.5f;
    hum.Play();
    int channel = -1;
    // The test finds the channel by looking for the one in use; -1 asks for the number of channels
    // without changing it.
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) channel = c;
    ASSERT_GE(channel, 0);
    // Half times half is a quarter of the maximum, already in force when Play returns, with no
    // Update in between. The -1 reads the volume without setting it.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    AudioListener::volume = 0.f;  // the sound-off button
    // A volume changed while a sound is running reaches its channel through Update.
    output->Update();
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    AudioListener::volume = 1.f;
    hum.volume = 1.f;
    output->Update();
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

TEST_F(AudioTest, AClipThatCannotBeLoadedIsReportedOnceAndPlaysSilently) {
    Runtime rt;
    // This file is never written, so loading it must fail.
    const AudioClip missing{"gone", dir.File("gone.ogg"), 1.f};
    AudioSource& s = Source(rt, missing);
    LogCapture log;
    s.Play();
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    // Two plays, one line: the failure is remembered. The assertion stops the test here if there
    // is no line to read next.
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching from position 0 only tests for a prefix; the reason after it may vary.
    EXPECT_EQ(log.Lines()[0].rfind("sound \"gone\" cannot be played: ", 0), 0u) << log.Lines()[0];
}

}  // namespace
}  // namespace pawlour
