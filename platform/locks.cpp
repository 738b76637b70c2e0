/*
 * Wraps a standard mutex in the opaque TLock, so callers only create, destroy, enter and leave it.
 */
#include <mutex>

#include "platform/platform.h"

namespace vanu {

struct TLock {
  std::mutex Mutex;
};

TLock* CreateLock() { return new TLock; }
void DestroyLock(TLock* lock) { delete lock; }
void EnterLock(TLock* lock) { lock->Mutex.lock(); }
void LeaveLock(TLock* lock) { lock->Mutex.unlock(); }

}  // namespace vanu
