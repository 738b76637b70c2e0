#include "render/render_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/application.h"
#include "core/class_ids.h"
#include "core/registry.h"
#include "core/text.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "render/render_state.h"

namespace vanu {

TTextState TextState;

namespace {

// The default font's characters advance by 0.82 of their width, so they
// overlap a little; a material's font advances by its whole width.
constexpr float DefaultFontSpacing = -0.18f;
constexpr float Pi = 3.14159265f;

// Appends characters of `text` after the first `length` of `out`, up to
// MaxTextLength in all; returns the new length.
int32_t Append(char* out, int32_t length, const char* text) {
  while (length < MaxTextLength && *text) out[length++] = *text++;
  return length;
}

// The lowest byte of each cell, up to the first cell that is 0 as a whole,
// the array's element count, the cells its block really has, or the limit.
int32_t AppendCells(char* out, TDefineArray& array) {
  const uint32_t* cells = ArrayData(array);
  const int64_t count = std::min<int64_t>({ArrayElementCount(array), ArrayCellCount(array), MaxTextLength});
  int32_t length = 0;
  while (length < count && cells[length] != 0) {
    out[length] = static_cast<char>(cells[length] & 0xFF);
    ++length;
  }
  return length;
}

// Writes the text to draw into `out` as a zero-terminated string; false when
// there is none (no source and an empty Text). A zero byte inside it ends it.
bool ComposeText(const TRenderText& command, char* out) {
  int32_t length = 0;
  float number = 0;
  if (ReadPropertyRefNumber(command.NumberSource, number)) {
    char digits[21];
    FloatToIntText(digits, number * command.NumberFactor);
    length = Append(out, Append(out, 0, command.Text ? command.Text : ""), digits);
  } else if (auto* array = dynamic_cast<TDefineArray*>(command.ArraySource)) {
    length = AppendCells(out, *array);
  } else if (command.Text && *command.Text) {
    length = Append(out, 0, command.Text);
  } else {
    return false;
  }
  out[length] = 0;
  return true;
}

TFont& DefaultFont() {
  if (!TextState.DefaultFont)
    TextState.DefaultFont =
        static_cast<TFont*>(CreateComponent(*GetInfoById(static_cast<int>(TClassId::Font)), nullptr));
  return *TextState.DefaultFont;
}

// Screen space is -1 to 1 across and up the viewport, under the current
// model-view and projection matrices, which are kept.
void BeginScreenSpace() {
  gl.MatrixMode(GL_PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.Ortho(-1, 1, -1, 1, 1, -1);
  gl.MatrixMode(GL_MODELVIEW);
  gl.PushMatrix();
  gl.LoadIdentity();
}

void EndScreenSpace() {
  gl.PopMatrix();
  gl.MatrixMode(GL_PROJECTION);
  gl.PopMatrix();
  gl.MatrixMode(GL_MODELVIEW);
}

}  // namespace

void TRenderText::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  AddProperty(list, "Text", OffsetOf(&Text), pkString);
  AddProperty(list, "NumberSource", OffsetOf(&NumberSource), pkPropertyRef);
  AddProperty(list, "ArraySource", OffsetOf(&ArraySource), pkComponentRef).Holds<TDefineArray>();
  AddProperty(list, "X", OffsetOf(&X), pkFloat);
  AddProperty(list, "Y", OffsetOf(&Y), pkFloat);
  AddProperty(list, "TextScale", OffsetOf(&TextScale), pkFloat).Default(1.0f);
  AddProperty(list, "Align", OffsetOf(&Align), pkByte);
  AddProperty(list, "PerCharCode", OffsetOf(&PerCharCode), pkExpressionCode);
  AddProperty(list, "NumberFactor", OffsetOf(&NumberFactor), pkFloat).Default(1.0f);
  AddProperty(list, "InModelSpace", OffsetOf(&InModelSpace), pkBoolean);
  AddProperty(list, "HeightFactor", OffsetOf(&HeightFactor), pkFloat).Default(1.0f);
  AddProperty(list, "GlyphX", OffsetOf(&GlyphX), pkFloat).SetNotStored();
  AddProperty(list, "GlyphY", OffsetOf(&GlyphY), pkFloat).SetNotStored();
  AddProperty(list, "GlyphIndex", OffsetOf(&GlyphIndex), pkInteger).SetNotStored();
  AddProperty(list, "GlyphRotation", OffsetOf(&GlyphRotation), pkFloat).SetNotStored();
  AddProperty(list, "GlyphScale", OffsetOf(&GlyphScale), pkFloat).SetNotStored();
}

void TRenderText::Execute() {
  const TMaterial* material = RenderState.CurrentMaterial;
  TFont* font = material ? dynamic_cast<TFont*>(material->Font) : nullptr;
  const float advance = font ? 1.0f : 1.0f + DefaultFontSpacing;
  if (!font) font = &DefaultFont();
  PrepareFont(*font);
  char* text = TextState.Composed;
  if (!ComposeText(*this, text)) return;

  float aspect = 1;
  if (InModelSpace) {
    gl.PushMatrix();
  } else {
    BeginScreenSpace();
    aspect = TheApplication ? TheApplication->ActualViewportRatio : 1;
  }
  gl.PushAttrib(GL_TEXTURE_BIT);
  gl.Enable(GL_TEXTURE_2D);
  gl.Disable(GL_TEXTURE_GEN_S);
  gl.Disable(GL_TEXTURE_GEN_T);
  // One glyph quad is one unit; twenty advances span two units, the whole
  // screen width, at TextScale 1.
  gl.Translatef(X, Y, 0);
  const float scale = 2 * TextScale / (20 * advance);
  gl.Scalef(scale, scale * aspect * HeightFactor, 1);
  // Rounded as a float (halves to even), so no scale can overflow it.
  const float pixelSize = InModelSpace ? 16.0f : std::nearbyint(static_cast<float>(ScreenWidth()) / 20 * TextScale);
  DrawCharacters(*font, text, advance, pixelSize);
  gl.PopAttrib();
  if (InModelSpace)
    gl.PopMatrix();
  else
    EndScreenSpace();
}

// Lays the characters out from the first line's start, one advance apart,
// each line one unit below the one before.
void TRenderText::DrawCharacters(TFont& font, const char* text, float advance, float pixelSize) {
  // Every line starts where the first does, so centring follows the first.
  int32_t firstLine = 0;
  while (text[firstLine] && text[firstLine] != '\r') ++firstLine;
  const float start = Align == CenterAlign ? 0.5f * advance - 0.5f * static_cast<float>(firstLine) * advance
                                           : 0.5f * advance;
  GlyphX = start;
  GlyphY = 0;
  GlyphIndex = 0;
  GlyphRotation = 0;
  GlyphScale = 1;
  for (const char* c = text;; ++c) {
    // CR LF starts a line; the character after a CR is skipped unseen, but
    // never the end of the text.
    while (*c == '\r') {
      GlyphX = start;
      GlyphY -= 1;
      c += c[1] ? 2 : 1;
    }
    if (!*c) break;
    ExecuteCode(PerCharCode);
    gl.PushMatrix();
    gl.Translatef(GlyphX, GlyphY, 0);
    gl.Scalef(GlyphScale, GlyphScale, 1);
    gl.Rotatef(GlyphRotation * 180 / Pi, 0, 0, 1);
    DrawChar(font, static_cast<uint8_t>(*c), pixelSize);
    gl.PopMatrix();
    GlyphX += advance;
    // Code may have set any index: wrap rather than overflow.
    GlyphIndex = static_cast<int32_t>(static_cast<uint32_t>(GlyphIndex) + 1);
  }
}

namespace {

// The lines of `message` broken to at most `columns` characters: at its own
// line breaks, else at the last space that fits, else anywhere.
std::vector<std::string> WrapLines(const std::string& message, size_t columns) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= message.size()) {
    size_t end = std::min(message.find('\n', start), message.size());
    if (end - start > columns) {
      const size_t space = message.rfind(' ', start + columns);
      end = space != std::string::npos && space > start ? space : start + columns;
    }
    lines.push_back(message.substr(start, end - start));
    start = end + (end < message.size() && (message[end] == '\n' || message[end] == ' ') ? 1 : 0);
    if (end == message.size()) break;
  }
  return lines;
}

