// Runs the tessaro executable as a user does, in the test data folder (file
// names stay relative), and collects its exit status and both outputs. The
// process is spawned directly and its two pipes read as it writes them, on
// POSIX and on Windows alike.
#ifndef TESSARO_TESTS_TOOLRUN_H
#define TESSARO_TESTS_TOOLRUN_H

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <thread>
#else
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchDir.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Splits a command line on spaces; a part in single quotes (as Quoted makes
// it) stays one argument, spaces included.
inline std::vector<std::string> SplitArguments(const std::string& line) {
  std::vector<std::string> arguments;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (char c : line) {
    if (c == '\'') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

inline const std::string& ToolDataDir() {
  static const std::string dir = std::string(TESSARO_TEST_DATA_DIR) + "/data";
  return dir;
}

// What the child does before it runs the tool (limits, signals, its user).
using ChildSetup = std::function<void()>;

#if defined(_WIN32)

// One argument as the runtime's command-line parser reads it back: in double
// quotes, backslashes doubled where a quote follows them.
inline std::string WindowsQuoted(const std::string& argument) {
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, '\\');
  return text + "\"";
}

inline std::string ReadPipe(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) text.append(buffer, count);
  CloseHandle(pipe);
  return text;
}

// The tool writes its outputs in text mode; the tests compare line feeds.
inline std::string WithLineFeeds(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  return text;
}

inline ToolRun Spawn(const std::vector<std::string>& argv, const ChildSetup& = nullptr) {
  ToolRun run;
  std::string commandLine;
  for (const std::string& argument : argv) commandLine += (commandLine.empty() ? "" : " ") + WindowsQuoted(argument);
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0) || !CreatePipe(&errRead, &errWrite, &inherit, 0)) {
    ADD_FAILURE() << "no pipes";
    return run;
  }
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      ToolDataDir().c_str(), &startup, &process);
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  std::string err;
  std::thread errReader([&] { err = ReadPipe(errRead); });
  const std::string out = ReadPipe(outRead);
  errReader.join();
  if (!started) {
    ADD_FAILURE() << "could not start " << commandLine;
    return run;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.hProcess, &code)) run.status = static_cast<int>(code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.out = WithLineFeeds(out);
  run.err = WithLineFeeds(err);
  return run;
}

#else

// Reads both pipes as the child fills them, so that neither can stall it.
inline void ReadPipes(int outFd, int errFd, ToolRun& run) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* targets[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        targets[i]->append(buffer, static_cast<std::size_t>(count));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

inline ToolRun Spawn(const std::vector<std::string>& argv, const ChildSetup& setup = nullptr) {
  ToolRun run;
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    ADD_FAILURE() << "no pipes";
    return run;
  }
  std::vector<char*> args;
  for (const std::string& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    if (setup) setup();
    if (::chdir(ToolDataDir().c_str()) == 0) ::execv(args[0], args.data());
    std::_Exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ReadPipes(out[0], err[0], run);
  int raw = 0;
  if (child > 0 && ::waitpid(child, &raw, 0) == child) run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// Runs a shell command line in the test data folder (POSIX only: a command
// such as the glTF validator's sets its environment the shell's way).
inline ToolRun RunCommand(const std::string& commandLine) { return Spawn({"/bin/sh", "-c", commandLine}); }

#endif

// Runs the tessaro executable with the arguments (split as SplitArguments
// does); setup runs in the child first (POSIX only).
inline ToolRun RunTool(const std::string& arguments, const ChildSetup& setup = nullptr) {
  std::vector<std::string> argv{TESSARO_TOOL};
  for (const std::string& argument : SplitArguments(arguments)) argv.push_back(argument);
  return Spawn(argv, setup);
}

}  // namespace

#endif
