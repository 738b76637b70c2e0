/*
 * Checks that a frame step delivers the reply of an answered fetch to its handler, and that
 * closing the platform promptly ends a fetch the server never answers, without running its
 * handler.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <string>

#include "commands/commands_init.h"
#include "commands/web_open.h"
#include "core/class_ids.h"
#include "runtime/game.h"
#include "support/http_test_server.h"
#include "tests/app/app_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;
using TReply = THttpTestServer::TReply;

// The frame runs the answers of fetches started from the game's lists; the
// platform's shut-down ends those still waiting for one.
TEST_F(AppTest, UpdateStepRunsAnsweredFetchesAndClosingEndsTheRest) {
  InitCommands();
  THttpTestServer server;
  server.Route("/answer", TReply::Body, "x");
  server.Route("/silent", TReply::Silent);
  const std::string urls[] = {server.Address("/answer"), server.Address("/silent")};
  for (int32_t i = 0; i < 2; ++i) {
    auto* command = MakeAs<TWebOpen>(static_cast<int>(TClassId::WebOpen), App->Content);
    command->Url = urls[i].c_str();
    AddLog(command->OnResponse, i + 1);
    command->Execute();
  }
  // Polls until the answered fetch has logged and the server has seen both requests, so the silent
  // fetch is surely pending when the platform closes.
  ASSERT_TRUE(WaitUntil([&] {
    UpdateStep(*App);
    return !TLoggingCommand::Log.empty() && server.Requests().size() == 2;
  }));
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 1"));

  const auto start = std::chrono::steady_clock::now();
  // The silent route only lets go when the client's end closes or the server stops, so a slow
  // close here would mean the shut-down waited on it.
  ClosePlatform(*App);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // A step after closing must run nothing for the ended fetch: the log keeps only the first
  // handler's entry.
  UpdateStep(*App);
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 1"));
}

}  // namespace
}  // namespace vanu::test
