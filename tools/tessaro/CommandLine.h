// What every command of the tool shares: exit statuses, the usage text and
// the usage error, the option parser of the commands that take values, and
// the line of an output that failed.
#ifndef TESSARO_TOOL_COMMANDLINE_H
#define TESSARO_TOOL_COMMANDLINE_H

#include <map>
#include <string>
#include <vector>

constexpr int kExitClean = 0;    // no report
constexpr int kExitReports = 1;  // at least one report, or a result with nothing in it
constexpr int kExitUsage = 2;

extern const char kUsage[];

// Prints "tessaro: MESSAGE" and the usage; returns kExitUsage.
int UsageError(const std::string& message);

// Options that take a value ("-o OUT", "--size WxH") and flags ("--help"):
// `valued` lists the options that take one. "--" ends options.
struct ValuedArguments {
  std::map<std::string, std::string> values;
  std::vector<std::string> flags;
  std::vector<std::string> operands;
  std::string missingValue;  // an option given last, without its value
};

ValuedArguments ParseValuedArguments(int argc, char** argv, int first, const std::vector<std::string>& valued);

// "--help" or "-h".
bool IsHelp(const std::string& argument);
// Whether the flags ask for help.
bool HasHelp(const ValuedArguments& arguments);

// Prints "tessaro: COMMAND: cannot write 'OUTPUT': WHY", the one line of an
// output that could not be written; returns kExitReports.
int OutputFailure(const std::string& command, const std::string& output, const std::string& why);

#endif
