// setenv and unsetenv, with which tests steer the engine they run, on
// Windows, whose C library has only _putenv_s. The Windows build includes
// this header in every test file.
#pragma once

#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return _putenv_s(name, value);
}

// An empty value removes the variable.
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
