/*
 * Tests the render commands on the recording GL table. Each test builds commands in the fixture's
 * owned list or a parent's child list, runs Execute inside CallsOf, and compares the recorded GL
 * calls with the expected ones. The cases cover the transform's call order, a group pushing and
 * popping around its children and passing Update on to them, the sprite's unit quad, and meshes
 * drawn from client memory or from bound buffers.
 */
#include <gmock/gmock.h>

#include "models/mesh.h"
#include "models/mesh_producers.h"
#include "render/drawing.h"
#include "tests/render/render_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;

// Rotate is given in turns, so 0.25 gives 90 degrees, -0.5 gives -180 and 0.125 gives 45. A zero
// component emits no glRotatef, and a scale of exactly one emits no glScalef, while glTranslatef
// is emitted even when it is zero.
TEST_F(RenderTest, TransformTranslatesRotatesThenScalesUnlessOne) {
  struct Case {
    TVector3F Scale, Translate, Rotate;
    std::vector<TGLCall> Expected;
  };
  const Case cases[] = {
      {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {GLCall("glTranslatef", {0, 0, 0})}},
      {{1, 1, 0.999f}, {1, 2, 3}, {0.25f, 0, 0},
       {GLCall("glTranslatef", {1, 2, 3}), GLCall("glRotatef", {90, 1, 0, 0}), GLCall("glScalef", {1, 1, 0.999f})}},
      // x first in the calls: Rx Ry, so a vertex is turned about y first.
      {{1, 1, 1}, {0, 0, 0}, {0.25f, 0.25f, 0},
       {GLCall("glTranslatef", {0, 0, 0}), GLCall("glRotatef", {90, 1, 0, 0}), GLCall("glRotatef", {90, 0, 1, 0})}},
      {{2, 1, 1}, {0, 0, 0}, {0, -0.5f, 0.125f},
       {GLCall("glTranslatef", {0, 0, 0}), GLCall("glRotatef", {-180, 0, 1, 0}), GLCall("glRotatef", {45, 0, 0, 1}),
        GLCall("glScalef", {2, 1, 1})}},
  };
  // One transform serves every case, and each case sets all three vectors before Execute, so
  // nothing carries over from the case before.
  auto* transform = New<TRenderTransform>(TClassId::RenderTransform);
  for (const Case& c : cases) {
    transform->Scale = c.Scale;
    transform->Translate = c.Translate;
    transform->Rotate = c.Rotate;
    EXPECT_EQ(CallsOf([&] { transform->Execute(); }), c.Expected);
  }
}

TEST_F(RenderTest, GroupRunsItsChildrenUnderItsTransformAndRestoresTheMatrix) {
  auto* group = New<TRenderTransformGroup>(TClassId::RenderTransformGroup);
  group->Translate = {1, 0, 0};
  auto* inner = New<TRenderTransform>(TClassId::RenderTransform, group->Children);
  inner->Scale = {3, 3, 3};
  New<TRenderSprite>(TClassId::RenderSprite, group->Children);
  New<TRenderSetColor>(TClassId::RenderSetColor, group->Children);
  // The logging child emits no GL calls while the group executes; it is there so that the Update
  // at the end can be seen reaching the group's children.
  MakeAs<TLoggingCommand>(LoggingCommandId, group->Children)->Tag = 7;
  const std::vector<TGLCall> calls = CallsOf([&] { group->Execute(); });
  std::vector<std::string> names;
  for (const TGLCall& call : calls) names.push_back(call.Name);
  // Only the group pushes and pops. The inner transform's translate and scale are not undone, so
  // the sprite and colour after it run under them until the group's glPopMatrix.
  EXPECT_THAT(names, ElementsAre("glPushMatrix", "glTranslatef", "glTranslatef", "glScalef", "glBegin", "glNormal3f",
                                 "glTexCoord2f", "glVertex2f", "glTexCoord2f", "glVertex2f", "glTexCoord2f",
                                 "glVertex2f", "glTexCoord2f", "glVertex2f", "glEnd", "glColor4fv", "glPopMatrix"));
  // An all-zero colour goes out unchanged: black with alpha 0.
  EXPECT_EQ(calls[15], GLCall("glColor4fv", {}, {0, 0, 0, 0}));
  // Log is static and shared, so it is cleared first to hold only what this Update writes.
  TLoggingCommand::Log.clear();
  group->Update();
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("update 7"));
}

