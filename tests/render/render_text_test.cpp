// Fonts and text on the recording GL table: layout, composition, the calls
// one character costs, cell and glyph choice, and bad fonts and sources.
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/app_init.h"
#include "app/application.h"
#include "bitmaps/bitmap.h"
#include "bitmaps/bitmaps_init.h"
#include "expr/code_builder.h"
#include "expr/variables.h"
#include "render/font.h"
#include "render/render_text.h"
#include "tests/render/render_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;
using testing::Pair;

class TextTest : public RenderTest {
 protected:
  TextTest() {
    InitBitmap();
    InitExpressions();
    InitApplication();
    App = New<TJApplication>(TClassId::Application);
    App->ActualViewportRatio = 1;
    TheApplication = App;
    Text = New<TRenderText>(TClassId::RenderText);
  }
  ~TextTest() override {
    ResetTextState();
    TheApplication = nullptr;
  }

  // A 64 x 64 bitmap font of 14-pixel cells with 2-pixel gaps (4 columns)
  // from '0', made current through a material; its texture exists already.
  TFont* UseCellFont() {
    auto* bitmap = New<TJBitmap>(TClassId::Bitmap);
    bitmap->Bind();
    TFont* font = NewFont(bitmap, '0', 14, 14, 2);
    TMaterial* material = NewMaterial();
    material->Font = font;
    RenderState.CurrentMaterial = material;
    return font;
  }
  TFont* NewFont(TJComponent* bitmap, int32_t first, int32_t width, int32_t height, int32_t gap) {
    auto* font = New<TFont>(TClassId::Font);
    font->Bitmap = bitmap;
    font->FirstCode = first;
    font->CellWidth = width;
    font->CellHeight = height;
    font->CellGap = gap;
    return font;
  }
  // Where each character was drawn: the translation right after its push.
  std::vector<std::pair<double, double>> CharacterPositions() const {
    std::vector<std::pair<double, double>> positions;
    for (size_t i = 1; i < Recorder.Calls.size(); ++i)
      if (Recorder.Calls[i].Name == "glTranslatef" && Recorder.Calls[i - 1].Name == "glPushMatrix")
        positions.push_back({Recorder.Calls[i].Args[0], Recorder.Calls[i].Args[1]});
    return positions;
  }
  void Draw() {
    Recorder.Calls.clear();
    Text->Execute();
  }
  static std::string Composed() { return TextState.Composed; }

  TJApplication* App = nullptr;
  TRenderText* Text = nullptr;
};

TEST_F(TextTest, CharactersAdvanceFromTheFirstLinesAlignedStart) {
  struct Case {
    bool cellFont;  // else the default font, advancing by 0.82
    uint8_t align;
    const char* text;
    std::vector<std::pair<double, double>> positions;
  };
  const float d = 0.82f;  // the default font's advance
  const Case cases[] = {
      {true, CenterAlign, "AB", {{-0.5, 0}, {0.5, 0}}},
      {false, CenterAlign, "AB", {{-0.5f * d, 0}, {0.5f * d, 0}}},
      {false, 1, "AB", {{0.5f * d, 0}, {1.5f * d, 0}}},
      // Later lines start where the first did, one glyph height lower.
      {true, CenterAlign, "ABC\r\nD", {{-1, 0}, {0, 0}, {1, 0}, {-1, -1}}},
      {true, 255, "\r\n\r\nA", {{0.5, -2}}},
      // A CR at the very end takes nothing after it.
      {true, 1, "A\r", {{0.5, 0}}},
      // Characters without a picture still take their place.
      {true, 1, " /", {{0.5, 0}, {1.5, 0}}},
  };
  for (const Case& c : cases) {
    RenderState.CurrentMaterial = nullptr;
    if (c.cellFont) UseCellFont();
    Text->Align = c.align;
    Text->Text = c.text;
    Draw();
    const auto positions = CharacterPositions();
    ASSERT_EQ(positions.size(), c.positions.size()) << c.text;
    for (size_t i = 0; i < positions.size(); ++i) {
      EXPECT_NEAR(positions[i].first, c.positions[i].first, 1e-6) << c.text << " #" << i;
      EXPECT_NEAR(positions[i].second, c.positions[i].second, 1e-6) << c.text << " #" << i;
    }
  }
}

