// Table utilities: array index checks, the lowest and highest values for ranges, identity-number
// keys, and the variant values fields hand out.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "engine/db_error.h"
#include "engine/table_utils.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

using testing::BufferField;
using testing::RecordHost;

// Turns the outcome of a check into a number the tests can compare: 0 when the call returns,
// otherwise the ErrorNumber of the EzvDatabaseError it raised. The message is written only on an
// error, so a passing call leaves the text of an earlier one in place. Exceptions of other types
// pass through and fail the test.
int RangeErrorOf(const std::function<void()>& call, std::string* message = nullptr) {
  try {
    call();
  } catch (const EzvDatabaseError& e) {
    if (message) *message = e.RawText();
    return e.ErrorNumber;
  }
  return 0;
}

TEST(TableUtils, CheckRangeAcceptsOnlyTheAllowedIndexes) {
  RecordHost host(4);
  TzvField& f = host.Add("Amount", 1011, 4);
  // The list has a gap on purpose: 2 is in it, 3 is not, although 3 lies between the lowest and
  // highest entries. 300 does not fit the list's byte type, and the message must still show the
  // 300 that was asked for.
  const uint8_t allowed[] = {0, 1, 2, 255};
  EXPECT_EQ(RangeErrorOf([&] { CheckRange(int32_t{2}, f, allowed); }), 0);
  std::string msg;
  EXPECT_EQ(RangeErrorOf([&] { CheckRange(int32_t{300}, f, allowed); }, &msg), 10013);
  EXPECT_NE(msg.find("Index \"300\" out of range for field \"Amount\" in table \"TESTTBL\""), std::string::npos) << msg;
  EXPECT_EQ(RangeErrorOf([&] { CheckRange(int32_t{3}, f, allowed); }), 10013);
  // Without a list the index runs from 1 to 12, so 0, 13 and -1 are refused and 12 is the last one
  // accepted. CheckRangeFromZero below also lets 0 through, but still no negative index.
  for (int8_t bad : {int8_t{0}, int8_t{13}, int8_t{-1}}) EXPECT_EQ(RangeErrorOf([&] { CheckRange(bad, f); }), 10013);
  EXPECT_EQ(RangeErrorOf([&] { CheckRange(int8_t{12}, f); }), 0);
  EXPECT_EQ(RangeErrorOf([&] { CheckRangeFromZero(int8_t{0}, f); }), 0);
  EXPECT_EQ(RangeErrorOf([&] { CheckRangeFromZero(int8_t{-1}, f); }), 10013);
  // This field comes from BufferField instead of being added to the RecordHost, and its message
  // must leave out the "in table" part altogether.
  auto loose = BufferField("Loose", 1004, 4);
  EXPECT_EQ(RangeErrorOf([&] { CheckRange(int8_t{13}, *loose); }, &msg), 10013);
  EXPECT_NE(msg.find("Index \"13\" out of range for field \"Loose\""), std::string::npos);
  EXPECT_EQ(msg.find("in table"), std::string::npos);
}

TEST(TableUtils, MinimumAndMaximumValuesByType) {
  struct Case {
    int type, size;
    std::function<void(TzvField&)> checkMin, checkMax;
  };
  // AsString gives UTF-8, where this one character takes two bytes. The wanted strings below
  // therefore count characters, not bytes: twenty of them make 40 bytes.
  const std::string ff = "\xC3\xBF";  // the character of byte 255
  const Case cases[] = {
      {1004, 4, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), std::numeric_limits<int32_t>::min()); },
       [](TzvField& f) { EXPECT_EQ(f.AsInteger(), std::numeric_limits<int32_t>::max()); }},
      // Stored unsigned: the whole unsigned range, so that a range over an unsigned key covers all.
      {1000, 1, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), 0); }, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), 255); }},
      {1008, 4, [](TzvField& f) { EXPECT_EQ(f.AsLargeInt(), 0); },
       [](TzvField& f) { EXPECT_EQ(f.AsLargeInt(), 4294967295LL); }},
      {1003, 2, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), -32768); }, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), 32767); }},
      {1005, 8, [](TzvField& f) { EXPECT_EQ(f.AsLargeInt(), std::numeric_limits<int64_t>::min()); },
       [](TzvField& f) { EXPECT_EQ(f.AsLargeInt(), std::numeric_limits<int64_t>::max()); }},
      {1007, 2, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), 0); }, [](TzvField& f) { EXPECT_EQ(f.AsInteger(), 65535); }},
      {1011, 8, [](TzvField& f) { EXPECT_EQ(f.AsFloat(), -1.7e308); }, [](TzvField& f) { EXPECT_EQ(f.AsFloat(), 1.7e308); }},
      {1022, 4, [](TzvField& f) { EXPECT_EQ(f.AsDate(), 0u); }, [](TzvField& f) { EXPECT_EQ(f.AsDate(), 0x270F0C1Fu); }},
      {1036, 4, [](TzvField& f) { EXPECT_EQ(f.AsTime(), 0u); }, [](TzvField& f) { EXPECT_EQ(f.AsTime(), 0x183B3B63u); }},
      {1016, 1, [](TzvField& f) { EXPECT_EQ(f.ReadBytes()[0], 0); }, [](TzvField& f) { EXPECT_EQ(f.ReadBytes()[0], 255); }},
      {1018, 31, [](TzvField& f) { EXPECT_EQ(f.AsString(), ""); },
       [&](TzvField& f) {
         // The highest text stops at 20 characters even though a field of size 31 has room for
         // more.
         std::string want;
         for (int i = 0; i < 20; ++i) want += ff;
         EXPECT_EQ(f.AsString(), want);
       }},
      {1018, 11, [](TzvField&) {},
       [&](TzvField& f) {
         // Here the field is the limit: size 11 gives ten characters, one less than its size and
         // below the cap of 20.
         std::string want;
         for (int i = 0; i < 10; ++i) want += ff;
         EXPECT_EQ(f.AsString(), want);
       }},
      {1026, 8, [](TzvField& f) { int32_t date = f.AsTimeStamp().Date; EXPECT_EQ(date, 0); },
       [](TzvField& f) { EXPECT_EQ(f.AsDate(), 0x270F0C1Fu); }},
      {1034, 4, [](TzvField& f) { EXPECT_FALSE(f.AsBoolean()); }, [](TzvField& f) { EXPECT_TRUE(f.AsBoolean()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << "/" << c.size);
    // Each case gets its own field, and the minimum is checked before the maximum is assigned
    // because both are written to the same field.
    auto f = BufferField("F", c.type, c.size);
    AssignMinValues(*f);
    c.checkMin(*f);
    AssignMaxValues(*f);
    c.checkMax(*f);
  }
  auto key = BufferField("RecordId", 1004, 4);
  // The flag alone changes the result: the same type and size gave the lowest int32_t in the first
  // case, while an auto-increment field starts at 0. It has to be set before AssignMinValues runs.
  key->IsAutoInc = true;
  AssignMinValues(*key);
  EXPECT_EQ(key->AsInteger(), 0);
}

