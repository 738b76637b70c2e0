/*
 * Fetches run through StartWebFetch against a local test server that serves a few fixed routes,
 * while the pure rules (IsWebAddress, RedirectTarget) and the browser opener are checked without a
 * network. TFetch hands the engine a callback that owns a token; when the engine destroys the
 * callback, the token dies and the weak pointer expires, so a test can wait for a transfer to end
 * whether or not it answered. The fixture's destructor shuts the web engine down and restores
 * default timeouts, so no transfer or setting outlives a test.
 */
#include "platform/web.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/web_rules.h"
#include "support/http_test_server.h"
#ifndef _WIN32
#include "platform/sdl/curl_library.h"
#endif

namespace vanu::test {
namespace {

using TReply = THttpTestServer::TReply;
using namespace std::chrono_literals;

// What one fetch did. Alive expires when the transfer has ended, answered or
// not: the engine then destroys the answer, and the token with it.
struct TFetch {
  // Shared by the test thread and the callback, which the engine may run on its own thread; the
  // mutex guards both fields.
  struct TOutcome {
    std::mutex Lock;
    bool Answered = false;
    std::string Body;
  };
  // The callback holds a copy too, so the outcome stays valid even if the TFetch is gone when the
  // answer arrives.
  std::shared_ptr<TOutcome> Outcome = std::make_shared<TOutcome>();
  std::weak_ptr<int> Alive;

  bool Start(const std::string& address, size_t maxBytes) {
    // The callback's capture is the token's only strong owner; once the engine destroys the
    // callback, Alive expires, and that is how Ended learns a transfer is over without any
    // completion hook.
    auto token = std::make_shared<int>(0);
    Alive = token;
    return StartWebFetch(address.c_str(), maxBytes,
                         [outcome = Outcome, token](std::vector<uint8_t>& body) {
                           std::lock_guard<std::mutex> lock(outcome->Lock);
                           outcome->Answered = true;
                           outcome->Body.assign(body.begin(), body.end());
                         });
  }
  // Also true straight after a refused start, because the refused callback is dropped at once.
  bool Ended() const { return Alive.expired(); }
  bool Answered() const {
    std::lock_guard<std::mutex> lock(Outcome->Lock);
    return Outcome->Answered;
  }
  std::string Body() const {
    std::lock_guard<std::mutex> lock(Outcome->Lock);
    return Outcome->Body;
  }
};

class WebFetch : public testing::Test {
 protected:
  // /loop redirects to itself, so it never settles; /to-file points off the web; /endless never
  // stops sending; /silent never replies.
  WebFetch() {
    Server.Route("/hello", TReply::Body, "hello world");
    Server.Route("/to-hello", TReply::Redirect, Server.Address("/hello"));
    Server.Route("/loop", TReply::Redirect, Server.Address("/loop"));
    Server.Route("/to-file", TReply::Redirect, "file:///etc/passwd");
    Server.Route("/endless", TReply::Endless);
    Server.Route("/silent", TReply::Silent);
  }
  // Ends anything still in flight, and undoes the shortened timeouts set in FailuresNeverAnswer.
  ~WebFetch() override {
    ShutdownWeb();
    SetWebTimeouts(TWebTimeouts{});
  }
  THttpTestServer Server;
};

TEST_F(WebFetch, AnswersKeepAtMostTheBytesAskedFor) {
  struct TCase {
    const char* Path;
    size_t MaxBytes;
    const char* Body;  // null: no answer
  };
  const std::string endless1000(1000, 'x');
  const TCase cases[] = {
      {"/hello", 100, "hello world"},
      {"/hello", 5, "hello"},
      {"/hello", 0, ""},              // nothing read, answered all the same
      {"/endless", 1000, endless1000.c_str()},
      {"/to-hello", 100, "hello world"},
      {"/nowhere", 100, "missing"},   // an error status is an answer
      {"/loop", 100, nullptr},        // too many redirects
      {"/to-file", 100, nullptr},     // a redirect off http and https
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Path) + " max " + std::to_string(c.MaxBytes));
    TFetch fetch;
    ASSERT_TRUE(fetch.Start(Server.Address(c.Path), c.MaxBytes));
    // The wait is for the callback to be destroyed, not for an answer, because a failed fetch
    // never answers.
    ASSERT_TRUE(WaitUntil([&] { return fetch.Ended(); }));
    EXPECT_EQ(fetch.Answered(), c.Body != nullptr);
    if (c.Body) {
      EXPECT_EQ(fetch.Body(), c.Body);
    }
  }
  const auto requests = Server.Requests();
  ASSERT_FALSE(requests.empty());
  for (const auto& request : requests) EXPECT_EQ(request.UserAgent, "KWO");
  // The loop was followed a few times, then given up.
  size_t loops = 0;
  for (const auto& request : requests) loops += request.Target == "/loop";
  // Each follow requests /loop again, so the first request plus MaxWebRedirects follows reach the
  // server before the next redirect is refused.
  EXPECT_EQ(loops, size_t{MaxWebRedirects + 1});
}

