#include <strings.h>

#include "platform/web.h"

namespace vanu {

bool IsWebAddress(const char* address) {
  if (!address) return false;
  return strncasecmp(address, "http://", 7) == 0 || strncasecmp(address, "https://", 8) == 0;
}

}  // namespace vanu
