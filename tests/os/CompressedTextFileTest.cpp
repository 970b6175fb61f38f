// TextFile over gzip data: the inflated text with text-mode folding, files of
// several members, bytes after the last member, the byte counters, damaged data (what came before it is
// delivered, then the error indicator and a fault that outlives ClearError)
// and the inflation limits.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "Gzip.h"
#include "ScratchDir.h"
#include "TextFile.h"

namespace {

constexpr std::size_t kBlock = 64 * 1024;

std::string ReadAll(TextFile& file, std::size_t size) {
  std::string text;
  if (size == 0) {
    for (int c = file.GetChar(); c != -1; c = file.GetChar()) text += static_cast<char>(c);
    return text;
  }
  std::string buffer(size, '\0');
  for (std::size_t n = file.Read(&buffer[0], size); n != 0; n = file.Read(&buffer[0], size)) text.append(buffer, 0, n);
  return text;
}

// Text that compresses poorly, so that its gzip data spans several blocks.
std::string Noise(std::size_t size) {
  std::string text(size, ' ');
  unsigned state = 12345;
  for (char& c : text) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>('!' + (state >> 16) % 90);
  }
  return text;
}

struct IntactCase {
  const char* name;
  std::string bytes;  // the file
  std::string text;   // what reads
  bool trailing = false;  // bytes after the last member that are not all zeros
};

class CompressedIntact : public testing::TestWithParam<IntactCase> {};

TEST_P(CompressedIntact, ReadsAsTheInflatedTextByCharacterAndByBlock) {
  ScratchDir dir;
  const std::string path = dir.Write("f.wrl.gz", GetParam().bytes);
  for (std::size_t size : {std::size_t{0}, std::size_t{7}, kBlock}) {
    std::unique_ptr<TextFile> file = TextFile::Open(path.c_str());
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->IsCompressed());
    EXPECT_EQ(ReadAll(*file, size), GetParam().text) << "read size " << size;
    EXPECT_TRUE(file->AtEnd());
    EXPECT_FALSE(file->HasError());
    EXPECT_EQ(file->CompressedFault(), InflateFault::None);
    EXPECT_EQ(file->HasTrailingData(), GetParam().trailing);
    EXPECT_EQ(file->BytesFromDisk(), GetParam().bytes.size());
    EXPECT_EQ(file->BytesDelivered(), GetParam().text.size());
  }
}

// A stored member of this much text is 65535 bytes: the next member's magic
// then falls across the first block's end.
const std::string kFirstOfSplit(kBlock - 24, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedIntact,
    testing::Values(
        IntactCase{"Vrml2Header", Gzip("#VRML V2.0 utf8\nShape {}\n"), "#VRML V2.0 utf8\nShape {}\n"},
        IntactCase{"EmptyText", Gzip(""), ""},
        IntactCase{"CrLfFoldedAfterInflating", Gzip("#VRML V1.0 ascii\r\nCube {}\r\n\r"), "#VRML V1.0 ascii\nCube {}\n\r"},
        IntactCase{"CrLfSplitAcrossMembers", Gzip("a\r") + Gzip("\nb"), "a\nb"},
        IntactCase{"MembersReadWhole", Gzip("one ") + Gzip("two ") + Gzip("three"), "one two three"},
        IntactCase{"MagicSplitAcrossBlocks", Gzip(kFirstOfSplit, 0) + Gzip("tail"), kFirstOfSplit + "tail"},
        IntactCase{"DataOfManyBlocks", Gzip(Noise(300000)), Noise(300000)},
        IntactCase{"TrailingZerosIgnored", Gzip("text") + std::string(100, '\0'), "text"},
        IntactCase{"ZerosOfManyBlocksIgnored", Gzip("text") + std::string(3 * kBlock, '\0'), "text"},
        // Nothing is looked for past other bytes, as gzip does, but they are told.
        IntactCase{"JunkAfterTheLastMemberIsTold", Gzip("text") + "junk\n", "text", true},
        IntactCase{"OneByteAfterTheLastMemberIsTold", Gzip("text") + "\x1f", "text", true},
        IntactCase{"MemberAfterZerosIsTold", Gzip("one ") + std::string(10, '\0') + Gzip("two"), "one ", true},
        IntactCase{"JunkAfterZerosIsTold", Gzip("text") + std::string(kBlock, '\0') + "x", "text", true}),
    CaseName());

