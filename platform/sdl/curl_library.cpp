/*
 * Loads libcurl with dlopen on first use rather than at link time, fills a TCurlLibrary with its
 * functions through dlsym, and refuses a library older than 7.87.0. OpenCurlLibrary makes one
 * attempt and keeps the outcome in Loader, so later calls return the same table or null.
 * SetCurlLibraryFile changes the file and clears Tried, so the next OpenCurlLibrary tries again.
 */
#include "platform/sdl/curl_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace vanu {

namespace {

// The default file name, which a null argument to SetCurlLibraryFile brings back.
constexpr const char* CurlFile = "libcurl.so.4";

// The engine restricts protocols by name (CURLOPT_PROTOCOLS_STR, 7.85) and
// leaves name lookups behind at shut-down (CURLOPT_QUICK_EXIT, 7.87); an
// older libcurl would ignore both.
constexpr unsigned OldestVersion = CURL_VERSION_BITS(7, 87, 0);

// Tried limits loading, and its one stderr line, to a single attempt until SetCurlLibraryFile
// clears it; Loaded decides whether OpenCurlLibrary hands out Library.
struct TCurlLoader {
  std::string File = CurlFile;
  bool Tried = false;
  bool Loaded = false;
  TCurlLibrary Library{};
};
TCurlLoader Loader;

// F is deduced from the member being filled, so each pointer is cast to that member's own
// signature.
template <typename F>
bool Find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// The && chain stops at the first name not found, so the dlerror that Load reports then describes
// that symbol.
bool FindAll(void* library, TCurlLibrary& c) {
  return Find(library, "curl_global_init", c.GlobalInit) && Find(library, "curl_global_cleanup", c.GlobalCleanup) &&
         Find(library, "curl_version_info", c.VersionInfo) && Find(library, "curl_easy_init", c.EasyInit) &&
         Find(library, "curl_easy_setopt", c.EasySetopt) && Find(library, "curl_easy_getinfo", c.EasyGetinfo) &&
         Find(library, "curl_easy_cleanup", c.EasyCleanup) && Find(library, "curl_multi_init", c.MultiInit) &&
         Find(library, "curl_multi_add_handle", c.MultiAddHandle) &&
         Find(library, "curl_multi_remove_handle", c.MultiRemoveHandle) &&
         Find(library, "curl_multi_perform", c.MultiPerform) && Find(library, "curl_multi_info_read", c.MultiInfoRead) &&
         Find(library, "curl_multi_poll", c.MultiPoll) && Find(library, "curl_multi_wakeup", c.MultiWakeup) &&
         Find(library, "curl_multi_cleanup", c.MultiCleanup);
}

// Opens the library and finds every function; what is wrong otherwise.
std::string Load(TCurlLibrary& library) {
  // RTLD_NOW resolves every symbol at load time, so a broken dependency fails here and not at some
  // later call.
  void* handle = dlopen(Loader.File.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return dlerror();
  if (!FindAll(handle, library)) return dlerror();
  // version_num packs major, minor and patch into one number as CURL_VERSION_BITS does: 7.86.0 is
  // 0x075600, below 0x075700 for 7.87.0, so it is refused.
  const curl_version_info_data* version = library.VersionInfo(CURLVERSION_NOW);
  if (version->version_num < OldestVersion)
    return Loader.File + " is libcurl " + version->version + "; 7.87.0 or later is needed";
  return "";
}

}  // namespace

const TCurlLibrary* OpenCurlLibrary() {
  if (!Loader.Tried) {
    Loader.Tried = true;
    const std::string why = Load(Loader.Library);
    Loader.Loaded = why.empty();
    if (!Loader.Loaded)
      std::fprintf(stderr, "web open is unavailable, its requests go unanswered: %s\n", why.c_str());
  }
  return Loader.Loaded ? &Loader.Library : nullptr;
}

// Loaded is left as it is; clearing Tried alone makes the next OpenCurlLibrary load again.
void SetCurlLibraryFile(const char* file) {
  Loader.File = file ? file : CurlFile;
  Loader.Tried = false;
}

}  // namespace vanu
