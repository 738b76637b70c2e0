// The finished frame as pixels, and screenshots of it (F12 in the player).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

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

}  // namespace vanu
