// Meshes for tests: the mesh, expression and command classes registered, a
// mesh in a content list with producers appended in order, and its
// refresh.
#pragma once

#include <gtest/gtest.h>

#include "commands/commands_init.h"
#include "core/class_ids.h"
#include "core/registry.h"
#include "expr/expr_init.h"
#include "models/mesh.h"
#include "models/mesh_expression.h"
#include "models/mesh_producers.h"
#include "models/meshes_init.h"
#include "support/test_components.h"

namespace vanu::test {

class MeshTest : public testing::Test {
 protected:
  MeshTest() {
    RegisterTestComponents();
    InitExpressions();
    InitMeshes();
    InitCommands();
    Content = new TJComponentList();
    Mesh = MakeAs<TMesh>(static_cast<int>(TClassId::Mesh), Content);
  }
  ~MeshTest() override { delete Content; }

  template <class T>
  T* AddProducer(TClassId id) {
    return MakeAs<T>(static_cast<int>(id), Mesh->Producers);
  }
  TMeshBox* AddBox(int32_t segmentsX, int32_t segmentsY, bool planeOnly) {
    auto* box = AddProducer<TMeshBox>(TClassId::MeshBox);
    box->SegmentsX = segmentsX;
    box->SegmentsY = segmentsY;
    box->PlaneOnly = planeOnly ? 255 : 0;
    return box;
  }
  TMeshSphere* AddSphere(int32_t axisPoints, int32_t slices) {
    auto* sphere = AddProducer<TMeshSphere>(TClassId::MeshSphere);
    sphere->AxisPoints = axisPoints;
    sphere->Slices = slices;
    return sphere;
  }
  // Destroys the producers (clearing the list would only drop them).
  void ClearProducers() {
    while (Mesh->Producers->Count > 0) DestroyComponent(Mesh->Producers->Last());
  }
  int32_t TriangleCount() const { return Mesh->IndexCount / 3; }

  TJComponentList* Content = nullptr;
  TMesh* Mesh = nullptr;
};

}  // namespace vanu::test
