// The render classes registered with fresh default materials, a list owning
// what a test makes, and a recording GL table installed for the test.
#pragma once

#include <gtest/gtest.h>

#include "core/class_ids.h"
#include "core/registry.h"
#include "models/meshes_init.h"
#include "render/material.h"
#include "render/render_commands.h"
#include "render/render_init.h"
#include "render/render_state.h"
#include "support/gl_recorder.h"
#include "support/test_components.h"

namespace vanu::test {

class RenderTest : public testing::Test {
 protected:
  RenderTest() {
    RegisterTestComponents();
    InitMeshes();
    InitRender();
    Owned = new TJComponentList();
  }
  ~RenderTest() override { delete Owned; }

  template <class T>
  T* New(TClassId id, TJComponentList* list = nullptr) {
    return MakeAs<T>(static_cast<int>(id), list ? list : Owned);
  }
  TMaterial* NewMaterial(int32_t layers = 0) {
    auto* material = New<TMaterial>(TClassId::Material);
    for (int32_t i = 0; i < layers; ++i) New<TMaterialTexture>(TClassId::MaterialTexture, material->Textures);
    return material;
  }
  // The calls of f alone.
  template <class F>
  std::vector<TGLCall> CallsOf(F f) {
    Recorder.Calls.clear();
    f();
    return Recorder.Calls;
  }

  TJComponentList* Owned = nullptr;
  TGLRecorder Recorder;
};

}  // namespace vanu::test
