// Sound through SDL_mixer: the audio sources of the runtime on real channels.
//
// Installed as the sources' AudioOutput, it starts a channel when a source plays (first
// stopping the channel that source had, so Play restarts), stops it when the source stops,
// is disabled or goes, and answers IsPlaying from the channel itself. A looping source
// loops its channel. Each frame, Update sets every channel's volume to its source's volume
// times the global listener volume. A music object kept across scene loads keeps its source
// and so its channel.
//
// Channels are reused by the mixer once they finish, so each remembers which source owns it;
// a source only ever stops or asks about a channel it still owns. Clips load once per file;
// a clip that cannot be loaded is reported once and then plays silently.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/components.h"

struct Mix_Chunk;

namespace pawlour {

class MixerOutput : public AudioOutput {
public:
    /// Opens the audio device and installs itself as the sources' output. Returns nullptr
    /// with a one-line `error` when there is no device.
    [[nodiscard]] static std::unique_ptr<MixerOutput> Open(std::string& error);
    /// Stops every channel, uninstalls itself and closes the device.
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    [[nodiscard]] bool IsPlaying(const AudioSource& source) const override;

    /// Follows volume changes and forgets finished channels; once a frame.
    void Update();
    /// Pauses every channel where it is, or plays them on from there.
    void SetPaused(bool paused);

private:
    MixerOutput() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    [[nodiscard]] int ChannelOf(const AudioSource& source) const;
    void SetVolume(int channel, const AudioSource& source) const;

    std::unordered_map<const AudioSource*, int> channelOf_;  ///< the channel each source last got
    std::vector<const AudioSource*> ownerOf_;                ///< by channel; nullptr: free
    std::map<std::string, Mix_Chunk*> chunks_;               ///< by file; nullptr: cannot load
    bool paused_ = false;
};

}  // namespace pawlour