TEST(CompressedTextFile, StoredMemberLengthPutsTheSecondMagicAcrossTheBlockEnd) {
  EXPECT_EQ(Gzip(kFirstOfSplit, 0).size(), kBlock - 1);
}

TEST(CompressedTextFile, PlainFileCountsBytesFromDiskAndDeliveredAfterFolding) {
  ScratchDir dir;
  const std::string path = dir.Write("plain.wrl", "a\r\nb\r\n");
  std::unique_ptr<TextFile> file = TextFile::Open(path.c_str());
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->IsCompressed());
  EXPECT_EQ(ReadAll(*file, kBlock), "a\nb\n");
  EXPECT_FALSE(file->HasTrailingData());
  EXPECT_EQ(file->BytesFromDisk(), 6u);
  EXPECT_EQ(file->BytesDelivered(), 4u);
}

TEST(CompressedTextFile, OneMagicByteAloneIsAPlainFile) {
  ScratchDir dir;
  std::unique_ptr<TextFile> file = TextFile::Open(dir.Write("one", "\x1f").c_str());
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->IsCompressed());
  EXPECT_EQ(ReadAll(*file, 0), "\x1f");
}

struct DamageCase {
  const char* name;
  std::string bytes;
  std::string whole;  // the text the intact data holds
  bool allDelivered;  // the damage is found only after the last byte
};

class CompressedDamaged : public testing::TestWithParam<DamageCase> {};

std::string Cut(const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); }

