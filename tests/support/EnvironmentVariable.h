// An environment variable for a scope: set (or, for "", unset) on
// construction, put back as it was on destruction (one that was set to ""
// comes back unset: the library takes both alike). Reads take
// TESSARO_THREADS and TESSARO_MEMORY_LIMIT once per read.
#ifndef TESSARO_TESTS_ENVIRONMENTVARIABLE_H
#define TESSARO_TESTS_ENVIRONMENTVARIABLE_H

#include <cstdlib>
#include <string>

class EnvironmentVariable {
public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    Put(value);
  }
  ~EnvironmentVariable() { Put(before_.c_str()); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
  void Put(const char* value) const {
#if defined(_WIN32)
    _putenv_s(name_.c_str(), value);  // "" removes it
#else
    if (*value != '\0') {
      setenv(name_.c_str(), value, 1);
    } else {
      unsetenv(name_.c_str());
    }
#endif
  }

  std::string name_;
  std::string before_;
};

#endif
