// libcurl, opened at run time by the first web fetch rather than linked: the
// player starts without loading it and its TLS and name-service libraries,
// and a game that never fetches runs on a machine that lacks it.
#pragma once

#include <curl/curl.h>

namespace vanu {

// The libcurl functions the transfer engine calls.
struct TCurlLibrary {
  CURLcode (*GlobalInit)(long flags);
  void (*GlobalCleanup)();
  curl_version_info_data* (*VersionInfo)(CURLversion stamp);
  CURL* (*EasyInit)();
  CURLcode (*EasySetopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*EasyGetinfo)(CURL* easy, CURLINFO info, ...);
  void (*EasyCleanup)(CURL* easy);
  CURLM* (*MultiInit)();
  CURLMcode (*MultiAddHandle)(CURLM* multi, CURL* easy);
  CURLMcode (*MultiRemoveHandle)(CURLM* multi, CURL* easy);
  CURLMcode (*MultiPerform)(CURLM* multi, int* running);
  CURLMsg* (*MultiInfoRead)(CURLM* multi, int* left);
  CURLMcode (*MultiPoll)(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
  CURLMcode (*MultiWakeup)(CURLM* multi);
  CURLMcode (*MultiCleanup)(CURLM* multi);
};

// libcurl, opened by the first call and kept for the life of the process.
// Null when it cannot be opened (not installed, or older than the engine
// needs): the first such call says why in one line on stderr, later calls
// return null without a word. Main thread only.
const TCurlLibrary* OpenCurlLibrary();

// The file the next OpenCurlLibrary opens in place of "libcurl.so.4", which
// also forgets an earlier failure; null restores libcurl's. Tests name a
// library that is not there.
void SetCurlLibraryFile(const char* file);

}  // namespace vanu
