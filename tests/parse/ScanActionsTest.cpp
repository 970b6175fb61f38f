// The token actions both scanners share, apart from any scanner: the value
// each builds, the report of a rejected literal, the classification order of
// identifiers, and line counting that cannot overflow.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "FieldValues.h"
#include "IdentifierClassifier.h"
#include "ScanActions.h"
#include "ValuePool.h"
#include "SFNode.h"
#include "ReportTexts.h"
#include "TreeDump.h"
#include "ParseStateFixture.h"

namespace {

constexpr int kId = 1;
constexpr int kNodeType = 2;
constexpr int kField = 3;

// Knows one field, "size" of Box, and one node type, "Box".
class BoxClassifier final : public IdentifierClassifier {
public:
  BoxClassifier() : IdentifierClassifier(kId, kNodeType) {}

protected:
  bool FieldToken(SFNodeBase& node, const std::string& name, int& token) const override {
    if (node.GetType() != NodeTypeId::Box || name != "size") return false;
    token = kField;
    return true;
  }
  bool IsNodeType(const std::string& name) const override { return name == "Box" || name == "size"; }
};

using ScanActions = ParseStateTest;

TEST_F(ScanActions, IdentifierIsFieldThenNodeTypeThenName) {
  const BoxClassifier classifier;
  SFNode box(NodeTypeId::Box);
  const auto scan = [&](const std::string& text) {
    TypeBase* value = nullptr;
    const int token = ScanIdentifierToken(text.data(), text.size(), 1, classifier, parse_.nodeStack.Top(), value);
    EXPECT_EQ(DumpValue(value), "String(\"" + text + "\")");
    delete value;
    return token;
  };
  EXPECT_EQ(scan("size"), kNodeType);  // no node open
  parse_.nodeStack.Push(&box);
  EXPECT_EQ(scan("size"), kField);
  EXPECT_EQ(scan("Box"), kNodeType);
  EXPECT_EQ(scan("other"), kId);
}

TEST_F(ScanActions, LiteralsAndTheirRejections) {
  TypeBase* value = nullptr;
  EXPECT_EQ(ScanFloatToken(parse_.pools, "2.5", 3, 4, 77, value), 77);
  EXPECT_EQ(DumpValue(value), "Float(2.5)");
  delete value;
  EXPECT_EQ(ScanLongToken(parse_.pools, "010", 3, 4, 78, value), 78);  // VRML 1's octal
  EXPECT_EQ(value->GetValueClass(), ValueClass::SFLong);
  EXPECT_EQ(static_cast<SFLong*>(value)->Get(), 8);
  delete value;
  EXPECT_EQ(ScanBoolToken(parse_.pools, "TRUE", 4, 4, 79, value), 79);
  EXPECT_EQ(DumpValue(value), "Bool(TRUE)");
  delete value;
  EXPECT_EQ(TakeReports(), "");

  const std::string tooLong(51, '1');
  EXPECT_EQ(ScanInt32Token(parse_.pools, tooLong.data(), tooLong.size(), 9, 80, value), 0);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(ScanBoolToken(parse_.pools, "TRUEX", 5, 10, 81, value), 0);
  EXPECT_EQ(TakeReports(),
            report::AtLine(9, kMsgBadInteger) + report::AtLine(10, kMsgBadBoolean));
}

// Each parse has its pools: a number is made from the pool of the parse
// that scans it, never from another parse's.
TEST_F(ScanActions, NumbersComeFromTheirParsesPools) {
  ParseState other;
  auto* const recycled = new SFFloat(0);
  RecycleValue(other.pools, recycled);
  TypeBase* value = nullptr;
  ASSERT_EQ(ScanFloatToken(parse_.pools, "1", 1, 1, 77, value), 77);
  EXPECT_NE(value, recycled);
  RecycleValue(parse_.pools, static_cast<SFFloat*>(value));
  ASSERT_EQ(ScanFloatToken(other.pools, "2", 1, 1, 77, value), 77);
  EXPECT_EQ(value, recycled);
  EXPECT_EQ(DumpValue(value), "Float(2)");
  delete value;
}

TEST_F(ScanActions, StringDropsItsQuotesAndCountsItsLines) {
  TypeBase* value = nullptr;
  std::int32_t line = 3;
  const std::string text = "\"one\ntwo\n\"";
  EXPECT_EQ(ScanStringToken(text.data(), text.size(), line, 90, value), 90);
  EXPECT_EQ(DumpValue(value), "String(\"one\ntwo\n\")");
  EXPECT_EQ(line, 5);
  delete value;
}

TEST_F(ScanActions, LineNumberStopsAtItsLargestValue) {
  constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(AdvanceLine(1, 2), 3);
  EXPECT_EQ(AdvanceLine(kLast - 1, 5), kLast);
  EXPECT_EQ(AdvanceLine(kLast, 1), kLast);
}

}  // namespace
