/*
 * Turns picture keys into rasters on a pool of threads, with the map entry of a key as the single
 * truth about it. Ask files the entry and queues the key; Run gets the key from Next, marks the
 * entry Making, runs the job unlocked and stores the result. TakeBy and TakeFinishedAhead then
 * move the raster out and erase the entry, so asking again makes it anew. Queues may hold stale or
 * repeated keys, because Next checks each against the map.
 */
#include "app/raster_workers.h"

#include <SDL2/SDL.h>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace pawlour {

RasterWorkers::RasterWorkers(Job job, size_t threads) : job_(std::move(job)), threadCount_(std::max<size_t>(threads, 1)) {}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a worker cannot test the flag, miss the change and then sleep
        // through the wake-up below.
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) t.join();
    // With the workers joined nothing else touches the map; rasters finished but never taken are
    // still owned here.
    for (auto& [key, w] : work_)
        if (w.raster.surface) SDL_FreeSurface(w.raster.surface);
}

void RasterWorkers::Ask(const PictureKey& key, bool now) {
    {
        std::lock_guard lock(mutex_);
        if (threads_.empty())
            for (size_t i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Run(); });
        auto [it, made] = work_.try_emplace(key);
        Work& w = it->second;
        w.dropped = false;
        // An entry that exists goes on only when this call raises it from ahead to now. Clearing
        // the dropped mark above is enough to win back a picture still being made.
        if (!made && (w.now || !now)) return;
        w.now = w.now || now;
        // A key moved to "now" stays in the ahead queue too; whichever comes first makes it.
        if (w.state == State::Queued) (now ? nowQueue_ : aheadQueue_).push_back(key);
    }
    queued_.notify_one();
}

std::optional<Raster> RasterWorkers::TakeBy(const PictureKey& key, Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // Looked up afresh at every wake: a worker erases what was dropped while it was made.
    auto finished = [&] {
        auto it = work_.find(key);
        return it == work_.end() || it->second.state == State::Finished;
    };
    // The condition is tested once more at the deadline, so a raster that is ready by then is
    // still handed over.
    if (!finished_.wait_until(lock, deadline, finished)) return std::nullopt;
    auto it = work_.find(key);
    if (it == work_.end()) return std::nullopt;
    Raster r = it->second.raster;
    work_.erase(it);
    return r;
}

std::optional<std::pair<PictureKey, Raster>> RasterWorkers::TakeFinishedAhead(const std::set<PictureKey>& left) {
    std::lock_guard lock(mutex_);
    for (auto it = work_.begin(); it != work_.end(); ++it) {
        if (it->second.now || it->second.state != State::Finished || left.count(it->first)) continue;
        std::pair<PictureKey, Raster> out{it->first, it->second.raster};
        work_.erase(it);
        return out;
    }
    return std::nullopt;
}

void RasterWorkers::KeepOnly(const std::set<PictureKey>& expected) {
    std::lock_guard lock(mutex_);
    for (auto it = work_.begin(); it != work_.end();) {
        Work& w = it->second;
        if (w.now || expected.count(it->first)) {
            ++it;
        } else if (w.state == State::Making) {
            // The entry stays while its job runs: erasing it would let a new Ask start a second
            // job for the same picture.
            w.dropped = true;
            ++it;
        } else {
            if (w.raster.surface) SDL_FreeSurface(w.raster.surface);
            it = work_.erase(it);
        }
    }
}

bool RasterWorkers::Asked(const PictureKey& key) const {
    std::lock_guard lock(mutex_);
    auto it = work_.find(key);
    return it != work_.end() && !it->second.dropped;
}

std::optional<PictureKey> RasterWorkers::Next() {
    for (auto* queue : {&nowQueue_, &aheadQueue_}) {
        while (!queue->empty()) {
            PictureKey key = std::move(queue->front());
            queue->pop_front();
            auto it = work_.find(key);
            if (it != work_.end() && it->second.state == State::Queued) return key;
        }
    }
    return std::nullopt;
}

void RasterWorkers::Run() {
#ifdef __linux__
    // Below the thread that runs the game: a frame is never late for art made ahead.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    // A picture that fails to load leaves SDL's error text in storage of this thread, which
    // nothing frees when the thread ends.
    struct ReleaseSdlThreadStorage {
        ~ReleaseSdlThreadStorage() { SDL_TLSCleanup(); }
    } release;
    std::unique_lock lock(mutex_);
    while (true) {
        std::optional<PictureKey> key;
        // Next removes keys from the queues, so it runs only with the lock held and only when the
        // pool is not stopping.
        queued_.wait(lock, [&] { return stopping_ || (key = Next()).has_value(); });
        if (stopping_) return;
        work_[*key].state = State::Making;
        lock.unlock();
        Raster r = job_(*key);
        lock.lock();
        auto it = work_.find(*key);
        if (it == work_.end() || it->second.dropped) {
            if (r.surface) SDL_FreeSurface(r.surface);
            if (it != work_.end()) work_.erase(it);
            // Wakes a TakeBy waiting for this key, which finds no entry and returns at once
            // instead of sitting out its deadline.
            finished_.notify_all();
            continue;
        }
        it->second.raster = r;
        it->second.state = State::Finished;
        finished_.notify_all();
    }
}

}  // namespace pawlour
