/*
 * Maps a class id to its table name by expanding the id table into switch cases; any id without a
 * case falls through to the empty string.
 */
#include "core/class_ids.h"

namespace vanu {

const char* ClassIdName(TClassId id) {
  switch (id) {
#define VANU_CLASS_ID_NAME(id, name) \
  case TClassId::name:               \
    return #name;
    VANU_CLASS_IDS(VANU_CLASS_ID_NAME)
#undef VANU_CLASS_ID_NAME
  }
  return "";
}

}  // namespace vanu
