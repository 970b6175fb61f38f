// The characters under both scanners: block reading, lone carriage returns,
// and the VRML 2 replacement of UTF-8 sequences, also where a sequence
// straddles two fills or the end of the file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CharacterSource.h"
#include "TextFile.h"
#include "CaseName.h"
#include "ScratchDir.h"

namespace {

// Everything source gives from text, in fills of at most capacity.
std::string ReadAll(const std::string& text, CharacterSource::Encoding encoding, std::size_t capacity) {
  TempFile file(text);
  std::unique_ptr<TextFile> stream = TextFile::Open(file.Path().c_str());
  CharacterSource source(encoding);
  source.Attach(stream.get());
  std::string out;
  std::string buffer(capacity, '\0');
  for (std::size_t got; (got = source.Fill(&buffer[0], capacity)) != 0;) out.append(buffer, 0, got);
  return out;
}

// Each lead byte followed by as many continuation bytes as it announces.
const std::string kLeadLengths = std::string("\xC0\x80") + "\xDF\xBF" + "\xE0\x80\x80" + "\xF0\x80\x80\x80" +
                                 "\xF8\x80\x80\x80\x80" + "\xFC\x80\x80\x80\x80\x80" +
                                 "\xFF\xBF\xBF\xBF\xBF\xBF" + "x";

struct SourceCase {
  const char* name;
  std::string bytes;
  std::string vrml2;
  std::string vrml1;
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

const SourceCase kCases[] = {
    {"Ascii", "a b\tc\n", "a b\tc\n", "a b\tc\n"},
    {"LoneReturns", "a\rb\r\nc\r", "a\nb\nc\n", "a\nb\nc\n"},
    {"TwoByteSequence", "caf\xC3\xA9!", "caf_!", "caf\xC3\xA9!"},
    {"LeadLengths", kLeadLengths, "_______x", kLeadLengths},
    {"StrayContinuationBytes", "\x80\xBF" "a", "__a", "\x80\xBF" "a"},
    // A byte that cannot continue a sequence ends it and is read as itself:
    // a Latin-1 letter must not swallow the line feed or quote after it.
    {"SequenceCutShortByLineFeedAndQuote", "\xE2\n\"x\xE9\"", "_\n\"x_\"", "\xE2\n\"x\xE9\""},
    {"SequenceCutShortByLeadByte", "\xE2\xC3\xA9" "a", "__a", "\xE2\xC3\xA9" "a"},
    {"SequenceCutByEndOfFile", "ab\xF0\x9F", "ab_", "ab\xF0\x9F"},
    // No NUL reaches a scanner: NUL and the escape byte come as pairs.
    {"NulAndEscapeAsPairs", std::string("a\0\x01" "b\0", 5), "a\x01\x02\x01\x01" "b\x01\x02",
     "a\x01\x02\x01\x01" "b\x01\x02"},
};

class CharacterSourceCases : public ::testing::TestWithParam<SourceCase> {};

TEST_P(CharacterSourceCases, Vrml2AndVrml1) {
  const SourceCase& c = GetParam();
  EXPECT_EQ(ReadAll(c.bytes, CharacterSource::Encoding::Utf8AsUnderscores, 4096), c.vrml2);
  EXPECT_EQ(ReadAll(c.bytes, CharacterSource::Encoding::Bytes, 4096), c.vrml1);
  // One character per fill: state carried between fills gives the same.
  EXPECT_EQ(ReadAll(c.bytes, CharacterSource::Encoding::Utf8AsUnderscores, 1), c.vrml2);
}

INSTANTIATE_TEST_SUITE_P(Cases, CharacterSourceCases, ::testing::ValuesIn(kCases), CaseName());

// A VRML 2 name is read as bytes and given the same underscores (the rows
// whose bytes a name can hold).
TEST(CharacterSource, NamesTakeTheSameUnderscores) {
  for (const SourceCase& c : kCases) {
    if (c.bytes.find_first_of(std::string("\r\0\x01", 3)) != std::string::npos) continue;
    EXPECT_EQ(CharacterSource::UnderscoreUtf8(c.bytes.data(), c.bytes.size()), c.vrml2) << c.name;
  }
}

TEST(CharacterSource, FillTakesAllTheRoomOffered) {
  std::string text(100000, 'x');
  text[50000] = '\xC3';  // the fast path stops at it, the rest still fills
  text[50001] = '\xA9';
  TempFile file(text);
  std::unique_ptr<TextFile> stream = TextFile::Open(file.Path().c_str());
  CharacterSource source(CharacterSource::Encoding::Utf8AsUnderscores);
  source.Attach(stream.get());
  std::string buffer(60000, '\0');
  EXPECT_EQ(source.Fill(&buffer[0], buffer.size()), 60000u);
  EXPECT_EQ(buffer[50000], '_');
  EXPECT_EQ(buffer[50001], 'x');  // the continuation byte was dropped
  EXPECT_EQ(source.Fill(&buffer[0], buffer.size()), 100000u - 60001u);
  EXPECT_EQ(source.Fill(&buffer[0], buffer.size()), 0u);
}

// A fill that ends inside the pairs of a block of NULs gives the rest first
// the next time, and the whole stays as long as the room allows.
TEST(CharacterSource, PairsThatPassTheRoomComeWithTheNextFill) {
  const std::string nuls(10000, '\0');
  std::string pairs;
  for (std::size_t i = 0; i < nuls.size(); ++i) pairs += "\x01\x02";
  for (const std::size_t capacity : {std::size_t{3}, std::size_t{8192}, std::size_t{12345}}) {
    EXPECT_EQ(ReadAll("<" + nuls + ">", CharacterSource::Encoding::Bytes, capacity), "<" + pairs + ">") << capacity;
  }
}

TEST(CharacterSource, RestoreBytesUndoesThePairs) {
  const std::string text = "\"a\x01\x02\x01\x01" "b\"";
  EXPECT_TRUE(CharacterSource::HasStandIns(text.data(), text.size()));
  EXPECT_EQ(CharacterSource::RestoreBytes(text.data(), text.size()), std::string("\"a\0\x01" "b\"", 6));
  EXPECT_FALSE(CharacterSource::HasStandIns("plain", 5));
}

TEST(CharacterSource, AttachForgetsAnUnfinishedSequence) {
  TempFile first("\xF0");
  TempFile second("abc");
  std::unique_ptr<TextFile> one = TextFile::Open(first.Path().c_str());
  std::unique_ptr<TextFile> two = TextFile::Open(second.Path().c_str());
  CharacterSource source(CharacterSource::Encoding::Utf8AsUnderscores);
  char buffer[16];
  source.Attach(one.get());
  EXPECT_EQ(source.Fill(buffer, sizeof buffer), 1u);
  source.Attach(two.get());
  ASSERT_EQ(source.Fill(buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(CharacterSource, NoStreamIsAnEmptyInput) {
  CharacterSource source(CharacterSource::Encoding::Bytes);
  char buffer[4];
  EXPECT_EQ(source.Fill(buffer, sizeof buffer), 0u);
}

// Text read ahead past a scanner's buffer: the unread characters, then the
// input that follows them; what is given back comes first from the next
// fill, and the fills are full again behind it.
struct AheadCase {
  const char* name;
  std::size_t firstFill;  // the scanner's buffer
  std::size_t unread;     // its last characters, unread
  std::size_t wanted;
  std::size_t used;       // of the text read ahead
};

const AheadCase kAheadCases[] = {
    {"UsesPartOfIt", 100, 30, 400, 250},
    {"UsesAllOfIt", 100, 30, 400, 400},
    {"UsesOnlyTheUnread", 100, 30, 400, 30},
    {"InputEndsFirst", 100, 30, 5000, 1000},
    {"NothingUnread", 100, 0, 400, 10},
};

TEST(CharacterSource, ReadAheadThenGiveBack) {
  std::string text;
  for (int i = 0; text.size() < 2000; ++i) text += std::to_string(i) + (i % 7 == 0 ? "\r" : " ");
  const TempFile file(text);
  std::string expected = text;
  for (char& c : expected) c = c == '\r' ? '\n' : c;
  for (const AheadCase& c : kAheadCases) {
    for (int twice = 0; twice < 2; ++twice) {
      std::unique_ptr<TextFile> stream = TextFile::Open(file.Path().c_str());
      CharacterSource source(CharacterSource::Encoding::Bytes);
      source.Attach(stream.get());
      std::string buffer(c.firstFill, '\0');
      ASSERT_EQ(source.Fill(&buffer[0], c.firstFill), c.firstFill) << c.name;
      std::size_t length = 0;
      const char* ahead = source.ReadAhead(&buffer[c.firstFill - c.unread], c.unread, c.wanted, length);
      ASSERT_NE(ahead, nullptr) << c.name;
      const std::size_t from = c.firstFill - c.unread;
      EXPECT_EQ(std::string(ahead, length), expected.substr(from, c.wanted)) << c.name;
      const std::size_t used = c.used < length ? c.used : length;
      source.GiveBack(used);
      std::string rest;
      // A second read ahead at once continues from where the first left.
      if (twice == 1 && used < length) {
        const char* again = source.ReadAhead(nullptr, 0, 300, length);
        ASSERT_NE(again, nullptr) << c.name;
        rest.assign(again, length);
        source.GiveBack(length);
      }
      std::string fill(700, '\0');
      for (std::size_t got; (got = source.Fill(&fill[0], fill.size())) != 0;) {
        rest.append(fill, 0, got);
        if (got != fill.size()) {
          EXPECT_EQ(rest.size(), expected.size() - from - used) << c.name << ": a short fill";
        }
      }
      EXPECT_EQ(rest, expected.substr(from + used)) << c.name;
    }
  }
}

}  // namespace
