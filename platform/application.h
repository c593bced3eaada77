// The application around the game: leaving it, and the screen's mode and orientation.
//
// Quitting is a request: the executable ends the program after the frame in which it was
// made, the same way it ends when its window is closed (every settings write is already
// committed, so nothing is lost). The screen state is what the game asked for; the window
// reads it, and on desktop a landscape window is always landscape.
#pragma once

namespace pawlour {

/// How the screen is turned.
enum class ScreenOrientation : int { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Application {
    /// Asks to leave the game at the end of this frame.
    static void Quit() { quitRequested = true; }
    static inline bool quitRequested = false;  ///< set by Quit; the executable ends on it
    /// True while the window is hidden, minimized or out of focus (the app in the
    /// background): play time is not counted then. Headless runs never are.
    static inline bool inBackground = false;
};

struct Screen {
    static inline bool fullScreen = true;  ///< the game asks to fill the screen, or not
    static inline ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;  ///< as last asked
};

}  // namespace pawlour