TEST_F(TextTest, ScreenSpaceTextCallsForOneCharacter) {
  TFont* font = UseCellFont();
  const GLuint texture = font->Bitmap ? static_cast<TJBitmap*>(font->Bitmap)->TextureName : 0;
  App->ActualViewportRatio = 1.25f;
  Text->Text = "1";
  Text->Align = 1;
  Text->X = 0.25f;
  Text->Y = -0.5f;
  Text->TextScale = 2;
  Text->HeightFactor = 1.5f;
  Draw();
  const float s = 2 * 2.0f / 20;
  const float top = 2 / 64.0f + 1;
  const std::vector<TGLCall> expected = {
      GLCall("glMatrixMode", {GL_PROJECTION}), GLCall("glPushMatrix"), GLCall("glLoadIdentity"),
      GLCall("glOrtho", {-1, 1, -1, 1, 1, -1}), GLCall("glMatrixMode", {GL_MODELVIEW}), GLCall("glPushMatrix"),
      GLCall("glLoadIdentity"), GLCall("glPushAttrib", {GL_TEXTURE_BIT}), GLCall("glEnable", {GL_TEXTURE_2D}),
      GLCall("glDisable", {GL_TEXTURE_GEN_S}), GLCall("glDisable", {GL_TEXTURE_GEN_T}),
      GLCall("glTranslatef", {0.25f, -0.5f, 0}), GLCall("glScalef", {s, s * 1.25f * 1.5f, 1}),
      // The character: its own transform, then its cell through the texture matrix.
      GLCall("glPushMatrix"), GLCall("glTranslatef", {0.5, 0, 0}), GLCall("glScalef", {1, 1, 1}),
      GLCall("glRotatef", {0, 0, 0, 1}), GLCall("glMatrixMode", {GL_TEXTURE}), GLCall("glPushMatrix"),
      GLCall("glLoadIdentity"), GLCall("glTranslatef", {0.25, top - 16 / 64.0f, 0}),
      GLCall("glScalef", {14 / 64.0f, 14 / 64.0f, 1}), GLCall("glMatrixMode", {GL_MODELVIEW}),
      GLCall("glBindTexture", {GL_TEXTURE_2D, double(texture)}), GLCall("glBegin", {GL_QUADS}),
      GLCall("glNormal3f", {0, 0, 1}), GLCall("glTexCoord2f", {0, 0}), GLCall("glVertex2f", {-0.5, -0.5}),
      GLCall("glTexCoord2f", {1, 0}), GLCall("glVertex2f", {0.5, -0.5}), GLCall("glTexCoord2f", {1, 1}),
      GLCall("glVertex2f", {0.5, 0.5}), GLCall("glTexCoord2f", {0, 1}), GLCall("glVertex2f", {-0.5, 0.5}),
      GLCall("glEnd"), GLCall("glMatrixMode", {GL_TEXTURE}), GLCall("glPopMatrix"),
      GLCall("glMatrixMode", {GL_MODELVIEW}), GLCall("glPopMatrix"),
      // Back as it was.
      GLCall("glPopAttrib"), GLCall("glPopMatrix"), GLCall("glMatrixMode", {GL_PROJECTION}), GLCall("glPopMatrix"),
      GLCall("glMatrixMode", {GL_MODELVIEW})};
  EXPECT_EQ(Recorder.Calls, expected);

  // In model space only the model-view matrix is pushed, with no aspect.
  Text->InModelSpace = 255;
  Draw();
  EXPECT_EQ(Recorder.Calls[0], GLCall("glPushMatrix"));
  EXPECT_EQ(Recorder.Calls[1], GLCall("glPushAttrib", {GL_TEXTURE_BIT}));
  EXPECT_EQ(Recorder.Calls[6], GLCall("glScalef", {s, s * 1.5f, 1}));
  EXPECT_EQ(Recorder.Calls.back(), GLCall("glPopMatrix"));
}

TEST_F(TextTest, CellsRunAcrossThenDownFromTheTopLeft) {
  struct Case {
    const char* what;
    int32_t first, width, height, gap;
    uint8_t code;
    bool draws;
    float u, v, scaleU, scaleV;  // texture translation and scale
  };
  const float top = 2 / 64.0f + 1;
  const Case cases[] = {
      {"first cell", '0', 14, 14, 2, '0', true, 0, top - 0.25f, 14 / 64.0f, 14 / 64.0f},
      {"second row", '0', 14, 14, 2, '5', true, 0.25f, top - 0.5f, 14 / 64.0f, 14 / 64.0f},
      {"below the first code", '0', 14, 14, 2, '/', false, 0, 0, 0, 0},
      // No valid column count: one column of cells.
      {"no width", '0', 0, 16, 0, '2', true, 0, 1 - 3 * 0.25f, 0, 0.25f},
      {"wider than the bitmap", '0', 60, 16, 8, '2', true, 0, 8 / 64.0f + 1 - 3 * 0.375f, 60 / 64.0f, 0.25f},
      {"negative width", 0, -80, 16, 0, 2, true, 0, 1 - 3 * 0.25f, -80 / 64.0f, 0.25f},
      {"far past the first code", INT_MIN, 14, 14, 2, 0, true, 0, top - static_cast<float>(536870913) * 0.25f,
       14 / 64.0f, 14 / 64.0f},
  };
  auto* bitmap = New<TJBitmap>(TClassId::Bitmap);
  bitmap->Bind();
  for (const Case& c : cases) {
    TFont* font = NewFont(bitmap, c.first, c.width, c.height, c.gap);
    PrepareFont(*font);
    const auto calls = CallsOf([&] { DrawChar(*font, c.code, 16); });
    if (!c.draws) {
      EXPECT_TRUE(calls.empty()) << c.what;
      continue;
    }
    ASSERT_GT(calls.size(), 4u) << c.what;
    EXPECT_EQ(calls[3], GLCall("glTranslatef", {c.u, c.v, 0})) << c.what;
    EXPECT_EQ(calls[4], GLCall("glScalef", {c.scaleU, c.scaleV, 1})) << c.what;
  }
}

