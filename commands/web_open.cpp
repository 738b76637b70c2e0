#include "commands/web_open.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

#include "expr/variables.h"
#include "platform/input.h"
#include "platform/web.h"

namespace vanu {

// One fetch of a TWebOpen, shared by the command, the transfer and the
// completed-request queue, and freed by the last of them to let go.
struct TWebRequest {
  TWebOpen* Command = nullptr;  // null once the command is destroyed
  std::vector<uint8_t> Body;    // the answer, filled before the request is queued
};

namespace {

// Answered requests waiting for the main thread, in arrival order.
// Hand-over transfer thread -> main thread: the transfer thread fills Body
// and appends the request under CompletedLock; the main thread pops requests
// under the lock. TWebRequest::Command is read and cleared only under it.
struct TWebRequests {
  std::mutex CompletedLock;
  std::deque<std::shared_ptr<TWebRequest>> CompletedRequests;
};
TWebRequests WebRequests;

// Transfer thread: the server has answered the request.
void QueueCompleted(const std::shared_ptr<TWebRequest>& request, std::vector<uint8_t>& body) {
  std::lock_guard<std::mutex> lock(WebRequests.CompletedLock);
  if (!request->Command) return;  // nobody is left to take it
  request->Body.swap(body);
  WebRequests.CompletedRequests.push_back(request);
}

// Main thread: the oldest waiting request and its command (null when the
// command has gone), or false when none waits.
bool PopCompleted(std::shared_ptr<TWebRequest>& request, TWebOpen*& command) {
  std::lock_guard<std::mutex> lock(WebRequests.CompletedLock);
  if (WebRequests.CompletedRequests.empty()) return false;
  request = std::move(WebRequests.CompletedRequests.front());
  WebRequests.CompletedRequests.pop_front();
  command = request->Command;
  return true;
}

// Cells of the array a query is read from or an answer written to: its
// element count (sizes may have changed since its block was made), kept
// inside the block it really has.
size_t UsableCells(TDefineArray& array) {
  const int64_t cells = std::min<int64_t>(ArrayElementCount(array), ArrayCellCount(array));
  return cells > 0 ? static_cast<size_t>(cells) : 0;
}

constexpr char Hex[] = "0123456789ABCDEF";

// Whether the byte may stand in an address as it is.
bool IsPlainAddressByte(uint8_t c) { return c > 0x20 && c < 0x7F; }

// Appends c (percent-encoded when it must be) if it fits before the
// terminator; false when it does not.
bool AppendAddressByte(char (&address)[WebAddressSize], size_t& length, uint8_t c) {
  const size_t room = WebAddressSize - 1 - length;
  if (IsPlainAddressByte(c)) {
    if (room < 1) return false;
    address[length++] = static_cast<char>(c);
    return true;
  }
  if (room < 3) return false;
  address[length++] = '%';
  address[length++] = Hex[c >> 4];
  address[length++] = Hex[c & 15];
  return true;
}

void OpenAddressInBrowser(const char* address) {
  if (!IsWebAddress(address)) return;
  std::fill(std::begin(Input.KeyStates), std::end(Input.KeyStates), uint8_t{0});
  OpenWebBrowser(address);
}

}  // namespace

void BuildWebAddress(const char* url, TDefineArray* query, char (&address)[WebAddressSize]) {
  size_t length = url ? std::min(std::strlen(url), size_t{WebAddressSize - 1}) : 0;
  if (length) std::memcpy(address, url, length);
  if (query) {
    const uint32_t* cells = ArrayData(*query);
    const size_t count = std::min(UsableCells(*query), size_t{MaxQueryCells});
    for (size_t i = 0; i < count && cells[i] != 0; ++i) {
      const uint8_t c = static_cast<uint8_t>(cells[i]);
      if (c == 0 || !AppendAddressByte(address, length, c)) break;
    }
  }
  address[length] = 0;
}

TWebOpen::~TWebOpen() {
  if (!Request) return;
  std::lock_guard<std::mutex> lock(WebRequests.CompletedLock);
  Request->Command = nullptr;
}

void TWebOpen::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Url", OffsetOf(&Url), pkString);
  AddProperty(list, "ResponseArray", OffsetOf(&ResponseArray), pkComponentRef).Holds<TDefineArray>();
  AddProperty(list, "QueryArray", OffsetOf(&QueryArray), pkComponentRef).Holds<TDefineArray>();
  AddProperty(list, "OpenInBrowser", OffsetOf(&OpenInBrowser), pkBoolean);
  AddProperty(list, "OnResponse", OffsetOf(&OnResponse), pkComponentList);
}

void TWebOpen::Execute() {
  if (Busy) return;
  char address[WebAddressSize];
  BuildWebAddress(Url, dynamic_cast<TDefineArray*>(QueryArray), address);
  if (OpenInBrowser) {
    OpenAddressInBrowser(address);
    return;
  }
  Busy = 1;
  auto* array = dynamic_cast<TDefineArray*>(ResponseArray);
  auto request = std::make_shared<TWebRequest>();
  request->Command = this;
  const bool started = StartWebFetch(address, array ? UsableCells(*array) : 0,
                                     [request](std::vector<uint8_t>& body) { QueueCompleted(request, body); });
  // A refused address is a request that never answers: the command stays busy.
  if (started) Request = std::move(request);
}

void TWebOpen::TakeResponse(const std::vector<uint8_t>& body) {
  Busy = 0;
  Request.reset();  // the caller holds it, and body with it, until this returns
  if (auto* array = dynamic_cast<TDefineArray*>(ResponseArray)) {
    uint32_t* cells = ArrayData(*array);
    const size_t count = UsableCells(*array);
    const size_t filled = std::min(body.size(), count);
    for (size_t i = 0; i < filled; ++i) cells[i] = body[i];
    if (filled < count) cells[filled] = 0;
  }
  ExecuteAll(OnResponse);
}

bool HasCompletedRequests() {
  std::lock_guard<std::mutex> lock(WebRequests.CompletedLock);
  return !WebRequests.CompletedRequests.empty();
}

void RunCompletedRequests() {
  // Only the answers waiting now: one that arrives while these run (a list
  // may fetch again) waits for the next frame.
  size_t waiting = 0;
  {
    std::lock_guard<std::mutex> lock(WebRequests.CompletedLock);
    waiting = WebRequests.CompletedRequests.size();
  }
  std::shared_ptr<TWebRequest> request;
  TWebOpen* command = nullptr;
  for (; waiting > 0 && PopCompleted(request, command); --waiting)
    if (command) command->TakeResponse(request->Body);
}

void ShutdownWebRequests() {
  ShutdownWeb();
  std::lock_guard<std::mutex> lock(WebRequests.CompletedLock);
  WebRequests.CompletedRequests.clear();
}

}  // namespace vanu
