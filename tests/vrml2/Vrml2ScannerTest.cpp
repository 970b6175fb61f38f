// The VRML 2 scanner by its token sequences: each text, read from a file with
// a given node open on its node stack, gives tokens named by their codes (the code
// numbers are the grammar's contract) and the reports the scan made.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "ErrorManager.h"
#include "FieldValues.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "SFNode.h"
#include "TextFile.h"
#include "Vrml2Fixture.h"
#include "Vrml2Reader.h"
#include "PrototypeTable.h"
#include "Vrml2Identifiers.h"
#include "ReportTexts.h"
#include "Vrml2Scanner.h"
#include "ThreadPool.h"

namespace {

using namespace std::string_literals;

// ORDER: codes 281 to 300, and 301 to 320 for the field names.
const char* const kFieldTypes[] = {"MFColor", "MFFloat", "MFInt32", "MFNode", "MFRotation",
                                   "MFString", "MFTime", "MFVec2f", "MFVec3f", "SFBool",
                                   "SFColor", "SFFloat", "SFImage", "SFInt32", "SFNode",
                                   "SFRotation", "SFString", "SFTime", "SFVec2f", "SFVec3f"};
// Codes 263 to 280.
const char* const kKeywords[] = {"DEF", "USE", "[", "]", "{", "}", ".", "PROTO", "EXTERNPROTO",
                                 "eventIn", "eventOut", "field", "exposedField", "IS", "ROUTE",
                                 "TO", "NULL", "Script"};

std::string ValueText(TypeBase* value) {
  if (value == nullptr) return "(no value)";
  char text[40];
  switch (value->GetValueClass()) {
    case ValueClass::SFInt32: return std::to_string(static_cast<SFInt32*>(value)->Get());
    case ValueClass::SFFloat:
      std::snprintf(text, sizeof text, "%g", static_cast<double>(static_cast<SFFloat*>(value)->Get()));
      return text;
    case ValueClass::SFBool: return static_cast<SFBool*>(value)->Get() ? "TRUE" : "FALSE";
    case ValueClass::SFString: return static_cast<SFString*>(value)->GetText();
    default: return "(other class)";
  }
}

std::string TokenText(int code, TypeBase* value) {
  switch (code) {
    case 258: return "INT32(" + ValueText(value) + ")";
    case 259: return "FLOAT(" + ValueText(value) + ")";
    case 260: return "ID(" + ValueText(value) + ")";
    case 261: return "BOOL(" + ValueText(value) + ")";
    case 262: return "STRING(\"" + ValueText(value) + "\")";
    case 321: return "NODETYPE(" + ValueText(value) + ")";
    default: break;
  }
  if (code >= 263 && code <= 280) return kKeywords[code - 263];
  if (code >= 281 && code <= 300) return kFieldTypes[code - 281];
  if (code >= 301 && code <= 320) return std::string(kFieldTypes[code - 301]) + "_FIELD(" + ValueText(value) + ")";
  return "?" + std::to_string(code);
}

class Vrml2Scanning : public Vrml2Test {
protected:
  // The tokens of text, with a node of type innermost open (Null: none);
  // withLines adds the line number the scanner holds after each token.
  std::string Scan(const std::string& text, NodeTypeId innermost = NodeTypeId::Null, bool withLines = false) {
    SFNode node(innermost);
    ParseStack& open = parse_.nodeStack;
    open.Clear();
    if (innermost != NodeTypeId::Null) open.Push(&node);
    TempFile file(text);
    std::unique_ptr<TextFile> stream = TextFile::Open(file.Path().c_str());
    ThreadPool pool(1);  // short texts: no run goes over threads
    scanner_.Restart(stream.get(), pool);
    std::string tokens;
    for (int count = 0; count < 1000; ++count) {
      const int code = scanner_.NextToken();
      if (code == 0) break;
      const std::unique_ptr<TypeBase> value(scanner_.TakeTokenValue());
      tokens += (tokens.empty() ? "" : " ") + TokenText(code, value.get());
      if (withLines) tokens += "@" + std::to_string(scanner_.Line());
    }
    scanner_.EndScan();
    open.Clear();
    return tokens;
  }

