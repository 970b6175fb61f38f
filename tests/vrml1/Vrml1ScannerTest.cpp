// The VRML 1 scanner's tokens: where its lexemes differ from VRML 2 (bars,
// plus signs, parentheses, full stops, Latin-1 bytes, SFLong integers),
// the reserved words, field names classified against the innermost open
// node, line counting and the reports of rejected literals.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "DiscardedNodes.h"
#include "ErrorManager.h"
#include "ParseStack.h"
#include "ParseState.h"
#include "ScratchDir.h"
#include "TextFile.h"
#include "Vrml1Fixture.h"
#include "Vrml1Scanner.h"
#include "Vrml1Tokens.h"
#include "Vrml1Translation.h"
#include "ThreadPool.h"

namespace {

struct Token {
  int code;
  std::string value;  // what the value object holds; empty for other tokens
  bool operator==(const Token& other) const { return code == other.code && value == other.value; }
};

void PrintTo(const Token& token, std::ostream* out) { *out << "{" << token.code << ", \"" << token.value << "\"}"; }

std::string Describe(TypeBase* value) {
  std::ostringstream out;
  switch (value->GetValueClass()) {
    case ValueClass::SFLong:
      out << static_cast<SFLong*>(value)->Get();
      break;
    case ValueClass::SFFloat:
      out << static_cast<SFFloat*>(value)->Get();
      break;
    case ValueClass::SFBool:
      out << (static_cast<SFBool*>(value)->Get() ? "TRUE" : "FALSE");
      break;
    case ValueClass::SFString:
      out << static_cast<SFString*>(value)->GetText();
      break;
    default:
      out << "?";
  }
  return out.str();
}

class Vrml1Scanning : public Vrml1Fixture {
protected:
  // Every token of text, with innermost on top of the node stack (none if null).
  std::vector<Token> Scan(const std::string& text, SFNodeBase* innermost = nullptr) {
    parse_.nodeStack.Clear();
    if (innermost != nullptr) parse_.nodeStack.Push(innermost);
    const TempFile path(text);
    std::vector<Token> tokens;
    std::unique_ptr<TextFile> file = TextFile::Open(path.Path().c_str());
    EXPECT_NE(file, nullptr);
    ThreadPool pool(1);  // short texts: no run goes over threads
    scanner_.Restart(file.get(), pool);
    for (int code; tokens.size() < 100 && (code = scanner_.NextToken()) != 0;) {
      std::unique_ptr<TypeBase> value(scanner_.TakeTokenValue());
      tokens.push_back({code, value ? Describe(value.get()) : std::string()});
    }
    lines_ = scanner_.Line();
    scanner_.EndScan();
    parse_.nodeStack.Clear();
    return tokens;
  }

