// The system's OpenGL library as each back end opens it. The portable loader
// (platform/gl.cpp) asks for it by name once and takes every core function
// from it; only these three calls differ between systems.
#pragma once

#include <string>

namespace vanu {

// Opens the library; null, with `reason` set to the system's explanation
// (naming the library), when it cannot.
void* OpenSystemGLLibrary(const char* name, std::string& reason);

// The function the library exports under `name`; null when it has none.
void* SystemGLLibrarySymbol(void* library, const char* name);

void CloseSystemGLLibrary(void* library);

}  // namespace vanu
