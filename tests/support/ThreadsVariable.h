// TESSARO_THREADS for a scope: set (or, for "", unset) on construction, put
// back as it was on destruction. Reads take it at each face set.
#ifndef TESSARO_TESTS_THREADSVARIABLE_H
#define TESSARO_TESTS_THREADSVARIABLE_H

#include <cstdlib>
#include <string>

class ThreadsVariable {
public:
  explicit ThreadsVariable(const char* value) {
    const char* before = std::getenv("TESSARO_THREADS");
    if (before != nullptr) before_ = before;
    Set(value);
  }
  ~ThreadsVariable() { Set(before_.c_str()); }
  ThreadsVariable(const ThreadsVariable&) = delete;
  ThreadsVariable& operator=(const ThreadsVariable&) = delete;

private:
  static void Set(const char* value) {
#if defined(_WIN32)
    _putenv_s("TESSARO_THREADS", value);  // "" removes it
#else
    if (*value != '\0') {
      setenv("TESSARO_THREADS", value, 1);
    } else {
      unsetenv("TESSARO_THREADS");
    }
#endif
  }
  std::string before_;
};

#endif