TEST_F(WebFetch, FailuresNeverAnswer) {
  // Short connect and total timeouts keep every failure below the two-second bound checked further
  // down.
  SetWebTimeouts(TWebTimeouts{500, 300});
  // Cutting the scheme and host off the server's address leaves its ":port", so the https address
  // below reaches the same plain-HTTP listener.
  const std::string port = Server.Address("").substr(std::string("http://127.0.0.1").size());
  const std::string addresses[] = {
      Server.Address("/silent"),                  // total timeout
      "https://127.0.0.1" + port + "/hello",      // no TLS there: the handshake fails
      "http://127.0.0.1:1/",                      // nobody listens
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    TFetch fetch;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(fetch.Start(address, 100));
    ASSERT_TRUE(WaitUntil([&] { return fetch.Ended(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(fetch.Answered());
  }
}

TEST_F(WebFetch, OnlyWebAddressesAreOpened) {
  struct TCase {
    const char* Address;
    bool Web;
  };
  const TCase cases[] = {
      {"http://127.0.0.1/", true},  {"HTTPS://127.0.0.1/", true}, {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/", false},  {"dict://127.0.0.1/", false}, {"gopher://127.0.0.1/", false},
      {"http:/127.0.0.1/", false},  {" http://127.0.0.1/", false}, {"", false},
      {nullptr, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Address ? c.Address : "null");
    EXPECT_EQ(IsWebAddress(c.Address), c.Web);
    if (c.Web) continue;
    TFetch fetch;
    // A refused fetch returns false and must not keep its callback, which is why Ended is checked
    // without any wait.
    EXPECT_FALSE(fetch.Start(c.Address ? c.Address : "", 100));
    EXPECT_TRUE(fetch.Ended());  // the answer was dropped at once
  }
  // The server saw nothing: refused addresses are never fetched, and the accepted ones here are
  // only classified.
  EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(WebFetch, ShutdownEndsTransfersInFlightWithinASecond) {
  TFetch silent, endless;
  ASSERT_TRUE(silent.Start(Server.Address("/silent"), 100));
  // A limit of 1 GiB keeps the endless transfer running until shutdown cuts it off.
  ASSERT_TRUE(endless.Start(Server.Address("/endless"), size_t{1} << 30));
  // Both requests must have reached the server, so that the shutdown meets transfers that are
  // really in flight.
  ASSERT_TRUE(WaitUntil([&] { return Server.Requests().size() == 2; }));
  const auto start = std::chrono::steady_clock::now();
  ShutdownWeb();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // Checked right after ShutdownWeb returns, with no wait, so shutdown must already have destroyed
  // both callbacks.
  EXPECT_TRUE(silent.Ended());
  EXPECT_TRUE(endless.Ended());
  EXPECT_FALSE(silent.Answered());
  EXPECT_FALSE(endless.Answered());

  // The engine starts again for the next fetch.
  TFetch again;
  ASSERT_TRUE(again.Start(Server.Address("/hello"), 100));
  ASSERT_TRUE(WaitUntil([&] { return again.Ended(); }));
  EXPECT_EQ(again.Body(), "hello world");
}

// A process that ends with a transfer in flight (a fatal error mid-game)
// exits with its own status: the worker is stopped on the way out.
TEST_F(WebFetch, ExitWithATransferInFlight) {
  // The server and the web worker run threads; the threadsafe style re-runs the test in a fresh
  // child instead of forking a threaded process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TFetch fetch;
        fetch.Start(Server.Address("/silent"), 100);
        WaitUntil([&] { return !Server.Requests().empty(); });
        std::exit(1);
      },
      testing::ExitedWithCode(1), "");
}

#ifndef _WIN32
// Without libcurl nothing is fetched, as when no server answers: the fetch
// is refused and its answer dropped, and stderr says why once. With libcurl
// back, fetches work again.
TEST_F(WebFetch, WithoutLibcurlNothingIsFetched) {
  // A library file that does not exist makes loading fail with the loader's own message, which the
  // expectation below quotes in full.
  SetCurlLibraryFile("libcurl-not-here.so.4");
  testing::internal::CaptureStderr();
  TFetch first, second;
  EXPECT_FALSE(first.Start(Server.Address("/hello"), 100));
  EXPECT_FALSE(second.Start(Server.Address("/hello"), 100));
  // Two refused fetches but a single line: the reason is reported only once.
  const std::string said = testing::internal::GetCapturedStderr();
  // Restoring the default file lets the later fetch load libcurl again.
  SetCurlLibraryFile(nullptr);
  EXPECT_EQ(said, "web open is unavailable, its requests go unanswered: libcurl-not-here.so.4: "
                  "cannot open shared object file: No such file or directory\n");
  EXPECT_TRUE(first.Ended());
  EXPECT_TRUE(second.Ended());
  EXPECT_TRUE(Server.Requests().empty());

  TFetch again;
  ASSERT_TRUE(again.Start(Server.Address("/hello"), 100));
  ASSERT_TRUE(WaitUntil([&] { return again.Ended(); }));
  EXPECT_EQ(again.Body(), "hello world");
}

#endif

TEST(WebRedirect, FollowsOnlyWebAddressesAFewTimes) {
  struct TCase {
    const char* From;
    const char* Location;
    int32_t Followed;
    const char* Target;  // "" : not followed
  };
  // Relative locations resolve against From: "//" takes only the scheme, "/" keeps scheme, host
  // and port, a bare name replaces the last path segment, "?" replaces only the query, and a host
  // without a path gains "/"; an upper-case scheme is accepted and kept as written, and a count
  // already at MaxWebRedirects refuses.
  const TCase cases[] = {
      {"http://a.test/x/y?q=1", "https://b.test/z", 0, "https://b.test/z"},
      {"https://a.test/x/y", "//b.test/z", 0, "https://b.test/z"},
      {"http://a.test:81/x/y?q=1", "/z?r=2", 0, "http://a.test:81/z?r=2"},
      {"http://a.test/x/y?q=1", "z", 0, "http://a.test/x/z"},
      {"http://a.test/x/y?q=1", "?r=2", 0, "http://a.test/x/y?r=2"},
      {"http://a.test", "z", 0, "http://a.test/z"},
      {"http://a.test/x", "HTTP://b.test/", MaxWebRedirects - 1, "HTTP://b.test/"},
      {"http://a.test/x", "http://b.test/", MaxWebRedirects, ""},
      {"http://a.test/x", "file:///etc/passwd", 0, ""},
      {"http://a.test/x", "javascript:alert(1)", 0, ""},
      {"http://a.test/x", "", 0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.From) + " -> " + c.Location);
    EXPECT_EQ(RedirectTarget(c.From, c.Location, c.Followed), c.Target);
  }
}

// Lives across tests, so the test below clears it before use.
std::vector<std::string> Opened;
bool RecordOpen(const char* address) {
  Opened.push_back(address);
  return true;
}

TEST(WebBrowser, OpensOnlyWebAddressesThroughTheOpener) {
  Opened.clear();
  // The recorder stands in for the system browser; rejected addresses never reach it, as the
  // recorded list shows.
  SetUrlOpener(RecordOpen);
  EXPECT_TRUE(OpenWebBrowser("https://127.0.0.1/scores?x=1"));
  EXPECT_FALSE(OpenWebBrowser("file:///etc/passwd"));
  EXPECT_FALSE(OpenWebBrowser("javascript:alert(1)"));
  SetUrlOpener(nullptr);
  EXPECT_EQ(Opened, std::vector<std::string>{"https://127.0.0.1/scores?x=1"});
}

}  // namespace
}  // namespace vanu::test
