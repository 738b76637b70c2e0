// The engine's only door to the operating system: the game window and its
// OpenGL context, the message loop, the clock, the command line, locks, error
// boxes, files, the mouse, font display lists and the start-up options
// dialog. Keyboard and joystick state live in platform/input.h, the OpenGL
// entry points in platform/gl.h. platform/sdl/ implements the window-system
// half; the files beside this one are portable.
//
// Order of use by the player:
//   main:     SetCommandLine, EnableErrorBoxes, LoadOpenGL (platform/gl.h)
//   start-up: PlatformInit; HasCommandLineSwitch / FullscreenFromSwitches;
//             RunOptionsDialog when the project asks for it (false: end the
//             process); CreateGameWindow; ShowMouseCursor; LoadGLExtensions;
//             DisplayRefreshRate for pacing
//   run:      RunMessageLoop with the frame callback; the callback ends the
//             frame with SwapFrameBuffers
//   end:      ShutdownPlatform; UnloadOpenGL
// Headless runs (capture tool, tests) call EnableHeadless before
// PlatformInit and may drive the virtual clock.
//
// Everything here runs on the main thread, except the locks, GetTime and
// SleepMilliseconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"

namespace vanu {

// ---- Screen modes -------------------------------------------------------

struct TScreenMode {
  int32_t Width;
  int32_t Height;
};

// Index 0 uses the desktop: the window then covers it without a display-mode
// change. The application's ScreenModeIndex and the options dialog use it.
inline constexpr int ScreenModeCount = 6;
inline constexpr TScreenMode ScreenModes[ScreenModeCount] = {
    {-1, -1}, {640, 480}, {800, 600}, {1024, 768}, {1280, 800}, {1280, 1024}};
// The entry for a project's ScreenModeIndex; an index past the table gives
// the default 800 x 600 (entry 2) instead of reading beyond it.
TScreenMode ScreenModeAt(int32_t index);

// ---- Start-up and the window ----------------------------------------------

// Starts the clock, builds the key map, opens the window system and
// enumerates the joysticks. Without a usable display: FatalError (unless
// headless or SDL_VIDEODRIVER names a display-less driver on purpose).
void PlatformInit();

// Opens the game window with a double-buffered, compatibility-profile OpenGL
// context (16-bit depth or better) and makes the context current.
// width x height is the client size: -1 (screen mode 0) or any size <= 0
// gives a borderless window covering the desktop without a mode change, even
// when fullscreen is asked; a size larger than the desktop is clamped to it.
// fullscreen changes the display mode to the closest one the display offers.
// width and height come back as the size actually opened; they become
// ScreenWidth / ScreenHeight. Captioned windows are centred on the desktop.
// Failures end in FatalError, checked in this order: "Unable to switch to
// fullscreen.", "Unable to create window.", "Unable to create an OpenGL
// rendering context", "Unable to activate OpenGL rendering context", and a
// context without fixed-function OpenGL.
void CreateGameWindow(int32_t& width, int32_t& height, bool fullscreen, const char* caption);

// Closes the window and its context, restores the display mode and shows
// the cursor; the platform can then be started again with PlatformInit. The
// display connection itself stays open until the process ends.
void ShutdownPlatform();

// The window's drawing size: the size it was opened with, then whatever the
// player or the window manager makes it; 0 before CreateGameWindow.
int32_t ScreenWidth();
int32_t ScreenHeight();
// The size ScreenWidth and ScreenHeight report while no window is open, for
// runs that draw through a table that does nothing (NullGLTable). Ignored
// while a window is open; ShutdownPlatform sets it back to 0.
void SetScreenSizeWithoutWindow(int32_t width, int32_t height);

// Refresh rate in Hz that the display reports for its mode 0; 0 when it
// reports none (Xvfb, off-screen), so the caller picks its own fallback.
int32_t DisplayRefreshRate();

// One step of a show counter starting at 0: true increments it, false
// decrements it; the cursor shows over the window while it is >= 0.
void ShowMouseCursor(bool visible);

// Presents the frame: runs the before-swap hook, then swaps the buffers.
void SwapFrameBuffers();

// The window system's lookup of OpenGL functions for the current context
// (the lookup slot of the GL table).
void* ContextProcAddress(const char* name);

// ---- Message loop -------------------------------------------------------

// Returns true to go on.
using TFrameCallback = bool (*)(void* userData);

// Handles every pending event before each frame: whenever the queue is empty
// it calls frame(userData), then polls the joysticks; it returns after a pass
// whose callback returned false, when the quit event is taken (window
// closed, or Escape released while *escapeQuits is non-zero; it is read at
// each release, so the game may change it while running; null never quits),
// or when SIGINT or SIGTERM came (platform/watchdog.h).
// Key, mouse-button and mouse-move events feed platform/input.h.
void RunMessageLoop(TFrameCallback frame, void* userData, const uint8_t* escapeQuits);

// Whether the window was closed (a quit event waits) while the message loop
// was not reading events: moves the window system's events into the queue
// and looks, taking none of them. Main thread; false before the window
// system is open.
bool QuitEventWaiting();

// ---- Mouse ----------------------------------------------------------------

// The pointer in window client pixels: in a full-screen mode and in
// headless runs the last position a mouse-move event (or a headless run's
// script) reported (MouseX, MouseY), otherwise the system cursor's position
// relative to the client area.
void GetMousePoint(int32_t& x, int32_t& y);
// Moves the system cursor to client pixel (x, y); nothing without a window.
void SetMousePoint(int32_t x, int32_t y);

// ---- Start-up options dialog ------------------------------------------------

// Runs the modal "Options" dialog after PlatformInit, before the game window
// exists. The user's choices are written straight into the two values (the
// application's ScreenModeIndex and Fullscreen properties; a checked box is
// 255). Returns true for OK, false for Cancel or closing the dialog; the
// caller then ends the process. Headless runs answer OK at once.
bool RunOptionsDialog(uint8_t& screenModeIndex, uint8_t& fullscreen);

// ---- Clock ----------------------------------------------------------------

// Seconds since PlatformInit (since program start before it), computed in
// double precision and rounded to float. With the virtual clock: the time the
// caller has advanced it to. Safe from any thread.
float GetTime();

// Restarts the clock at 0 (the virtual one too); PlatformInit does this.
void StartClock();

// Yields the thread for ms milliseconds; returns at once for ms <= 0 and
// with the virtual clock (whose time only the caller advances).
void SleepMilliseconds(int32_t ms);

// Switches GetTime to a virtual clock starting at 0, for deterministic
// headless runs, or back to the real clock; AdvanceVirtualClock moves the
// virtual clock forward by the given seconds.
void UseVirtualClock(bool on);
void AdvanceVirtualClock(double seconds);

// ---- Command line -----------------------------------------------------------

// Records the process's arguments; argv[0] is the program path.
void SetCommandLine(int argc, const char* const* argv);

// The argument naming the project file: the first after the program path
// that is not a switch (it neither begins with "-" nor is "/" and one
// character); null when there is none.
const char* CommandLineProjectFile();

// True when an argument contains "-" immediately followed by letter[0], or is
// exactly "/" and letter[0] (case-sensitive); "-fullscreen" counts for "f".
// The program path and the project file argument are not scanned: on Linux
// every absolute path has "/" before letters, and "my-shooter.dat" has "-s".
bool HasCommandLineSwitch(const char* letter);

// The project's full-screen setting after the switches: "f" sets it, "w"
// clears it and wins when both are given.
bool FullscreenFromSwitches(bool projectFullscreen);

// ---- Locks ------------------------------------------------------------------

// A process-local mutual-exclusion lock shared between the main thread and
// the audio and web threads. Not recursive.
struct TLock;
TLock* CreateLock();
void DestroyLock(TLock* lock);
void EnterLock(TLock* lock);
void LeaveLock(TLock* lock);

// ---- Errors -----------------------------------------------------------------

// From now on, FatalError and ShowErrorBox also show a message box captioned
// "VANU Error" (owned by the game window when it exists) whenever a display
// can show one. Until then, and in headless runs, they print to stderr only.
void EnableErrorBoxes();

// Prints "VANU Error: <text>" to stderr and shows the error box, without
// ending the process.
void ShowErrorBox(const char* text);

// ---- Files ------------------------------------------------------------------

// The executable's full path; empty when the system cannot tell.
std::string ExecutablePath();

// The executable's directory with fileName appended ("/opt/game/" + name).
std::string ExecutableDirectoryPath(const char* fileName);

// Reads a regular file whole, by a path of its own or relative to the
// executable's directory. False, and contents empty, when it cannot be
// opened or read, or is no regular file of at most MaxFileBytes
// (core/input_stream.h).
bool ReadWholeFile(const char* name, bool relativeToExecutable, std::vector<uint8_t>& contents);

// ---- Watching files ---------------------------------------------------------

// How a file looks from outside: its kind (0 missing, 1 regular file, 2
// anything else), size and time of last change. A save, a removal or a
// replacement changes it.
struct TFileStamp {
  int32_t Kind = 0;
  uint64_t Size = 0;
  int64_t Changed = 0;  // in the file system's own ticks
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp StampFile(const std::string& path);

// Files whose changes a caller wants to hear of (the tool's live run). This
// back end polls: each look compares every file's stamp with the one seen
// before, costing a status read per file, and looks at most once every
// PollSeconds of real time, so a caller may ask every frame. A back end with
// change notices from its system may answer sooner; the contract is the same.
struct TFileWatch {
  double PollSeconds = 0.05;
  std::vector<std::string> Paths;
  std::vector<TFileStamp> Stamps;
  double LastLook = -1e9;  // seconds of the real clock
};
// Watches `paths` from now on: their changes so far are not reported.
void WatchFiles(TFileWatch& watch, const std::vector<std::string>& paths);
// Whether a watched file changed since the last look that said so (or since
// WatchFiles); false without looking when the last look is too recent.
bool WatchedFilesChanged(TFileWatch& watch);

// ---- Fonts ------------------------------------------------------------------

// Builds last - first display lists, one per character code first .. last - 1,
// each a glBitmap of the glyph from the built-in monospace font (bold, with
// cell height and character width size - 2 pixels, origin on the baseline,
// advancing the raster position by the character width). Needs a current
// context. Returns the first list's name (0 when there are no characters).
// A code the font has no glyph for gets an empty list.
int32_t CreateFontDisplayLists(int32_t size, int32_t first, int32_t last);

// Pictures of the same glyphs, for text drawn as textured quads: one
// size x size RGBA picture (rows bottom first) per character code first ..
// last - 1, packed one after the other into `pixels`. The glyph is placed as
// the display list would draw it with its advance centred horizontally and
// its baseline 15 % of size above the bottom; it is white with its coverage
// as alpha, on transparent black, and what would fall outside the square is
// cut off; a code without a glyph leaves its picture empty. Needs no
// rendering context.
void RenderGlyphPictures(int32_t size, int32_t first, int32_t last, std::vector<uint8_t>& pixels);

// ---- Headless runs and frame capture --------------------------------------

// Before PlatformInit: use SDL's off-screen video driver (unless
// SDL_VIDEODRIVER says otherwise), open the game window hidden and never in
// a full-screen mode, answer the options dialog with OK at once, and never
// show boxes.
void EnableHeadless();

// Called by SwapFrameBuffers with userData just before the swap, when the
// back buffer holds the finished frame (null removes it).
using TSwapHook = void (*)(void* userData);
void SetBeforeSwapHook(TSwapHook hook, void* userData);

// Reads the current frame's back buffer, ScreenWidth x ScreenHeight, as RGBA
// bytes with the top row first (the order WritePng takes).
void ReadFramePixels(std::vector<uint8_t>& rgba);

// Screenshots (F12 in the player): numbered PNG files "<base>-001.png",
// "<base>-002.png", ... taking the first number not yet used. The base is
// the project's path without its extension ("games/pong.dat" gives
// "games/pong-001.png"), "vanu" in the working directory until set.
void SetScreenshotProject(const std::string& projectPath);
// The file the next screenshot goes to; empty when every number is taken.
std::string NextScreenshotPath();
// Writes the finished frame (before the swap) to NextScreenshotPath and says
// on stderr where, or why it could not. False when nothing was written.
bool TakeScreenshot();

// Writes 8-bit RGBA pixels, top row first, as a PNG file, all or nothing
// (platform/output_file.h). False when the file cannot be written, with
// `error` set to the file and the reason when given.
bool WritePng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgba,
              std::string* error = nullptr);

}  // namespace vanu
