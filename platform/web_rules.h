// The rules every back end's web transfer engine keeps, written once: how
// much of a body is kept and which redirects are followed. An engine that
// follows redirects itself (WinHTTP's are turned off) asks RedirectTarget;
// libcurl applies the same rules through its options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/web.h"

namespace vanu {

// What StartWebFetch was asked for, with the limits SetWebTimeouts set
// last (SetWebTimeouts is shared by every engine).
struct TFetchRequest {
  std::string Address;
  size_t MaxBytes = 0;
  TWebAnswer Answer;
  TWebTimeouts Timeouts;
};
TFetchRequest MakeFetchRequest(const char* address, size_t maxBytes, TWebAnswer answer);

// Appends what of `data` still fits below maxBytes to body. True once body
// holds maxBytes: the transfer is then ended on purpose, and answered.
bool KeepBodyBytes(std::vector<uint8_t>& body, size_t maxBytes, const uint8_t* data, size_t size);

// Whether an answer with this status and a Location header is a redirect.
bool IsRedirectStatus(int32_t status);

// Where a redirect from `from` to `location` (absolute, scheme-relative,
// absolute-path or relative-path, as servers send them) leads, or "" when
// it may not be followed: off http and https, or after MaxWebRedirects
// redirects already followed.
std::string RedirectTarget(const std::string& from, const std::string& location, int32_t followed);

// The back end's hand-over of a web address to the desktop's URL handler,
// for OpenWebBrowser (which has checked the address). False when the
// system refuses.
bool OpenUrlWithSystem(const char* address);

}  // namespace vanu
