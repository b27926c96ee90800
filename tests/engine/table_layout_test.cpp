// Layout declarations: the checks a declaration must pass, and the record manager's Create buffer
// built from keys whose flags are written once per key.
#include "engine/table_layout.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zv {
namespace {

constexpr TzvFieldDecl kFields[] = {{"RecordId", idtInteger, 4}, {"Code", idtZString, 11}, {"Date", idtDate, 4}};

// A sound declaration passes at compile time.
constexpr TzvKeyDecl kGoodKeys[] = {{0, {AutoInc("RecordId")}},
                                    {kdDuplicates | kdModifiable, {AltCollate("Code"), "Date"}}};
static_assert(CheckLayoutDecl(kFields, 30, kGoodKeys));

TEST(TableLayoutDecl, RefusesWhatWouldMisdescribeTheFile) {
  struct Case {
    const char* What;
    TzvKeyDecl Key;
    int32_t RecordLength;
  };
  const Case cases[] = {
      {"segment naming no field", {0, {"Cod"}}, 0},
      {"key-wide flag on a segment", {0, {{"Code", kdDuplicates}}}, 0},
      {"segment flag on the key", {kdAltCollate, {"Code"}}, 0},
      {"record length shorter than the fields", {0, {"Code"}}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const TzvKeyDecl keys[] = {c.Key};
    EXPECT_THROW(CheckLayoutDecl(kFields, c.RecordLength, keys), std::invalid_argument);
  }
  EXPECT_THROW((TzvKeyDecl{0, {"a", "b", "c", "d", "e", "f", "g", "h", "i"}}), std::invalid_argument);
}

TEST(TableLayoutDecl, CreateBufferRepeatsKeyFlagsOnEverySegmentAndAddsTheFiller) {
  constinit static const TzvTableLayout layout{.PhysicalName = "ZVDECL", .TableId = 0, .DisplayName = "Prufa",
                                               .Fields = kFields, .RecordLength = 30, .Keys = kGoodKeys};
  EXPECT_EQ(LayoutFillerSize(layout), 11);
  EXPECT_EQ(LayoutRecordLength(layout), 30);
  std::vector<uint8_t> b = LayoutCreateBuffer(layout);
  auto word = [&](size_t at) { return b[at] | (b[at + 1] << 8); };
  EXPECT_EQ(word(0), 30);
  EXPECT_EQ(b[4], 2);  // keys
  // Segment specs follow the file spec, 16 bytes each: position, length, flags, type at +10.
  EXPECT_EQ(word(16 + 4) & 0x0013, 0);       // the auto-increment key: no duplicates, one segment
  EXPECT_EQ(b[16 + 10], 15);
  EXPECT_EQ(word(32), 5);                    // Code starts after the 4-byte record id
  EXPECT_EQ(word(32 + 4) & 0x0033, 0x0033);  // duplicates, modifiable, segmented, alternate order
  EXPECT_EQ(word(48 + 4) & 0x0033, 0x0003);  // the last segment: the key's flags, no more
  EXPECT_EQ(b.size(), 16u * 4 + 265);        // file spec, three segments, the collating sequence
}

}  // namespace
}  // namespace zv
