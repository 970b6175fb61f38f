// tessaro: the command-line host of the importer. `detect` asks the detection
// exports about files; `read` reads one file into a display group and a light
// group the way a host does and prints the reports and a dump or a summary of
// what the groups received. The dump and the summary are tessaro_dump's.
#include <Tessaro.h>

#include <iostream>
#include <string>
#include <vector>

#include "SceneDump.h"
#include "SceneSummary.h"

namespace {

constexpr int kExitClean = 0;    // read: no report
constexpr int kExitReports = 1;  // read: at least one report (or no groups, or no output)
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: tessaro detect FILE...\n"
    "       tessaro read [--summary] FILE\n"
    "       tessaro --help\n";

const char kHelp[] =
    "tessaro: reads VRML 1.0 and VRML 2.0 files with the Tessaro importer.\n"
    "\n"
    "  tessaro detect FILE...        one line per file: the file, then\n"
    "                                \"VRML 1.0\", \"VRML 2.0\" or \"not VRML\"\n"
    "  tessaro read FILE             the reports on standard error, a dump of the\n"
    "                                display group and the light group on standard output\n"
    "  tessaro read --summary FILE   object counts and the world bounding box instead\n"
    "  tessaro COMMAND --help        help on one command\n"
    "\n"
    "read exits with 0 when the read made no report, 1 when it did, 2 for a usage error.\n";

const char kDetectHelp[] =
    "usage: tessaro detect FILE...\n"
    "Prints one line per file: the file, a colon, then \"VRML 1.0\", \"VRML 2.0\" or\n"
    "\"not VRML\" (also for a file that cannot be read), from the file's header.\n";

const char kReadHelp[] =
    "usage: tessaro read [--summary] FILE\n"
    "Reads FILE into a new display group and light group, prints the reports of the\n"
    "read on standard error and then, on standard output:\n"
    "  without --summary  every object of both groups with all its data, one object\n"
    "                     per line, nested objects indented two spaces per level (past\n"
    "                     32 levels the indentation stays and lines start \"[depth N] \")\n"
    "  with --summary     the number of objects of each kind and the bounding box of\n"
    "                     all geometry in world coordinates, transforms applied\n"
    "Exits with 0 when the read made no report, 1 when it did, 2 for a usage error.\n";

int UsageError(const std::string& message) {
  std::cerr << "tessaro: " << message << "\n" << kUsage;
  return kExitUsage;
}

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// Splits a command's arguments into options and operands; "--" ends options.
struct Arguments {
  std::vector<std::string> options;
  std::vector<std::string> operands;

  bool HasHelp() const {
    for (const std::string& option : options) {
      if (IsHelp(option)) return true;
    }
    return false;
  }
};

Arguments SplitArguments(int argc, char** argv, int first) {
  Arguments result;
  bool optionsEnded = false;
  for (int i = first; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      result.options.push_back(argument);
    } else {
      result.operands.push_back(argument);
    }
  }
  return result;
}

int Detect(const Arguments& arguments) {
  if (arguments.HasHelp()) {
    std::cout << kDetectHelp;
    return kExitClean;
  }
  if (!arguments.options.empty()) {
    return UsageError("detect: unknown option '" + arguments.options.front() + "'");
  }
  if (arguments.operands.empty()) return UsageError("detect: missing FILE");
  for (const std::string& file : arguments.operands) {
    const char* kind = IsVRML_1(file.c_str()) != 0   ? "VRML 1.0"
                       : IsVRML_2(file.c_str()) != 0 ? "VRML 2.0"
                                                     : "not VRML";
    std::cout << file << ": " << kind << "\n";
  }
  std::cout.flush();
  return std::cout ? kExitClean : kExitReports;
}

// Owns one group for the length of a read.
class OwnedGroup {
public:
  explicit OwnedGroup(TQ3GroupObject group) : group_(group) {}
  ~OwnedGroup() {
    if (group_ != nullptr) Q3Object_Dispose(group_);
  }
  OwnedGroup(const OwnedGroup&) = delete;
  OwnedGroup& operator=(const OwnedGroup&) = delete;
  TQ3GroupObject get() const { return group_; }

private:
  TQ3GroupObject group_;
};

int ReadFile(const std::string& file, bool summary) {
  const OwnedGroup display(Q3DisplayGroup_New());
  const OwnedGroup lights(Q3LightGroup_New());
  if (display.get() == nullptr || lights.get() == nullptr) {
    std::cerr << "tessaro: cannot create the groups to read into\n";
    return kExitReports;
  }
  // A missing or unreadable file is the importer's to report, like any other
  // problem of the read.
  VRMLRead(file.c_str(), display.get(), lights.get());
  std::string reports;
  VRMLGetSequentialErrorReport(&reports);
  const bool reported = VRMLGetNumErrors() > 0;
  VRMLClearErrors();
  std::cerr << reports;
  std::cerr.flush();
  if (summary) {
    SummariseScene(display.get(), lights.get()).Write(std::cout);
  } else {
    DumpScene(display.get(), lights.get(), std::cout);
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tessaro: cannot write to standard output\n";
    return kExitReports;
  }
  return reported ? kExitReports : kExitClean;
}

int Read(const Arguments& arguments) {
  if (arguments.HasHelp()) {
    std::cout << kReadHelp;
    return kExitClean;
  }
  bool summary = false;
  for (const std::string& option : arguments.options) {
    if (option != "--summary") return UsageError("read: unknown option '" + option + "'");
    summary = true;
  }
  if (arguments.operands.empty()) return UsageError("read: missing FILE");
  if (arguments.operands.size() > 1) return UsageError("read: one FILE only");
  return ReadFile(arguments.operands.front(), summary);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) return UsageError("missing command");
  const std::string command = argv[1];
  if (IsHelp(command)) {
    std::cout << kHelp << "\n" << kUsage;
    return kExitClean;
  }
  const Arguments arguments = SplitArguments(argc, argv, 2);
  if (command == "detect") return Detect(arguments);
  if (command == "read") return Read(arguments);
  return UsageError("unknown command '" + command + "'");
}
