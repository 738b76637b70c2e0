/*
 * Declares each instruction class's properties on top of TExpBase's, and turns each instruction
 * into a TInstruction through Decode, which returns a fault message or an empty string. Property
 * references resolve to a storage address of one-byte or four-byte width, array references to
 * their TDefineArray and index count, and jumps to absolute targets. CopiedFrom gives a clone the
 * compiled form as Origin, which RebuildCompiledCode compares against.
 */
#include "expr/instructions.h"

#include <cstring>

#include "expr/builtins.h"
#include "expr/variables.h"

namespace vanu {

namespace {

// The storage a property reference names, and whether it is one byte wide
// (pkByte, pkBoolean) or holds the 4-byte element the reference selects. Any
// other reference is refused: its storage is not a 32-bit value.
std::string ResolveReference(const TJPropertyRef& ref, void*& address, bool& oneByte) {
  if (!ref.Component || !ref.Property) return "refers to no property";
  const TJPropertyList& props = GetProperties(ref.Component);
  const TJProperty* p = ref.Property;
  // The property must sit at its own PropIndex in this component's list; otherwise its offset
  // would be applied to a component that lacks it.
  if (p->PropIndex < 0 || p->PropIndex >= props.Count || props.Get(p->PropIndex) != p)
    return "refers to a property its component does not have";
  const int32_t element = ref.Index > 0 ? ref.Index : 0;
  oneByte = p->Kind == pkByte || p->Kind == pkBoolean;
  // A one-byte property allows only element 0; any other property allows elements below
  // PropertyElementCount of its kind, so a count of 3 accepts 0 to 2, and a count of 0 refuses
  // every element.
  if (oneByte ? element != 0 : element >= PropertyElementCount(p->Kind))
    return "refers to element " + std::to_string(ref.Index) + " of " + p->Name + ", which is no 32-bit value";
  // On a fault, address is left as it was.
  address = PropertyAddress(ref.Component, p, element);
  return {};
}

std::string DecodeArrayAccess(TJComponent* array, TOpcode op, TInstruction& out) {
  // A null reference and a non-array component both fail the cast and give the same fault.
  auto* target = dynamic_cast<TDefineArray*>(array);
  if (!target) return "addresses no array";
  out.Op = op;
  out.A = ArrayIndexCount(target->Dimensions);
  out.B.Array = target;
  return {};
}

}  // namespace

// A clone takes the source's compiled form, or, if the source never compiled, the source's own
// Origin; so a clone of a clone still points at the last form compiled along the chain.
void TExpBase::CopiedFrom(const TJComponent& source) {
  const auto& from = static_cast<const TExpBase&>(source);
  if (from.Compiled)
    Origin = from.Compiled;
  else
    Origin = from.Origin;
}

void TExpConstantFloat::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Constant", OffsetOf(&Constant), pkFloat);
}

std::string TExpConstantFloat::Decode(int32_t, TInstruction& out) const {
  out.Op = opPush;
  // Copies the float's bits unchanged, with no numeric conversion.
  std::memcpy(&out.B.Bits, &Constant, 4);
  return {};
}

void TExpConstantInt::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Constant", OffsetOf(&Constant), pkInteger);
}

std::string TExpConstantInt::Decode(int32_t, TInstruction& out) const {
  out.Op = opPush;
  // The cast keeps the two's-complement bits, so -1 is stored as 0xFFFFFFFF.
  out.B.Bits = static_cast<uint32_t>(Constant);
  return {};
}

void TExpOpBinaryBase::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Operation", OffsetOf(&Operation), pkByte);
}

// The arithmetic opcodes keep TArithmetic's order.
std::string TExpOpBinaryFloat::Decode(int32_t, TInstruction& out) const {
  // Operations up to arDivide map by their offset from opAddF, and any larger value decodes to
  // opPushZero2.
  out.Op = Operation <= arDivide ? static_cast<TOpcode>(opAddF + Operation) : opPushZero2;
  return {};
}

std::string TExpOpBinaryInt::Decode(int32_t, TInstruction& out) const {
  out.Op = Operation <= arDivide ? static_cast<TOpcode>(opAddI + Operation) : opPushZero2;
  return {};
}

void TExpPropValueBase::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Source", OffsetOf(&Source), pkPropertyRef);
}

// A one-byte property reads as its byte, zero-extended: reading four bytes
// there would take in whatever lies next to it.
std::string TExpPropValue4::Decode(int32_t, TInstruction& out) const {
  bool oneByte = false;
  std::string fault = ResolveReference(Source, out.B.Address, oneByte);
  // The opcode is set even on a fault; DecodeList stops at the returned fault anyway.
  out.Op = oneByte ? opLoad1 : opLoad4;
  return fault;
}

void TExpPropPtr::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Target", OffsetOf(&Target), pkPropertyRef);
}

// The address of a one-byte property only serves TExpAssign1.
std::string TExpPropPtr::Decode(int32_t, TInstruction& out) const {
  bool oneByte = false;
  std::string fault = ResolveReference(Target, out.B.Address, oneByte);
  out.Op = oneByte ? opPushAddress1 : opPushAddress4;
  return fault;
}

