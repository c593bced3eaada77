#include "app/game.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "app/audio.h"
#include "app/painter.h"
#include "app/photo_album.h"
#include "app/raster_file.h"
#include "app/textures.h"
#include "app/window.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/photo.h"
#include "platform/scene_catalogue.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/url_opener.h"
#include "shell/grownups_corner.h"
#include "shell/grownups_language.h"

namespace pawlour {
namespace {

// "12.345 ": the game time as --log-times writes it before a line.
std::string TimePrefix(const Runtime& rt) {
    std::ostringstream t;
    t << std::fixed << std::setprecision(3) << rt.Time().time << ' ';
    return t.str();
}

// The signal that asked the game to stop (SIGINT, SIGTERM, SIGHUP; SIGPIPE for a log whose
// reader went), 0 while none came.
volatile std::sig_atomic_t g_stopSignal = 0;

// The game's own lines go to `out`; diagnostics to standard error, apart from them.
LogSink MakeLogSink(const Runtime& rt, bool withTimes, std::ostream& out) {
    return [&rt, withTimes, &out](LogLevel level, std::string_view line) {
        std::ostream& to = level == LogLevel::Diagnostic ? std::cerr : out;
        if (withTimes) to << TimePrefix(rt);
        // One line at a time, so a pipe or a file has every line up to the moment the game
        // is stopped, even by a signal.
        errno = 0;
        to << line << '\n' << std::flush;
        // Nobody reads the log any more (the pipe's reader ended): the game ends as it does
        // on SIGTERM, keeping its record file, instead of being killed by SIGPIPE.
        if (!to && errno == EPIPE) {
            g_stopSignal = SIGPIPE;
            to.clear();
        }
    };
}

// --log-scenes: the flow between scenes on standard error, apart from the game's own lines.
void TraceSceneLoads(Runtime& rt, bool withTimes) {
    rt.SceneList().SetOnLoaded([&rt, withTimes](const std::string& name) {
        std::cerr << (withTimes ? TimePrefix(rt) : std::string()) << "scene " << name << '\n';
    });
}

// The services file becomes the runtime's outside services: --services FILE, else
// DIR/services.json when the data folder has one, else the defaults (nothing remote, no
// adverts). The remote answer is kept beside the settings database.
bool UseServicesFile(Runtime& rt, const Options& options, const std::string& settingsFile, std::string& error) {
    std::string path = options.servicesFile;
    std::error_code ec;
    if (path.empty() && std::filesystem::exists(options.dataDir + "/services.json", ec))
        path = options.dataDir + "/services.json";
    ServiceSettings settings;
    if (!path.empty()) {
        auto read = LoadServiceSettings(path, error);
        if (!read) return false;
        settings = std::move(*read);
    }
    auto services = std::make_unique<OutsideServices>(std::move(settings));
    services->SetConfigCacheFile(RemoteConfigCachePath(rt.Settings().Path().empty() ? "" : settingsFile));
    services->SetBundledPagesFolder(options.dataDir + "/promotion");
    rt.UseServices(std::move(services));
    return true;
}

// The seed of the shared random generator. --seed gives it; else a replay that recorded its
// game's seed plays with it, and a demo is one fixed play of the default seed. Any other start
// draws it from the system's entropy, so the parental gate asks something new every time and
// a child who watched once has learnt nothing.
std::uint64_t ChooseSeed(const Options& options, std::optional<std::uint64_t> recorded) {
    if (options.seed) return *options.seed;
    if (recorded) return *recorded;
    if (options.autoplay) return Random::kDefaultSeed;
    std::random_device entropy;
    return (std::uint64_t{entropy()} << 32) ^ entropy();
}

// The time of the frame that the next Frame call runs: events pushed now belong to it.
double NextFrameTime(const Runtime& rt) { return rt.Time().realtime + Runtime::kFrameTime; }

}  // namespace

// A session asked to run headless is headless from its start (benchmarks and tests run its
// frames themselves); one that finds no window is marked so when it does.
GameSession::GameSession(const Options& options)
    : options_(options), runsHeadless_(options.headless), shots_(options.screenshots), dumps_(options.dumps) {}

GameSession::~GameSession() {
    Log::SetSink(previousSink_);
}

std::unique_ptr<GameSession> GameSession::Start(const Options& options, std::ostream& log, std::string& error) {
    std::unique_ptr<GameSession> s(new GameSession(options));
    Runtime& rt = s->rt_;
    Application::quitRequested = false;
    // A file the player names is used only when it is a settings database or no file yet:
    // anything else is theirs, and is neither moved nor written.
    if (!options.settingsFile.empty()) {
        if (auto refused = RefuseAsSettingsFile(options.settingsFile)) {
            error = "--settings: " + *refused;
            return nullptr;
        }
    }
    // Before the first scene: the splash scene may wipe the store.
    const std::string settingsFile = options.settingsFile.empty() ? DefaultSettingsPath() : options.settingsFile;
    rt.UseSettings(SettingsStore::OpenFile(settingsFile));
    if (!UseServicesFile(rt, options, settingsFile, error)) return nullptr;
    if (!SetUpScenes(rt, options.dataDir, error)) return nullptr;
    // The run's own language wins; else the one a grown-up chose in the corner, in a window
    // and headless alike (a fresh settings file has none, so the tour stays English).
    if (!options.lang.empty()) {
        if (!rt.Texts().SetLanguage(options.lang, error)) return nullptr;
    } else {
        s->savedLanguage_ = UseSavedLanguage(rt.Settings(), rt.Texts());
    }
    const auto& build = rt.SceneList().Build();
    const std::string first = options.scene.empty() ? build.front() : options.scene;
    if (std::find(build.begin(), build.end(), first) == build.end()) {
        error = "unknown scene \"" + first + "\" (the build has:";
        for (auto& n : build) error += " " + n;
        error += ")";
        return nullptr;
    }
    std::string replay = options.replayFile;
    if (options.autoplay) {
        replay = options.dataDir + "/demo/" + first + ".replay";
        std::error_code ec;
        if (!std::filesystem::exists(replay, ec)) {
            error = "no demo for " + first;
            return nullptr;
        }
    }
    std::optional<std::uint64_t> recordedSeed;
    if (!replay.empty()) {
        auto events = LoadReplay(replay, error, &recordedSeed);
        if (!events) return nullptr;
        s->feed_ = ReplayFeed(std::move(*events));
        s->replaying_ = true;
    }
    s->seed_ = ChooseSeed(options, recordedSeed);
    rt.Rng().Seed(s->seed_);
    if (!options.recordFile.empty() && !s->recorder_.Open(options.recordFile, s->seed_, error)) return nullptr;
    s->previousSink_ = Log::SetSink(MakeLogSink(rt, options.logTimes, log));
    if (options.logScenes) TraceSceneLoads(rt, options.logTimes);
    // The grown-ups' volumes and play-time limit hold from the first frame on.
    StartGrownUpsSettings(options.now);
    rt.SceneList().Load(first);
    return s;
}

void GameSession::Push(const InputEvent& e) {
    if (recordError_.empty()) recorder_.Write({NextFrameTime(rt_), e}, recordError_);
    rt_.InputQueue().Push(e);
}

bool GameSession::RunFrame(std::string& error) {
    for (const TimedEvent& e : feed_.TakeDue(NextFrameTime(rt_))) Push(e.event);
    if (!recordError_.empty()) {
        error = recordError_;
        return false;
    }
    rt_.Frame(Runtime::kFrameTime);
    if (rt_.SceneList().LastError()) {
        error = *rt_.SceneList().LastError();
        return false;
    }
    return shots_.TakeDue(rt_, rt_.Time().realtime, error) && dumps_.WriteDue(rt_, rt_.Time().realtime, error);
}

bool GameSession::Finish(std::string& error) {
    if (!recordError_.empty()) {
        error = recordError_;
        return false;
    }
    if (!shots_.Finish(error)) return false;
    return !recorder_.IsOpen() || recorder_.Finish(error);
}

constexpr double kAfterInput = 3.0;  // seconds a headless game runs on after its input ends

// Without --seconds a window runs until it is closed, and a headless game ends when its input
// is over: a few seconds after a replay's last event, or after the start when it has no
// replay. So `--headless --autoplay` plays the demo and stops, and nothing spins for ever.
// A game that wanted a window and found no display stands in for that window: it ends with
// its replay, and without one it plays until it is stopped.
bool GameSession::Finished() const {
    if (Application::quitRequested) return true;  // the exit panel's yes: leave as a closed window does
    if (shots_.Pending() || dumps_.Pending()) return false;
    if (options_.seconds) return rt_.Time().realtime + 1e-9 >= *options_.seconds;
    if (!runsHeadless_ || !feed_.Done()) return false;
    if (replaying_) return rt_.Time().realtime >= feed_.EndTime() + kAfterInput;
    return options_.headless && rt_.Time().realtime >= kAfterInput;
}

bool GameSession::HasAnEnd() const { return options_.seconds || replaying_ || options_.headless; }

bool DisplayAvailable(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
#else
    (void)why;
    return true;
#endif
}

void UseNamedDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) return;  // whoever set it knows which driver they want
    // Only the displays the environment names: SDL would otherwise fall back to a window
    // that nobody sees, and the game would run there unseen and unpaced.
    std::string drivers;
    for (auto [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        const char* v = std::getenv(variable);
        if (v && *v) drivers += std::string(drivers.empty() ? "" : ",") + driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
}

namespace {

extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// Installed before SDL starts: SDL then leaves these signals to us (it takes only those
// still at their default), and the loops below see them between frames. A closed terminal
// (SIGHUP) stops the game as SIGTERM does; a write to a pipe nobody reads fails with EPIPE
// instead of killing the game before its record file is written.
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopAsked() { return g_stopSignal != 0; }

int Fail(const std::string& error) {
    std::cerr << "pawlour: " << error << '\n';
    return 2;
}

// Where the camera button's photos go: the folder --photos names, else in a window the
// user's pictures folder; a headless run without --photos keeps none.
std::unique_ptr<PhotoAlbum> MakeAlbum(const Options& options, bool windowed) {
    if (!options.photosDir.empty()) return std::make_unique<PhotoAlbum>(options.photosDir);
    if (windowed) return std::make_unique<PhotoAlbum>(DefaultPhotoFolder());
    return nullptr;
}

// Installs `album` (if any) while it lives.
struct AlbumInUse {
    explicit AlbumInUse(PhotoAlbum* album) {
        if (album) scope.emplace(*album);
    }
    std::optional<PhotoTakerScope> scope;
};

// Frames run as fast as the CPU allows, except while the game waits for something from
// outside (then they keep to real time, so the game waits as long as the network takes) and
// in a game that nothing but a signal ends (kept to real time throughout, so it never spins
// a core for ever).
int RunHeadless(GameSession& session) {
    using WallClock = std::chrono::steady_clock;
    std::string error;
    Runtime& rt = session.Rt();
    session.MarkHeadless();
    const bool paced = !session.HasAnEnd();
    std::optional<WallClock::time_point> wallAnchor;
    double gameAnchor = 0.0;
    while (!session.Finished() && !StopAsked()) {
        if (paced || rt.Services().Waiting()) {
            if (!wallAnchor) wallAnchor = WallClock::now(), gameAnchor = rt.Time().realtime;
            const auto due = *wallAnchor + std::chrono::duration_cast<WallClock::duration>(
                                               std::chrono::duration<double>(rt.Time().realtime - gameAnchor));
            std::this_thread::sleep_until(due);
        } else {
            wallAnchor.reset();
        }
        if (!session.RunFrame(error)) return Fail(error);
    }
    return session.Finish(error) ? 0 : Fail(error);
}

// --log-presents: the frames run and the pictures presented so far, on standard error.
void LogPresents(const Runtime& rt, long long presents) {
    std::cerr << "frames=" << rt.Time().frameCount << " presents=" << presents << '\n';
}

// Real time decides how many fixed frames are owed. A frame that shows what the one before
// showed is neither drawn nor presented; the loop then sleeps until the next frame is due or
// an event comes, so a still screen costs next to nothing. While the window rests (minimised,
// or the focus given away) no frame runs and the sound pauses, until it is back.
int RunWindowed(GameSession& session, Window& window, MixerOutput* audio, const Options& options) {
    long long presents = 0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // --fps N: at most N pictures a second; the game itself still runs 60 frames a second.
    const double drawInterval = options.fps > 0 ? 1.0 / options.fps : 0.0;
    const int mostFramesPerDraw = std::max(4, static_cast<int>(std::ceil(drawInterval / Runtime::kFrameTime)) + 1);
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 lastDrawn = 0;
    Uint64 lastLogged = last;
    double owed = Runtime::kFrameTime;  // the first frame runs at once
    std::string error;
    Runtime& rt = session.Rt();
    while (!session.Finished() && !StopAsked()) {
        if (!window.HandleEvents(rt, [&](const InputEvent& e) { session.Push(e); })) break;
        if (window.Resting()) {
            if (audio) audio->SetPaused(true);
            SDL_WaitEventTimeout(nullptr, 250);  // an event wakes it; a stop signal within 1/4 s
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (audio) audio->SetPaused(false);
        const Uint64 now = SDL_GetPerformanceCounter();
        owed += static_cast<double>(now - last) / frequency;
        last = now;
        int frames = 0;
        while (owed >= Runtime::kFrameTime && frames < mostFramesPerDraw && !session.Finished() && !StopAsked()) {
            if (!session.RunFrame(error)) return Fail(error);
            owed -= Runtime::kFrameTime;
            ++frames;
        }
        owed = std::min(owed, static_cast<double>(Runtime::kFrameTime));
        if (audio) audio->Update();
        const bool drawTime = static_cast<double>(now - lastDrawn) / frequency + 1e-3 >= drawInterval;
        const bool presented = frames > 0 && drawTime && window.Present(rt);
        if (presented) lastDrawn = now, ++presents;
        if (options.logPresents && now - lastLogged >= static_cast<Uint64>(frequency)) {
            LogPresents(rt, presents);
            lastLogged = now;
        }
        // With vsync the present waited for the screen; otherwise wait out the rest of the
        // frame, waking early for an event.
        if (!presented || window.SoftwareRenderer()) {
            const double rest = Runtime::kFrameTime - owed;
            if (rest > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(rest * 1000.0)));
        }
    }
    if (options.logPresents) LogPresents(rt, presents);
    return session.Finish(error) ? 0 : Fail(error);
}

// The game from its first scene to its end, in a window or headless.
int PlayGame(const Options& options) {
    std::string error;
    auto session = GameSession::Start(options, std::cout, error);
    if (!session) return Fail(error);
    int code = 0;
    std::string why;
    if (!options.headless && DisplayAvailable(why)) {
        // A display is named: the family expects a window there, so a window that cannot
        // open is the end, not a game running where nobody sees it.
        UseNamedDisplay();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Fail(std::string("no window can be opened (") + SDL_GetError() + ")");
        auto window = Window::Open(why);
        if (!window) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return Fail("no window can be opened (" + why + ")");
        }
        // Without a choice, a grown-up at a window reads the system's language (when the game
        // has it); headless runs keep to English, so their screenshots are the same everywhere.
        std::string noCatalogue;
        if (options.lang.empty() && !session->UsesSavedLanguage())
            (void)session->Rt().Texts().SetLanguage(LocaleLanguage(), noCatalogue);
        window->SetIcon(options.dataDir + "/icon.png");  // the pup, as on the menu entry
        // The window is the live picture: a scene switch must not stall it.
        window->GetPainter().LookAhead(options.dataDir);
        std::string noSound;
        auto audio = MixerOutput::Open(noSound);
        if (!audio) std::cerr << "pawlour: " << noSound << '\n';
        {
            // In a window a grown-up is at the screen: links passed through the gate really
            // open. Headless runs keep recording them.
            SystemUrlOpener opener;
            UrlOpenerScope useOpener(opener);
            auto album = MakeAlbum(options, true);
            AlbumInUse useAlbum(album.get());
            code = RunWindowed(*session, *window, audio.get(), options);
            if (album) album->Finish();
        }
        session.reset();  // the runtime's sources go before the sound device
        audio.reset();
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return code;
    }
    if (!options.headless) std::cerr << "pawlour: " << why << "; running headless\n";
    {
        auto album = MakeAlbum(options, false);
        AlbumInUse useAlbum(album.get());
        code = RunHeadless(*session);
        if (album) album->Finish();
    }
    session.reset();
    std::cout.flush();
    return code;
}

}  // namespace

int RunGame(const Options& options) {
    CatchStopSignals();
    // Art rasterized once is kept in the user's cache folder for the next start.
    const std::filesystem::path rasterDir = DefaultRasterDir();
    TextureCache::SetRasterDir(rasterDir);
    const int code = PlayGame(options);
    // Once the game is over, so that no start waits for it.
    if (!rasterDir.empty()) TrimRasterCache(rasterDir);
    return code;
}

}  // namespace pawlour