  // One scanner for the test, restarted for each text as a read's would be,
  // on the test's own parse state.
  ParseState parse_;
  ::Vrml2Scanner scanner_{parse_};
};

struct TokenCase {
  const char* name;
  std::string text;
  std::string tokens;
  std::string reports = "";
};

void PrintTo(const TokenCase& c, std::ostream* out) { *out << c.name; }

const TokenCase kLexemes[] = {
    {"MinusThenLetters", "-12ab", "ID(-12ab)"},
    {"NegativeInteger", "-12", "INT32(-12)"},
    {"DigitsThenLetters", "12ab", "INT32(12) ID(ab)"},
    {"FullStopBeforeExponent", "1.e3 -2.E-1", "FLOAT(1000) FLOAT(-0.2)"},
    {"TrailingFullStop", "0. -2. 10. +3.", "FLOAT(0) FLOAT(-2) FLOAT(10) FLOAT(3)"},
    {"NegativeExponentFloat", "-1e5", "FLOAT(-100000)"},
    {"PlusSignedNumbers", "+3 +1.5e2 +.5 +0x1F +007 +0", "INT32(3) FLOAT(150) FLOAT(0.5) INT32(31) INT32(7) INT32(0)"},
    {"PlusStartingNoNumber", "+ +a +5a +1e +. +-1", "ID(+) ID(+a) ID(+5a) ID(+1e) ID(+) . ID(+-1)"},
    {"Floats", ".5 -.5 1e5 1E+5 1.5e-3", "FLOAT(0.5) FLOAT(-0.5) FLOAT(100000) FLOAT(100000) FLOAT(0.0015)"},
    {"Integers", "0x1F 0X1f 007 0", "INT32(31) INT32(31) INT32(7) INT32(0)"},
    {"IncompleteNumbers", "1e 1e+ 1.5e -1e -. 1.e 2..5 +1.e",
     "INT32(1) ID(e) INT32(1) ID(e+) FLOAT(1.5) ID(e) ID(-1e) ID(-) . FLOAT(1) ID(e) FLOAT(2) FLOAT(0.5) FLOAT(1) ID(e)"},
    {"Commas", "1,2,3", "INT32(1) INT32(2) INT32(3)"},
    {"Keywords", "DEF USE PROTO EXTERNPROTO eventIn eventOut field exposedField IS ROUTE TO Script NULL",
     "DEF USE PROTO EXTERNPROTO eventIn eventOut field exposedField IS ROUTE TO Script NULL"},
    {"FieldTypeKeywords",
     "MFColor MFFloat MFInt32 MFNode MFRotation MFString MFTime MFVec2f MFVec3f SFBool SFColor SFFloat "
     "SFImage SFInt32 SFNode SFRotation SFString SFTime SFVec2f SFVec3f",
     "MFColor MFFloat MFInt32 MFNode MFRotation MFString MFTime MFVec2f MFVec3f SFBool SFColor SFFloat "
     "SFImage SFInt32 SFNode SFRotation SFString SFTime SFVec2f SFVec3f"},
    {"Punctuation", "[]{}.", "[ ] { } ."},
    {"KeywordsMatchOnlyWhole", "DEFX true TRUE FALSE Scripts script", "ID(DEFX) ID(true) BOOL(TRUE) BOOL(FALSE) ID(Scripts) ID(script)"},
    {"Strings", "\"a b\" \"\" \"a\nb\"", "STRING(\"a b\") STRING(\"\") STRING(\"a\nb\")"},
    {"EscapedQuoteInString", "\"x\\\"y\" z", "STRING(\"x\"y\") ID(z)"},
    {"EscapedBackslashEndsBeforeQuote", "\"a\\\\\" b", "STRING(\"a\\\") ID(b)"},
    {"BackslashBeforeOtherCharacterStays", "\"C:\\tex\\n\\\n\"", "STRING(\"C:\\tex\\n\\\n\")"},
    {"EscapesInOneString", "\"say \\\"hi\\\" \\\\o/\"", "STRING(\"say \"hi\" \\o/\")"},
    {"EscapedQuoteNeverClosed", "a \"b\\\" c", "ID(a) ID(b) ID(c)"},
    {"QuoteNeverClosed", "a \"b c", "ID(a) ID(b) ID(c)"},
    {"CharactersStartingNoToken", "a'b\\c\x01" "d\x7f", "ID(a) ID(b) ID(c) ID(d\x7f)"},
    {"CommentToEndOfFile", "a # comment", "ID(a)"},
    {"Utf8InNameAndString", "caf\xC3\xA9 \"caf\xC3\xA9\" x\xA9y", "ID(caf_) STRING(\"caf\xC3\xA9\") ID(x_y)"},
    {"Utf8FourBytes", "\xF0\x9F\x98\x80z \xFF\x80\x80\x80\x80\x80z", "ID(_z) ID(_z)"},
    {"Utf8LeadCutShortByQuote", "\xC3\"a\"", "ID(_) STRING(\"a\")"},
    {"LongInteger", "x " + std::string(51, '7') + " y", "ID(x)",
     report::AtLine(1, kMsgBadInteger)},
    {"LongFloat", "x\n1." + std::string(49, '5') + " y", "ID(x)",
     report::AtLine(2, kMsgBadFloat)},
    {"IntegerOfFiftyCharacters", std::string(49, '0') + "9", "INT32(9)"},
    // A NUL and the bytes the character source writes it with: a NUL ends a
    // name, stays in a string (also after a backslash) and in a comment.
    {"NulsAndControlBytes",
     "a\0b #c\0\x01" "d\n\"p\0\x01\x02\\\"\0q\" \"r\\\0\" z\x01\x02" "e"s,
     "ID(a) ID(b) STRING(\"p\0\x01\x02\"\0q\") STRING(\"r\\\0\") ID(z) ID(e)"s},
};

class Vrml2Lexemes : public Vrml2Scanning, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(Vrml2Lexemes, Tokens) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(Scan(c.text), c.tokens);
  EXPECT_EQ(TakeReports(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Cases, Vrml2Lexemes, ::testing::ValuesIn(kLexemes), CaseName());

struct FieldCase {
  NodeTypeId innermost;
  const char* field;
  std::string token;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << static_cast<int>(c.innermost) << " " << c.field; }

const FieldCase kFieldClasses[] = {
    {NodeTypeId::Material, "diffuseColor", "SFColor_FIELD(diffuseColor)"},
    {NodeTypeId::Material, "ambientIntensity", "SFFloat_FIELD(ambientIntensity)"},
    {NodeTypeId::IndexedFaceSet, "coordIndex", "MFInt32_FIELD(coordIndex)"},
    {NodeTypeId::IndexedFaceSet, "ccw", "SFBool_FIELD(ccw)"},
    {NodeTypeId::IndexedFaceSet, "coord", "SFNode_FIELD(coord)"},
    {NodeTypeId::Coordinate, "point", "MFVec3f_FIELD(point)"},
    {NodeTypeId::NavigationInfo, "type", "MFString_FIELD(type)"},
    {NodeTypeId::NavigationInfo, "avatarSize", "MFFloat_FIELD(avatarSize)"},
    {NodeTypeId::Color, "color", "MFColor_FIELD(color)"},
    {NodeTypeId::TextureCoordinate, "point", "MFVec2f_FIELD(point)"},
    {NodeTypeId::Transform, "rotation", "SFRotation_FIELD(rotation)"},
    {NodeTypeId::Transform, "translation", "SFVec3f_FIELD(translation)"},
    {NodeTypeId::Transform, "children", "MFNode_FIELD(children)"},
    {NodeTypeId::WorldInfo, "title", "SFString_FIELD(title)"},
    {NodeTypeId::PixelTexture, "image", "SFImage_FIELD(image)"},
    {NodeTypeId::TextureTransform, "center", "SFVec2f_FIELD(center)"},
    {NodeTypeId::MovieTexture, "startTime", "SFFloat_FIELD(startTime)"},
    {NodeTypeId::Group, "translation", "ID(translation)"},
    {NodeTypeId::Unsupported, "children", "ID(children)"},
    {NodeTypeId::Null, "translation", "ID(translation)"},
    {NodeTypeId::Transform, "Translation", "ID(Translation)"},
    {NodeTypeId::Transform, "Box", "NODETYPE(Box)"},
    {NodeTypeId::Null, "IndexedFaceSet", "NODETYPE(IndexedFaceSet)"},
    {NodeTypeId::Null, "Separator", "ID(Separator)"},
};

class Vrml2FieldNames : public Vrml2Scanning, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Vrml2FieldNames, ClassifiedAgainstTheInnermostNode) {
  EXPECT_EQ(Scan(GetParam().field, GetParam().innermost), GetParam().token);
}

INSTANTIATE_TEST_SUITE_P(Cases, Vrml2FieldNames, ::testing::ValuesIn(kFieldClasses));

// The scanner's table against the rule it caches, for every field of every
// prototype.
TEST_F(Vrml2Scanning, EveryPrototypeFieldScansAsVrml2FieldTokenSays) {
  for (std::int32_t id = 0; id < kNodeTypeCount; ++id) {
    const NodeTypeId type = static_cast<NodeTypeId>(id);
    const FieldCollection* prototype = GetPrototype(type);
    for (std::size_t i = 0; i < prototype->Count(); ++i) {
      const std::string& name = prototype->GetName(i);
      int token = 260;
      Vrml2FieldToken(type, name, token);
      ASSERT_TRUE(token == 260 || (token >= 301 && token <= 320)) << token;
      const std::string kind = token == 260 ? "ID" : std::string(kFieldTypes[token - 301]) + "_FIELD";
      EXPECT_EQ(Scan(name, type), kind + "(" + name + ")") << GetVrml2NodeTypeName(type);
    }
  }
}

// Identifiers are classified against the scanner's own parse: a node open in
// another parse's stack is no node of this one.
TEST_F(Vrml2Scanning, ClassifiesAgainstItsOwnParseOnly) {
  ParseState other;
  SFNode transform(NodeTypeId::Transform);
  ASSERT_TRUE(other.nodeStack.Push(&transform));
  EXPECT_EQ(Scan("translation"), "ID(translation)");
  EXPECT_EQ(Scan("translation", NodeTypeId::Transform), "SFVec3f_FIELD(translation)");
  other.nodeStack.Clear();
}

TEST_F(Vrml2Scanning, FieldNameIsAFieldTokenWhereverItStands) {
  EXPECT_EQ(Scan("DEF translation USE translation", NodeTypeId::Transform),
            "DEF SFVec3f_FIELD(translation) USE SFVec3f_FIELD(translation)");
}

TEST_F(Vrml2Scanning, LinesEndWithLineFeedsReturnsOrBoth) {
  EXPECT_EQ(Scan("a\nb\r\nc\rd\n\n\re", NodeTypeId::Null, true), "ID(a)@1 ID(b)@2 ID(c)@3 ID(d)@4 ID(e)@7");
}

TEST_F(Vrml2Scanning, StringCountsItsLinesWhenReturned) {
  EXPECT_EQ(Scan("a \"x\ny\nz\" b\nc", NodeTypeId::Null, true), "ID(a)@1 STRING(\"x\ny\nz\")@3 ID(b)@3 ID(c)@4");
  // An escaped quote does not end the string, nor a backslash the line.
  EXPECT_EQ(Scan("\"x\\\"\ny\\\nz\" b", NodeTypeId::Null, true), "STRING(\"x\"\ny\\\nz\")@3 ID(b)@3");
}

TEST_F(Vrml2Scanning, QuoteNeverClosedCountsEachLineOnce) {
  EXPECT_EQ(Scan("a \"b\\\"\nc\\\"\nd", NodeTypeId::Null, true), "ID(a)@1 ID(b)@1 ID(c)@2 ID(d)@3");
}

TEST_F(Vrml2Scanning, StringOfManyEscapedQuotesIsOneToken) {
  std::string text;
  for (int i = 0; i < 1024 * 1024; ++i) text += "\\\"";
  const std::string tokens = Scan("a \"" + text + "\" b");
  EXPECT_TRUE(tokens == "ID(a) STRING(\"" + std::string(1024 * 1024, '"') + "\") ID(b)") << tokens.size();
}

TEST_F(Vrml2Scanning, ManyEscapedQuotesNeverClosedAreSkipped) {
  std::string text;
  for (int i = 0; i < 1024 * 1024; ++i) text += "\\\"";
  EXPECT_EQ(Scan("a \"" + text + " b"), "ID(a) ID(b)");
}

TEST_F(Vrml2Scanning, Utf8SequenceCutShortByLineFeedKeepsTheLine) {
  EXPECT_EQ(Scan("\xC3\na\nb", NodeTypeId::Null, true), "ID(_)@1 ID(a)@2 ID(b)@3");
}

TEST_F(Vrml2Scanning, RestartDropsWhatWasBuffered) {
  EXPECT_EQ(Scan("first file with many words"), "ID(first) ID(file) ID(with) ID(many) ID(words)");
  EXPECT_EQ(Scan("second"), "ID(second)");
}

TEST_F(Vrml2Scanning, StringOfManyMegabytesIsOneToken) {
  const std::string text(12 * 1024 * 1024 + 7, 'q');
  const std::string tokens = Scan("a \"" + text + "\" b");
  EXPECT_TRUE(tokens == "ID(a) STRING(\"" + text + "\") ID(b)") << tokens.size();
}

TEST_F(Vrml2Scanning, BufferThatCannotGrowEndsTheInput) {
  // A buffer an earlier file grew, without a parse that ended, is not kept.
  Scan("\"" + std::string(100 * 1024, 'q') + "\"");
  scanner_.SetAllocationLimit(64 * 1024);
  const std::string tokens = Scan("a \"" + std::string(100 * 1024, 'q') + "\" b");
  scanner_.SetAllocationLimit(0);
  EXPECT_EQ(tokens, "ID(a)");
  EXPECT_EQ(TakeReports(), report::OutOfMemory());
  // The next read gets a scanner of its own.
  const std::string text(100 * 1024, 'q');
  EXPECT_TRUE(Scan("c \"" + text + "\" d") == "ID(c) STRING(\"" + text + "\") ID(d)");
}

TEST_F(Vrml2Scanning, BufferThatCannotBeCreatedEndsTheInput) {
  // Drops the scanner first, so that the restart has to create one.
  scanner_.SetAllocationLimit(64 * 1024);
  Scan("\"" + std::string(100 * 1024, 'q') + "\"");
  TakeReports();
  scanner_.SetAllocationLimit(1000);
  EXPECT_EQ(Scan("a b"), "");
  scanner_.SetAllocationLimit(0);
  EXPECT_EQ(TakeReports(), report::OutOfMemory());
  EXPECT_EQ(Scan("a b"), "ID(a) ID(b)");
}

}  // namespace