// The glyphs of codes 33 to 127 in three sizes, uploaded once; the pixel
// size picks the smallest that is at least as large.
TEST_F(TextTest, SystemFontPicksGlyphsByPixelSize) {
  auto* font = New<TFont>(TClassId::Font);
  PrepareFont(*font);
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D").size(), 3u * GlyphCount);
  // The uploads leave the texture bound before them bound.
  EXPECT_EQ(Recorder.Calls.front(), GLCall("glPushAttrib", {GL_TEXTURE_BIT}));
  EXPECT_EQ(Recorder.Calls.back(), GLCall("glPopAttrib"));
  for (int32_t i = 0; i < GlyphSizeCount; ++i) {
    ASSERT_EQ(font->Glyphs[i]->Count, GlyphCount);
    EXPECT_EQ(static_cast<TJBitmap*>(font->Glyphs[i]->Items[0])->PixelWidth(), GlyphSizes[i]);
  }
  auto glyph = [&](int32_t list, uint8_t code) {
    return double(static_cast<TJBitmap*>(font->Glyphs[list]->Items[code - 33])->TextureName);
  };
  const std::pair<float, int32_t> sizes[] = {{0, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}, {1e9f, 2}, {NAN, 2}};
  for (const auto& [size, list] : sizes) {
    const float pixels = size;  // a lambda may not capture a structured binding (clang 14)
    const auto calls = CallsOf([&] { DrawChar(*font, 'A', pixels); });
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], GLCall("glBindTexture", {GL_TEXTURE_2D, glyph(list, 'A')})) << pixels;
    EXPECT_EQ(calls[1], GLCall("glBegin", {GL_QUADS}));
  }
  for (uint8_t code : {uint8_t{33}, uint8_t{127}})
    EXPECT_EQ(CallsOf([&] { DrawChar(*font, code, 20); })[0], GLCall("glBindTexture", {GL_TEXTURE_2D, glyph(1, code)}));
  for (uint8_t code : {uint8_t{0}, uint8_t{32}, uint8_t{128}, uint8_t{255}})
    EXPECT_TRUE(CallsOf([&] { DrawChar(*font, code, 20); }).empty()) << int(code);
}

TEST_F(TextTest, DefaultFontIsMadeOnceWhenTheMaterialHasNone) {
  Text->Text = "hi";
  Draw();
  TFont* made = TextState.DefaultFont;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Bitmap, nullptr);
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D").size(), 3u * GlyphCount);
  Draw();
  EXPECT_EQ(TextState.DefaultFont, made);
  EXPECT_TRUE(Recorder.CallsTo("glTexImage2D").empty());
  // In model space the 16-pixel glyphs serve whatever the scale.
  Text->InModelSpace = 1;
  Text->TextScale = 50;
  Draw();
  EXPECT_EQ(Recorder.CallsTo("glBindTexture")[0],
            GLCall("glBindTexture", {GL_TEXTURE_2D, double(static_cast<TJBitmap*>(made->Glyphs[0]->Items['h' - 33])->TextureName)}));

  ResetTextState();
  UseCellFont();
  Draw();
  EXPECT_EQ(TextState.DefaultFont, nullptr);
}

