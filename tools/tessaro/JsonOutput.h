// The JSON objects that `read --summary --json` and `detect --json` print,
// one per file on one line (JSON Lines), for scripts that survey many files.
#ifndef TESSARO_TOOL_JSONOUTPUT_H
#define TESSARO_TOOL_JSONOUTPUT_H

#include <string>
#include <vector>

#include "ReportList.h"
#include "SceneSummary.h"

// {"file", "version", "counts": {"display_groups": n, ...}, "triangles"
// (when known, else absent), "bounds": {"min", "max", "size"} or null,
// "non_finite_points" (only when the bounds left some out), "reports":
// [{"line": n or null, "text"}], "exit_status"}.
std::string SummaryJson(const std::string& file, const char* version, const SceneSummary& summary,
                        long triangles, const std::vector<ToolReport>& reports, int exitStatus);

// {"file", "vrml": bool, "version": "VRML 1.0", "VRML 2.0" or null}.
std::string DetectJson(const std::string& file, const char* version);

#endif
