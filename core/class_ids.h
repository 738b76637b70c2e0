// Every class id of the project block, with the name project text gives the
// class, in one table. Each subsystem registers its classes from it, so an id
// is written in exactly one place.
#pragma once

#include <cstdint>

namespace vanu {

// X(id, name): the class registered under `id` is T<name> or TJ<name>.
#define VANU_CLASS_IDS(X)                                     \
  X(0, LogicalGroup)                                          \
  X(1, Bitmap)                                                \
  X(2, BitmapRect)                                            \
  X(3, BitmapZoomRotate)                                      \
  X(4, BitmapExpression)                                      \
  X(5, BitmapFromFile)                                        \
  X(6, BitmapBlur)                                            \
  X(8, BitmapCombine)                                         \
  X(9, BitmapCells)                                           \
  X(11, BitmapPixels)                                         \
  X(13, Mesh)                                                 \
  X(14, Model)                                                \
  X(15, Material)                                             \
  X(16, MaterialTexture)                                      \
  X(17, SpawnModel)                                           \
  X(18, RemoveModel)                                          \
  X(19, MeshBox)                                              \
  X(20, MeshSphere)                                           \
  X(22, MeshExpression)                                       \
  X(27, RemoveAllModels)                                      \
  X(34, Font)                                                 \
  X(35, ModelState)                                           \
  X(36, SetModelState)                                        \
  X(37, AnimatorGroup)                                        \
  X(38, AnimatorSimple)                                       \
  X(40, StartAnimator)                                        \
  X(41, UseMaterial)                                          \
  X(42, RenderMesh)                                           \
  X(43, RenderTransform)                                      \
  X(44, RenderSprite)                                         \
  X(46, RenderTransformGroup)                                 \
  X(47, RenderText)                                           \
  X(48, RenderSetColor)                                       \
  X(50, RenderParticles)                                      \
  X(51, Shader)                                               \
  X(52, ShaderVariable)                                       \
  X(53, RenderTarget)                                         \
  X(54, SetRenderTarget)                                      \
  X(55, Repeat)                                               \
  X(56, Condition)                                            \
  X(57, KeyPress)                                             \
  X(58, RefreshContent)                                       \
  X(59, Timer)                                                \
  X(60, WebOpen)                                              \
  X(61, Application)                                          \
  X(62, AppState)                                             \
  X(63, SetAppState)                                          \
  X(64, Expression)                                           \
  X(65, ExpConstantFloat)                                     \
  X(66, ExpConstantInt)                                       \
  X(67, ExpOpBinaryFloat)                                     \
  X(68, ExpOpBinaryInt)                                       \
  X(69, ExpPropValue4)                                        \
  X(71, ExpPropPtr)                                           \
  X(72, ExpJump)                                              \
  X(73, DefineVariable)                                       \
  X(74, ExpFuncCall)                                          \
  X(75, ExpArrayRead)                                         \
  X(76, ExpArrayWrite)                                        \
  X(77, ExpStackFrame)                                        \
  X(78, ExpAccessLocal)                                       \
  X(79, ExpReturn)                                            \
  X(82, ExpConvert)                                           \
  X(83, ExpAssign4)                                           \
  X(84, ExpAssign1)                                           \
  X(86, DefineArray)                                          \
  X(87, Library)                                              \
  X(88, DefineCollision)                                      \
  X(89, Sound)                                                \
  X(90, PlaySound)                                            \
  X(91, AudioMixer)                                           \
  X(94, SteeringController)                                   \
  X(95, SteeringBehaviour)

// The ids a project block can name: a byte whose high bit is ignored. The
// player registers classes below FirstTestClassId only; the ids from there
// up belong to tests and benchmarks, which register classes of their own
// there and never take an id the block format reserves.
constexpr int ClassIdCount = 128;
// With ClassIdCount at 128 this leaves 16 ids, 112 through 127, to tests and benchmarks; the
// table's own ids must all lie below it, which AllBelowTestRange checks.
constexpr int FirstTestClassId = 112;
// Inclusive: 127 is ClassIdCount - 1, so the test range runs to the top of the seven bits a block
// id keeps.
constexpr int LastTestClassId = 127;

// Backed by one byte, so a raw block byte converts to TClassId directly; ids the table skips, such
// as 7 or 10, name no enumerator, and ClassIdName gives "" for them.
enum class TClassId : uint8_t {
// X(1, Bitmap) expands to Bitmap = 1, so each enumerator takes its value from the table rather
// than from its position.
#define VANU_CLASS_ID_ENUM(id, name) name = id,
  // Each table row adds one enumerator; the helper macro is undefined right after, so its name is
  // free for the other expansions in this header.
  VANU_CLASS_IDS(VANU_CLASS_ID_ENUM)
#undef VANU_CLASS_ID_ENUM
};

// The registration name of a class id of the table ("" for any other id).
const char* ClassIdName(TClassId id);

namespace class_id_checks {
// The table's ids alone, in table order, for the compile-time checks below; gaps are skipped, so
// Ids[7] is 8 because the table has no 7.
constexpr int Ids[] = {
#define VANU_CLASS_ID_VALUE(id, name) id,
    VANU_CLASS_IDS(VANU_CLASS_ID_VALUE)
#undef VANU_CLASS_ID_VALUE
};

// True only when each id lies in 0 .. FirstTestClassId - 1; the first id outside that range ends
// the loop with false.
constexpr bool AllBelowTestRange() {
  for (int id : Ids)
    if (id < 0 || id >= FirstTestClassId) return false;
  return true;
}

// Compares each pair once, since j starts after i and no id is compared with itself; the quadratic
// cost is paid only by the compiler.
constexpr bool NoneTwice() {
  // sizeof(Ids) / sizeof(Ids[0]) is the element count; the cast keeps the comparison between
  // signed ints.
  for (int i = 0; i < static_cast<int>(sizeof(Ids) / sizeof(Ids[0])); ++i)
    for (int j = i + 1; j < static_cast<int>(sizeof(Ids) / sizeof(Ids[0])); ++j)
      if (Ids[i] == Ids[j]) return false;
  return true;
}

// Checked in every file that includes this header, so a bad table stops the build of each of them.
static_assert(AllBelowTestRange(), "a class id lies outside 0 .. FirstTestClassId - 1");
// A repeated id would also give two enumerators one value and ClassIdName two equal case labels,
// which the compiler rejects only where class_ids.cpp is built; this check fails every includer
// with a plain message.
static_assert(NoneTwice(), "a class id appears twice in VANU_CLASS_IDS");
// The test range must be non-empty and end inside the block's id space: here 112 <= 127 < 128.
static_assert(FirstTestClassId <= LastTestClassId && LastTestClassId < ClassIdCount);
}  // namespace class_id_checks

}  // namespace vanu
