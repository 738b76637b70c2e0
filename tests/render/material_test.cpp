/*
 * Checks that ApplyMaterial, ResetRenderState, RestoreDefaultMaterial and TUseMaterial send the
 * recorded GL calls needed to move from the current material to the next one, compared as exact,
 * ordered call lists. CallsOf gathers the calls its lambda makes. RenderState.CurrentMaterial is
 * what each apply compares against and then replaces, so most tests first apply a base material
 * from nullptr. Texture-unit expectations are built from DefaultUnit, and two tests change
 * gl.MultiTextureSupported or RenderState.TextureUnits.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "bitmaps/bitmap.h"
#include "bitmaps/bitmaps_init.h"
#include "tests/render/render_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;

// Every apply in these tests starts with a colour call, even when old and new colours match, so
// most expected lists begin with White.
const TGLCall White = GLCall("glColor3fv", {}, {1, 1, 1});

// One texture unit set to the default layer: untextured, identity texture
// matrix, generated coordinates, mirrored wrap.
std::vector<TGLCall> DefaultUnit(int unit) {
  // The cast to double avoids a narrowing error, since a non-constant int would otherwise be
  // narrowed inside the braced argument list.
  return {GLCall("glActiveTexture", {double(GL_TEXTURE0 + unit)}),
          GLCall("glDisable", {GL_TEXTURE_2D}),
          GLCall("glMatrixMode", {GL_TEXTURE}),
          GLCall("glLoadIdentity"),
          GLCall("glTranslatef", {0.5, 0.5, 0}),
          GLCall("glScalef", {1, 1, 1}),
          GLCall("glRotatef", {0, 0, 0, 1}),
          GLCall("glTranslatef", {-0.5, -0.5, 0}),
          GLCall("glMatrixMode", {GL_MODELVIEW}),
          GLCall("glEnable", {GL_TEXTURE_GEN_S}),
          GLCall("glEnable", {GL_TEXTURE_GEN_T}),
          GLCall("glTexGeni", {GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR}),
          GLCall("glTexGeni", {GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR}),
          GLCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT}),
          GLCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT})};
}

TEST_F(RenderTest, ResetSetsEveryStateOfTheDefaultMaterial) {
  // A reset sends every state unconditionally, in this order, and ends by unbinding any shader
  // program.
  EXPECT_EQ(CallsOf([] { ResetRenderState(); }),
            (std::vector<TGLCall>{White, GLCall("glShadeModel", {GL_SMOOTH}), GLCall("glLineWidth", {4}),
                                  GLCall("glEnable", {GL_LIGHTING}), GLCall("glDepthFunc", {GL_LEQUAL}),
                                  GLCall("glDepthMask", {1}), GLCall("glEnable", {GL_CULL_FACE}),
                                  GLCall("glDisable", {GL_BLEND}), GLCall("glUseProgram", {0})}));
  EXPECT_EQ(RenderState.CurrentMaterial, RenderState.DefaultMaterial);
  // Re-applying the current material sends its colour only.
  EXPECT_EQ(CallsOf([] { ApplyMaterial(RenderState.CurrentMaterial, RenderState.DefaultMaterial); }),
            std::vector<TGLCall>{White});
}

// Four zeros mean white, but -0.0f compares equal to 0. Sending it through glColor4fv shows the
// check must tell the sign of zero apart.
TEST_F(RenderTest, OnlyAnAllPositiveZeroColourDrawsWhite) {
  struct Case {
    TColorF Color;
    TGLCall Expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, White},
      {{0, 0, 0, 0.001f}, GLCall("glColor4fv", {}, {0, 0, 0, 0.001f})},
      {{-0.0f, 0, 0, 0}, GLCall("glColor4fv", {}, {-0.0, 0, 0, 0})},
      {{0.5f, 0.25f, 1, 1}, GLCall("glColor4fv", {}, {0.5, 0.25, 1, 1})},
  };
  TMaterial* material = NewMaterial();
  for (const Case& c : cases) {
    material->Color = c.Color;
    // Passing the same material as old and new leaves only the colour call, so each case isolates
    // the colour mapping.
    EXPECT_EQ(CallsOf([&] { ApplyMaterial(material, material); }), std::vector<TGLCall>{c.Expected});
  }
}

TEST_F(RenderTest, OnlyTheStatesThatDifferAreSet) {
  TMaterial* plain = NewMaterial();
  TMaterial* other = NewMaterial();
  other->Light = 0;
  other->Blend = AlphaAdd;
  // TwoSided 255 turns culling off. DepthTest 0 becomes depth func GL_ALWAYS plus a disabled depth
  // mask, as the expected list shows.
  other->TwoSided = 255;
  other->DepthTest = 0;
  other->Shading = FlatShading;
  // Makes plain the current material, so the next apply sends only what differs from it.
  ApplyMaterial(nullptr, plain);
  // The differing states come out in a fixed order: colour, shading, lighting, depth, culling,
  // blending.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(plain, other); }),
            (std::vector<TGLCall>{White, GLCall("glShadeModel", {GL_FLAT}), GLCall("glDisable", {GL_LIGHTING}),
                                  GLCall("glDepthFunc", {GL_ALWAYS}), GLCall("glDepthMask", {0}),
                                  GLCall("glDisable", {GL_CULL_FACE}), GLCall("glEnable", {GL_BLEND}),
                                  GLCall("glBlendFunc", {GL_SRC_ALPHA, GL_ONE})}));
  EXPECT_EQ(RenderState.CurrentMaterial, other);
  ApplyMaterial(nullptr, nullptr);  // an empty material does nothing
  EXPECT_EQ(RenderState.CurrentMaterial, other);
}

TEST_F(RenderTest, LeavingWireframeFillsAgainAtWidthOne) {
  TMaterial* wire = NewMaterial();
  wire->Shading = Wireframe;
  TMaterial* smooth = NewMaterial();
  ApplyMaterial(nullptr, smooth);
  // Entering wireframe only switches polygon mode; it sends no shade model and no line width.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(smooth, wire); }),
            (std::vector<TGLCall>{White, GLCall("glPolygonMode", {GL_FRONT_AND_BACK, GL_LINE})}));
  // Same LineWidth in both: the width stays 1.0.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(wire, smooth); }),
            (std::vector<TGLCall>{White, GLCall("glPolygonMode", {GL_FRONT_AND_BACK, GL_FILL}),
                                  GLCall("glLineWidth", {1}), GLCall("glShadeModel", {GL_SMOOTH})}));
}

TEST_F(RenderTest, ValuesWithoutMeaningAreIgnored) {
  TMaterial* plain = NewMaterial(1);
  TMaterial* odd = NewMaterial(1);
  odd->Shading = 7;
  odd->Blend = 9;
  static_cast<TMaterialTexture*>(odd->Textures->Items[0])->TexWrap = 3;
  ApplyMaterial(nullptr, plain);
  const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(plain, odd); });
  // A Blend value of 9 still enables blending but sends no glBlendFunc. Shading 7 sends nothing at
  // all.
  std::vector<TGLCall> expected = {White, GLCall("glEnable", {GL_BLEND})};
  std::vector<TGLCall> unit = DefaultUnit(0);
  expected.insert(expected.end(), unit.begin(), unit.end() - 2);  // no wrap mode
  EXPECT_EQ(calls, expected);
}

TEST_F(RenderTest, FromTwoLayersToOneTheSecondUnitGetsTheDefaultLayer) {
  TMaterial* two = NewMaterial(2);
  auto* second = static_cast<TMaterialTexture*>(two->Textures->Items[1]);
  second->TexScale = {2, 3, 9};
  second->TexOffsetX = 0.25f;
  second->TexRotation = 0.25f;
  second->TexWrap = ClampWrap;
  second->TexCoords = 1;
  TMaterial* one = NewMaterial(1);
  std::vector<TGLCall> expected = {White};
  // Unit 0 gets the default because one's only layer has default settings. Unit 1 gets it because
  // two's second layer must be undone.
  for (int unit = 0; unit < 2; ++unit) {
    std::vector<TGLCall> calls = DefaultUnit(unit);
    expected.insert(expected.end(), calls.begin(), calls.end());
  }
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(two, one); }), expected);

  // The second layer's own settings, when it is applied.
  const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(one, two); });
  // The last 12 calls are unit 1's after glActiveTexture. Offset 0.25 plus the 0.5 pivot gives
  // 0.75, and rotation 0.25 of a turn gives 90 degrees. The scale's third value, 9, is sent as 1.
  // With TexCoords 1, generation is disabled and no glTexGeni calls follow.
  EXPECT_THAT(std::vector<TGLCall>(calls.end() - 12, calls.end()),
              ElementsAre(GLCall("glDisable", {GL_TEXTURE_2D}), GLCall("glMatrixMode", {GL_TEXTURE}),
                          GLCall("glLoadIdentity"), GLCall("glTranslatef", {0.75, 0.5, 0}),
                          GLCall("glScalef", {2, 3, 1}), GLCall("glRotatef", {90, 0, 0, 1}),
                          GLCall("glTranslatef", {-0.5, -0.5, 0}), GLCall("glMatrixMode", {GL_MODELVIEW}),
                          GLCall("glDisable", {GL_TEXTURE_GEN_S}), GLCall("glDisable", {GL_TEXTURE_GEN_T}),
                          GLCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP}),
                          GLCall("glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP})));
}

TEST_F(RenderTest, ALayerWithABitmapTexturesItsUnitWithIt) {
  InitBitmap();
  TMaterial* material = NewMaterial(1);
  auto* layer = static_cast<TMaterialTexture*>(material->Textures->Items[0]);
  layer->Bitmap = New<TJBitmap>(TClassId::Bitmap);
  const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(nullptr, material); });
  const auto enable = std::find(calls.begin(), calls.end(), GLCall("glEnable", {GL_TEXTURE_2D}));
  const auto bind = std::find_if(calls.begin(), calls.end(), [](const TGLCall& call) {
    return call.Name == "glBindTexture" && call.Args[1] != 0;
  });
  EXPECT_LT(enable, bind);
  EXPECT_NE(bind, calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), GLCall("glDisable", {GL_TEXTURE_2D})), 0);
}

TEST_F(RenderTest, WithoutMultiTextureOnlyUnitZeroIsTouched) {
  gl.MultiTextureSupported = false;
  TMaterial* two = NewMaterial(2);
  ApplyMaterial(nullptr, two);
  EXPECT_EQ(Recorder.CallsTo("glActiveTexture").size(), 0u);
  // Only the first layer is applied: one switch to GL_TEXTURE and one back to GL_MODELVIEW.
  EXPECT_EQ(Recorder.CallsTo("glMatrixMode").size(), 2u);  // one layer's texture matrix
}

// Layers beyond the driver's units never reach it, also when a material
// with fewer layers follows.
TEST_F(RenderTest, LayersStopAtTheDriversTextureUnits) {
  RenderState.TextureUnits = 3;
  TMaterial* many = NewMaterial(41);
  TMaterial* one = NewMaterial(1);
  ApplyMaterial(nullptr, many);
  EXPECT_EQ(Recorder.CallsTo("glActiveTexture").size(), 3u);
  // Equal counts both ways mean the units past the third are neither set nor reset when fewer
  // layers follow.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(many, one); }).size(), CallsOf([&] { ApplyMaterial(one, many); }).size());
  EXPECT_EQ(Recorder.CallsTo("glActiveTexture").size(), 3u);
  RenderState.TextureUnits = 0;
}

TEST_F(RenderTest, UseMaterialAppliesOverTheCurrentOne) {
  ResetRenderState();
  auto* use = New<TUseMaterial>(TClassId::UseMaterial);
  // A TUseMaterial with no material sends nothing.
  EXPECT_EQ(CallsOf([&] { use->Execute(); }), std::vector<TGLCall>{});
  use->Material = NewMaterial();
  use->Material->Light = 0;
  EXPECT_EQ(CallsOf([&] { use->Execute(); }), (std::vector<TGLCall>{White, GLCall("glDisable", {GL_LIGHTING})}));
  // Restoring the default sends only what the used material changed, here lighting, plus the
  // colour.
  EXPECT_EQ(CallsOf([] { RestoreDefaultMaterial(); }),
            (std::vector<TGLCall>{White, GLCall("glEnable", {GL_LIGHTING})}));
  EXPECT_EQ(RenderState.CurrentMaterial, RenderState.DefaultMaterial);
}

}  // namespace
}  // namespace vanu::test
