// Texts the engine hands the window system are UTF-8; Windows must show the
// same characters (its own API speaks UTF-16).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/error_box.h"
#include "platform/window.h"

namespace vanu {
namespace {

const char* const Utf8Text = "M\xc3\xbcnchen \xe2\x86\x92 \xe6\x9d\xb1\xe4\xba\xac";  // "München → 東京"
const wchar_t* const Utf16Text = L"M\u00fcnchen \u2192 \u6771\u4eac";

struct TSeenBox {
  std::wstring Caption;
  std::wstring Text;
};
TSeenBox SeenBox;

// Fires inside the box's own message loop: reads the box of this thread,
// then presses OK.
void CALLBACK ReadAndCloseBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        if (!IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  KillTimer(nullptr, timer);
  wchar_t text[256] = {};
  GetWindowTextW(box, text, 256);
  SeenBox.Caption = text;
  GetDlgItemTextW(box, 0xFFFF, text, 256);  // a message box's text control
  SeenBox.Text = text;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

[[noreturn]] void ShowBoxAndReport() {
  EnableErrorBoxes();
  SetTimer(nullptr, 0, 20, ReadAndCloseBox);
  ShowErrorBox(Utf8Text);
  std::fprintf(stderr, "caption=%d text=%d\n", SeenBox.Caption == L"VANU Error", SeenBox.Text == Utf16Text);
  std::exit(0);
}

// In a child process: error boxes, once enabled, stay for the process.
TEST(Win32TextDeathTest, ErrorBoxShowsTheTextUnderItsCaption) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ShowBoxAndReport(), testing::ExitedWithCode(0), "caption=1 text=1");
}

TEST(Win32TextTest, WindowCaption) {
  PlatformInit();
  int32_t width = 32, height = 32;
  CreateGameWindow(width, height, false, Utf8Text);
  wchar_t caption[64] = {};
  EXPECT_TRUE(EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM caption) {
        if (!IsWindowVisible(window)) return TRUE;
        GetWindowTextW(window, reinterpret_cast<wchar_t*>(caption), 64);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(caption)) == FALSE);
  EXPECT_EQ(std::wstring(caption), Utf16Text);
  ShutdownPlatform();
}

}  // namespace
}  // namespace vanu