// A quad in window pixels, (0, 0) at the bottom left.
void FillRect(float left, float bottom, float right, float top) {
  gl.Begin(GL_QUADS);
  gl.Vertex2f(left, bottom);
  gl.Vertex2f(right, bottom);
  gl.Vertex2f(right, top);
  gl.Vertex2f(left, top);
  gl.End();
}

}  // namespace

void DrawMessageOverlay(const std::string& message) {
  const int32_t width = ScreenWidth(), height = ScreenHeight();
  if (width <= 0 || height <= 0 || message.empty()) return;
  TFont& font = DefaultFont();
  PrepareFont(font);
  const float size = std::max(16.0f, std::nearbyint(static_cast<float>(width) / 60));
  const float advance = size * (1 + DefaultFontSpacing);
  const auto columns = static_cast<size_t>(std::max(1.0f, (static_cast<float>(width) - size) / advance));
  std::vector<std::string> lines = WrapLines(message, columns);
  lines.resize(std::min(lines.size(), static_cast<size_t>(std::max(1.0f, (static_cast<float>(height) - size) / size))));

  gl.PushAttrib(GL_ALL_ATTRIB_BITS);
  gl.Viewport(0, 0, width, height);
  gl.MatrixMode(GL_PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.Ortho(0, width, 0, height, -1, 1);
  gl.MatrixMode(GL_MODELVIEW);
  gl.PushMatrix();
  gl.LoadIdentity();
  for (GLenum state : {GL_DEPTH_TEST, GL_LIGHTING, GL_CULL_FACE, GL_FOG, GL_ALPHA_TEST, GL_TEXTURE_2D,
                       GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T})
    gl.Disable(state);
  gl.Enable(GL_BLEND);
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const auto top = static_cast<float>(height);
  gl.Color4f(0.1f, 0, 0, 0.85f);
  FillRect(0, top - size * (static_cast<float>(lines.size()) + 0.5f), static_cast<float>(width), top);
  gl.Enable(GL_TEXTURE_2D);
  gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl.Color4f(1, 0.9f, 0.6f, 1);
  for (size_t row = 0; row < lines.size(); ++row)
    for (size_t column = 0; column < lines[row].size(); ++column) {
      gl.PushMatrix();
      gl.Translatef(size * 0.5f + advance * (static_cast<float>(column) + 0.5f),
                    top - size * (static_cast<float>(row) + 0.75f), 0);
      gl.Scalef(size, size, 1);
      DrawChar(font, static_cast<uint8_t>(lines[row][column]), size);
      gl.PopMatrix();
    }
  gl.PopMatrix();
  gl.MatrixMode(GL_PROJECTION);
  gl.PopMatrix();
  gl.MatrixMode(GL_MODELVIEW);
  gl.PopAttrib();
}

void ResetTextState() {
  if (TextState.DefaultFont) DestroyComponent(TextState.DefaultFont);
  TextState.DefaultFont = nullptr;
}

}  // namespace vanu
