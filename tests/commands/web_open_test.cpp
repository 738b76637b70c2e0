/*
 * Tests the web-open command end to end against a loopback test server: fetching a body into a
 * response array, building the address from a query array, refusing other schemes, dropping
 * answers for destroyed commands, shutting down mid-request, and opening addresses in the browser.
 * Each command's OnResponse holds a logging command, so a log entry "execute N" marks a delivered
 * answer. Execute only starts a request. Answers reach a command only when the test thread calls
 * RunCompletedRequests, as a frame would. Browser opens go to RecordOpen through SetUrlOpener, so
 * no real browser is started.
 */
#include "commands/web_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands_init.h"
#include "core/class_ids.h"
#include "expr/expr_init.h"
#include "expr/variables.h"
#include "platform/input.h"
#include "platform/web.h"
#include "support/http_test_server.h"
#include "support/test_components.h"

namespace vanu::test {
namespace {

using TReply = THttpTestServer::TReply;
using namespace std::chrono_literals;

constexpr int WebOpenId = static_cast<int>(TClassId::WebOpen);
constexpr int DefineArrayId = static_cast<int>(TClassId::DefineArray);
constexpr int DefineVariableId = static_cast<int>(TClassId::DefineVariable);

// The opener hook takes a plain function pointer, so the recorded addresses live in a global that
// the fixture clears for each test.
std::vector<std::string> Opened;
bool RecordOpen(const char* address) {
  Opened.push_back(address);
  return true;
}

// A loopback server, web-open commands whose OnResponse logs their tag, and
// arrays filled with a marker so that the cells an answer writes show.
class WebOpen : public testing::Test {
 protected:
  // Marker is larger than any byte, so a cell still holding it was never written by an answer,
  // while written cells hold values 0 to 255.
  static constexpr uint32_t Marker = 0xABCD;

  // Registration and init run before any command is made, and the static log, the recorded opens
  // and the key states are reset because they outlive a single test.
  WebOpen() {
    RegisterTestComponents();
    InitExpressions();
    InitCommands();
    ResetInput();
    TLoggingCommand::Log.clear();
    Opened.clear();
    SetUrlOpener(RecordOpen);
    Server.Route("/eleven", TReply::Body, "hello world");
    Server.Route("/two", TReply::Body, "ok");
    Server.Route("/q", TReply::Body, "q");
    Server.Route("/silent", TReply::Silent);
    Server.Route("/delayed", TReply::Delayed, "late");
  }
  // Requests are shut down before the owned components are destroyed, and timeouts and the opener
  // go back to their defaults so the next test starts from the same state.
  ~WebOpen() override {
    ShutdownWebRequests();
    SetWebTimeouts(TWebTimeouts{});
    SetUrlOpener(nullptr);
    for (TJComponent* c : Owned) DestroyComponent(c);
    ResetInput();
  }

  TWebOpen* NewWebOpen(const std::string& path, int32_t tag) {
    // A bare path gets the test server's address in front, while anything containing "://" is used
    // as given; Urls keeps each string because the command stores only its c_str pointer.
    Urls.push_back(path.find("://") == std::string::npos ? Server.Address(path) : path);
    auto* command = MakeAs<TWebOpen>(WebOpenId);
    command->Url = Urls.back().c_str();
    MakeAs<TLoggingCommand>(LoggingCommandId, command->OnResponse)->Tag = tag;
    Owned.push_back(command);
    return command;
  }
  TDefineArray* NewArray(const std::vector<uint32_t>& cells) {
    auto* array = MakeAs<TDefineArray>(DefineArrayId);
    // Extent1 is the cell count that ArrayCellCount later reports back in Cells.
    array->Extent1 = static_cast<int32_t>(cells.size());
    std::copy(cells.begin(), cells.end(), ArrayData(*array));
    Owned.push_back(array);
    return array;
  }
  TDefineArray* NewMarkedArray(size_t size) { return NewArray(std::vector<uint32_t>(size, Marker)); }

  // Runs the answers as the frame does, until the log has `count` entries
  // (at most 5 s).
  static bool RunUntilLogged(size_t count) {
    // RunCompletedRequests is called only when HasCompletedRequests says an answer is waiting, and
    // the predicate is polled until the log is long enough or WaitUntil gives up.
    return WaitUntil([&] {
      if (HasCompletedRequests()) RunCompletedRequests();
      return TLoggingCommand::Log.size() >= count;
    });
  }
  static std::vector<uint32_t> Cells(TDefineArray* array) {
    const uint32_t* cells = ArrayData(*array);
    return std::vector<uint32_t>(cells, cells + ArrayCellCount(*array));
  }
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const auto& request : Server.Requests()) targets.push_back(request.Target);
    return targets;
  }

  THttpTestServer Server;
  std::vector<std::string> Urls;
  std::vector<TJComponent*> Owned;
};

