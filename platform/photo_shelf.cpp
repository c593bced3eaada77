/*
 * Lists a folder's photos once, at construction, and turns them into pictures on one worker thread
 * per shelf. A request is answered from what the shelf holds, for small pictures also from a cache
 * shared by the shelves; otherwise it queues a job and returns nullptr. The worker reads, decodes
 * and shrinks outside its lock and leaves the result in a finished list. Only Poll moves results
 * from there into the shelf, so the game has to keep calling it.
 */
#include "platform/photo_shelf.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "platform/file_read.h"

namespace pawlour {
namespace {

namespace fs = std::filesystem;

// SUBJECT-YYYY-MM-DD-HHMMSS[-N].png: the time and the number say which is newer.
const std::regex& PhotoPattern() {
    static const std::regex pattern(R"(^[A-Za-z0-9_-]+-(\d{4}-\d{2}-\d{2}-\d{6})(?:-(\d+))?\.png$)");
    return pattern;
}

struct Order {
    std::string stamp;
    int number = 1;
};

Order OrderOf(const std::string& fileName) {
    std::smatch m;
    std::regex_match(fileName, m, PhotoPattern());
    // A name without a trailing number counts as 1, so the "-2" photo of the same second sorts as
    // newer.
    return {m[1].str(), m[2].matched ? std::stoi(m[2].str()) : 1};
}

// What a file is, so that a photo rewritten under its old name is made again.
std::string Identity(const std::string& path) {
    // The error code keeps a missing file from throwing; a key is still formed from the error
    // values.
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    return path + "|" + std::to_string(size) + "|" + std::to_string(time);
}

// Averages boxes of pixels: smooth at a quarter of the size, and cheap.
DecodedImage Shrink(const DecodedImage& image, int width) {
    if (image.width <= width) return image;
    DecodedImage small;
    small.width = width;
    // A 2000x3 image at width 320 would get height 0 by integer division, hence the floor of 1.
    small.height = std::max(1, image.height * width / image.width);
    small.rgba.resize(static_cast<size_t>(small.width) * small.height * 4);
    for (int y = 0; y < small.height; ++y) {
        const int y0 = y * image.height / small.height, y1 = std::max(y0 + 1, (y + 1) * image.height / small.height);
        for (int x = 0; x < small.width; ++x) {
            // Each box starts where the last one ended: from 1000 to 320 pixels wide, the first
            // boxes cover columns 0-2, 3-5 and 6-8. The max keeps a box at least one pixel wide,
            // so the division by n below is never by zero.
            const int x0 = x * image.width / small.width, x1 = std::max(x0 + 1, (x + 1) * image.width / small.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    for (int c = 0; c < 4; ++c) sum[c] += image.rgba[(static_cast<size_t>(yy) * image.width + xx) * 4 + c];
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                small.rgba[(static_cast<size_t>(y) * small.width + x) * 4 + c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return small;
}

// Small pictures made during the run, for every shelf: opening the album again is at once.
std::atomic<int> readsUnderWay{0};

// Guards thumbnailCache, which workers fill while the game's thread looks things up. It is never
// held together with a worker's own mutex.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const DecodedImage>> thumbnailCache;

}  // namespace

int PhotoReadsUnderWay() { return readsUnderWay.load(); }

struct PhotoShelf::Worker {
    struct Job {
        std::string path;
        bool full = false;
    };
    struct Done {
        std::string path;
        bool full = false;
        std::shared_ptr<const DecodedImage> image;  ///< nullptr: the file does not decode
    };

    explicit Worker(int width) : width(width), thread([this] { Run(); }) {}
    // Queued jobs are dropped and taken off the global count here. A job already being read
    // finishes first and takes itself off in Run, so join may wait for one decoding.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            readsUnderWay -= static_cast<int>(jobs.size());  // never read now
        }
        wake.notify_all();
        thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            ++working;
            // Decoding runs unlocked, so Ask, Poll and Busy on the game's thread do not wait for
            // it.
            lock.unlock();
            Done done{job.path, job.full, Make(job)};
            lock.lock();
            // The job leaves the working count and enters done_ under one lock, so Busy never sees
            // a gap between the two.
            --working;
            --readsUnderWay;
            done_.push_back(std::move(done));
        }
    }

    std::shared_ptr<const DecodedImage> Make(const Job& job) const {
        std::string why;
        const ImageLimits limits;
        auto bytes = ReadFileCapped(job.path, limits.maxBytes, why);
        if (!bytes) return nullptr;
        auto header = ReadImageHeader(*bytes);
        if (!header || header->format != ImageHeader::Format::Png) return nullptr;
        auto image = DecodeImage(*bytes, limits, why);
        if (!image) return nullptr;
        // Full pictures stay with the shelf that asked; only small ones enter the shared cache.
        if (job.full) return std::make_shared<const DecodedImage>(std::move(*image));
        auto small = std::make_shared<const DecodedImage>(Shrink(*image, width));
        std::lock_guard lock(cacheMutex);
        thumbnailCache[Identity(job.path)] = small;
        return small;
    }

    const int width;
    // Guards jobs, done_, asked, working and stopping.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<Done> done_;
    // Pairs of path and full flag, never erased: each picture is queued at most once per shelf,
    // and a failed one is not tried again.
    std::set<std::pair<std::string, bool>> asked;
    // Used by the shelf's methods without the lock, because the worker thread never touches them.
    std::map<std::string, std::shared_ptr<const DecodedImage>> thumbnails, fulls;
    int working = 0;
    bool stopping = false;
    std::thread thread;  // last: it starts once everything above is there
};

PhotoShelf::PhotoShelf(std::string folder, int thumbnailWidth)
    : folder_(std::move(folder)), worker_(std::make_unique<Worker>(thumbnailWidth)) {
    std::error_code ec;
    if (folder_.empty()) return;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec) || !IsPhotoName(entry.path().filename().string())) continue;
        photos_.push_back(entry.path().string());
    }
    std::sort(photos_.begin(), photos_.end(), [](const std::string& a, const std::string& b) {
        const Order oa = OrderOf(fs::path(a).filename().string()), ob = OrderOf(fs::path(b).filename().string());
        // The stamp has fixed-width fields from year to second, so comparing text compares times.
        if (oa.stamp != ob.stamp) return oa.stamp > ob.stamp;
        if (oa.number != ob.number) return oa.number > ob.number;
        return a > b;
    });
}

