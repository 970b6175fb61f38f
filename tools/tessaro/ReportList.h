// The importer's report text cut into its reports, each with its line
// number where it has one (the "Line N:  " prefix, taken off the text), and
// the file it names ("Line N of 'F':  " or "In 'F':  ", from a file other
// than the main one).
#ifndef TESSARO_TOOL_REPORTLIST_H
#define TESSARO_TOOL_REPORTLIST_H

#include <string>
#include <vector>

struct ToolReport {
  long line = 0;  // 0: no line
  std::string file;  // empty: the main file
  std::string text;
};

// `count` is the number of reports the text holds (VRMLGetNumErrors): a
// report may span several lines, so lines alone cannot tell.
std::vector<ToolReport> SplitReports(const std::string& text, long count);

#endif
