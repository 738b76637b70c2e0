// The web transfer engine on libcurl's multi interface: one worker thread
// drives every transfer at once; the main thread only hands it new fetches
// and wakes it. libcurl is opened by the first fetch (platform/curl_library.h);
// without it every fetch fails as if no server answered.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/sdl/curl_library.h"
#include "platform/web.h"
#include "platform/web_rules.h"

namespace vanu {

namespace {

// One fetch, from StartWebFetch until it ends. Everything but the queueing is
// touched by the worker thread only.
struct TWebTransfer {
  TFetchRequest Asked;
  CURL* Easy = nullptr;
  std::vector<uint8_t> Body;  // never longer than MaxBytes
  bool Full = false;          // MaxBytes have come, so the transfer was ended on purpose
};

using TTransfers = std::vector<std::unique_ptr<TWebTransfer>>;

// The engine, live from the first fetch until ShutdownWeb.
// Hand-over main thread -> worker: Queue and Stopping, under Lock; the main
// thread then calls curl_multi_wakeup (libcurl allows it from any thread).
// Multi's transfers (Running) belong to the worker alone.
struct TWebEngine {
  const TCurlLibrary* Curl = nullptr;
  std::mutex Lock;
  TTransfers Queue;
  bool Stopping = false;
  CURLM* Multi = nullptr;
  std::thread Worker;
  TTransfers Running;
  bool ExitHookSet = false;
};
TWebEngine Web;

// The worker sleeps at most this long when nothing happens; a wake-up from
// the main thread ends the wait at once.
constexpr int WorkerPollMs = 1000;

// libcurl's body sink. Keeps bytes up to MaxBytes; once it has them all it
// answers with fewer bytes than it was given, which makes libcurl end the
// transfer instead of reading any further.
size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<TWebTransfer*>(user);
  const size_t bytes = size * count;
  if (!KeepBodyBytes(transfer->Body, transfer->Asked.MaxBytes, reinterpret_cast<const uint8_t*>(data), bytes)) return bytes;
  transfer->Full = true;
  return 0;
}

// A libcurl handle for the transfer, or null when libcurl cannot make one.
CURL* MakeEasy(TWebTransfer& transfer) {
  const TCurlLibrary& curl = *Web.Curl;
  CURL* easy = curl.EasyInit();
  if (!easy) return nullptr;
  curl.EasySetopt(easy, CURLOPT_URL, transfer.Asked.Address.c_str());
  curl.EasySetopt(easy, CURLOPT_USERAGENT, "KWO");
  curl.EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.EasySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.EasySetopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(MaxWebRedirects));
  curl.EasySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.EasySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.EasySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.Asked.Timeouts.ConnectMs));
  curl.EasySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.Asked.Timeouts.TotalMs));
  // Timeouts by signal would hit whichever thread the signal lands on.
  curl.EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  // A name lookup still running at shut-down is left to finish on its own
  // thread rather than waited for, so shutting down never waits on DNS.
  curl.EasySetopt(easy, CURLOPT_QUICK_EXIT, 1L);
  curl.EasySetopt(easy, CURLOPT_WRITEFUNCTION, KeepBody);
  curl.EasySetopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl.EasySetopt(easy, CURLOPT_PRIVATE, &transfer);
  return easy;
}

void EndTransfer(TWebTransfer& transfer) {
  Web.Curl->MultiRemoveHandle(Web.Multi, transfer.Easy);
  Web.Curl->EasyCleanup(transfer.Easy);
  transfer.Easy = nullptr;
}

// Worker: moves the queued fetches into Multi. False when the engine is
// stopping.
bool AdmitQueued() {
  TTransfers queued;
  {
    std::lock_guard<std::mutex> lock(Web.Lock);
    if (Web.Stopping) return false;
    queued.swap(Web.Queue);
  }
  for (auto& transfer : queued) {
    transfer->Easy = MakeEasy(*transfer);
    if (!transfer->Easy) continue;  // dropped: it counts as a failed fetch
    Web.Curl->MultiAddHandle(Web.Multi, transfer->Easy);
    Web.Running.push_back(std::move(transfer));
  }
  return true;
}

// Worker: ends the transfers libcurl has finished and answers those a server
// answered. A transfer the body sink ended was answered too.
void FinishDone() {
  int left = 0;
  while (CURLMsg* message = Web.Curl->MultiInfoRead(Web.Multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    TWebTransfer* transfer = nullptr;
    Web.Curl->EasyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    EndTransfer(*transfer);  // message is gone after this
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer->Full))
      transfer->Asked.Answer(transfer->Body);
    auto done = std::find_if(Web.Running.begin(), Web.Running.end(),
                             [&](const auto& t) { return t.get() == transfer; });
    Web.Running.erase(done);
  }
}

void RunWorker() {
  while (AdmitQueued()) {
    int running = 0;
    Web.Curl->MultiPerform(Web.Multi, &running);
    FinishDone();
    Web.Curl->MultiPoll(Web.Multi, nullptr, 0, WorkerPollMs, nullptr);
  }
  for (auto& transfer : Web.Running) EndTransfer(*transfer);
  Web.Running.clear();
}

bool StartEngine() {
  // A process that ends without ShutdownWeb (a FatalError during the game)
  // still stops the worker first: registered now, after every static object
  // was made, the hook runs before any of them is destroyed.
  if (!Web.ExitHookSet) Web.ExitHookSet = std::atexit(ShutdownWeb) == 0;
  Web.Curl = OpenCurlLibrary();
  if (!Web.Curl) return false;
  if (Web.Curl->GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
  Web.Multi = Web.Curl->MultiInit();
  if (!Web.Multi) {
    Web.Curl->GlobalCleanup();
    return false;
  }
  Web.Stopping = false;
  Web.Worker = std::thread(RunWorker);
  return true;
}

}  // namespace

bool StartWebFetch(const char* address, size_t maxBytes, TWebAnswer answer) {
  if (!IsWebAddress(address)) return false;
  if (!Web.Multi && !StartEngine()) return false;
  auto transfer = std::make_unique<TWebTransfer>();
  transfer->Asked = MakeFetchRequest(address, maxBytes, std::move(answer));
  {
    std::lock_guard<std::mutex> lock(Web.Lock);
    Web.Queue.push_back(std::move(transfer));
  }
  Web.Curl->MultiWakeup(Web.Multi);
  return true;
}

void ShutdownWeb() {
  if (!Web.Multi) return;
  {
    std::lock_guard<std::mutex> lock(Web.Lock);
    Web.Stopping = true;
  }
  Web.Curl->MultiWakeup(Web.Multi);
  Web.Worker.join();
  Web.Queue.clear();
  Web.Curl->MultiCleanup(Web.Multi);
  Web.Multi = nullptr;
  Web.Curl->GlobalCleanup();
}

}  // namespace vanu
