/*
 * Paints the options dialog into a TCanvas in software. DrawOptionsDialog sizes the canvas from
 * the dialog units, fills it with the face colour, walks the layout table for the check box, label
 * and buttons, then draws the resolution list last so its open drop-down lies on top. Every pixel
 * goes through Plot, which clips to the canvas and blends by coverage, so shapes may run past the
 * edges. Text comes from the font rasterizer glyph by glyph.
 */
#include "platform/font_raster.h"
#include "platform/options_dialog.h"
#include "platform/screen_modes.h"

namespace vanu {

namespace {

// Colours as 0xAARRGGBB.
constexpr uint32_t FaceColour = 0xFFF0F0F0;
constexpr uint32_t TextColour = 0xFF000000;
constexpr uint32_t FieldColour = 0xFFFFFFFF;
constexpr uint32_t BorderColour = 0xFF7A7A7A;
constexpr uint32_t ButtonColour = 0xFFE1E1E1;
// Fills the selected list entry and frames the OK button.
constexpr uint32_t HighlightColour = 0xFF0078D7;
constexpr uint32_t HighlightTextColour = 0xFFFFFFFF;

constexpr int32_t CheckBoxSize = 13;  // pixels
// Only places the arrow's centre; no separate button face is drawn.
constexpr int32_t ArrowWidth = 17;    // the list's drop-down button, pixels

void Plot(TCanvas& canvas, int32_t x, int32_t y, uint32_t colour, uint32_t coverage) {
  // Clipping here lets every helper pass rectangles and glyphs that run off the canvas; zero
  // coverage leaves the pixel untouched.
  if (x < 0 || y < 0 || x >= canvas.Width || y >= canvas.Height || coverage == 0) return;
  uint32_t& pixel = canvas.Pixels[static_cast<size_t>(y) * canvas.Width + x];
  // The result is always opaque; each colour channel mixes as (source * coverage + target * (255 -
  // coverage)) / 255, e.g. source 0 over target 240 at coverage 128 gives 30480 / 255 = 119.
  uint32_t blended = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t source = (colour >> shift) & 0xFF;
    const uint32_t target = (pixel >> shift) & 0xFF;
    blended |= ((source * coverage + target * (255 - coverage)) / 255) << shift;
  }
  pixel = blended;
}

void FillRect(TCanvas& canvas, const TPixelRect& rect, uint32_t colour) {
  for (int32_t y = rect.Y; y < rect.Y + rect.Height; ++y)
    for (int32_t x = rect.X; x < rect.X + rect.Width; ++x) Plot(canvas, x, y, colour, 255);
}

void FrameRect(TCanvas& canvas, const TPixelRect& rect, uint32_t colour) {
  FillRect(canvas, {rect.X, rect.Y, rect.Width, 1}, colour);
  FillRect(canvas, {rect.X, rect.Y + rect.Height - 1, rect.Width, 1}, colour);
  FillRect(canvas, {rect.X, rect.Y, 1, rect.Height}, colour);
  FillRect(canvas, {rect.X + rect.Width - 1, rect.Y, 1, rect.Height}, colour);
}

// Draws text with its cell's top at y; "&" underlines the next letter.
// Returns the pen position after the text.
int32_t DrawText(TCanvas& canvas, TFontRasterizer& font, int32_t x, int32_t y, const char* text, uint32_t colour) {
  // Glyph offsets are measured from the baseline, so the cell top y is moved down by the ascent
  // first.
  const int32_t baseline = y + font.Ascent();
  bool underline = false;
  for (const char* c = text; *c; ++c) {
    // Only an '&' with no underline pending is swallowed, so "&&" draws an underlined '&'.
    if (*c == '&' && !underline) {
      underline = true;
      continue;
    }
    TGlyphImage glyph;
    // A character the font cannot render is skipped without moving the pen, and a pending
    // underline passes to the next drawn letter.
    if (!font.Render(static_cast<unsigned char>(*c), glyph)) continue;
    for (int32_t row = 0; row < glyph.Rows; ++row)
      for (int32_t column = 0; column < glyph.Width; ++column)
        Plot(canvas, x + glyph.Left + column, baseline - glyph.Top + row, colour,
             glyph.Pixels[static_cast<size_t>(row) * glyph.Pitch + column]);
    if (underline) FillRect(canvas, {x, baseline + 1, glyph.Advance, 1}, colour);
    underline = false;
    x += glyph.Advance;
  }
  return x;
}

// Measured by drawing onto an empty canvas, where every pixel falls outside.
int32_t TextWidth(TFontRasterizer& font, const char* text) {
  TCanvas nowhere;
  return DrawText(nowhere, font, 0, 0, text, 0);
}

// The top of text centred vertically in rect.
int32_t TextTop(TFontRasterizer& font, const TPixelRect& rect) {
  // Integer division rounds the spare space down, and the top lies above rect.Y when the font cell
  // is taller than the rectangle.
  return rect.Y + (rect.Height - font.CellHeight()) / 2;
}

// A tick: down from the left, then up to the right, two pixels thick.
void DrawTick(TCanvas& canvas, int32_t x, int32_t y) {
  // Each step is a 1 x 2 column; the short stroke ends at (x + 5, y + 8) and the long one starts
  // at (x + 6, y + 7), all inside the 13-pixel box.
  for (int32_t i = 0; i < 3; ++i) FillRect(canvas, {x + 3 + i, y + 6 + i, 1, 2}, TextColour);
  for (int32_t i = 0; i < 5; ++i) FillRect(canvas, {x + 6 + i, y + 7 - i, 1, 2}, TextColour);
}

void DrawCheckBox(const TOptionsDialog& dialog, TFontRasterizer& font, TCanvas& canvas, const TDialogControl& control) {
  const TPixelRect rect = ControlRect(control.Id);
  // Vertically centred in the control: 10 units are 16 pixels, so the 13-pixel box sits (16 - 13)
  // / 2 = 1 pixel down.
  const TPixelRect box = {rect.X, rect.Y + (rect.Height - CheckBoxSize) / 2, CheckBoxSize, CheckBoxSize};
  FillRect(canvas, box, FieldColour);
  FrameRect(canvas, box, BorderColour);
  if (dialog.Fullscreen) DrawTick(canvas, box.X, box.Y);
  DrawText(canvas, font, box.X + CheckBoxSize + 4, TextTop(font, rect), control.Text, TextColour);
}

void DrawList(const TOptionsDialog& dialog, TFontRasterizer& font, TCanvas& canvas) {
  const TPixelRect rect = ControlRect(DialogResolutionList);
  FillRect(canvas, rect, FieldColour);
  FrameRect(canvas, rect, BorderColour);
  // Selected is -1 when the stored index fits no entry; the closed box then shows no text.
  if (dialog.Selected >= 0)
    DrawText(canvas, font, rect.X + 3, TextTop(font, rect), dialog.EntryTexts[dialog.Selected], TextColour);
  // Centre of a 17-pixel strip at the right edge: the list spans 207 pixels from x 15, so the
  // arrow centres at 15 + 207 - 8 - 1 = 213.
  const int32_t arrowX = rect.X + rect.Width - ArrowWidth / 2 - 1;
  const int32_t arrowY = rect.Y + rect.Height / 2 - 2;
  // Four rows 7, 5, 3 and 1 pixels wide, each starting one pixel further right, form a downward
  // triangle.
  for (int32_t i = 0; i < 4; ++i) FillRect(canvas, {arrowX - 3 + i, arrowY + i, 7 - 2 * i, 1}, TextColour);
  if (!dialog.ListOpen) return;
  const TPixelRect first = ListEntryRect(0);
  // One rectangle under all entries, so the field colour covers the buttons beneath before the
  // entries are drawn and framed.
  const TPixelRect drop = {first.X, first.Y, first.Width, first.Height * ScreenModeCount};
  FillRect(canvas, drop, FieldColour);
  for (int32_t entry = 0; entry < ScreenModeCount; ++entry) {
    const TPixelRect entryRect = ListEntryRect(entry);
    const bool selected = entry == dialog.Selected;
    if (selected) FillRect(canvas, entryRect, HighlightColour);
    DrawText(canvas, font, entryRect.X + 3, TextTop(font, entryRect), dialog.EntryTexts[entry],
             selected ? HighlightTextColour : TextColour);
  }
  FrameRect(canvas, drop, BorderColour);
}

void DrawButton(TFontRasterizer& font, TCanvas& canvas, const TDialogControl& control) {
  const TPixelRect rect = ControlRect(control.Id);
  FillRect(canvas, rect, ButtonColour);
  FrameRect(canvas, rect, control.Id == DialogOk ? HighlightColour : BorderColour);
  // Centred by measured width; a label wider than the button gives a negative offset and starts
  // left of it.
  const int32_t x = rect.X + (rect.Width - TextWidth(font, control.Text)) / 2;
  DrawText(canvas, font, x, TextTop(font, rect), control.Text, TextColour);
}

}  // namespace

void DrawOptionsDialog(const TOptionsDialog& dialog, TFontRasterizer& font, TCanvas& canvas) {
  canvas.Width = DialogPixelsX(OptionsDialogWidth);
  canvas.Height = DialogPixelsY(OptionsDialogHeight);
  // Resizes and repaints every pixel, so a reused canvas keeps nothing from an earlier picture.
  canvas.Pixels.assign(static_cast<size_t>(canvas.Width) * canvas.Height, FaceColour);
  for (const TDialogControl& control : OptionsDialogControls) {
    switch (control.Id) {
      case DialogFullscreenBox: DrawCheckBox(dialog, font, canvas, control); break;
      case DialogResolutionLabel:
        // The label is not centred: its cell top is the control's top.
        DrawText(canvas, font, DialogPixelsX(control.X), DialogPixelsY(control.Y), control.Text, TextColour);
        break;
      case DialogResolutionList: break;  // drawn last: the open list covers the buttons
      default: DrawButton(font, canvas, control); break;
    }
  }
  DrawList(dialog, font, canvas);
}

}  // namespace vanu