void TExpJump::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Condition", OffsetOf(&Condition), pkByte);
  AddProperty(list, "JumpOffset", OffsetOf(&JumpOffset), pkInteger);
  AddProperty(list, "IntCompare", OffsetOf(&IntCompare), pkByte);
}

std::string TExpJump::Decode(int32_t position, TInstruction& out) const {
  // jcAlways gives opJump and conditions above jcEqual give opJumpDrop2. The others map by their
  // offset from jcLess into the int or float comparison family, chosen by IntCompare.
  if (Condition == jcAlways)
    out.Op = opJump;
  else if (Condition > jcEqual)
    out.Op = opJumpDrop2;
  else
    out.Op = static_cast<TOpcode>((IntCompare ? opJumpIfLessI : opJumpIfLessF) + Condition - jcLess);
  // Targets beyond the int32 range lie outside every list; they become -1.
  const int64_t target = int64_t{position} + JumpOffset + 1;
  // The target counts from the next instruction and is summed in 64 bits so that it cannot wrap:
  // position 3 with JumpOffset -4 gives 0, while position 5 with JumpOffset INT32_MAX exceeds
  // INT32_MAX and becomes -1.
  out.A = target >= INT32_MIN && target <= INT32_MAX ? static_cast<int32_t>(target) : -1;
  return {};
}

void TExpFuncCall::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Function", OffsetOf(&Function), pkByte);
}

std::string TExpFuncCall::Decode(int32_t, TInstruction& out) const {
  out.Op = opCall;
  // A holds the row that BuiltinRow gives for Function, the same row DumpCode uses to index
  // BuiltinFunctions.
  out.A = BuiltinRow(Function);
  return {};
}

void TExpArrayRead::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Array", OffsetOf(&Array), pkComponentRef).Holds<TDefineArray>();
}

std::string TExpArrayRead::Decode(int32_t, TInstruction& out) const {
  return DecodeArrayAccess(Array, opArrayRead, out);
}

void TExpArrayWrite::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Array", OffsetOf(&Array), pkComponentRef).Holds<TDefineArray>();
}

std::string TExpArrayWrite::Decode(int32_t, TInstruction& out) const {
  return DecodeArrayAccess(Array, opArrayWrite, out);
}

void TExpStackFrame::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "LocalCount", OffsetOf(&LocalCount), pkInteger);
}

std::string TExpStackFrame::Decode(int32_t, TInstruction& out) const {
  // Only a negative count is refused here, so a frame of 0 locals decodes.
  if (LocalCount < 0) return "opens a frame of " + std::to_string(LocalCount) + " locals";
  out.Op = opFrame;
  out.A = LocalCount;
  return {};
}

void TExpAccessLocal::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Access", OffsetOf(&Access), pkByte);
  AddProperty(list, "LocalIndex", OffsetOf(&LocalIndex), pkInteger);
}

std::string TExpAccessLocal::Decode(int32_t, TInstruction& out) const {
  // laRead and laWrite pick the load and store, and any other Access decodes to opNop. LocalIndex
  // is copied as it stands, negative values included.
  out.Op = Access == laRead ? opLoadLocal : Access == laWrite ? opStoreLocal : opNop;
  out.A = LocalIndex;
  return {};
}

void TExpReturn::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "HasFrame", OffsetOf(&HasFrame), pkBoolean);
  AddProperty(list, "Reserved", OffsetOf(&Reserved), pkBoolean);
  AddProperty(list, "HasResult", OffsetOf(&HasResult), pkBoolean);
  AddProperty(list, "ArgCount", OffsetOf(&ArgCount), pkInteger);
}

std::string TExpReturn::Decode(int32_t, TInstruction& out) const {
  out.Op = opReturn;
  // With both set, Flags is ReturnHasFrame | ReturnHasResult; ArgCount is carried in A.
  out.Flags = (HasFrame ? ReturnHasFrame : 0) | (HasResult ? ReturnHasResult : 0);
  out.A = ArgCount;
  return {};
}

void TExpConvert::DeclareProperties(TJPropertyList& list) {
  TExpBase::DeclareProperties(list);
  AddProperty(list, "Conversion", OffsetOf(&Conversion), pkByte);
}

std::string TExpConvert::Decode(int32_t, TInstruction& out) const {
  // Any Conversion other than the two named ones decodes to opNop.
  out.Op = Conversion == cvFloatToInt ? opFloatToInt : Conversion == cvIntToFloat ? opIntToFloat : opNop;
  return {};
}

// Declares no properties of its own: the address and the value both come from the stack, and the
// check admits only four-byte addresses here.
std::string TExpAssign4::Decode(int32_t, TInstruction& out) const {
  out.Op = opStore4;
  return {};
}

// The one-byte store; TExpPropPtr gives opPushAddress1 for byte and boolean properties so that
// this store can use them.
std::string TExpAssign1::Decode(int32_t, TInstruction& out) const {
  out.Op = opStore1;
  return {};
}

}  // namespace vanu