  // For the nodes the tests make, which have nothing to give up.
  DiscardedNodes discarded_;
  // One scanner for the test, restarted for each text as a read's would be.
  ParseState parse_;
  ::Vrml1Scanner scanner_{parse_};
  std::int32_t lines_ = 0;
};

struct LexemeCase {
  const char* text;
  std::vector<Token> tokens;
};

// ORDER: none; each row stands alone.
const LexemeCase kLexemes[] = {
    {"SIDES|BOTTOM", {{TOK_ID, "SIDES|BOTTOM"}}},
    {"SIDES | BOTTOM", {{TOK_ID, "SIDES"}, {TOK_BAR, ""}, {TOK_ID, "BOTTOM"}}},
    {"(SIDES |BOTTOM)", {{TOK_LPAREN, ""}, {TOK_ID, "SIDES"}, {TOK_ID, "|BOTTOM"}, {TOK_RPAREN, ""}}},
    {"+5", {{TOK_INT32, "5"}}},
    {"1.5.5", {{TOK_FLOAT, "1.5"}, {TOK_FLOAT, "0.5"}}},
    {"1.", {{TOK_FLOAT, "1"}}},
    // Signs and full stops as VRML 1.0 writers put them.
    {"+3 +1.5e2 +.5 0. -2. 1.e1 +010 +0x10",
     {{TOK_INT32, "3"}, {TOK_FLOAT, "150"}, {TOK_FLOAT, "0.5"}, {TOK_FLOAT, "0"}, {TOK_FLOAT, "-2"},
      {TOK_FLOAT, "10"}, {TOK_INT32, "8"}, {TOK_INT32, "16"}}},
    {"+ +. +1e -1e 1.e .. ..5 -.", {{TOK_INT32, "1"}, {TOK_ID, "e"}, {TOK_ID, "-1e"}, {TOK_FLOAT, "1"},
                                    {TOK_ID, "e"}, {TOK_FLOAT, "0.5"}, {TOK_ID, "-"}}},
    // A run without white space that is no number and no name is a word: a
    // string written without quotes.
    {"a.b a+b don't a\\b 'c", {{TOK_STRING, "a.b"}, {TOK_STRING, "a+b"}, {TOK_STRING, "don't"}, {TOK_ID, "a"},
                               {TOK_ID, "b"}, {TOK_ID, "c"}}},
    {"../textures/wood.jpg ./a.gif C:/tex/c.bmp http://x.org/a.wrl#comment",
     {{TOK_STRING, "../textures/wood.jpg"}, {TOK_STRING, "./a.gif"}, {TOK_STRING, "C:/tex/c.bmp"},
      {TOK_STRING, "http://x.org/a.wrl"}}},
    {"[wood.jpg,stone.jpg]{x.y}(p.q)", {{TOK_LBRACKET, ""}, {TOK_STRING, "wood.jpg"}, {TOK_STRING, "stone.jpg"},
                                         {TOK_RBRACKET, ""}, {TOK_LBRACE, ""}, {TOK_STRING, "x.y"},
                                         {TOK_RBRACE, ""}, {TOK_LPAREN, ""}, {TOK_STRING, "p.q"}, {TOK_RPAREN, ""}}},
    {"1.0-2.0 12ab.c -a.b", {{TOK_FLOAT, "1"}, {TOK_FLOAT, "-2"}, {TOK_INT32, "12"}, {TOK_STRING, "ab.c"},
                             {TOK_ID, "-a"}, {TOK_ID, "b"}}},
    // Escapes in strings.
    {"\"a\\\"b\" \"c\\\\\" \"d\\e\"", {{TOK_STRING, "a\"b"}, {TOK_STRING, "c\\"}, {TOK_STRING, "d\\e"}}},
    {"x \"y\\\" z", {{TOK_ID, "x"}, {TOK_ID, "y"}, {TOK_ID, "z"}}},
    {"-12ab 12ab", {{TOK_ID, "-12ab"}, {TOK_INT32, "12"}, {TOK_ID, "ab"}}},
    {"010 0x10 -7", {{TOK_INT32, "8"}, {TOK_INT32, "16"}, {TOK_INT32, "-7"}}},
    {"-1e5 .5 1E+2", {{TOK_FLOAT, "-100000"}, {TOK_FLOAT, "0.5"}, {TOK_FLOAT, "100"}}},
    {"f(x)", {{TOK_ID, "f"}, {TOK_LPAREN, ""}, {TOK_ID, "x"}, {TOK_RPAREN, ""}}},
    {"1,2,3", {{TOK_INT32, "1"}, {TOK_INT32, "2"}, {TOK_INT32, "3"}}},
    {"caf\xE9 \"\xE9t\xE9\"", {{TOK_ID, "caf\xE9"}, {TOK_STRING, "\xE9t\xE9"}}},
    {"TRUE FALSE true DEFX", {{TOK_BOOL, "TRUE"}, {TOK_BOOL, "FALSE"}, {TOK_ID, "true"}, {TOK_ID, "DEFX"}}},
    {"DEF USE [ ] { }", {{TOK_DEF, ""}, {TOK_USE, ""}, {TOK_LBRACKET, ""}, {TOK_RBRACKET, ""},
                         {TOK_LBRACE, ""}, {TOK_RBRACE, ""}}},
    // VRML 2 keywords and field types that VRML 1 does not have.
    {"PROTO Script NULL IS SFNode MFInt32 SFTime",
     {{TOK_ID, "PROTO"}, {TOK_ID, "Script"}, {TOK_ID, "NULL"}, {TOK_ID, "IS"}, {TOK_ID, "SFNode"},
      {TOK_ID, "MFInt32"}, {TOK_ID, "SFTime"}}},
    {"DEF Separator Sphere Cube Foo",
     {{TOK_DEF, ""}, {TOK_V1_NODETYPE, "Separator"}, {TOK_V1_NODETYPE, "Sphere"}, {TOK_V1_NODETYPE, "Cube"},
      {TOK_ID, "Foo"}}},
    {"# comment without line feed", {}},
};

TEST_F(Vrml1Scanning, LexemesGiveTheirTokens) {
  for (const LexemeCase& c : kLexemes) {
    EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
  }
  EXPECT_EQ(Reports(), "");
}

// A NUL and the bytes the character source writes it with: a NUL ends a name
// and a word, stays in a string (also after a backslash) and in a comment.
TEST_F(Vrml1Scanning, NulsAndControlBytesKeepTheirPlaces) {
  using namespace std::string_literals;
  EXPECT_EQ(Scan("a\0b #c\0\x01" "d\n\"p\0\x01\x02\\\"\0q\" \"r\\\0\" w.x\0y z\x01\x02" "e"s),
            (std::vector<Token>{{TOK_ID, "a"},
                                {TOK_ID, "b"},
                                {TOK_STRING, "p\0\x01\x02\"\0q"s},
                                {TOK_STRING, "r\\\0"s},
                                {TOK_STRING, "w.x"},
                                {TOK_ID, "y"},
                                {TOK_ID, "z"},
                                {TOK_ID, "e"}}));
  EXPECT_EQ(lines_, 2);
  EXPECT_EQ(Reports(), "");
}

TEST_F(Vrml1Scanning, TheTwentyReservedWordsAreKeywords) {
  const std::vector<Token> tokens = Scan(
      "fields isA SFBitMask SFBool SFColor SFEnum SFFloat SFImage SFLong SFMatrix SFRotation "
      "SFString SFVec2f SFVec3f MFColor MFFloat MFLong MFString MFVec2f MFVec3f");
  ASSERT_EQ(tokens.size(), 20u);
  EXPECT_EQ(tokens[0], (Token{TOK_FIELDS, ""}));
  EXPECT_EQ(tokens[1], (Token{TOK_ISA, ""}));
  for (int i = 0; i < 18; ++i) EXPECT_EQ(tokens[2 + i].code, TOK_V1_SFBITMASK + i);
}

TEST_F(Vrml1Scanning, FieldNamesAreClassifiedAgainstTheInnermostNode) {
  std::unique_ptr<SFNodeBase> cone(CreateVrml1Node(discarded_, "Cone"));
  EXPECT_EQ(Scan("parts SIDES|BOTTOM height width Cube", cone.get()),
            (std::vector<Token>{{TOK_V1_SFBITMASK_FIELD, "parts"},
                                {TOK_ID, "SIDES|BOTTOM"},
                                {TOK_V1_SFFLOAT_FIELD, "height"},
                                {TOK_ID, "width"},
                                {TOK_V1_NODETYPE, "Cube"}}));
  EXPECT_EQ(Scan("parts ( SIDES | BOTTOM )", cone.get()),
            (std::vector<Token>{{TOK_V1_SFBITMASK_FIELD, "parts"},
                                {TOK_LPAREN, ""},
                                {TOK_ID, "SIDES"},
                                {TOK_BAR, ""},
                                {TOK_ID, "BOTTOM"},
                                {TOK_RPAREN, ""}}));
  // Without an open node nothing is a field name.
  EXPECT_EQ(Scan("parts"), (std::vector<Token>{{TOK_ID, "parts"}}));
}

TEST_F(Vrml1Scanning, PropertyNodesKnowTheFieldsOfTheirVrml1Type) {
  std::unique_ptr<SFNodeBase> material(CreateVrml1Node(discarded_, "Material"));
  std::unique_ptr<SFNodeBase> coordinates(CreateVrml1Node(discarded_, "Coordinate3"));
  EXPECT_EQ(Scan("diffuseColor shininess point renderCulling", material.get()),
            (std::vector<Token>{{TOK_V1_MFCOLOR_FIELD, "diffuseColor"},
                                {TOK_V1_MFFLOAT_FIELD, "shininess"},
                                {TOK_ID, "point"},
                                {TOK_V1_SFENUM_FIELD, "renderCulling"}}));
  EXPECT_EQ(Scan("point diffuseColor", coordinates.get()),
            (std::vector<Token>{{TOK_V1_MFVEC3F_FIELD, "point"}, {TOK_ID, "diffuseColor"}}));
}

TEST_F(Vrml1Scanning, StringsWithEscapesCountTheirLines) {
  EXPECT_EQ(Scan("\"a\\\"\nb\\\nc\" d\n"),
            (std::vector<Token>{{TOK_STRING, "a\"\nb\\\nc"}, {TOK_ID, "d"}}));
  EXPECT_EQ(lines_, 4);
  // A quote never closed: each line of what follows is counted once.
  Scan("x \"y\\\"\nz\\\"\n");
  EXPECT_EQ(lines_, 3);
}

TEST_F(Vrml1Scanning, ManyEscapedQuotesNeverClosedAreSkippedInOnePass) {
  std::string text = "a \"";
  for (int i = 0; i < 1024 * 1024; ++i) text += "\\\"";
  EXPECT_EQ(Scan(text + " b"), (std::vector<Token>{{TOK_ID, "a"}, {TOK_ID, "b"}}));
}

TEST_F(Vrml1Scanning, LoneCarriageReturnsCountLikeLineFeeds) {
  Scan("a\rb\r\nc\n\"x\ny\"\rd");
  EXPECT_EQ(lines_, 6);
}

TEST_F(Vrml1Scanning, ARejectedIntegerIsReportedWithItsLineAndEndsTheTokens) {
  const std::string digits51(51, '7');
  EXPECT_EQ(Scan("a\n\n" + digits51 + " b"), (std::vector<Token>{{TOK_ID, "a"}}));
  EXPECT_EQ(Reports(), "Line 3:  " + LoadMessage(kMsgBadInteger) + "\n");
}

TEST_F(Vrml1Scanning, ABufferThatCannotGrowEndsTheInputWithAReport) {
  const std::string longString = "\"" + std::string(40000, 'x') + "\"";
  // A buffer an earlier file grew, without a parse that ended, is not kept.
  Scan(longString);
  scanner_.SetAllocationLimit(20000);
  EXPECT_EQ(Scan("a " + longString + " b"), (std::vector<Token>{{TOK_ID, "a"}}));
  scanner_.SetAllocationLimit(0);
  EXPECT_TRUE(scanner_.Failed());
  EXPECT_EQ(Reports(), LoadMessage(kMsgInsufficientMemory) + "\n");
  // The next restart starts afresh.
  EXPECT_EQ(Scan(longString), (std::vector<Token>{{TOK_STRING, std::string(40000, 'x')}}));
  EXPECT_FALSE(scanner_.Failed());
}

}  // namespace
