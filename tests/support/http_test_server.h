// A small HTTP server for tests of web fetching: it listens on 127.0.0.1 at
// a port the system picks, answers each path with a reply the test sets, and
// records what arrived. It never waits on a socket longer than 100 ms at a
// time and stops by itself (closing every connection and joining its
// threads) when it is destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vanu::test {

// Polls done() every 10 ms for at most 5 s, for tests that wait on a
// transfer; returns its last answer.
template <class Done>
bool WaitUntil(Done done) {
  for (int step = 0; step < 500; ++step) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

class THttpTestServer {
 public:
  enum class TReply {
    Body,      // 200 with Data as the body
    Redirect,  // 302 to the address in Data
    Delayed,   // 200 with Data as the body, after 300 ms
    Silent,    // reads the request and never answers
    Endless,   // 200 and a body that never ends
  };

  struct TRequestSeen {
    std::string Target;     // path and query, as in the request line
    std::string UserAgent;  // empty when the request had none
  };

  THttpTestServer();
  ~THttpTestServer();

  // Paths without a route get a 404 with the body "missing".
  void Route(const std::string& path, TReply reply, const std::string& data = "");
  // "http://127.0.0.1:<port>" followed by path.
  std::string Address(const std::string& path) const;
  std::vector<TRequestSeen> Requests() const;

 private:
  struct TRoute {
    TReply Reply = TReply::Body;
    std::string Data;
  };

  void Listen();
  void Serve(int connection);
  std::optional<TRoute> RouteFor(const std::string& target) const;  // by path, without the query

  int Socket = -1;
  int32_t Port = 0;
  std::atomic<bool> Stopping{false};
  mutable std::mutex Lock;  // guards Routes, Seen and Connections
  std::map<std::string, TRoute> Routes;
  std::vector<TRequestSeen> Seen;
  std::vector<std::thread> Connections;
  std::thread Listener;
};

}  // namespace vanu::test