TEST_F(TextTest, NumbersAreAppendedTruncatedTowardZero) {
  auto* variable = New<TDefineVariable>(TClassId::DefineVariable);
  struct Case {
    const char* text;
    float value, factor;
    std::string expected;
  };
  const Case cases[] = {
      {"Score ", 12.9f, 1, "Score 12"},
      {nullptr, -3.7f, 1, "-3"},
      {nullptr, 0.25f, 100, "25"},
      {nullptr, -0.5f, 1, "-0"},
      // Beyond 31 bits the digits stay exact; NaN prints as 0.
      {nullptr, 3e9f, 1, "3000000000"},
      {"x", 1e30f, -1, "x-9223372036854775808"},
      {nullptr, NAN, 1, "0"},
  };
  Text->NumberSource = RefTo(variable, "Value");
  for (const Case& c : cases) {
    Text->Text = c.text;
    variable->Value = c.value;
    Text->NumberFactor = c.factor;
    Draw();
    EXPECT_EQ(Composed(), c.expected);
  }
  // An integer prints its value (a score kept in IntValue).
  Text->Text = "Score ";
  Text->NumberFactor = 1;
  Text->NumberSource = RefTo(variable, "IntValue");
  variable->IntValue = -42;
  Draw();
  EXPECT_EQ(Composed(), "Score -42");
  // A reference that names no number is no source: the text stands alone.
  Text->Text = "plain";
  Text->NumberSource = RefTo(Text, "Align");
  Draw();
  EXPECT_EQ(Composed(), "plain");
}

TEST_F(TextTest, ArraysGiveTheirCellsLowestBytesUpToAZeroCell) {
  struct Case {
    std::vector<uint32_t> cells;
    std::string expected;
  };
  const Case cases[] = {
      {{'A', 'B', 0, 'C'}, "AB"},
      {{'A', 'B', 'C'}, "ABC"},  // no zero: the element count ends it
      {{0x4100 | 'x', 'y'}, "xy"},
      {{0, 'A'}, ""},
  };
  for (const Case& c : cases) {
    auto* array = New<TDefineArray>(TClassId::DefineArray);
    array->Extent1 = static_cast<int32_t>(c.cells.size());
    std::copy(c.cells.begin(), c.cells.end(), ArrayData(*array));
    Text->ArraySource = array;
    Draw();
    EXPECT_EQ(Composed(), c.expected);
    EXPECT_EQ(CharacterPositions().size(), c.expected.size());
  }
}

TEST_F(TextTest, ComposedTextStopsAt8190Characters) {
  UseCellFont();
  const std::string longText(100000, '1');
  Text->Text = longText.c_str();
  Draw();
  EXPECT_EQ(Composed().size(), size_t{MaxTextLength});
  EXPECT_EQ(Recorder.CallsTo("glBegin").size(), size_t{MaxTextLength});

  auto* variable = New<TDefineVariable>(TClassId::DefineVariable);
  variable->Value = 123456;
  Text->NumberSource = RefTo(variable, "Value");
  const std::string nearlyFull(MaxTextLength - 4, 'a');
  Text->Text = nearlyFull.c_str();
  Draw();
  EXPECT_EQ(Composed(), nearlyFull + "1234");

  auto* array = New<TDefineArray>(TClassId::DefineArray);
  array->Extent1 = 20000;
  std::fill_n(ArrayData(*array), 20000, uint32_t{'z'});
  Text->NumberSource = {};
  Text->ArraySource = array;
  Draw();
  EXPECT_EQ(Composed(), std::string(MaxTextLength, 'z'));
}

TEST_F(TextTest, EmptyTextDrawsNothing) {
  UseCellFont();
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    Text->Text = text;
    Draw();
    EXPECT_TRUE(Recorder.Calls.empty());
  }
}

// The code sees each character before it is drawn and may move, turn and
// scale it; what it sets carries over to the characters after it.
TEST_F(TextTest, PerCharCodeMovesTurnsAndScalesEachCharacter) {
  UseCellFont();
  TCodeBuilder(Text->PerCharCode)
      .Ptr(RefTo(Text, "GlyphY")).Value(RefTo(Text, "GlyphY")).Float(0.25f).OpF(0).Assign4()
      .Ptr(RefTo(Text, "GlyphRotation")).Float(3.14159265f / 2).Assign4()
      .Ptr(RefTo(Text, "GlyphScale")).Float(2).Assign4()
      .Return();
  Text->Text = "12";
  Text->Align = 1;
  Draw();
  EXPECT_THAT(CharacterPositions(), ElementsAre(Pair(0.5, 0.25), Pair(1.5, 0.5)));
  const auto scales = Recorder.CallsTo("glScalef");
  EXPECT_EQ(scales[1], GLCall("glScalef", {2, 2, 1}));
  const auto turns = Recorder.CallsTo("glRotatef");
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_NEAR(turns[1].Args[0], 90, 1e-4);
  EXPECT_EQ(Text->GlyphIndex, 2);

  // An index code sets out of range wraps instead of overflowing.
  Text = New<TRenderText>(TClassId::RenderText);
  Text->Text = "1";
  TCodeBuilder(Text->PerCharCode).Ptr(RefTo(Text, "GlyphIndex")).Int(INT_MAX).Assign4().Return();
  Draw();
  EXPECT_EQ(Text->GlyphIndex, INT_MIN);
}

}  // namespace
}  // namespace vanu::test
