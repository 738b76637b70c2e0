// A fresh application as TheApplication with the model and collision
// classes registered, helpers to make templates and spawn them, and a
// command that records which model's lists ran it.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
#include "core/class_ids.h"
#include "core/registry.h"
#include "models/collision.h"
#include "models/collision_init.h"
#include "models/model_commands.h"
#include "models/models.h"
#include "models/models_init.h"
#include "support/test_components.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu::test {

constexpr int RecordEventId = FirstTestClassId + 5;

// Appends (Tag, CurrentModel) to a shared log when executed.
class TRecordEvent : public TCommand {
 public:
  int32_t Tag = 0;
  static inline std::vector<std::pair<int32_t, TModel*>> Log;

  void DeclareProperties(TJPropertyList& list) override {
    TCommand::DeclareProperties(list);
    AddProperty(list, "Tag", OffsetOf(&Tag), pkInteger);
  }
  void Execute() override { Log.push_back({Tag, ModelContext.CurrentModel}); }
};

class ModelsTest : public testing::Test {
 protected:
  ModelsTest() {
    RegisterTestComponents();
    InitApplication();
    InitModels();
    InitCollision();
    RegisterComponentClass<TRecordEvent>(RecordEventId, "RecordEvent");
    ResetModelContext();
    TRecordEvent::Log.clear();
    TLoggingCommand::Log.clear();
    App = MakeAs<TJApplication>(61);
    BeginLiveModels();
    TheApplication = App;
    App->Time = 1;
  }
  ~ModelsTest() override { DestroyApplication(App); }

  // A template model in the application's content.
  TModel* AddTemplate(uint8_t category = 0) {
    auto* model = MakeAs<TModel>(14, App->Content);
    model->Category = category;
    return model;
  }
  // A spawn command for the template, appended to list (by default a list
  // the tests never run as a whole).
  TSpawnModel* AddSpawn(TModel* model, uint8_t mode = 0, TJComponentList* list = nullptr) {
    auto* spawn = MakeAs<TSpawnModel>(17, list ? list : App->OnBegin);
    spawn->Model = model;
    spawn->SpawnMode = mode;
    return spawn;
  }
  // Spawns the template (a clone by default) and returns the live model.
  TModel* Spawn(TModel* model, uint8_t mode = 0) {
    AddSpawn(model, mode)->Execute();
    return Live(model->Category).Last();
  }
  // Runs a TRemoveModel as the model's own lists would.
  void RunRemoveModel(TModel* model) {
    ModelContext.CurrentModel = model;
    static_cast<TCommand*>(Make(18, App->OnBegin))->Execute();
    ModelContext.CurrentModel = nullptr;
  }
  static TRecordEvent* AddRecord(TJComponentList* list, int32_t tag) {
    auto* record = MakeAs<TRecordEvent>(RecordEventId, list);
    record->Tag = tag;
    return record;
  }
  static std::vector<int32_t> RecordedTags() {
    std::vector<int32_t> tags;
    for (const auto& entry : TRecordEvent::Log) tags.push_back(entry.first);
    return tags;
  }
  TModelList& Live(uint8_t category) { return CategoryList(*ModelContext.Models, category); }
  std::vector<TModel*> LiveModels(uint8_t category) {
    TModelList& list = Live(category);
    return {list.Items, list.Items + list.Count};
  }
  // One update step of dt seconds, as the frame loop runs it.
  void Step(float dt = 0.1f) {
    App->Time += dt;
    App->DeltaTime = dt;
    UpdateStep(*App);
  }

  TJApplication* App = nullptr;
};

}  // namespace vanu::test
