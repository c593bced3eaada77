#include "app/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/shared_library.h"

namespace pawlour {
namespace {
constexpr int kFirstChannels = 32;   // a scene plays a few sounds at once
constexpr int kMostChannels = 256;   // a bug that plays sounds every frame must not grow this forever

// SDL_mixer's functions, from the library opened when the sound device is (a headless run
// never opens it; platform/shared_library.h says why that matters).
struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_MasterVolume) MasterVolume = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_Quit) Quit = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    std::string error;  ///< why there is no SDL_mixer; empty when every function is there
};

MixerLibrary LoadMixer() {
    static SharedLibrary lib("libSDL2_mixer-2.0.so.0");  // the ABI of every SDL_mixer 2
    MixerLibrary m;
    const bool found =
        lib.Find(m.OpenAudio, "Mix_OpenAudio") && lib.Find(m.Init, "Mix_Init") &&
        lib.Find(m.MasterVolume, "Mix_MasterVolume") && lib.Find(m.AllocateChannels, "Mix_AllocateChannels") &&
        lib.Find(m.HaltChannel, "Mix_HaltChannel") && lib.Find(m.FreeChunk, "Mix_FreeChunk") &&
        lib.Find(m.CloseAudio, "Mix_CloseAudio") && lib.Find(m.Quit, "Mix_Quit") &&
        lib.Find(m.LoadWAV, "Mix_LoadWAV") && lib.Find(m.PlayChannel, "Mix_PlayChannel") &&
        lib.Find(m.Playing, "Mix_Playing") && lib.Find(m.Volume, "Mix_Volume");
    if (!found) m.error = lib.Error();
    return m;
}

const MixerLibrary& Mixer() {
    static const MixerLibrary mixer = LoadMixer();
    return mixer;
}
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    if (!Mixer().error.empty()) {
        error = "no sound: " + Mixer().error;
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    if (Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no sound: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mixer().Init(MIX_INIT_OGG);
    // The clips are mastered loud: a voice line, a laugh and the running shower together
    // would clip, so the mix as a whole leaves some headroom.
    Mixer().MasterVolume(MIX_MAX_VOLUME * 7 / 10);
    std::unique_ptr<MixerOutput> out(new MixerOutput());
    out->ownerOf_.assign(static_cast<size_t>(Mixer().AllocateChannels(kFirstChannels)), nullptr);
    AudioSource::SetOutput(out.get());
    return out;
}

MixerOutput::~MixerOutput() {
    if (AudioSource::Output() == this) AudioSource::SetOutput(nullptr);
    Mixer().HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mixer().FreeChunk(chunk);
    Mixer().CloseAudio();
    Mixer().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mixer().LoadWAV(clip.path.c_str());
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
    Mixer().Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void MixerOutput::Play(AudioSource& source) {
    Stop(source);
    if (!source.clip) return;
    Mix_Chunk* chunk = ChunkFor(*source.clip);
    if (!chunk) return;
    const int loops = source.loop ? -1 : 0;
    int ch = Mixer().PlayChannel(-1, chunk, loops);
    if (ch < 0 && static_cast<int>(ownerOf_.size()) < kMostChannels) {
        ownerOf_.resize(static_cast<size_t>(Mixer().AllocateChannels(static_cast<int>(ownerOf_.size()) * 2)), nullptr);
        ch = Mixer().PlayChannel(-1, chunk, loops);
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
    Mixer().HaltChannel(ch);
    ownerOf_[static_cast<size_t>(ch)] = nullptr;
}

bool MixerOutput::IsPlaying(const AudioSource& source) const {
    const int ch = ChannelOf(source);
    return ch >= 0 && Mixer().Playing(ch) != 0;
}

void MixerOutput::Update() {
    for (auto it = channelOf_.begin(); it != channelOf_.end();) {
        const int ch = ChannelOf(*it->first);
        if (ch < 0 || !Mixer().Playing(ch)) {
            if (ch >= 0) ownerOf_[static_cast<size_t>(ch)] = nullptr;
            it = channelOf_.erase(it);
        } else {
            SetVolume(ch, *it->first);
            ++it;
        }
    }
}

}  // namespace pawlour
