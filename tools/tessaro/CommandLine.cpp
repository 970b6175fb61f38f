// The usage text and the parser of options with values.
#include "CommandLine.h"

#include <algorithm>
#include <iostream>

const char kUsage[] =
    "usage: tessaro detect [--json] FILE...\n"
    "       tessaro read [--summary [--json]] FILE\n"
    "       tessaro render FILE -o OUT.png [--size WxH] [--view VIEW] [--background r,g,b]\n"
    "       tessaro export FILE -o OUT.glb|OUT.gltf\n"
    "       tessaro --help | --version\n";

int UsageError(const std::string& message) {
  std::cerr << "tessaro: " << message << "\n" << kUsage;
  return kExitUsage;
}

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

bool HasHelp(const ValuedArguments& arguments) {
  return std::any_of(arguments.flags.begin(), arguments.flags.end(), IsHelp);
}

ValuedArguments ParseValuedArguments(int argc, char** argv, int first, const std::vector<std::string>& valued) {
  ValuedArguments result;
  bool optionsEnded = false;
  for (int i = first; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      if (std::find(valued.begin(), valued.end(), argument) == valued.end()) {
        result.flags.push_back(argument);
      } else if (i + 1 < argc) {
        result.values[argument] = argv[++i];
      } else {
        result.missingValue = argument;
      }
    } else {
      result.operands.push_back(argument);
    }
  }
  return result;
}

int OutputFailure(const std::string& command, const std::string& output, const std::string& why) {
  std::cerr << "tessaro: " << command << ": cannot write '" << output << "': " << why << "\n";
  return kExitReports;
}