PhotoShelf::~PhotoShelf() = default;

bool PhotoShelf::IsPhotoName(const std::string& fileName) { return std::regex_match(fileName, PhotoPattern()); }

void PhotoShelf::Ask(const std::string& path, bool full) {
    {
        std::lock_guard lock(worker_->mutex);
        if (!worker_->asked.insert({path, full}).second) return;
        worker_->jobs.push_back({path, full});
        // Counted before the lock is released, so the worker cannot finish the job and subtract it
        // first.
        ++readsUnderWay;
    }
    worker_->wake.notify_one();
}

std::shared_ptr<const DecodedImage> PhotoShelf::Thumbnail(const std::string& path) {
    if (auto it = worker_->thumbnails.find(path); it != worker_->thumbnails.end()) return it->second;
    {
        std::lock_guard lock(cacheMutex);
        // Identity reads the file's size and time from disk, so this lookup comes after the
        // shelf's own map.
        if (auto it = thumbnailCache.find(Identity(path)); it != thumbnailCache.end()) {
            worker_->thumbnails[path] = it->second;
            return it->second;
        }
    }
    Ask(path, false);
    return nullptr;
}

std::shared_ptr<const DecodedImage> PhotoShelf::Full(const std::string& path) {
    if (auto it = worker_->fulls.find(path); it != worker_->fulls.end()) return it->second;
    Ask(path, true);
    return nullptr;
}

bool PhotoShelf::Poll() {
    std::vector<Worker::Done> done;
    {
        std::lock_guard lock(worker_->mutex);
        // Swapping keeps the lock short; the results are then sorted into the maps without it.
        done.swap(worker_->done_);
    }
    for (auto& d : done) {
        if (!d.image) {  // not a picture after all: it leaves the album
            photos_.erase(std::remove(photos_.begin(), photos_.end(), d.path), photos_.end());
            continue;
        }
        (d.full ? worker_->fulls : worker_->thumbnails)[d.path] = std::move(d.image);
    }
    return !done.empty();
}

bool PhotoShelf::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // A file that was already gone raises no error and counts as deleted.
    if (ec || fs::exists(path, ec)) return false;
    photos_.erase(std::remove(photos_.begin(), photos_.end(), path), photos_.end());
    worker_->thumbnails.erase(path);
    worker_->fulls.erase(path);
    return true;
}

bool PhotoShelf::Busy() const {
    std::lock_guard lock(worker_->mutex);
    // Finished results that Poll has not yet taken also count as busy.
    return !worker_->jobs.empty() || worker_->working > 0 || !worker_->done_.empty();
}

}  // namespace pawlour
