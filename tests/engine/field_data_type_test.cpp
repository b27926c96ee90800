/*
 * Holds the engine's table of field type traits to expectations written as plain type numbers, for
 * the whole range 1000 to 1049. ExpectColumn does most of the work: it takes one accessor, the
 * answer for unlisted types and the exceptions, then walks the range, so a type is checked even
 * when no part mentions it. The first test settles that a look-up lands on the right row and what
 * numbers outside the range answer; the others compare stored form, value and JSON columns, flags
 * and key types. The tests share just two constant lists and can run in any order.
 */
#include "engine/field_data_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/table_layout.h"

namespace zv {
namespace {

// One value of a column and the types that have it, written as plain numbers: the type sets the
// engine's accessors, keys, filters and export have always used.
template <typename T>
struct Part {
  T value;
  std::vector<int> types;
};

// Every type 1000-1049 answers `of` as its part says, or `otherwise` when no part lists it; no
// type stands in two parts.
template <typename T, typename Of>
void ExpectColumn(const char* column, Of of, T otherwise, const std::vector<Part<T>>& parts) {
  for (int t = kFirstInternalDataType; t <= kLastInternalDataType; ++t) {
    // Starting from `otherwise` holds unlisted types to the default: 1009 stands in no part of the
    // group column, so it must answer NA.
    T expected = otherwise;
    int listed = 0;
    for (const Part<T>& p : parts)
      if (std::find(p.types.begin(), p.types.end(), t) != p.types.end()) {
        // The search goes on after a match so that `listed` can reach 2; until then the last
        // matching part sets the expected value.
        expected = p.value;
        ++listed;
      }
    // A count above 1 is a mistake in the expectations, not in the traits. Both checks are EXPECT,
    // so one run reports every type that differs.
    EXPECT_LE(listed, 1) << column << ": " << t << " listed twice";
    EXPECT_EQ(of(t), expected) << column << " of " << t;
  }
}

// Feeds several expectations: the ZS group directly, and through generalText the EmptyText
// omission and the collated flag. A type added here must change in all three columns.
const std::vector<int> kZeroTerminated = {1018, 1025, 1030, 1031, 1032, 1033, 1037, 1038,
                                          1039, 1041, 1043, 1044, 1045, 1047, 1048, 1049};
// Indexes and filter terms leave the password and 1033 out of the zero-terminated key type.
const std::vector<int> kZeroTerminatedKeyed = {1018, 1025, 1030, 1031, 1037, 1038, 1039,
                                               1041, 1043, 1044, 1045, 1047, 1048, 1049};

TEST(FieldDataTypeTraits, OneRowPerTypeInOrder) {
  std::set<std::string> names;
  for (int t = kFirstInternalDataType; t <= kLastInternalDataType; ++t) {
    const TzvDataTypeTraits& r = DataTypeTraits(t);
    // A row missing or out of place in the table shows up here, because the row found for t must
    // carry t itself.
    EXPECT_EQ(r.Type, t);
    EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
  }
  EXPECT_STREQ(DataTypeTraits(idtZString).Name, "ZString");
  EXPECT_STREQ(DataTypeTraits(idtCombo).Name, "Combo");
  // 999 and 1050 lie just past either end. -1018 would find the row of 1018 if a look-up dropped
  // the sign.
  for (int outside : {0, 999, 1050, -1018}) {
    const TzvDataTypeTraits& r = DataTypeTraits(outside);
    EXPECT_FALSE(IsInternalDataType(outside));
    EXPECT_EQ(r.Type, 0);
    EXPECT_EQ(r.Group, TzvDataGroup::NA);
    EXPECT_EQ(r.Value, TzvValueClass::Outside);
    EXPECT_EQ(r.Json, TzvJsonForm::None);
    EXPECT_EQ(r.Flags, 0);
    EXPECT_EQ(KeyTypeOfField(outside, 4), ktZString);
  }
}

TEST(FieldDataTypeTraits, StoredFormAndSizes) {
  using G = TzvDataGroup;
  // Unlisted types such as 1001, 1009 and 1019 answer NA, the same group as a number outside the
  // range, so NA alone does not tell whether a type number is valid.
  ExpectColumn<G>("group", DataGroupOf, G::NA,
                  {{G::I1, {1000, 1029}}, {G::I8, {1002}}, {G::I16, {1003}}, {G::I32, {1004}},
                   {G::I64, {1005}}, {G::U8, {1006}}, {G::U16, {1007}}, {G::U32, {1008}},
                   {G::F32, {1010}}, {G::F64, {1011}}, {G::CH, {1016, 1042}},
                   {G::PS, {1017, 1020, 1024}}, {G::ZS, kZeroTerminated}, {G::MEMO, {1021}},
                   {G::PD, {1022, 1046}}, {G::B1, {1023, 1027, 1028}}, {G::B4, {1034, 1035}},
                   {G::TS, {1026}}, {G::PT, {1036}}, {G::DT, {1040}}});
  // 1000, 1003 and 1029 are left out and must give 0: they are stored in more than one width, so
  // the size has to come from the field. Text types other than 1016 and 1042 give 0 too.
  ExpectColumn<int>("value size", [](int t) { return int{DataTypeTraits(t).ValueSize}; }, 0,
                    {{1, {1002, 1006, 1016, 1042, 1023, 1027, 1028}},
                     {2, {1007}},
                     {4, {1004, 1008, 1010, 1022, 1046, 1034, 1035, 1036}},
                     {8, {1005, 1011, 1026, 1040}}});
  // Signedness and width both count: 255 in type 1006 fits a signed 16-bit ftSmallint, while
  // 65,535 in type 1007 does not and takes ftWord.
  ExpectColumn<TFieldType>(
      "framework type", [](int t) { return DataTypeTraits(t).FrameworkType; }, ftString,
      {{ftInteger, {1000, 1001, 1004, 1008, 1029}}, {ftSmallint, {1002, 1003, 1006}},
       {ftLargeint, {1005}}, {ftWord, {1007}}, {ftFloat, {1009, 1010, 1011, 1012, 1013, 1014}},
       {ftCurrency, {1015}}, {ftMemo, {1021}}, {ftDate, {1022, 1046}},
       {ftBoolean, {1023, 1027, 1028, 1034, 1035}}, {ftTimeStamp, {1026}}, {ftTime, {1036}},
       {ftDateTime, {1040}}});
}

TEST(FieldDataTypeTraits, ValueJsonAndFlags) {
  using V = TzvValueClass;
  // Text is the default inside the range only; a number outside it answers Outside, and a type in
  // the range without a readable value answers NoValue.
  ExpectColumn<V>("value class", [](int t) { return DataTypeTraits(t).Value; }, V::Text,
                  {{V::Integer, {1000, 1002, 1003, 1004, 1006, 1007, 1008, 1029}},
                   {V::LargeInt, {1005}}, {V::Float, {1010, 1011}}, {V::PackedDate, {1022, 1046}},
                   {V::PackedTime, {1036}}, {V::TimeStamp, {1026}}, {V::DateTime, {1040}},
                   {V::Boolean, {1023, 1027, 1028, 1034, 1035}},
                   {V::NoValue, {1001, 1009, 1012, 1013, 1014, 1015, 1019, 1021}}});
  using J = TzvJsonForm;
  // The JSON form cannot be derived from the value class: 1022 and 1046 are both PackedDate, yet
  // the first is written as a date and the second as an integer.
  ExpectColumn<J>("JSON form", [](int t) { return DataTypeTraits(t).Json; }, J::Text,
                  {{J::Integer, {1000, 1029, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010, 1046}},
                   {J::Float, {1011}}, {J::Boolean, {1023, 1027, 1028, 1034, 1035}},
                   {J::None, {1001, 1009, 1012, 1013, 1014, 1015, 1019, 1021}},
                   {J::IsoDateTime, {1022, 1026, 1040}}});
  // 1017 is left out although it shares the PS group with 1020 and 1024, so it is neither collated
  // nor omitted when empty.
  std::vector<int> generalText = kZeroTerminated;
  generalText.insert(generalText.end(), {1020, 1024});
  using O = TzvJsonOmit;
  ExpectColumn<O>("JSON omission", [](int t) { return DataTypeTraits(t).JsonOmit; }, O::Never,
                  {{O::ZeroInteger, {1000, 1004, 1006, 1007, 1022, 1029}}, {O::ZeroDateTime, {1026, 1040}},
                   {O::ZeroFloat, {1011}}, {O::EmptyText, generalText},
                   {O::False, {1028, 1034, 1035}}});

  struct FlagCase {
    const char* name;
    uint16_t flag;
    std::vector<int> types;
  };
  const std::vector<FlagCase> flags = {
      {"unsigned one byte", dtfUnsignedOneByte, {1000, 1003, 1029}},
      {"stored unsigned", dtfStoredUnsigned, {1008}},
      {"character count", dtfCharCount,
       {1017, 1018, 1019, 1020, 1024, 1025, 1030, 1031, 1032, 1037, 1038, 1039, 1041, 1043, 1044,
        1045, 1047, 1048, 1049}},
      {"collated", dtfCollated, generalText},
      {"identity number", dtfIdNumber, {1024, 1025}},
      {"reads as a date", dtfReadsAsDate,
       {1017, 1018, 1020, 1022, 1024, 1025, 1026, 1030, 1031, 1032, 1033, 1036, 1037, 1038, 1039,
        1040, 1041, 1043, 1044, 1045, 1046, 1047, 1048, 1049}},
  };
  // With false as the default each list is exhaustive: a flag set on one type too many fails just
  // as a missing one does.
  for (const FlagCase& c : flags)
    ExpectColumn<bool>(c.name, [&](int t) { return HasDataTypeFlag(t, c.flag); }, false,
                       {{true, c.types}});
}

TEST(FieldDataTypeTraits, KeyTypesFollowTheStoredForm) {
  // A declared layout's key segments, four bytes wide and one byte wide.
  const std::vector<Part<int>> layoutKeys = {
      {ktInteger, {1000, 1029, 1003, 1002, 1004, 1005, 1034, 1035}},
      {ktUnsigned, {1006, 1007, 1008, 1022, 1046, 1036}},
      {ktFloat, {1010, 1011, 1040}}, {ktLogical, {1023, 1027, 1028}}, {ktTimeStamp, {1026}},
      {ktLString, {1017, 1020, 1024}}, {ktString, {1016, 1042, 1021}}};
  // Width 4 keeps the types of two widths on their signed side; the one-byte side is checked
  // separately below.
  ExpectColumn<int>("layout key", [](int t) { return int{KeyTypeOfField(t, 4)}; }, ktZString,
                    layoutKeys);
  // In one byte these hold 0 to 255. Under a signed key 200 would be read as -56 and sort before
  // 1.
  for (int t : {1000, 1003, 1029}) EXPECT_EQ(KeyTypeOfField(t, 1), ktUnsigned) << t;
  // One byte alone does not make a key unsigned; 1004 lacks the flag and stays ktInteger.
  EXPECT_EQ(KeyTypeOfField(1004, 1), ktInteger);

  // Index keys differ from layout keys: 1008 is ktUnsigned in a layout but ktInteger here, and
  // 1032 and 1033 fall from ktZString to the ktInteger default.
  ExpectColumn<int>("index key", [](int t) { return int{DataTypeTraits(t).IndexKeyType}; },
                    ktInteger,
                    {{ktLString, {1017, 1020, 1024}}, {ktZString, kZeroTerminatedKeyed},
                     {ktFloat, {1010, 1011, 1040}}, {ktTimeStamp, {1026}}});

  // Extended-get filter terms; one-byte fields of the two-width types go unsigned.
  auto filterTerm = [](int t) {
    return StoredUnsigned(t, 4) ? int{ktUnsigned} : int{DataTypeTraits(t).FilterType};
  };
  // Types left out, among them 1002, 1006, 1007 and 1016, must give 0. Type 1040 is compared as
  // ktTimeStamp here although its index key is ktFloat.
  ExpectColumn<int>("filter term", filterTerm, 0,
                    {{ktInteger, {1000, 1003, 1029, 1004, 1005, 1022, 1023, 1027, 1028, 1036,
                                  1046}},
                     {ktUnsigned, {1008}}, {ktFloat, {1010, 1011}}, {ktLogical, {1034, 1035}},
                     {ktLString, {1017, 1020, 1024}}, {ktZString, kZeroTerminatedKeyed},
                     {ktTimeStamp, {1026, 1040}}});
  // 1008 is unsigned at either width, the other three only in one byte. 1006 answers false even
  // though its group is U8.
  for (int t = kFirstInternalDataType; t <= kLastInternalDataType; ++t)
    EXPECT_EQ(StoredUnsigned(t, 1), t == 1000 || t == 1003 || t == 1029 || t == 1008) << t;
}

}  // namespace
}  // namespace zv
