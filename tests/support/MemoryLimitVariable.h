// TESSARO_MEMORY_LIMIT for a scope: set on construction, unset on destruction.
#ifndef TESSARO_TESTS_MEMORYLIMITVARIABLE_H
#define TESSARO_TESTS_MEMORYLIMITVARIABLE_H

#include <cstdlib>

class MemoryLimitVariable {
public:
#if defined(_WIN32)
  explicit MemoryLimitVariable(const char* value) { _putenv_s("TESSARO_MEMORY_LIMIT", value); }
  ~MemoryLimitVariable() { _putenv_s("TESSARO_MEMORY_LIMIT", ""); }
#else
  explicit MemoryLimitVariable(const char* value) { setenv("TESSARO_MEMORY_LIMIT", value, 1); }
  ~MemoryLimitVariable() { unsetenv("TESSARO_MEMORY_LIMIT"); }
#endif
  MemoryLimitVariable(const MemoryLimitVariable&) = delete;
  MemoryLimitVariable& operator=(const MemoryLimitVariable&) = delete;
};

#endif
