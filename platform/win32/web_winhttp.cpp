// The web transfer engine on WinHTTP, asynchronous: every transfer runs at
// once, driven by WinHTTP's callbacks on its own threads. A worker thread of
// ours ends transfers that outlast their time and, at shut-down, all of
// them, and frees each one once WinHTTP has let go of it. Redirects are
// followed here, not by WinHTTP, so they keep the rules of every back end
// (platform/web_rules.h).
//
// A request WinHTTP is still reading from when it is closed may report its
// end only when its own receive timeout runs out. Its transfer has ended
// for us at once (its answer is dropped); shutting down waits a moment for
// such requests, then leaves their transfers to WinHTTP for good, so a late
// callback never finds freed memory.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/web.h"
#include "platform/web_rules.h"
#include "platform/win32/wide_text.h"

namespace vanu {

namespace {

using TClock = std::chrono::steady_clock;

// One fetch, from StartWebFetch until WinHTTP has closed its last request.
// Every WinHTTP call on Request, and every field, is made under Lock, so
// the worker never closes a handle another thread is about to use. The
// lock is recursive: WinHTTP may run a callback inside the call that
// caused it. Lock order: a thread holding a transfer's lock never waits
// for the engine's (an answer may wait for the main thread, which may be
// starting a fetch).
struct TWebTransfer {
  std::recursive_mutex Lock;
  TFetchRequest Asked;  // its Address is the request's under way, after any redirects
  TClock::time_point Deadline;
  int32_t Redirects = 0;
  HINTERNET Connection = nullptr;
  HINTERNET Request = nullptr;
  int32_t OpenRequests = 0;  // opened and not yet reported closing
  bool Sent = false;         // its first request was sent, by the worker
  bool Ended = false;        // answered or failed: nothing more is started
  std::vector<uint8_t> Body;
  uint8_t Chunk[16384] = {};  // WinHTTP reads into it until the read completes
};

using TTransfers = std::vector<std::unique_ptr<TWebTransfer>>;

// The engine, live from the first fetch until ShutdownWeb. Transfers is
// under Lock: the main thread adds, the worker removes. The worker makes
// every request's first call, so WinHTTP never runs a callback on the
// main thread.
struct TWebEngine {
  HINTERNET Session = nullptr;
  std::thread Worker;
  std::mutex Lock;
  std::condition_variable Wake;
  bool Stopping = false;      // under Lock
  bool NewTransfers = false;  // under Lock
  TTransfers Transfers;
  TTransfers Abandoned;  // ended, still held by WinHTTP at a shut-down; kept for the run
  bool ExitHookSet = false;
};
TWebEngine Web;

// How often the worker looks for transfers past their time and for
// transfers to free: fine enough for any time limit a test sets.
constexpr auto WorkerLookInterval = std::chrono::milliseconds(20);
// How long a shut-down waits for WinHTTP to let go of closed requests.
constexpr auto ShutdownWait = std::chrono::milliseconds(500);

// Closes the request under way; WinHTTP then reports it closing, the last
// callback it makes for it. Under the transfer's lock.
void CloseRequest(TWebTransfer& transfer) {
  if (transfer.Request) WinHttpCloseHandle(transfer.Request);
  if (transfer.Connection) WinHttpCloseHandle(transfer.Connection);
  transfer.Request = nullptr;
  transfer.Connection = nullptr;
}

void Fail(TWebTransfer& transfer) {
  transfer.Ended = true;
  CloseRequest(transfer);
  transfer.Asked.Answer = nullptr;
}

void Deliver(TWebTransfer& transfer) {
  transfer.Ended = true;
  CloseRequest(transfer);
  transfer.Asked.Answer(transfer.Body);
  transfer.Asked.Answer = nullptr;
}

// Opens a request for transfer.Asked.Address and sends it. False when WinHTTP
// refuses (an address it cannot parse, say).
bool SendRequest(TWebTransfer& transfer) {
  const std::wstring address = WideFromUtf8(transfer.Asked.Address.c_str());
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  wchar_t host[256] = {};
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) return false;
  // The path and query, without a fragment (which never goes to the server).
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  target = target.substr(0, target.find(L'#'));
  if (target.empty()) target = L"/";
  transfer.Connection = WinHttpConnect(Web.Session, host, parts.nPort, 0);
  if (!transfer.Connection) return false;
  const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  transfer.Request = WinHttpOpenRequest(transfer.Connection, L"GET", target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                        WINHTTP_DEFAULT_ACCEPT_TYPES, secure);
  if (!transfer.Request) return false;
  ++transfer.OpenRequests;
  // Every event of the request names its transfer, its closing included.
  DWORD_PTR context = reinterpret_cast<DWORD_PTR>(&transfer);
  WinHttpSetOption(transfer.Request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
  DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(transfer.Request, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
  const TWebTimeouts& limits = transfer.Asked.Timeouts;
  WinHttpSetTimeouts(transfer.Request, limits.ConnectMs, limits.ConnectMs, limits.TotalMs, limits.TotalMs);
  DWORD responseMs = static_cast<DWORD>(limits.TotalMs);
  WinHttpSetOption(transfer.Request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseMs, sizeof responseMs);
  return WinHttpSendRequest(transfer.Request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                            context) != FALSE;
}

void ReadMore(TWebTransfer& transfer) {
  const size_t wanted = std::min(sizeof transfer.Chunk, transfer.Asked.MaxBytes - transfer.Body.size());
  if (!WinHttpReadData(transfer.Request, transfer.Chunk, static_cast<DWORD>(wanted), nullptr)) Fail(transfer);
}

std::string Location(HINTERNET request) {
  DWORD bytes = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &bytes,
                      WINHTTP_NO_HEADER_INDEX);
  if (bytes == 0) return "";
  std::wstring location(bytes / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, location.data(), &bytes,
                           WINHTTP_NO_HEADER_INDEX))
    return "";
  return Utf8FromWide(location.c_str());
}

// The answer's headers have come: a redirect starts the next request,
// anything else is an answer whose body is read.
void OnHeaders(TWebTransfer& transfer) {
  DWORD status = 0;
  DWORD size = sizeof status;
  WinHttpQueryHeaders(transfer.Request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                      WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
  const std::string location = Location(transfer.Request);
  if (IsRedirectStatus(static_cast<int32_t>(status)) && !location.empty()) {
    const std::string next = RedirectTarget(transfer.Asked.Address, location, transfer.Redirects);
    CloseRequest(transfer);
    if (next.empty()) return Fail(transfer);
    ++transfer.Redirects;
    transfer.Asked.Address = next;
    if (!SendRequest(transfer)) Fail(transfer);
    return;
  }
  if (transfer.Asked.MaxBytes == 0) return Deliver(transfer);
  ReadMore(transfer);
}

void OnRead(TWebTransfer& transfer, DWORD bytes) {
  if (bytes == 0 || KeepBodyBytes(transfer.Body, transfer.Asked.MaxBytes, transfer.Chunk, bytes)) return Deliver(transfer);
  ReadMore(transfer);
}

void CALLBACK OnWinHttpEvent(HINTERNET handle, DWORD_PTR context, DWORD event, void* /*info*/, DWORD infoBytes) {
  auto* transfer = reinterpret_cast<TWebTransfer*>(context);
  if (!transfer) return;  // a connection's events
  std::lock_guard<std::recursive_mutex> lock(transfer->Lock);
  if (event == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) {
    --transfer->OpenRequests;
    return;
  }
  // Events of a request closed meanwhile (a redirect's, one past its time).
  if (transfer->Ended || handle != transfer->Request) return;
  switch (event) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
      if (!WinHttpReceiveResponse(transfer->Request, nullptr)) Fail(*transfer);
      break;
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      OnHeaders(*transfer);
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      OnRead(*transfer, infoBytes);
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      Fail(*transfer);
      break;
    default:
      break;
  }
}

// Worker: sends what is new, ends what is past its time (everything when
// stopping) and frees what WinHTTP has let go of. True while there is
// something left to do. Only the worker removes transfers, so the ones
// it saw stay while it looks at them without the engine's lock.
bool LookAtTransfers(bool stopping, TClock::time_point stopAsked) {
  const TClock::time_point now = TClock::now();
  std::vector<TWebTransfer*> seen;
  {
    std::lock_guard<std::mutex> lock(Web.Lock);
    for (auto& transfer : Web.Transfers) seen.push_back(transfer.get());
  }
  std::vector<TWebTransfer*> done;
  for (TWebTransfer* transfer : seen) {
    std::lock_guard<std::recursive_mutex> transferLock(transfer->Lock);
    if (!transfer->Sent && !stopping) {
      transfer->Sent = true;
      if (!SendRequest(*transfer)) Fail(*transfer);
    }
    if (!transfer->Ended && (stopping || now >= transfer->Deadline)) Fail(*transfer);
    if (transfer->Ended && transfer->OpenRequests == 0) done.push_back(transfer);
  }
  std::lock_guard<std::mutex> lock(Web.Lock);
  auto& transfers = Web.Transfers;
  transfers.erase(std::remove_if(transfers.begin(), transfers.end(),
                                 [&](const std::unique_ptr<TWebTransfer>& transfer) {
                                   return std::find(done.begin(), done.end(), transfer.get()) != done.end();
                                 }),
                  transfers.end());
  if (!stopping || transfers.empty()) return !stopping;
  if (now - stopAsked < ShutdownWait) return true;
  for (auto& transfer : transfers) Web.Abandoned.push_back(std::move(transfer));
  transfers.clear();
  return false;
}

void RunWorker() {
  TClock::time_point stopAsked;
  for (bool stopping = false;;) {
    {
      std::unique_lock<std::mutex> lock(Web.Lock);
      if (!stopping) Web.Wake.wait_for(lock, WorkerLookInterval, [] { return Web.Stopping || Web.NewTransfers; });
      Web.NewTransfers = false;
      if (!stopping && Web.Stopping) {
        stopping = true;
        stopAsked = TClock::now();
      }
    }
    if (!LookAtTransfers(stopping, stopAsked)) return;
    if (stopping) std::this_thread::sleep_for(WorkerLookInterval);
  }
}

bool StartEngine() {
  // A process that ends without ShutdownWeb (a FatalError during the game)
  // still stops the worker first: registered now, after every static object
  // was made, the hook runs before any of them is destroyed.
  if (!Web.ExitHookSet) Web.ExitHookSet = std::atexit(ShutdownWeb) == 0;
  Web.Session = WinHttpOpen(L"KWO", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
  if (!Web.Session) return false;
  WinHttpSetStatusCallback(Web.Session, OnWinHttpEvent,
                           WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0);
  Web.Stopping = false;
  Web.Worker = std::thread(RunWorker);
  return true;
}

}  // namespace

bool StartWebFetch(const char* address, size_t maxBytes, TWebAnswer answer) {
  if (!IsWebAddress(address)) return false;
  if (!Web.Session && !StartEngine()) return false;
  auto transfer = std::make_unique<TWebTransfer>();
  transfer->Asked = MakeFetchRequest(address, maxBytes, std::move(answer));
  transfer->Deadline = TClock::now() + std::chrono::milliseconds(transfer->Asked.Timeouts.TotalMs);
  {
    std::lock_guard<std::mutex> lock(Web.Lock);
    Web.Transfers.push_back(std::move(transfer));
    Web.NewTransfers = true;
  }
  Web.Wake.notify_one();
  return true;
}

void ShutdownWeb() {
  if (!Web.Session) return;
  {
    std::lock_guard<std::mutex> lock(Web.Lock);
    Web.Stopping = true;
  }
  Web.Wake.notify_one();
  Web.Worker.join();
  WinHttpSetStatusCallback(Web.Session, nullptr, 0, 0);
  WinHttpCloseHandle(Web.Session);
  Web.Session = nullptr;
}

}  // namespace vanu
