#include "tools/bitmap_preview.h"

#include <filesystem>
#include <vector>

#include "bitmaps/bitmap.h"
#include "core/registry.h"
#include "expr/compile.h"
#include "platform/gl.h"
#include "platform/output_file.h"
#include "platform/window.h"
#include "platform/files.h"
#include "platform/png_file.h"
#include "platform/watchdog.h"
#include "tools/project_builder.h"
#include "tools/project_input.h"

namespace vanu {

namespace {

struct TNamedBitmap {
  std::string Name;  // empty when it has none
  TJBitmap* Bitmap;
};

struct TLoadedProject {
  TJComponent* Root = nullptr;
  std::unordered_map<const TJComponent*, std::string> Names;
};

bool LoadProjectTree(const std::string& path, TLoadedProject& project, std::string& error) {
  if (IsProjectText(path)) {
    TBuiltProject built;
    std::vector<uint8_t> text;
    if (!ReadInputFile(path, text, MaxProjectTextBytes, error)) return false;
    if (!BuildProjectTree(std::string(text.begin(), text.end()), path, built, error)) return false;
    project.Root = built.Root;
    for (const auto& [name, component] : built.Names) project.Names[component] = name;
    return true;
  }
  std::vector<uint8_t> block;
  if (!ReadInputFile(path, block, MaxFileBytes, error)) return false;
  TReadOptions options;
  options.KeepRefIds = true;
  project.Root = ReadProjectBlock(block.data(), block.size(), error, options);
  if (!project.Root) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Every bitmap under c in file order, with its name: the text's, or the one
// a dump gives a referenced component.
void CollectBitmaps(TJComponent* c, const TLoadedProject& project, std::vector<TNamedBitmap>& bitmaps) {
  if (auto* bitmap = dynamic_cast<TJBitmap*>(c)) {
    auto named = project.Names.find(c);
    std::string name = named != project.Names.end() ? named->second : "";
    if (name.empty() && c->RefId != 0) name = std::string(c->Info->Name) + "_" + std::to_string(c->RefId);
    bitmaps.push_back({name, bitmap});
  }
  const TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (p->Global) continue;
    void* storage = PropertyAddress(c, p);
    if (p->Kind == pkInlineComponent) {
      if (auto* inner = *static_cast<TJComponent**>(storage)) CollectBitmaps(inner, project, bitmaps);
    } else if (p->Kind == pkComponentList) {
      TJComponentList* list = *static_cast<TJComponentList**>(storage);
      for (int32_t j = 0; j < list->Count; ++j) CollectBitmaps(list->Get(j), project, bitmaps);
    }
  }
}

// The driver tells of memory it could not find only through its error
// flags, and a picture made without that memory is not the bitmap's. Reads
// every flag set (a bounded number: a lost context may keep answering).
bool DriverRanOutOfMemory() {
  bool out = false;
  GLenum error = gl.GetError();
  for (int i = 0; i < 64 && error != GL_NO_ERROR; ++i, error = gl.GetError()) out = out || error == GL_OUT_OF_MEMORY;
  return out;
}

// Produces the bitmap and writes it top row first, as PNG expects; false
// with the reason in `error` when it cannot.
bool WriteBitmapPng(TJBitmap* bitmap, const std::string& path, std::string& error) {
  DriverRanOutOfMemory();  // flags from before are not this bitmap's
  {
    const TRunningNote note(bitmap);
    bitmap->Update();
  }
  const std::vector<float> pixels = bitmap->ReadPixelsRGBA();
  if (DriverRanOutOfMemory()) {
    error = "the driver ran out of memory making the bitmap; " + path + " is not written";
    return false;
  }
  const int32_t w = bitmap->PixelWidth(), h = bitmap->PixelHeight();
  std::vector<uint8_t> rgba(pixels.size());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t i = 0; i < w * 4; ++i) {
      const float v = pixels[static_cast<size_t>(y) * w * 4 + i];
      rgba[static_cast<size_t>(h - 1 - y) * w * 4 + i] = static_cast<uint8_t>(v * 255.0f + 0.5f);
    }
  return WritePng(path, w, h, rgba.data(), &error);
}

// The named bitmaps to write and their files.
bool ChooseBitmaps(const TBitmapPreview& preview, const std::vector<TNamedBitmap>& bitmaps,
                   std::vector<std::pair<TJBitmap*, std::string>>& chosen, std::string& error) {
  if (!preview.All) {
    for (const TNamedBitmap& b : bitmaps)
      if (b.Name == preview.Name) {
        chosen.push_back({b.Bitmap, preview.Output});
        return true;
      }
    error = preview.Input + ": no bitmap is named '" + preview.Name + "'";
    return false;
  }
  std::error_code failed;
  std::filesystem::create_directories(preview.Output, failed);
  if (failed) {
    error = preview.Output + ": cannot create the directory (" + failed.message() + ")";
    return false;
  }
  for (size_t i = 0; i < bitmaps.size(); ++i) {
    const std::string name = bitmaps[i].Name.empty() ? "bitmap_" + std::to_string(i + 1) : bitmaps[i].Name;
    chosen.push_back({bitmaps[i].Bitmap, (std::filesystem::path(preview.Output) / (name + ".png")).string()});
  }
  return true;
}

// What is wrong with the files chosen: one that is the input, or two that
// are one file.
std::string CheckChosenFiles(const TBitmapPreview& preview,
                             const std::vector<std::pair<TJBitmap*, std::string>>& chosen) {
  std::vector<TRunFile> outputs;
  for (const auto& [bitmap, path] : chosen) outputs.push_back({preview.All ? "the bitmap" : "-o", path});
  return CheckOutputFiles({{"input", preview.Input}}, outputs);
}

}  // namespace

int PreviewBitmaps(const TBitmapPreview& preview, std::ostream& out, std::ostream& err) {
  TLoadedProject project;
  std::string error;
  std::vector<TNamedBitmap> bitmaps;
  std::vector<std::pair<TJBitmap*, std::string>> chosen;
  if (!LoadProjectTree(preview.Input, project, error)) {
    err << "vanu-tool: " << error << "\n";
    return 1;
  }
  CollectBitmaps(project.Root, project, bitmaps);
  if (!ChooseBitmaps(preview, bitmaps, chosen, error) || !(error = CheckChosenFiles(preview, chosen)).empty()) {
    DestroyComponent(project.Root);
    err << "vanu-tool: " << error << "\n";
    return 1;
  }
  CheckAllCode(project.Root);
  // No game runs here: producers that act on one (a SpawnModel, a Timer)
  // are passed by, and the picture is what the rest of the list makes.
  LeaveOutGameClasses();
  LoadOpenGL(OpenGLLibraryName);
  EnableHeadless();
  PlatformInit();
  int32_t width = 64, height = 64;
  CreateGameWindow(width, height, false, "vanu-tool bitmap");
  LoadGLExtensions();
  int status = 0;
  // Producers may loop without end, like a game's frame: the same limit
  // stops them, naming the producer.
  StartWatchdog();
  for (const auto& [bitmap, path] : chosen) {
    FrameBegins();  // each bitmap has the limit to itself
    if (WriteBitmapPng(bitmap, path, error)) {
      out << "wrote " << path << " (" << bitmap->PixelWidth() << " x " << bitmap->PixelHeight() << ")\n";
    } else {
      err << "vanu-tool: " << error << "\n";
      error.clear();
      status = 1;
    }
  }
  StopWatchdog();
  DestroyComponent(project.Root);
  ShutdownPlatform();
  UnloadOpenGL();
  return status;
}

}  // namespace vanu
