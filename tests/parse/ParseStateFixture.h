// The state one parse works on, owned by the test: the file's nodes (placed,
// dropped, DEF names) and the parse's stacks and pools, with the error list
// empty before and after.
#ifndef TESSARO_TESTS_PARSESTATEFIXTURE_H
#define TESSARO_TESTS_PARSESTATEFIXTURE_H

#include <gtest/gtest.h>

#include "FileNodes.h"
#include "ParseState.h"
#include "ReportCapture.h"

class ParseStateTest : public ::testing::Test {
protected:
  ReportCapture reports_;
  FileNodes nodes_;
  ParseState parse_;
};

#endif
