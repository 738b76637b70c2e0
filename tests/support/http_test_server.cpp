#include "http_test_server.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#include <strings.h>

#include <chrono>
#include <cstdlib>

namespace vanu::test {

namespace {

#ifdef _WIN32
// Winsock's names for what the server uses. Sockets fit the int the class
// keeps: Windows gives out small handle values.
using socklen_t = int;
constexpr int MSG_NOSIGNAL = 0;  // Windows has no SIGPIPE
constexpr int MSG_DONTWAIT = 0;  // every send is preceded by a wait for room
int poll(pollfd* entries, unsigned long count, int timeoutMs) { return WSAPoll(entries, count, timeoutMs); }
int close(int socket) { return closesocket(static_cast<SOCKET>(socket)); }
int OpenSocket() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) return -1;
  const SOCKET handle = socket(AF_INET, SOCK_STREAM, 0);
  return handle == INVALID_SOCKET ? -1 : static_cast<int>(handle);
}
#else
int OpenSocket() { return socket(AF_INET, SOCK_STREAM, 0); }
#endif

constexpr int WaitStepMs = 100;

// Waits up to one step for the socket to become readable (or closed), or
// writable.
bool Ready(int socket, short events) {
  pollfd entry{};
  entry.fd = socket;
  entry.events = events;
  return poll(&entry, 1, WaitStepMs) > 0;
}

// Sends everything unless the peer has gone or the server stops; a client
// that stops reading blocks it one step at a time. Never raises SIGPIPE.
bool SendAll(int socket, const std::string& text, const std::atomic<bool>& stopping) {
  size_t sent = 0;
  while (sent < text.size()) {
    if (stopping) return false;
    if (!Ready(socket, POLLOUT)) continue;
    const auto n = send(socket, text.data() + sent, static_cast<int>(text.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The value of a header line of the request ("" when absent).
std::string HeaderValue(const std::string& request, const char* name) {
  const std::string key = std::string("\r\n") + name + ":";
  for (size_t at = request.find("\r\n"); at != std::string::npos; at = request.find("\r\n", at + 2)) {
    if (strncasecmp(request.c_str() + at, key.c_str(), key.size()) != 0) continue;
    size_t begin = at + key.size();
    while (begin < request.size() && request[begin] == ' ') ++begin;
    return request.substr(begin, request.find("\r\n", begin) - begin);
  }
  return "";
}

std::string Answer(const char* status, const std::string& body, const std::string& extra = "") {
  return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

}  // namespace

THttpTestServer::THttpTestServer() {
  Socket = OpenSocket();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the system picks a free port
  socklen_t size = sizeof(address);
  if (Socket < 0 || bind(Socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(Socket, 16) != 0 || getsockname(Socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    std::abort();  // a test machine without loopback networking cannot run these tests
  Port = ntohs(address.sin_port);
  Listener = std::thread([this] { Listen(); });
}

THttpTestServer::~THttpTestServer() {
  Stopping = true;
  Listener.join();
  for (std::thread& connection : Connections) connection.join();
  close(Socket);
}

void THttpTestServer::Route(const std::string& path, TReply reply, const std::string& data) {
  std::lock_guard<std::mutex> lock(Lock);
  Routes[path] = TRoute{reply, data};
}

std::string THttpTestServer::Address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port) + path;
}

std::vector<THttpTestServer::TRequestSeen> THttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(Lock);
  return Seen;
}

std::optional<THttpTestServer::TRoute> THttpTestServer::RouteFor(const std::string& target) const {
  std::lock_guard<std::mutex> lock(Lock);
  auto found = Routes.find(target.substr(0, target.find('?')));
  if (found == Routes.end()) return std::nullopt;
  return found->second;
}

void THttpTestServer::Listen() {
  while (!Stopping) {
    if (!Ready(Socket, POLLIN)) continue;
    const auto accepted = accept(Socket, nullptr, nullptr);
    const int connection = static_cast<int>(accepted);
    if (connection < 0) continue;
    std::lock_guard<std::mutex> lock(Lock);
    Connections.emplace_back([this, connection] {
      Serve(connection);
      close(connection);
    });
  }
}

void THttpTestServer::Serve(int connection) {
  std::string request;
  char chunk[1024];
  while (request.find("\r\n\r\n") == std::string::npos) {
    if (Stopping) return;
    if (!Ready(connection, POLLIN)) continue;
    const auto n = recv(connection, chunk, sizeof(chunk), 0);
    if (n <= 0) return;
    request.append(chunk, static_cast<size_t>(n));
  }
  const size_t targetStart = request.find(' ') + 1;
  const std::string target = request.substr(targetStart, request.find(' ', targetStart) - targetStart);
  {
    std::lock_guard<std::mutex> lock(Lock);
    Seen.push_back({target, HeaderValue(request, "User-Agent")});
  }
  const std::optional<TRoute> route = RouteFor(target);
  if (!route) {
    SendAll(connection, Answer("404 Not Found", "missing"), Stopping);
    return;
  }
  switch (route->Reply) {
    case TReply::Body:
      SendAll(connection, Answer("200 OK", route->Data), Stopping);
      return;
    case TReply::Redirect:
      SendAll(connection, Answer("302 Found", "", "Location: " + route->Data + "\r\n"), Stopping);
      return;
    case TReply::Delayed:
      for (int step = 0; step < 3 && !Stopping; ++step)
        std::this_thread::sleep_for(std::chrono::milliseconds(WaitStepMs));
      SendAll(connection, Answer("200 OK", route->Data), Stopping);
      return;
    case TReply::Silent:
      // Until the client gives up (its end closes: readable, recv 0) or the
      // server stops.
      while (!Stopping)
        if (Ready(connection, POLLIN) && recv(connection, chunk, sizeof(chunk), 0) <= 0) return;
      return;
    case TReply::Endless: {
      if (!SendAll(connection, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", Stopping)) return;
      const std::string block(16384, 'x');
      while (SendAll(connection, block, Stopping)) {
      }
      return;
    }
  }
}

}  // namespace vanu::test
