/*
 * Registers the plain mesh and its three producers with the component registry, each under its own
 * TClassId.
 */
#include "models/meshes_init.h"

#include "core/registry.h"
#include "models/mesh.h"
#include "models/mesh_expression.h"
#include "models/mesh_producers.h"

namespace vanu {

void InitMeshes() {
  RegisterComponentClass<TMesh>(TClassId::Mesh);
  RegisterComponentClass<TMeshBox>(TClassId::MeshBox);
  RegisterComponentClass<TMeshSphere>(TClassId::MeshSphere);
  RegisterComponentClass<TMeshExpression>(TClassId::MeshExpression);
}

}  // namespace vanu
