#include <cstring>

#include "platform/gl.h"

namespace vanu {

namespace {

template <class R>
R Nothing() {
  return R();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
TGLTable MakeNullTable() {
  TGLTable table;
#define VANU_GL_NOTHING(ret, name, params, args) table.name = +[] params -> ret { return Nothing<ret>(); };
  VANU_GL_CORE_FUNCTIONS(VANU_GL_NOTHING)
  VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_NOTHING)
#undef VANU_GL_NOTHING
  return table;
}
#pragma GCC diagnostic pop

const TGLTable NullTable = MakeNullTable();

// The context lookup of the null table answers its own entries by name, so
// loading the extensions over it keeps every feature switched on.
void* NullProcAddress(const char* name) {
#define VANU_GL_FIND(ret, name_, params, args) \
  if (std::strcmp(name, "gl" #name_) == 0) return reinterpret_cast<void*>(NullTable.name_);
  VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_FIND)
#undef VANU_GL_FIND
  return nullptr;
}

}  // namespace

TGLTable NullGLTable() {
  TGLTable table = NullTable;
  table.GetProcAddress = &NullProcAddress;
  table.ShadersSupported = table.MultiTextureSupported = true;
  table.VertexBuffersSupported = table.FrameBuffersSupported = true;
  return table;
}

}  // namespace vanu
