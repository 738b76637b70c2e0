// Text between the engine's UTF-8 and the UTF-16 the Windows API takes.
#pragma once

#include <string>

namespace vanu {

// Invalid UTF-8 sequences become U+FFFD; null gives an empty text.
std::wstring WideFromUtf8(const char* text);
std::string Utf8FromWide(const wchar_t* text);

}  // namespace vanu
