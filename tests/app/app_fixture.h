// A fresh application as TheApplication, with the test classes registered
// and a command that records what the application shows when it runs.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/app_init.h"
#include "app/app_state.h"
#include "app/application.h"
#include "core/registry.h"
#include "support/test_components.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu::test {

constexpr int RecordAppId = FirstTestClassId + 4;

// Appends the application's current state and pass index to shared logs
// when executed.
class TRecordApp : public TCommand {
 public:
  static inline std::vector<TAppState*> States;
  static inline std::vector<int32_t> PassIndices;
  void Execute() override {
    States.push_back(TheApplication->CurrentState);
    PassIndices.push_back(TheApplication->PassIndex);
  }
};

class AppTest : public testing::Test {
 protected:
  AppTest() {
    RegisterTestComponents();
    InitApplication();
    RegisterComponentClass<TRecordApp>(RecordAppId, "RecordApp");
    TLoggingCommand::Log.clear();
    TRecordApp::States.clear();
    TRecordApp::PassIndices.clear();
    App = MakeAs<TJApplication>(61);
    BeginLiveModels();
    TheApplication = App;
  }
  ~AppTest() override { DestroyApplication(App); }

  // A logging command with this tag appended to list.
  static void AddLog(TJComponentList* list, int32_t tag) {
    MakeAs<TLoggingCommand>(LoggingCommandId, list)->Tag = tag;
  }
  TAppState* AddState() { return MakeAs<TAppState>(62, App->States); }

  TJApplication* App = nullptr;
};

}  // namespace vanu::test
