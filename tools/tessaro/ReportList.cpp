// One report a line when the lines and the count agree; otherwise a report
// starts at each "Line N:" or "In 'F':" line and takes the lines after it
// that have no prefix (a single report is the whole text).
#include "ReportList.h"

#include <cctype>
#include <cstdlib>

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// "Line 12:  text" gives 12 and "text"; "Line 12 of 'b.wrl':  text" also
// gives "b.wrl".
bool ParseLinePrefix(const std::string& line, ToolReport& report) {
  static const char kPrefix[] = "Line ";
  static const char kOfFile[] = " of '";
  static const char kFileEnd[] = "':";
  if (line.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return false;
  std::size_t at = sizeof kPrefix - 1;
  const std::size_t digits = at;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) ++at;
  if (at == digits || at >= line.size()) return false;
  std::string file;
  if (line.compare(at, sizeof kOfFile - 1, kOfFile) == 0) {
    const std::size_t name = at + sizeof kOfFile - 1;
    const std::size_t end = line.find(kFileEnd, name);
    if (end == std::string::npos) return false;
    file = line.substr(name, end - name);
    at = end + 1;
  }
  if (line[at] != ':') return false;
  report.line = std::strtol(line.c_str() + digits, nullptr, 10);
  report.file = file;
  ++at;
  while (at < line.size() && line[at] == ' ') ++at;
  report.text = line.substr(at);
  return true;
}

// "In 'b.wrl':  text", a report without a line from another file, gives
// "b.wrl" and "text".
bool ParseFilePrefix(const std::string& line, ToolReport& report) {
  static const char kPrefix[] = "In '";
  static const char kFileEnd[] = "':";
  if (line.compare(0, sizeof kPrefix - 1, kPrefix) != 0) return false;
  const std::size_t name = sizeof kPrefix - 1;
  const std::size_t end = line.find(kFileEnd, name);
  if (end == std::string::npos) return false;
  std::size_t at = end + sizeof kFileEnd - 1;
  report.line = 0;
  report.file = line.substr(name, end - name);
  while (at < line.size() && line[at] == ' ') ++at;
  report.text = line.substr(at);
  return true;
}

bool ParsePrefix(const std::string& line, ToolReport& report) {
  return ParseLinePrefix(line, report) || ParseFilePrefix(line, report);
}

ToolReport FromLine(const std::string& line) {
  ToolReport report;
  if (!ParsePrefix(line, report)) report.text = line;
  return report;
}

}  // namespace

std::vector<ToolReport> SplitReports(const std::string& text, long count) {
  const std::vector<std::string> lines = Lines(text);
  std::vector<ToolReport> reports;
  if (lines.empty()) return reports;
  if (count == 1) {
    ToolReport report = FromLine(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) report.text += "\n" + lines[i];
    reports.push_back(report);
    return reports;
  }
  const bool oneEach = static_cast<long>(lines.size()) == count;
  for (const std::string& line : lines) {
    ToolReport report;
    const bool prefixed = ParsePrefix(line, report);
    if (oneEach || prefixed || reports.empty()) {
      reports.push_back(prefixed ? report : FromLine(line));
    } else {
      reports.back().text += "\n" + line;
    }
  }
  return reports;
}