TEST(TableUtils, SmallHelpers) {
  // Punctuation and blanks are dropped, while letters keep their case and digits their order.
  EXPECT_EQ(zvdbFormattedIdNumber("A-1 b.2"), "A1b2");
  EXPECT_EQ(zvdbFormattedIdNumber("010203-2990"), "0102032990");
  EXPECT_EQ(AddErrorFieldManager(), "");  // the process has no table-field manager
  EXPECT_EQ(TableDisplayName(12128), "");
  RecordHost host(8);
  TzvField& a = host.Add("A", 1004, 4);
  TzvField& b = host.Add("B", 1004, 4, 4);
  b.SetDisplayLabel("Upph\xC3\xA6\xC3\xB0");
  // The label is built from the prefix, one blank and the display label of b; a receives it.
  AssignFieldLabel(a, b, "Ný");
  EXPECT_EQ(a.DisplayLabel(), "Ný Upph\xC3\xA6\xC3\xB0");
  HideField(&a);
  // The read-only bit is added while the field is hidden, so the checks show that ShowField brings
  // back visibility without clearing the other state bits.
  a.SetSystemState(a.SystemState() | sfsReadOnly);
  ShowField(&a);
  EXPECT_TRUE(a.VisibleSystemState());
  EXPECT_TRUE(a.ReadOnlySystemState());
  HideField(nullptr);

  // The refused name is matched without regard to case but as a whole, so a longer name that
  // merely begins with it is valid.
  EXPECT_FALSE(FieldNameValid("recordid"));
  EXPECT_TRUE(FieldNameValid("RecordIdX"));
  EXPECT_FALSE(ComboValues(a).has_value());
  // Before the field type and combo key are set there is no list at all, which differs from an
  // empty one; hence the optional result.
  a.SetFieldType(ftInteger);
  a.SetComboKey(48);
  auto yesNo = ComboValues(a);
  ASSERT_TRUE(yesNo.has_value());
  ASSERT_EQ(yesNo->size(), 2u);
  EXPECT_EQ((*yesNo)[1], "J\xC3\xA1");
}

TEST(Variants, ConversionsFollowThePlatform) {
  // True converts to -1, not 1, and fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
  EXPECT_EQ(Variant(true).ToInt64(), -1);
  EXPECT_EQ(Variant(2.9).ToInt64(), 2);
  EXPECT_EQ(Variant(-2.9).ToInt64(), -2);
  EXPECT_EQ(Variant(" 42").ToInt64(), 42);
  EXPECT_THROW(Variant("x").ToInt64(), EConvertError);
  // A byte variant keeps only the low eight bits: 300 - 256 = 44.
  EXPECT_EQ(Variant::OfInteger(varByte, 300).ToInt64(), 44);
  EXPECT_EQ(Variant::Null().ToString(), "");
  EXPECT_TRUE(Variant("TRUE").ToBool());
  EXPECT_EQ(Variant::OfDate(1.5).VarType(), varDate);
  // Equality goes by numeric value across types, yet an empty variant and Null stay different.
  EXPECT_TRUE(Variant(3) == Variant(3.0));
  EXPECT_FALSE(Variant() == Variant::Null());
}

}  // namespace
}  // namespace zv