using Log = std::vector<std::string>;

// The 11-byte "hello world" is cut to the 5 cells of its array with no terminator, while "ok" in
// 10 cells is followed by one 0 cell and the other 7 keep Marker.
TEST_F(WebOpen, BodiesFillTheResponseArrayOneByteACell) {
  TWebOpen* eleven = NewWebOpen("/eleven", 1);
  TDefineArray* five = NewMarkedArray(5);
  eleven->ResponseArray = five;
  TWebOpen* two = NewWebOpen("/two", 2);
  TDefineArray* ten = NewMarkedArray(10);
  two->ResponseArray = ten;

  eleven->Execute();
  eleven->Execute();  // busy: no second request
  EXPECT_EQ(eleven->Busy, 1);
  ASSERT_TRUE(RunUntilLogged(1));
  two->Execute();
  ASSERT_TRUE(RunUntilLogged(2));
  for (int frame = 0; frame < 5; ++frame) RunCompletedRequests();  // nothing more comes

  EXPECT_EQ(TLoggingCommand::Log, (Log{"execute 1", "execute 2"}));
  EXPECT_EQ(Cells(five), (std::vector<uint32_t>{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(Cells(ten), (std::vector<uint32_t>{'o', 'k', 0, Marker, Marker, Marker, Marker, Marker, Marker, Marker}));
  EXPECT_EQ(eleven->Busy, 0);
  EXPECT_EQ(two->Busy, 0);
  // Only one "/eleven" target shows that the second Execute while Busy sent nothing.
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/eleven", "/two"}));
  for (const auto& request : Server.Requests()) EXPECT_EQ(request.UserAgent, "KWO");

  // Answered, it fetches again.
  eleven->Execute();
  ASSERT_TRUE(RunUntilLogged(3));
  EXPECT_EQ(Targets().size(), 3u);
}

TEST_F(WebOpen, QueryCellsAreAppendedToTheAddress) {
  struct TCase {
    std::vector<uint32_t> Cells;
    const char* Appended;
  };
  // Each cell contributes only its low byte, text stops at a zero low byte or at the array's end,
  // and space, newline, 0x7F and 0xC3 are percent-encoded in uppercase hex while letters and
  // digits pass through.
  const TCase cases[] = {
      {{'4', '2', 0}, "42"},
      {{'4', '2'}, "42"},                      // the array's end
      {{256 + 'A', 'B'}, "AB"},                // only the low byte counts
      {{'A', 256, 'B'}, "A"},                  // a low byte of 0 ends the text
      {{'A', 0, 'B'}, "A"},
      {{'a', ' ', 'b', '\n', 0x7F, 0xC3}, "a%20b%0A%7F%C3"},
  };
  for (const TCase& c : cases) {
    char address[WebAddressSize];
    BuildWebAddress("http://h/q?x=", NewArray(c.Cells), address);
    EXPECT_EQ(std::string(address), std::string("http://h/q?x=") + c.Appended);
  }

  // Bounds: 1022 cells at most; 1023 characters at most, an encoded byte
  // dropped whole; no Url at all.
  char address[WebAddressSize];
  BuildWebAddress("", NewArray(std::vector<uint32_t>(2000, 'a')), address);
  EXPECT_EQ(std::string(address), std::string(MaxQueryCells, 'a'));
  // 1021 characters plus "b" makes 1022; the space would add "%20", reaching 1025 past the 1023
  // limit, so it is dropped and "c" after it is not appended either.
  const std::string url(1021, 'u');
  BuildWebAddress(url.c_str(), NewArray({'b', ' ', 'c'}), address);
  EXPECT_EQ(std::string(address), url + "b");
  // With no query array the Url alone is cut to WebAddressSize - 1 characters.
  BuildWebAddress(std::string(1500, 'u').c_str(), nullptr, address);
  EXPECT_EQ(std::string(address), std::string(WebAddressSize - 1, 'u'));
  BuildWebAddress(nullptr, NewArray({'x'}), address);
  EXPECT_EQ(std::string(address), "x");

  // And over the wire.
  TWebOpen* query = NewWebOpen("/q?x=", 1);
  query->QueryArray = NewArray({'4', '2', 0});
  query->Execute();
  ASSERT_TRUE(RunUntilLogged(1));
  EXPECT_EQ(Targets(), std::vector<std::string>{"/q?x=42"});
}

// Only "/silent" reaches the server, so the file, ftp and gopher addresses are refused before any
// request. Even after the silent request times out, all four stay Busy and never run OnResponse.
TEST_F(WebOpen, FailedRequestsStayBusyAndNeverRespond) {
  SetWebTimeouts(TWebTimeouts{500, 300});
  std::vector<TWebOpen*> commands;
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "/silent"})
    commands.push_back(NewWebOpen(url, 1));
  for (TWebOpen* command : commands) command->Execute();
  std::this_thread::sleep_for(600ms);  // the silent server's request has timed out
  for (TWebOpen* command : commands) {
    command->Execute();  // still busy: nothing starts
    EXPECT_EQ(command->Busy, 1);
  }
  RunCompletedRequests();
  EXPECT_TRUE(TLoggingCommand::Log.empty());
  EXPECT_EQ(Targets(), std::vector<std::string>{"/silent"});
}

TEST_F(WebOpen, ResponsesReachOnlyArraysAndLiveCommands) {
  // Not an array: nothing is written, OnResponse runs.
  TWebOpen* variable = NewWebOpen("/two", 1);
  // A response target that is not a TDefineArray receives no bytes, yet OnResponse still runs.
  auto* notArray = MakeAs<TDefineVariable>(DefineVariableId);
  Owned.push_back(notArray);
  notArray->IntValue = 7;
  variable->ResponseArray = notArray;
  variable->Execute();
  ASSERT_TRUE(RunUntilLogged(1));
  EXPECT_EQ(notArray->IntValue, 7);

  // Destroyed in flight, and destroyed with its answer waiting: with their
  // arrays, as when a model that holds both is removed.
  TWebOpen* inFlight = NewWebOpen("/delayed", 2);
  TWebOpen* waiting = NewWebOpen("/two", 3);
  for (TWebOpen* command : {inFlight, waiting}) {
    command->ResponseArray = NewMarkedArray(100);
    command->Execute();
  }
  // Execution continues once at least one answer is waiting, so "waiting" is destroyed with its
  // answer already complete while "/delayed" is still in flight.
  ASSERT_TRUE(WaitUntil(HasCompletedRequests));
  // Each array is destroyed before its command. Both are then taken out of Owned so the fixture
  // does not destroy them a second time.
  const std::vector<TJComponent*> doomed = {inFlight->ResponseArray, inFlight, waiting->ResponseArray, waiting};
  for (TJComponent* c : doomed) {
    DestroyComponent(c);
    std::erase(Owned, c);
  }
  std::this_thread::sleep_for(500ms);  // the delayed answer has come
  RunCompletedRequests();
  // Only the destroy entries appear, so neither answer, early or late, reached its destroyed
  // command.
  EXPECT_EQ(TLoggingCommand::Log, (Log{"execute 1", "destroy 2", "destroy 3"}));
}

TEST_F(WebOpen, ShutdownWithARequestInFlight) {
  TWebOpen* silent = NewWebOpen("/silent", 1);
  silent->ResponseArray = NewMarkedArray(4);
  silent->Execute();
  // Shutdown starts only after the server has seen the request, so it really runs with a request
  // in flight to a server that never answers.
  ASSERT_TRUE(WaitUntil([&] { return !Server.Requests().empty(); }));
  const auto start = std::chrono::steady_clock::now();
  ShutdownWebRequests();
  // ShutdownWebRequests must return within a second instead of waiting for the silent server.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  RunCompletedRequests();
  EXPECT_EQ(silent->Busy, 1);
  EXPECT_TRUE(TLoggingCommand::Log.empty());
}

// With OpenInBrowser set, each Execute passes the encoded address to the opener and releases held
// keys, including the left mouse button, which IsKeyDown reads as '{'. Busy stays 0, so every call
// opens again, and the server sees no request.
TEST_F(WebOpen, BrowserModeReleasesTheKeysAndOpensEveryTime) {
  TWebOpen* browser = NewWebOpen("https://127.0.0.1/scores?name=", 1);
  browser->OpenInBrowser = 255;
  browser->QueryArray = NewArray({'J', 'o', ' ', 'e', 0});
  SetKeyState('A', true);
  SetKeyState(LeftMouseButtonKey, true);
  ASSERT_TRUE(IsKeyDown('A') && IsKeyDown('{'));
  browser->Execute();
  EXPECT_FALSE(IsKeyDown('A'));
  EXPECT_FALSE(IsKeyDown('{'));
  browser->Execute();
  EXPECT_EQ(browser->Busy, 0);
  EXPECT_EQ(Opened, std::vector<std::string>(2, "https://127.0.0.1/scores?name=Jo%20e"));

  // A refused address opens nothing and leaves the keys alone.
  TWebOpen* file = NewWebOpen("file:///etc/passwd", 2);
  file->OpenInBrowser = 255;
  SetKeyState('A', true);
  file->Execute();
  EXPECT_TRUE(IsKeyDown('A'));
  EXPECT_EQ(Opened.size(), 2u);
  RunCompletedRequests();
  EXPECT_TRUE(TLoggingCommand::Log.empty());
  EXPECT_TRUE(Server.Requests().empty());
}

}  // namespace
}  // namespace vanu::test