std::string FlipByte(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

const std::string kText = Noise(200000);
const std::string kData = Gzip(kText);

TEST_P(CompressedDamaged, DeliversWhatCameBeforeThenSetsTheErrorAndTheFault) {
  ScratchDir dir;
  std::unique_ptr<TextFile> file = TextFile::Open(dir.Write("bad.wrl.gz", GetParam().bytes).c_str());
  ASSERT_TRUE(file);
  const std::string text = ReadAll(*file, 1000);
  EXPECT_TRUE(file->HasError());
  EXPECT_FALSE(file->AtEnd());
  EXPECT_EQ(file->CompressedFault(), InflateFault::Damaged);
  // Compared as booleans: the texts are long.
  if (GetParam().allDelivered) {
    EXPECT_TRUE(text == GetParam().whole) << text.size() << " of " << GetParam().whole.size();
  } else {
    EXPECT_LT(text.size(), GetParam().whole.size());
    EXPECT_TRUE(text == GetParam().whole.substr(0, text.size()));
  }
  // The readers clear the error indicator at each end; the fault stays to be told.
  file->ClearError();
  EXPECT_EQ(file->GetChar(), -1);
  EXPECT_EQ(file->CompressedFault(), InflateFault::Damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedDamaged,
    testing::Values(DamageCase{"TruncatedHalfway", Cut(kData, kData.size() / 2), kText, false},
                    DamageCase{"TruncatedInTheTrailer", Cut(kData, kData.size() - 3), kText, true},
                    DamageCase{"OnlyTheMagic", "\x1f\x8b", "", true},
                    DamageCase{"CorruptMethodByte", FlipByte(kData, 2), kText, false},
                    DamageCase{"CorruptCheckValue", FlipByte(kData, kData.size() - 6), kText, true},
                    DamageCase{"SecondMemberCorrupt", Gzip("first ") + FlipByte(Gzip("second"), 2), "first ", true},
                    DamageCase{"SecondMemberTruncated", Gzip("first ") + Cut(Gzip("second"), 12), "first second", false}),
    CaseName());

// A changed byte inside the data inflates to other text, which the check
// value at the member's end gives away.
TEST(CompressedTextFile, CorruptDataIsFoundByTheCheckValue) {
  ScratchDir dir;
  std::unique_ptr<TextFile> file = TextFile::Open(dir.Write("bad.gz", FlipByte(kData, kData.size() / 2)).c_str());
  ASSERT_TRUE(file);
  const std::string text = ReadAll(*file, kBlock);
  EXPECT_FALSE(text == kText);
  EXPECT_EQ(file->CompressedFault(), InflateFault::Damaged);
  EXPECT_TRUE(file->HasError());
}

struct LimitCase {
  const char* name;
  InflateLimits limits;
  std::size_t spaces;       // the inflated text: spaces, compressed at level 9
  std::size_t delivered;    // at most this much reads; 0: all of it
};

class CompressedLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(CompressedLimits, StopDataThatInflatesTooFar) {
  ScratchDir dir;
  const std::string bytes = Gzip(std::string(GetParam().spaces, ' '));
  std::unique_ptr<TextFile> file = TextFile::Open(dir.Write("runs.gz", bytes).c_str(), GetParam().limits);
  ASSERT_TRUE(file);
  const std::string text = ReadAll(*file, kBlock);
  EXPECT_EQ(text, std::string(text.size(), ' '));
  if (GetParam().delivered == 0) {
    EXPECT_EQ(text.size(), GetParam().spaces);
    EXPECT_EQ(file->CompressedFault(), InflateFault::None);
    EXPECT_TRUE(file->AtEnd());
  } else {
    EXPECT_LE(text.size(), GetParam().delivered);
    EXPECT_EQ(file->CompressedFault(), InflateFault::TooLarge);
    EXPECT_TRUE(file->HasError());
  }
}

InflateLimits Limits(std::uint64_t maxOutput, std::uint64_t ratioFrom, std::uint64_t maxRatio) {
  InflateLimits limits;
  limits.maxOutput = maxOutput;
  limits.ratioFrom = ratioFrom;
  limits.maxRatio = maxRatio;
  return limits;
}

constexpr std::uint64_t kNoSizeLimit = ~std::uint64_t{0};

INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedLimits,
    testing::Values(
        // Runs inflate a thousandfold: under the ratio below ratioFrom, stopped past it.
        LimitCase{"RatioBelowItsStart", Limits(kNoSizeLimit, 1 << 20, 100), 1 << 20, 0},
        LimitCase{"RatioPastItsStart", Limits(kNoSizeLimit, 1 << 16, 100), 1 << 20, (1 << 16) + kBlock},
        LimitCase{"RatioHigherThanTheData", Limits(kNoSizeLimit, 1 << 16, 2000), 1 << 20, 0},
        LimitCase{"SizeStopsAtItsByte", Limits(1000, kNoSizeLimit, 1), 5000, 1000},
        LimitCase{"SizeExactlyReachedWithTheEnd", Limits(5000, kNoSizeLimit, 1), 5000, 0},
        // The defaults: a small file of runs reads whole.
        LimitCase{"DefaultsReadSmallRuns", InflateLimits(), 4 << 20, 0}),
    CaseName());

TEST(CompressedTextFile, DefaultLimitsStopAThousandfoldFileEarly) {
  // 100 members of 1 MiB of spaces: 100 MiB from about 100 KiB.
  const std::string member = Gzip(std::string(1 << 20, ' '));
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += member;
  ASSERT_GT(100.0 * (1 << 20) / static_cast<double>(bytes.size()), 990.0);
  ScratchDir dir;
  std::unique_ptr<TextFile> file = TextFile::Open(dir.Write("bomb.wrl.gz", bytes).c_str());
  ASSERT_TRUE(file);
  const std::string text = ReadAll(*file, kBlock);
  EXPECT_EQ(file->CompressedFault(), InflateFault::TooLarge);
  const InflateLimits defaults;
  EXPECT_GT(text.size(), defaults.ratioFrom);
  EXPECT_LE(text.size(), defaults.ratioFrom + kBlock);
  EXPECT_EQ(file->BytesDelivered(), text.size());
  EXPECT_LT(file->BytesFromDisk(), bytes.size());
}

}  // namespace
