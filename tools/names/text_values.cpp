/*
 * Spells and reads floats and integers as project text writes them, using to_chars and from_chars
 * plus YAML's .nan and .inf spellings and an optional leading '+', and finds property descriptors
 * and held class names by searching the registry.
 */
#include "tools/names/text_values.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/registry.h"

namespace vanu {

std::string FormatFloat(float value) {
  if (std::isnan(value)) return ".nan";
  if (std::isinf(value)) return value < 0 ? "-.inf" : ".inf";
  // 32 characters hold any float's shortest spelling, sign and exponent included.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

namespace {

// from_chars takes no leading '+'; YAML allows one.
std::string WithoutPlus(const std::string& text) {
  // "+-1" is kept whole so that from_chars rejects it rather than reading -1; a lone "+" also
  // stays and then fails.
  return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

bool IsOneOf(const std::string& text, std::initializer_list<const char*> spellings) {
  for (const char* s : spellings)
    if (text == s) return true;
  return false;
}

}  // namespace

bool ParseFloat(const std::string& text, float& value) {
  if (IsOneOf(text, {".nan", ".NaN", ".NAN"})) {
    value = std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (IsOneOf(text, {".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF"})) {
    value = std::numeric_limits<float>::infinity();
    return true;
  }
  if (IsOneOf(text, {"-.inf", "-.Inf", "-.INF"})) {
    value = -std::numeric_limits<float>::infinity();
    return true;
  }
  const std::string digits = WithoutPlus(text);
  // from_chars in general format would accept "inf", "nan" and "infinity"; refusing any i, I, n or
  // N leaves only the dotted spellings above.
  if (digits.empty() || digits.find_first_of("iInN") != std::string::npos) return false;  // no "inf", "nan"
  const char* end = digits.data() + digits.size();
  auto [last, error] = std::from_chars(digits.data(), end, value, std::chars_format::general);
  // A value beyond the float range sets result_out_of_range, so "1e39" is false, and trailing text
  // such as "1.5x" leaves last short of end.
  return error == std::errc() && last == end;
}

bool ParseInteger(const std::string& text, int64_t& value) {
  const std::string digits = WithoutPlus(text);
  const char* end = digits.data() + digits.size();
  // Base 10 only, so "0x10" stops at the x and fails, and a value beyond int64 reports out of
  // range.
  auto [last, error] = std::from_chars(digits.data(), end, value);
  return !digits.empty() && error == std::errc() && last == end;
}

const TJProperty* FindProperty(const TJComponent* c, const std::string& name) {
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i)
    if (name == props.Get(i)->Name) return props.Get(i);
  return nullptr;
}

std::string HeldClassName(const TJProperty& p) {
  for (int id = 0; id < ClassIdCount; ++id) {
    const TJComponentInfo* info = GetInfoById(id);
    // A registered class is matched by comparing type_info, and its registered name wins over the
    // type's own.
    if (info && *info->Type == *p.HeldClass) return info->Name;
  }
  int status = 0;
  // When demangling fails, the raw name from type_info is used; freeing a null result is harmless.
  char* demangled = abi::__cxa_demangle(p.HeldClass->name(), nullptr, nullptr, &status);
  std::string name = status == 0 ? demangled : p.HeldClass->name();
  std::free(demangled);
  name = name.substr(name.rfind(':') + 1);  // npos + 1 is 0: no namespace
  // "vanu::TJBase" gives "Base" and "vanu::TBase" gives "Base"; TJ is tested first so that it is
  // not cut to "JBase".
  if (name.rfind("TJ", 0) == 0) return name.substr(2);
  if (name.rfind('T', 0) == 0) return name.substr(1);
  return name;
}

}  // namespace vanu
