/*
 * Shared web-transfer rules: requests copy the timeouts set last, bodies stop at their byte limit,
 * and a redirect's Location resolves against the address it came from, refused past the limit or
 * off http and https.
 */
#include "platform/web_rules.h"

#include <strings.h>

#include <algorithm>
#include <utility>

namespace vanu {

namespace {

// Copied by value into each request, so a later SetWebTimeouts leaves requests already made as
// they were.
TWebTimeouts Timeouts;  // main thread; copied into each request

}  // namespace

void SetWebTimeouts(const TWebTimeouts& timeouts) { Timeouts = timeouts; }

TFetchRequest MakeFetchRequest(const char* address, size_t maxBytes, TWebAnswer answer) {
  return TFetchRequest{address, maxBytes, std::move(answer), Timeouts};
}

bool IsWebAddress(const char* address) {
  if (!address) return false;
  return strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0;
}

bool KeepBodyBytes(std::vector<uint8_t>& body, size_t maxBytes, const uint8_t* data, size_t size) {
  // Fills only the room left: maxBytes 10, body 8, size 5 keeps 2 and returns true. Never adds
  // past maxBytes.
  const size_t kept = std::min(size, maxBytes - body.size());
  body.insert(body.end(), data, data + kept);
  return body.size() == maxBytes;
}

bool IsRedirectStatus(int32_t status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

namespace {

// Whether the text starts with a scheme ("x:" before any "/", "?" or "#").
bool HasScheme(const std::string& location) {
  const size_t colon = location.find(':');
  return colon != std::string::npos && colon > 0 && location.find_first_of("/?#") > colon;
}

}  // namespace

std::string RedirectTarget(const std::string& from, const std::string& location, int32_t followed) {
  if (followed >= MaxWebRedirects || location.empty()) return "";
  const size_t schemeEnd = from.find("://");
  const size_t pathStart = from.find('/', schemeEnd + 3);
  const std::string origin = from.substr(0, pathStart);
  std::string target;
  if (HasScheme(location))
    target = location;
  else if (location.rfind("//", 0) == 0)
    target = from.substr(0, schemeEnd + 1) + location;
  else if (location[0] == '/')
    target = origin + location;
  else if (pathStart == std::string::npos)
    target = origin + "/" + location;
  else {
    // Beside the last segment of the path; a query keeps the path.
    const std::string path = from.substr(pathStart, from.find_first_of("?#", pathStart) - pathStart);
    target = origin + (location[0] == '?' ? path : path.substr(0, path.rfind('/') + 1)) + location;
  }
  // A target with another scheme, as an absolute ftp: location, is refused with "".
  return IsWebAddress(target.c_str()) ? target : "";
}

}  // namespace vanu