TEST_F(RenderTest, SpriteDrawsTheUnitQuad) {
  EXPECT_EQ(CallsOf([&] { New<TRenderSprite>(TClassId::RenderSprite)->Execute(); }),
            (std::vector<TGLCall>{GLCall("glBegin", {GL_QUADS}), GLCall("glNormal3f", {0, 0, 1}),
                                  GLCall("glTexCoord2f", {0, 0}), GLCall("glVertex2f", {-0.5, -0.5}),
                                  GLCall("glTexCoord2f", {1, 0}), GLCall("glVertex2f", {0.5, -0.5}),
                                  GLCall("glTexCoord2f", {1, 1}), GLCall("glVertex2f", {0.5, 0.5}),
                                  GLCall("glTexCoord2f", {0, 1}), GLCall("glVertex2f", {-0.5, 0.5}),
                                  GLCall("glEnd")}));
}

TEST_F(RenderTest, RenderMeshDrawsFromClientMemoryAndDisablesEveryArray) {
  auto* render = New<TRenderMesh>(TClassId::RenderMesh);
  EXPECT_EQ(CallsOf([&] { render->Execute(); }), std::vector<TGLCall>{});  // no mesh: nothing
  render->Mesh = New<TMesh>(TClassId::Mesh);
  EXPECT_EQ(CallsOf([&] { render->Execute(); }), std::vector<TGLCall>{});  // empty mesh: nothing
  auto* sphere = New<TMeshSphere>(TClassId::MeshSphere, render->Mesh->Producers);
  sphere->AxisPoints = 3;
  sphere->Slices = 3;
  // The sphere's AxisPoints and Slices are set before Change, and the call must stay ahead of the
  // recorded Execute.
  Change(sphere);
  const std::vector<TGLCall> calls = CallsOf([&] { render->Execute(); });
  const TMesh* mesh = render->Mesh;
  // Recorded arguments are doubles, so pointer arguments are compared by their address turned into
  // a double.
  auto address = [](const void* p) { return double(reinterpret_cast<uintptr_t>(p)); };
  // The 18 indices are six triangles. All four client arrays are disabled afterwards, even though
  // only the vertex and normal arrays were enabled.
  EXPECT_EQ(calls, (std::vector<TGLCall>{
                       GLCall("glEnableClientState", {GL_VERTEX_ARRAY}),
                       GLCall("glVertexPointer", {3, GL_FLOAT, 0, address(mesh->Vertices.get())}),
                       GLCall("glEnableClientState", {GL_NORMAL_ARRAY}),
                       GLCall("glNormalPointer", {GL_FLOAT, 0, address(mesh->Normals.get())}),
                       GLCall("glDrawElements", {GL_TRIANGLES, 18, GL_UNSIGNED_INT, address(mesh->Indices.get())}),
                       GLCall("glDisableClientState", {GL_VERTEX_ARRAY}),
                       GLCall("glDisableClientState", {GL_NORMAL_ARRAY}),
                       GLCall("glDisableClientState", {GL_TEXTURE_COORD_ARRAY}),
                       GLCall("glDisableClientState", {GL_COLOR_ARRAY})}));
}

TEST_F(RenderTest, LargeMeshDrawsFromItsBuffersAndUnbindsThem) {
  auto* render = New<TRenderMesh>(TClassId::RenderMesh);
  render->Mesh = New<TMesh>(TClassId::Mesh);
  auto* box = New<TMeshBox>(TClassId::MeshBox, render->Mesh->Producers);
  box->SegmentsX = 511;
  box->PlaneOnly = 255;
  // This first Execute is left out of the recording, so only the calls of a repeated draw are
  // counted.
  render->Execute();
  const std::vector<TGLCall> calls = CallsOf([&] { render->Execute(); });
  ASSERT_EQ(calls.size(), 15u);  // binds and pointers (8), the draw, unbinds, disables
  // The draw passes a zero index pointer, which is an offset into the bound element buffer. Its
  // 3072 indices make 1024 triangles, and both buffer targets are unbound right after it.
  EXPECT_THAT(std::vector<TGLCall>(calls.begin() + 8, calls.begin() + 11),
              ElementsAre(GLCall("glDrawElements", {GL_TRIANGLES, 3072, GL_UNSIGNED_INT, 0}),
                          GLCall("glBindBufferARB", {GL_ARRAY_BUFFER, 0}),
                          GLCall("glBindBufferARB", {GL_ELEMENT_ARRAY_BUFFER, 0})));
}

}  // namespace
}  // namespace vanu::test
