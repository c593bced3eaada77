// Pictures rasterized on worker threads: for the frame that waits for them, and ahead of
// the scenes that may come next.
//
// What it must do: turn picture keys into pixels away from the thread that draws, the ones
// a frame waits for before the ones asked for ahead; hand each result over once; let the
// drawing thread wait for one until a deadline, so a frame never waits longer than it can
// afford; and keep no pixels that nobody expects any more (the art expected changes at
// every scene switch, and a backdrop is 3.7 MB).
//
// How: one mutex guards every piece of work by its key (queued, being made, finished) and
// two queues of keys, "now" and "ahead"; workers take from "now" first. A finished raster
// stays until it is taken. KeepOnly drops the work asked for only ahead whose key is no
// longer expected: queued and finished at once, and what is being made as it finishes.
// Threads start with the first request and are joined when the pool goes (each finishes
// the picture it is making first). The job itself runs without the lock and must touch
// nothing shared: it gets only the key.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/textures.h"

struct SDL_Surface;

namespace pawlour {

// A surface, or why there is none: SDL's error text belongs to the thread that set it.
struct Raster {
    SDL_Surface* surface = nullptr;  ///< owned by whoever holds the raster
    std::string error;
    bool opaque = false;  ///< no transparent pixel
};

class RasterWorkers {
public:
    using Clock = std::chrono::steady_clock;
    using Job = std::function<Raster(const PictureKey&)>;

    /// A pool of `threads` (at least 1) workers running `job`.
    RasterWorkers(Job job, size_t threads);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    /// Asks for `key`. `now`: a frame waits for it, so it goes before everything asked for
    /// ahead. Asking again for a key already asked for only moves it from ahead to now.
    void Ask(const PictureKey& key, bool now);
    /// Waits until the raster of `key` is finished or `deadline` passes, and hands it over;
    /// nothing when it is not finished by then or was never asked for (that returns at once).
    std::optional<Raster> TakeBy(const PictureKey& key, Clock::time_point deadline);
    /// Hands over one finished raster asked for only ahead (the oldest key first), if any;
    /// those of `left` stay for TakeBy.
    std::optional<std::pair<PictureKey, Raster>> TakeFinishedAhead(const std::set<PictureKey>& left);
    /// Drops the work asked for only ahead whose key is not in `expected`.
    void KeepOnly(const std::set<PictureKey>& expected);
    /// True when `key` is queued, being made or finished.
    [[nodiscard]] bool Asked(const PictureKey& key) const;

private:
    enum class State { Queued, Making, Finished };
    struct Work {
        State state = State::Queued;
        bool now = false;      ///< a frame waits for it
        bool dropped = false;  ///< nobody wants it any more: freed when it is finished
        Raster raster;
    };
    void Run();
    std::optional<PictureKey> Next();  // with the lock held

    Job job_;
    size_t threadCount_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;    ///< workers wait on it
    std::condition_variable finished_;  ///< TakeBy waits on it
    std::map<PictureKey, Work> work_;
    std::deque<PictureKey> nowQueue_, aheadQueue_;  ///< may hold keys already taken: skipped
    bool stopping_ = false;
};

}  // namespace pawlour
