// Web addresses: fetching one in the background, or opening it in the
// user's browser. Only http and https addresses are ever opened; anything
// else (file, ftp, dict, ...) is refused before any transfer or program
// starts.
//
// Fetches share one transfer engine with a worker thread, started by the
// first fetch and ended by ShutdownWeb: libcurl on Linux (opened by that
// first fetch), WinHTTP on Windows. Each fetch sends a GET with the user
// agent "KWO", verifies certificates, follows at most MaxWebRedirects
// redirects that stay on http or https, and keeps at most the caller's
// number of body bytes: the transfer stops as soon as that many have come
// (platform/web_rules.h holds these rules once for every engine).
//
// Threads: StartWebFetch, ShutdownWeb, SetWebTimeouts, OpenWebBrowser and
// SetUrlOpener are called from the main thread. A fetch's completion runs on
// a thread of the engine (its worker, or WinHTTP's), never the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vanu {

inline constexpr int32_t MaxWebRedirects = 5;

// Limits of every fetch. A server that does not accept the connection within
// ConnectMs, or a transfer that has not finished within TotalMs (a silent
// server, one that sends a byte a second), fails. 10 s to connect is ample
// on any working network; 30 s in all covers a slow high-score server while
// a stuck one is given up in reasonable time.
struct TWebTimeouts {
  int32_t ConnectMs = 10000;
  int32_t TotalMs = 30000;
};

// Applies to fetches started after the call. Tests shorten them.
void SetWebTimeouts(const TWebTimeouts& timeouts);

// Whether the address starts with "http://" or "https://" (the scheme in
// any case), the only addresses this door opens.
bool IsWebAddress(const char* address);

// Runs on the worker thread when a server has answered: body holds the first
// maxBytes bytes of the response body (fewer when the body is shorter), the
// callee may take them. HTTP error statuses are answers too; their body is
// what the server sent.
using TWebAnswer = std::function<void(std::vector<uint8_t>& body)>;

// Starts fetching address. False, with nothing started, when it is not a
// web address or the engine cannot start (libcurl cannot be opened:
// platform/sdl/curl_library.h). A fetch that fails (no connection, a
// timeout, a refused redirect, a bad certificate, too many redirects) or is
// still running at ShutdownWeb never calls answer; answer is then destroyed
// on a thread of the engine, or by ShutdownWeb.
bool StartWebFetch(const char* address, size_t maxBytes, TWebAnswer answer);

// Ends every fetch, stops and joins the worker thread and frees the engine,
// within a second even with transfers in flight. Nothing when no fetch was
// ever started; a later fetch starts the engine again. A process that exits
// without it (FatalError) runs it on the way out.
void ShutdownWeb();

// Hands address to the desktop's URL handler (never a shell). False when it
// is not a web address or the system refuses.
bool OpenWebBrowser(const char* address);

// Replaces the system's URL handler for OpenWebBrowser, so tests record the
// addresses instead of starting a browser; null restores the system's.
using TUrlOpener = bool (*)(const char* address);
void SetUrlOpener(TUrlOpener opener);

}  // namespace vanu
