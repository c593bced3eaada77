#include "app/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace pawlour {
namespace {
constexpr int kFirstChannels = 32;   // a scene plays a few sounds at once
constexpr int kMostChannels = 256;   // a bug that plays sounds every frame must not grow this forever

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes a dozen lines of its own to standard error when a machine has no sound card,
// around the one failure SDL reports; the game says it in one line of its own instead.
void QuietenSoundLibrary() {
#if defined(__linux__) && !defined(__ANDROID__)
    snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
}
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    QuietenSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = "no sound device: playing silent";
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = "no sound device: playing silent";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // The clips are mastered loud: a voice line, a laugh and the running shower together
    // would clip, so the mix as a whole leaves some headroom.
    Mix_MasterVolume(MIX_MAX_VOLUME * 7 / 10);
    std::unique_ptr<MixerOutput> out(new MixerOutput());
    out->ownerOf_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), nullptr);
    AudioSource::SetOutput(out.get());
    return out;
}

MixerOutput::~MixerOutput() {
    if (AudioSource::Output() == this) AudioSource::SetOutput(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    // The file is opened and closed here: SDL_mixer, told to close it itself, leaves it open
    // when it does not recognise the bytes (a damaged clip).
    SDL_RWops* file = SDL_RWFromFile(clip.path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) Log::Warning("sound \"" + clip.name + "\" cannot be played: " + Mix_GetError());
    chunks_[clip.path] = chunk;
    return chunk;
}

int MixerOutput::ChannelOf(const AudioSource& source) const {
    auto it = channelOf_.find(&source);
    if (it == channelOf_.end()) return -1;
    const auto ch = static_cast<size_t>(it->second);
    return ch < ownerOf_.size() && ownerOf_[ch] == &source ? it->second : -1;
}

void MixerOutput::SetVolume(int channel, const AudioSource& source) const {
    const float v = AudioListener::LevelOf(source.volume, source.music);
    Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void MixerOutput::Play(AudioSource& source) {
    Stop(source);
    if (!source.clip) return;
    Mix_Chunk* chunk = ChunkFor(*source.clip);
    if (!chunk) return;
    const int loops = source.loop ? -1 : 0;
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0 && static_cast<int>(ownerOf_.size()) < kMostChannels) {
        ownerOf_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(ownerOf_.size()) * 2)), nullptr);
        ch = Mix_PlayChannel(-1, chunk, loops);
    }
    if (ch < 0) return;  // every channel busy: this sound is skipped
    if (static_cast<size_t>(ch) >= ownerOf_.size()) ownerOf_.resize(static_cast<size_t>(ch) + 1, nullptr);
    SetVolume(ch, source);
    ownerOf_[static_cast<size_t>(ch)] = &source;
    channelOf_[&source] = ch;
}

void MixerOutput::Stop(AudioSource& source) {
    const int ch = ChannelOf(source);
    channelOf_.erase(&source);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    ownerOf_[static_cast<size_t>(ch)] = nullptr;
}

bool MixerOutput::IsPlaying(const AudioSource& source) const {
    const int ch = ChannelOf(source);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerOutput::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A paused channel still counts as playing, so no source loses its channel meanwhile.
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void MixerOutput::Update() {
    for (auto it = channelOf_.begin(); it != channelOf_.end();) {
        const int ch = ChannelOf(*it->first);
        if (ch < 0 || !Mix_Playing(ch)) {
            if (ch >= 0) ownerOf_[static_cast<size_t>(ch)] = nullptr;
            it = channelOf_.erase(it);
        } else {
            SetVolume(ch, *it->first);
            ++it;
        }
    }
}

}  // namespace pawlour
