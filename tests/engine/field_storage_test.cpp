// Stored forms of every internal data type, the field's own attributes and its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

using testing::BufferField;
using testing::RecordHost;
using B = std::vector<uint8_t>;

// Whether a refusal names the field of the test table, in the system's words ("Reitur F í
// TESTTBL: ...") or, for a text the parse of a number or date refused, in the accessor's.
bool NamesTheField(const std::string& message, const std::string& field) {
  return message.rfind("Reitur " + field + " í TESTTBL: ", 0) == 0 ||
         message.find("for field " + field + "@TESTTBL [") != std::string::npos;
}

template <typename T>
B BytesOf(T v) {
  B b(sizeof(T));
  std::memcpy(b.data(), &v, sizeof(T));
  return b;
}

TEST(FieldStorage, EveryDataTypeWritesItsStoredFormAndReadsItBack) {
  struct Case {
    int type, size;
    std::function<void(TzvField&)> write;
    B stored;
    std::string text;  // AsString after the write ("-" = not checked)
  };
  const Case cases[] = {
      {1000, 1, [](TzvField& f) { f.SetAsInteger(200); }, {200}, "200"},
      {1000, 4, [](TzvField& f) { f.SetAsInteger(-5); }, BytesOf<int32_t>(-5), "-5"},
      {1029, 1, [](TzvField& f) { f.SetAsInteger(255); }, {255}, "-"},
      {1002, 1, [](TzvField& f) { f.SetAsInteger(-5); }, {0xFB}, "-5"},
      {1003, 2, [](TzvField& f) { f.SetAsInteger(-2); }, BytesOf<int16_t>(-2), "-2"},
      {1003, 1, [](TzvField& f) { f.SetAsInteger(200); }, {200}, "200"},
      {1004, 4, [](TzvField& f) { f.SetAsInteger(0x01020304); }, {4, 3, 2, 1}, "16909060"},
      {1005, 8, [](TzvField& f) { f.SetAsLargeInt(-2); }, BytesOf<int64_t>(-2), "-2"},
      {1006, 1, [](TzvField& f) { f.SetAsInteger(255); }, {255}, "255"},
      {1007, 2, [](TzvField& f) { f.SetAsInteger(65535); }, {0xFF, 0xFF}, "65535"},
      {1008, 4, [](TzvField& f) { f.SetAsLargeInt(4000000000LL); }, BytesOf<uint32_t>(4000000000u), "4000000000"},
      {1010, 4, [](TzvField& f) { f.SetAsFloat(1.5); }, BytesOf<float>(1.5f), "1.5"},
      {1011, 8, [](TzvField& f) { f.SetAsFloat(2.25); }, BytesOf<double>(2.25), "2.25"},
      {1016, 1, [](TzvField& f) { f.SetAsString("A"); }, {'A'}, "A"},
      {1017, 5, [](TzvField& f) { f.SetAsString("ab"); }, {2, 'a', 'b', 0, 0}, "ab"},
      {1018, 5, [](TzvField& f) { f.SetAsString("\xC3\x9E\xC3\xBA"); }, {0xDE, 0xFA, 0, 0, 0}, "\xC3\x9E\xC3\xBA"},
      {1018, 5, [](TzvField& f) { f.CutToField = true; f.SetAsString("abcdef"); }, {'a', 'b', 'c', 'd', 0}, "abcd"},
      {1030, 4, [](TzvField& f) { f.SetAsString("xy"); }, {'x', 'y', 0, 0}, "xy"},
      {1022, 4, [](TzvField& f) { f.SetAsDate(0x07E80305); }, BytesOf<uint32_t>(0x07E80305), "-"},
      {1023, 1, [](TzvField& f) { f.SetAsBoolean(true); }, {1}, "-"},
      {1034, 4, [](TzvField& f) { f.SetAsBoolean(true); }, {0xFF, 0xFF, 0xFF, 0xFF}, "-"},
      {1026, 8, [](TzvField& f) { f.SetAsTimeStamp({1000, 738000}); },
       [] { B b = BytesOf<int32_t>(1000); B d = BytesOf<int32_t>(738000); b.insert(b.end(), d.begin(), d.end()); return b; }(), "-"},
      {1036, 4, [](TzvField& f) { f.SetAsTime(0x0A1E0000); }, BytesOf<uint32_t>(0x0A1E0000), "-"},
      {1040, 8, [](TzvField& f) { f.SetAsFloat(45000.5); }, BytesOf<double>(45000.5), "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " size " << c.size);
    RecordHost host(16);
    TzvField& f = host.Add("F", c.type, c.size, 3);
    c.write(f);
    EXPECT_EQ(host.Bytes(f), c.stored);
    EXPECT_EQ(host.record[2], 0);  // nothing written before the slice
    if (c.text != "-") {
      EXPECT_EQ(f.AsString(), c.text);
    }
    // The same bytes in a value buffer read back the same text.
    auto own = BufferField("F", c.type, c.size);
    own->SetInternalBufferValue(c.stored.data());
    if (c.text != "-") {
      EXPECT_EQ(own->AsString(), c.text);
    }
  }
}

TEST(FieldStorage, WritingTheEmptyTextClearsNumbersTextsAndDates) {
  RecordHost host(32);
  std::fill(host.record.begin(), host.record.end(), 0x55);
  TzvField& d = host.Add("D", 1011, 8, 0);
  TzvField& s = host.Add("S", 1018, 11, 8);
  TzvField& p = host.Add("P", 1022, 4, 19);
  for (TzvField* f : {&d, &s, &p}) f->SetAsString("");
  EXPECT_EQ(d.AsFloat(), 0.0);
  EXPECT_EQ(host.Bytes(s), B(11, 0));
  EXPECT_EQ(p.AsDate(), 0u);
}

TEST(FieldStorage, TextRulesOfJustificationAndIdentityNumbers) {
  struct Case {
    int type, size;
    bool rjust, ljust, noRTrim;
    std::string in, stored;
  };
  const Case cases[] = {
      {1018, 13, true, false, false, "123", "         123"},
      {1018, 6, true, false, false, "123", "  123"},
      {1024, 13, false, false, false, " 123456-7890 ", "1234567890 "},
      {1024, 13, false, false, true, " 123456-7890 ", "1234567890 "},
      {1017, 8, false, false, true, " ab ", " ab"},
      {1017, 8, false, false, false, " ab ", " ab "},
      {1018, 8, false, true, false, "  ab ", "ab"},
      {1025, 13, false, false, false, " 123456-7890", "1234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    RecordHost host(16);
    TzvField& f = host.Add("T", c.type, c.size);
    f.StringRJust = c.rjust;
    f.StringLJust = c.ljust;
    f.NoRTrim = c.noRTrim;
    f.SetAsString(c.in);
    EXPECT_EQ(f.AsString(), c.stored);
  }
}

TEST(FieldStorage, NumbersAreTruncatedAndBooleansCoded) {
  RecordHost host(16);
  TzvField& i = host.Add("I", 1004, 4);
  i.SetAsFloat(2.9);
  EXPECT_EQ(i.AsInteger(), 2);
  i.SetAsFloat(-2.9);
  EXPECT_EQ(i.AsInteger(), -2);
  TzvField& b = host.Add("B", 1023, 1, 4);
  b.SetAsFloat(0.0);
  EXPECT_FALSE(b.AsBoolean());
  b.SetAsFloat(0.5);
  EXPECT_TRUE(b.AsBoolean());
  for (auto [text, value] : {std::pair{"ja", true}, {"nei", false}, {"T", true}, {"0", false}}) {
    b.SetAsString(text);
    EXPECT_EQ(b.AsBoolean(), value) << text;
  }
  try {
    b.SetAsString("x");
    FAIL() << "no error";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10030);
    // Refused in the system's words, naming the field and its table.
    EXPECT_EQ(e.Message, "Reitur B í TESTTBL: textinn er hvorki já né nei. Ekkert var vistað.");
  }
  TzvField& dt = host.Add("DT", 1040, 8, 5);
  dt.SetAsBoolean(true);
  EXPECT_GT(dt.AsFloat(), 45000.0);  // today, well after 2023
}

TEST(FieldStorage, NumberAccessorsKeepTheGroupsWidths) {
  struct Case {
    int type, size;
    std::function<void(TzvField&)> write;
    int32_t asInteger;
    int64_t asLargeInt;
  };
  const Case cases[] = {
      // U32 gives its low 32 bits to AsInteger and its unsigned value to AsLargeInt.
      {1008, 4, [](TzvField& f) { f.SetAsLargeInt(4000000000LL); }, static_cast<int32_t>(4000000000u), 4000000000LL},
      // AsInteger on I64 sign-extends; AsLargeInt keeps 64 bits, AsInteger reads the low 32.
      {1005, 8, [](TzvField& f) { f.SetAsInteger(-7); }, -7, -7},
      {1005, 8, [](TzvField& f) { f.SetAsLargeInt(0x100000005LL); }, 5, 0x100000005LL},
      // Floats are truncated toward zero (an integer outside the group's range is refused, below).
      {1002, 1, [](TzvField& f) { f.SetAsInteger(-128); }, -128, -128},
      {1007, 2, [](TzvField& f) { f.SetAsFloat(65535.9); }, 65535, 65535},
      {1011, 8, [](TzvField& f) { f.SetAsFloat(-7.9); }, -7, -7},
      {1040, 8, [](TzvField& f) { f.SetAsInteger(45000); }, 45000, 45000},
      // Booleans: 1 / -1 for true.
      {1023, 1, [](TzvField& f) { f.SetAsInteger(9); }, 1, 1},
      {1035, 4, [](TzvField& f) { f.SetAsLargeInt(9); }, -1, -1},
      // Texts of numbers.
      {1018, 12, [](TzvField& f) { f.SetAsInteger(-42); }, -42, -42},
      {1017, 12, [](TzvField& f) { f.SetAsLargeInt(123); }, 123, 123},
      // A packed date reads as its packed value.
      {1022, 4, [](TzvField& f) { f.SetAsInteger(0x07E80305); }, 0x07E80305, 0x07E80305},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << "/" << c.size);
    auto f = BufferField("N", c.type, c.size);
    c.write(*f);
    EXPECT_EQ(f->AsInteger(), c.asInteger);
    EXPECT_EQ(f->AsLargeInt(), c.asLargeInt);
  }
  // A memo reads as a number only while it is short.
  RecordHost host(300);
  TzvField& memo = host.Add("M", 1021, 300);
  memo.SetFieldType(ftMemo);
  memo.SetAsString("77");
  EXPECT_EQ(memo.AsInteger(), 77);
  memo.SetAsString(std::string(255, '1'));
  EXPECT_EQ(memo.AsInteger(), 0);
}

TEST(FieldStorage, TimeStampOfZeroIsOneMillisecondIntoYearOne) {
  RecordHost host(8);
  TzvField& ts = host.Add("TS", 1026, 8);
  ts.SetFieldType(ftTimeStamp);
  ts.SetAsDateTime(0);
  TzvTimeStamp one = ts.AsTimeStamp();
  EXPECT_EQ(one.Time, 1);
  EXPECT_EQ(one.Date, 1);
  EXPECT_NE(ts.AsDateTime(), 0.0);
  EXPECT_NEAR(ts.AsDateTime(), -693593.0 - 1.0 / 86400000.0, 1e-9);
  ts.SetAsString("");
  EXPECT_EQ(host.Bytes(ts), B(8, 0));
  EXPECT_EQ(ts.AsDateTime(), 0.0);
  ts.SetAsInteger(0);
  TzvTimeStamp again = ts.AsTimeStamp();
  EXPECT_EQ(again.Date, 1);
}

TEST(FieldStorage, NotAccessibleTypesAndWrongAccessorsRaiseTheAccessError) {
  RecordHost host(8);
  TzvField& na = host.Add("N", 1001, 4);
  TzvField& ch = host.Add("C", 1016, 1, 4);
  TzvField& memo = host.Add("M", 1021, 4, 5);
  memo.SetFieldType(ftMemo);
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  const Case cases[] = {
      {[&] { na.AsInteger(); }, "Error in function GetINT for field N@TESTTBL ["},
      {[&] { na.AsInteger(); }, "Can't access field \"N\" as Integer]"},
      {[&] { na.AsString(); }, "Can't access field \"N\" as String"},
      {[&] { ch.AsFloat(); }, "Can't access field \"C\" as Float"},
      {[&] { ch.SetAsLargeInt(1); }, "Can't access field \"C\" as LargeInteger"},
      {[&] { memo.SetAsFloat(1); }, "Can't access field \"M\" as Float"},
      {[&] { ch.AsDateTime(); }, "Error in function GetAsDATETime for field C@TESTTBL"},
      {[&] { ch.AsDate(); }, "Can't access field \"C\" as Date"},
      {[&] { na.AsVariant(); }, "Error in function GetVARIANT"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error: " << c.text;
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 10030);
      EXPECT_NE(e.RawText().find(c.text), std::string::npos) << e.RawText();
    }
  }
}

TEST(FieldStorage, AFailedWriteLeavesTheRecordUntouched) {
  RecordHost host(4);
  TzvField& f = host.Add("I", 1004, 4);
  f.SetAsInteger(77);
  EXPECT_THROW(f.SetAsString("seven"), EzvDatabaseError);
  EXPECT_EQ(f.AsInteger(), 77);
}

TEST(FieldStorage, AttributesDecimalsNullZeroAndCompare) {
  auto f = BufferField("A", 1011, 8);
  EXPECT_EQ(f->Decimals, 2);
  f->SetAsFloat(0.004);
  EXPECT_TRUE(f->IsZero());
  f->Decimals = 3;
  EXPECT_FALSE(f->IsZero());
  f->SetFieldType(ftInteger);
  EXPECT_EQ(f->Decimals, 0);

  auto key = BufferField("RecordId", 1004, 4);
  EXPECT_FALSE(key->IsNull());
  key->IsAutoInc = true;
  EXPECT_TRUE(key->IsNull());
  key->SetAsInteger(5);
  EXPECT_FALSE(key->IsNull());
  EXPECT_EQ(key->Compare(Variant(7)), 1);
  EXPECT_EQ(key->Compare(Variant(3)), -1);
  EXPECT_EQ(key->Compare(Variant(5)), 0);

  auto fl = BufferField("F", 1011, 8);
  EXPECT_EQ(fl->Compare(Variant::Null()), 0);
  fl->SetAsFloat(2.5);
  EXPECT_EQ(fl->Compare(Variant::Null()), 1);
  EXPECT_EQ(fl->Compare(Variant(3.0)), 1);

  auto s = BufferField("S", 1018, 10);
  s->SetAsString("abc");
  EXPECT_EQ(s->Compare(Variant("abc")), 0);
  EXPECT_EQ(s->Compare(Variant("abd")), 1);

  try {
    fl->Compare(Variant());
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10006);
    EXPECT_NE(e.RawText().find("Fieldcompare error \"F\" type 0"), std::string::npos);
  }
}

TEST(FieldStorage, ValueBufferAndDatasetErrors) {
  auto f = BufferField("Z", 1004, 4);
  try {
    f->SetDataSize(0);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10005);
    EXPECT_NE(e.RawText().find("Fieldsize \"Z\" is zero."), std::string::npos);
  }
  TzvField loose;
  loose.SetFieldName("L");
  loose.SetInternalDataType(1004);
  loose.SetDataSize(4);
  try {
    loose.SetActive(false);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10003);
    EXPECT_NE(e.RawText().find("Field \"L\" has no dataset, type 0 when calling Active"), std::string::npos);
  }
  uint8_t buf[4] = {};
  try {
    loose.SetInternalBufferValue(buf);
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, 10033);
    EXPECT_NE(e.RawText().find("Field \"L\" is not InternaBuffer"), std::string::npos);
  }
}

TEST(FieldStorage, MemoSizeIsBoundedByTheDataSize) {
  RecordHost host(2000);
  TzvField& m = host.Add("TheMemo", 1021, 2000);
  m.SetFieldType(ftMemo);
  std::fill(host.record.begin(), host.record.end(), 'x');
  host.memoSize = 2500;
  EXPECT_EQ(m.MemoSize(), 2000);
  EXPECT_EQ(m.AsString().size(), 2000u);
  m.SetMemoSize(3000);
  EXPECT_EQ(host.memoSize, 2000);
  m.SetAsString("hello");
  EXPECT_EQ(host.memoSize, 5);
  EXPECT_EQ(m.AsString(), "hello");
  TzvField& plain = host.Add("P", 1004, 4);
  EXPECT_EQ(plain.MemoSize(), 0);
}

TEST(FieldStorage, ComboKeySystemStateAndMandatoryCount) {
  RecordHost host(8);
  TzvField& f = host.Add("C", 1000, 4);
  f.SetFieldType(ftInteger);
  f.SetComboKey(0);
  EXPECT_EQ(f.InternalDataType(), 1000);
  f.SetComboKey(48);
  EXPECT_EQ(f.InternalDataType(), 1029);
  EXPECT_EQ(f.ComboKey(), 48);
  TzvField& fl = host.Add("F", 1011, 8);
  fl.SetFieldType(ftFloat);
  fl.SetComboKey(48);
  EXPECT_EQ(fl.InternalDataType(), 1011);

  f.SetSystemState(sfsReadOnly);
  EXPECT_TRUE(f.ReadOnly());
  f.SetSystemState(0);
  EXPECT_FALSE(f.ReadOnly());
  f.SetSystemState(sfsMandatory);
  f.SetSystemState(sfsMandatory);
  EXPECT_EQ(host.mandatory, 1);
}

// A choice list's texts stand for their positions 0, 1, 2 ...; a list whose entries carry values of
// their own (1, 11, 8) shows and stores those values, never the positions. A copy of the field keeps
// its list.
TEST(FieldStorage, ChoiceListsOfPositionsAndOfCarriedValues) {
  RecordHost host(8);
  TzvField& positions = host.Add("P", idtLongInt, 4);
  positions.SetFieldType(ftInteger);
  positions.SetComboStringList(std::make_unique<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c"}));
  TzvField& carried = host.Add("C", idtLongInt, 4, 4);
  carried.SetFieldType(ftInteger);
  carried.SetComboValueList({{1, "Skuldunautur"}, {11, "F\xC3\xA9lagi"}, {8, "A\xC3\xB0standandi"}});
  EXPECT_TRUE(carried.IsComboStringlist());
  EXPECT_EQ(carried.ComboStoredValues(), (std::vector<int32_t>{1, 11, 8}));
  EXPECT_EQ(carried.AsStringList(), (std::vector<std::string>{"Skuldunautur", "F\xC3\xA9lagi", "A\xC3\xB0standandi"}));
  EXPECT_TRUE(positions.ComboStoredValues().empty());
  struct Case {
    TzvField* field;
    const char* written;  // the text written
    int32_t stored;       // the value it stores
    std::string shown;    // what the stored value shows; empty: not held against anything
  } cases[] = {
      {&positions, "a", 0, "a"},
      {&positions, "c", 2, "c"},
      {&positions, "x", -1, ""},
      {&positions, "1", -1, ""},  // a number is no text of a list of positions
      {&carried, "Skuldunautur", 1, "Skuldunautur"},
      {&carried, "F\xC3\xA9lagi", 11, "F\xC3\xA9lagi"},
      {&carried, "A\xC3\xB0standandi", 8, "A\xC3\xB0standandi"},
      {&carried, "x", -1, ""},
      {&carried, "11", 11, "F\xC3\xA9lagi"},  // the number AsString reads writes back as itself
      {&carried, "2", 2, "2 "},                 // a position is no value of the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    c.field->SetAsString(c.written);
    EXPECT_EQ(c.field->AsInteger(), c.stored);
    if (!c.shown.empty()) EXPECT_EQ(c.field->GetDisplayText(), c.shown);
    EXPECT_EQ(c.field->AsString(), std::to_string(c.stored));
  }
  carried.SetAsInteger(8);
  EXPECT_EQ(host.Bytes(carried), BytesOf<int32_t>(8));
  RecordHost other(8);
  TzvField& copy = other.Add("K", idtLongInt, 4);
  carried.AssignProperties(copy);
  copy.SetAsString("Skuldunautur");
  EXPECT_EQ(copy.AsInteger(), 1);
  EXPECT_EQ(copy.GetDisplayText(), "Skuldunautur");
  // A list of positions given afterwards forgets the carried values.
  carried.SetComboStringList(std::make_unique<std::vector<std::string>>(std::vector<std::string>{"a", "b"}));
  carried.SetAsString("b");
  EXPECT_EQ(carried.AsInteger(), 1);
}

TEST(FieldStorage, FillerRecordsCheckTypeAndSizeAndSuppressChangeNotification) {
  RecordHost host(64);
  TzvField& head = host.Add("FixedFiller", 1006, 14);
  TzvHeadFixedFillerRec r{};
  r.HeadType = 7;
  r.LineNextSeqNumber = 4000000000u;
  head.SetAsHeadFixedFiller(r);
  uint32_t next = head.AsHeadFixedFiller().LineNextSeqNumber;
  int32_t headType = head.AsHeadFixedFiller().HeadType;
  EXPECT_EQ(next, 4000000000u);
  EXPECT_EQ(headType, 7);
  EXPECT_EQ(host.inFieldChangeSets, 2);  // set, then restored
  EXPECT_FALSE(host.inFieldChange);

  TzvField& small = host.Add("Small", 1006, 10, 20);
  EXPECT_THROW(small.AsHeadFixedFiller(), EzvDatabaseError);
  try {
    small.SetAsHeadFixedFiller(r);
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.RawText().find("Can't access field \"Small\" as HeadFixedFiller"), std::string::npos);
  }
  TzvHeadFixedFillerSmallRec sr{};
  sr.LineNextSeqNumber = 9;
  small.SetAsHeadFixedSmallFiller(sr);
  uint32_t smallNext = small.AsHeadFixedSmallFiller().LineNextSeqNumber;
  EXPECT_EQ(smallNext, 9u);

  TzvField& line = host.Add("Line", 1003, 27, 30);
  TzvHeadLineFixedFillerRec lr{};
  lr.LineFixedSeqNumber = 12;
  lr.ExtraNumber = -3;
  line.SetAsHeadLineFixedFiller(lr);
  int32_t extra = line.AsHeadLineFixedFiller().ExtraNumber;
  EXPECT_EQ(extra, -3);
  EXPECT_EQ(host.record[30 + 2], 12);

  TzvField& forty = host.Add("F40", 1003, 40, 0);
  try {
    forty.AsFixedFiller();  // reading the 40-byte filler takes type 1006 only
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.RawText().find("as FixedFiller"), std::string::npos);
  }
}

TEST(FieldStorage, VariantsCarryTheGroupsNativeValues) {
  RecordHost host(32);
  TzvField& b1 = host.Add("B", 1000, 1, 0);
  b1.SetAsVariant(Variant(255));
  EXPECT_EQ(b1.AsVariant().VarType(), varByte);
  EXPECT_EQ(b1.AsInteger(), 255);
  EXPECT_THROW(b1.SetAsVariant(Variant(300)), EzvFieldValueRefused);
  EXPECT_EQ(b1.AsInteger(), 255);
  TzvField& pd = host.Add("D", 1022, 4, 4);
  pd.SetAsDate(0x07E80305);
  EXPECT_EQ(pd.AsVariant().VarType(), varInteger);
  pd.ConvertVariant = true;
  EXPECT_EQ(pd.AsVariant().VarType(), varDate);
  Variant raw = pd.GetRawValue();
  EXPECT_EQ(raw.ToInt64(), 0x07E80305);
  EXPECT_TRUE(pd.ConvertVariant);
  pd.SetAsVariant(Variant::Null());
  EXPECT_EQ(pd.AsVariant().VarType(), varNull);
  TzvField& s = host.Add("S", 1018, 8, 8);
  s.SetAsVariant(Variant(12.5));
  EXPECT_EQ(s.AsString(), "12.5");
  s.SetAsVariant(Variant());
  EXPECT_EQ(s.AsString(), "");

  // The stored form of a value in a caller's buffer and back.
  uint8_t buf[8];
  pd.SetVariantToBuffer(Variant(0x07E80101), buf);
  uint32_t packed;
  std::memcpy(&packed, buf, 4);
  EXPECT_EQ(packed, 0x07E80101u);
  pd.SetBufferToVariant(buf);
  EXPECT_EQ(pd.AsDate(), 0x07E80101u);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

using testing::RecordHost;

// A value no read can decode, or no number at all, is refused naming the field, and the field keeps
// what it held.
TEST(FieldStorage, ValuesNoReadDecodesAndNumbersThatAreNoNumbersAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int type, size;
    std::function<void(TzvField&)> write;
  };
  const Case cases[] = {
      {"TS", 1026, 8, [&](TzvField& f) { f.SetAsDateTime(nan); }},
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsDateTime(1e300); }},
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsDateTime(-1e300); }},
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsDateTime(2958466.0); }},  // 1 January 10000
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsDateTime(-693594.5); }},  // before year 1
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsFloat(1e20); }},
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsLargeInt(-5); }},
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsTimeStamp({90000000, 700000}); }},
      {"TS", 1026, 8, [](TzvField& f) { f.SetAsVariant(Variant::OfDate(1e300)); }},
      {"F", 1011, 8, [&](TzvField& f) { f.SetAsFloat(nan); }},
      {"F", 1011, 8, [&](TzvField& f) { f.SetAsFloat(inf); }},
      {"F", 1011, 8, [&](TzvField& f) { f.SetAsFloat(-inf); }},
      {"F", 1011, 8, [&](TzvField& f) { f.SetAsVariant(Variant(nan)); }},
      {"F", 1011, 8, [](TzvField& f) { f.SetAsString("1e400"); }},
      {"F", 1011, 8, [](TzvField& f) { f.SetAsString("-1e999"); }},
      {"F", 1011, 8, [](TzvField& f) { f.SetAsString("nan"); }},
      {"F4", 1010, 4, [](TzvField& f) { f.SetAsFloat(1e300); }},
      {"DT", 1040, 8, [&](TzvField& f) { f.SetAsDateTime(nan); }},
      {"DT", 1040, 8, [&](TzvField& f) { f.SetAsFloat(inf); }},
      {"DT", 1040, 8, [](TzvField& f) { f.SetAsDateTime(1e12); }},      // a check-out past year 9999
      {"DT", 1040, 8, [](TzvField& f) { f.SetAsFloat(2958466.0); }},      // 1 January 10000
      {"DT", 1040, 8, [](TzvField& f) { f.SetAsDateTime(-693594.5); }},  // before year 1
      {"D", 1022, 4, [](TzvField& f) { f.SetAsDateTime(1e12); }},
      {"D", 1022, 4, [](TzvField& f) { f.SetAsFloat(-1e9); }},
      {"S", 1018, 12, [&](TzvField& f) { f.SetAsFloat(nan); }},
      {"B", 1023, 1, [&](TzvField& f) { f.SetAsFloat(nan); }},
  };
  for (const Case& c : cases) {
    RecordHost host(12);
    TzvField& f = host.Add(c.name, c.type, c.size);
    if (c.type == 1026) f.SetFieldType(ftTimeStamp);
    f.SetAsInteger(1);
    const std::vector<uint8_t> before = host.Bytes(f);
    SCOPED_TRACE(::testing::Message() << c.name << " " << c.type);
    try {
      c.write(f);
      ADD_FAILURE() << "taken";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, 10030);
      EXPECT_TRUE(NamesTheField(e.Message, c.name)) << e.Message;
    }
    EXPECT_EQ(host.Bytes(f), before);
  }
}

// The edges of the stamp's range are dates, and a value past 32 bits goes whole into the fields that
// hold it, through a variant and through the raw copy a record copy makes.
TEST(FieldStorage, StampEdgesAndSixtyFourBitValuesAreKeptWhole) {
  RecordHost host(48);
  TzvField& ts = host.Add("TS", 1026, 8, 0);
  ts.SetFieldType(ftTimeStamp);
  for (double d : {-693593.0, 2958465.5, 45000.25}) {
    ts.SetAsDateTime(d);
    EXPECT_DOUBLE_EQ(ts.AsDateTime(), d);
  }
  TzvField& big = host.Add("I64", 1005, 8, 8);
  TzvField& copy = host.Add("C64", 1005, 8, 16);
  TzvField& real = host.Add("F", 1011, 8, 24);
  TzvField& word = host.Add("U32", 1008, 4, 32);
  const int64_t fiveBillion = 5000000000LL;
  big.SetAsVariant(Variant(fiveBillion));
  EXPECT_EQ(big.AsLargeInt(), fiveBillion);
  big.SetAsVariant(Variant(int64_t{-fiveBillion}));
  EXPECT_EQ(big.AsLargeInt(), -fiveBillion);
  real.SetAsVariant(Variant(fiveBillion));
  EXPECT_DOUBLE_EQ(real.AsFloat(), 5e9);
  big.SetAsLargeInt(fiveBillion);
  copy.SetRawValue(big.GetRawValue());
  EXPECT_EQ(copy.AsLargeInt(), fiveBillion);
  word.SetAsLargeInt(4000000000LL);
  copy.SetRawValue(word.GetRawValue());
  EXPECT_EQ(copy.AsLargeInt(), 4000000000LL) << "a long word is no negative number";
  // Values within 32 bits keep the 32-bit rules.
  copy.SetAsVariant(Variant(int64_t{-7}));
  EXPECT_EQ(copy.AsLargeInt(), -7);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

using testing::RecordHost;

// A text is stored as given or refused naming the field: never a "?" for a letter the code page
// cannot hold, never cut at a NUL, never a code or key split by a control character.
TEST(FieldStorage, TextsTheRecordCannotKeepAreRefusedNamingTheField) {
  struct Case {
    int type, size;
    bool identifier;  // a segment of a key without duplicates
    const char* text;
    bool stored;
  };
  const Case cases[] = {
      {1018, 20, false, "łódź.pdf", false},
      {1018, 20, false, "Ωmega.txt", false},
      {1018, 20, false, "文件.pdf", false},
      {1017, 20, false, "śódź.pdf", false},
      {1021, 20, false, "Łukasz", false},
      {1016, 1, false, "Ł", false},
      {1018, 20, false, "\xC3", false},  // half a letter
      {1018, 20, false, "þæöð€Œ", true},
      {1018, 20, false, "a\tb\nc", true},  // a description may hold tabs and line breaks
      {1018, 20, true, "a\tb", false},
      {1017, 20, true, "10\n1", false},
      {1025, 12, false, "0101\t302989", false},
      {1018, 20, true, "Þór-1", true},
      {1004, 4, false, "101\tx", false},
      {1011, 8, false, "12\t", false},
      {1022, 4, false, "01.01.2026\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.text);
    RecordHost host(40);
    TzvField& f = host.Add("Nafn", c.type, c.size);
    if (c.type == 1021) f.SetFieldType(ftMemo);
    f.IsDuplicate = !c.identifier;
    const std::vector<uint8_t> before = host.Bytes(f);
    try {
      f.SetAsString(c.text);
      EXPECT_TRUE(c.stored) << "taken as " << f.AsString();
      if (c.stored) EXPECT_EQ(f.AsString(), c.text);
    } catch (const EzvDatabaseError& e) {
      EXPECT_FALSE(c.stored) << e.Message;
      EXPECT_TRUE(NamesTheField(e.Message, "Nafn")) << e.Message;
      EXPECT_EQ(host.Bytes(f), before);
    }
  }
  // A NUL inside the text itself (not where a C text ends) is refused too.
  RecordHost host(40);
  TzvField& f = host.Add("Nafn", 1017, 20);
  EXPECT_THROW(f.SetAsString(std::string("101\0x", 5)), EzvDatabaseError);
  TzvField& n = host.Add("Herbergi", 1004, 4, 20);
  EXPECT_THROW(n.SetAsString(std::string("101\0x", 5)), EzvDatabaseError);
  EXPECT_THROW(n.SetAsString(std::string("101\0", 4)), EzvDatabaseError);
  EXPECT_EQ(n.AsInteger(), 0);
}

// A name people type keeps its nearest letters and says so; key and range values only look up.
TEST(FieldStorage, NamesPeopleTypeTakeTheNearestLetterWithAWord) {
  RecordHost host(64);
  TzvField& name = host.Add("Name", 1018, 30);
  name.NearestLetters = true;
  name.SetAsString("Łukasz Żółć-Ștefan");
  EXPECT_EQ(name.AsString(), "Lukasz Zólc-Stefan");
  EXPECT_NE(name.LettersReplacedNotice.find("Name"), std::string::npos);
  name.SetAsString("Jón Þór");
  EXPECT_EQ(name.AsString(), "Jón Þór");
  EXPECT_EQ(name.LettersReplacedNotice, "");
  // A letter with no near one in the code page is refused all the same.
  EXPECT_THROW(name.SetAsString("王 Wang"), EzvDatabaseError);
  EXPECT_EQ(name.AsString(), "Jón Þór");
  TzvField& range = host.Add("Startrange0", 1018, 30, 32);
  range.KeyOrRange = true;
  range.SetAsString("Ł");
}

// A value refused while looking records up names the field and the fault, and says nothing of
// saving, for nothing was being saved.
TEST(FieldStorage, ASearchRefusedSaysNothingOfSaving) {
  RecordHost host(64);
  TzvField& stored = host.Add("N", 1004, 4);
  TzvField& sought = host.Add("Startrange1", 1004, 4, 4);
  sought.KeyOrRange = true;
  for (TzvField* f : {&stored, &sought}) {
    try {
      f->SetAsString("tólf");
      ADD_FAILURE() << f->FieldName() << " took a word";
    } catch (const EzvFieldValueRefused& e) {
      EXPECT_NE(e.Message.find("textinn er ekki heil tala."), std::string::npos) << e.Message;
      EXPECT_EQ(e.Message.find("vistað") != std::string::npos, f == &stored) << e.Message;
    }
  }
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

using testing::RecordHost;

// No text is cut to another one: too long for its field, a code, key, number or description is
// refused naming the field, and the field keeps what it held. A field its table marks CutToField
// (a label shortened on purpose) is cut at a letter, never inside one; key and range values only
// look up.
TEST(FieldStorage, TextsTooLongAreRefusedUnlessTheFieldIsMarkedCut) {
  struct Case {
    int type, size;
    bool identifier, cutToField;
    const char* text;
    const char* stored;  // null: refused
  };
  const Case cases[] = {
      {1018, 11, true, false, "IS140159260076545510730339", nullptr},
      {1018, 11, true, false, "ÞÞÞÞÞÞÞÞÞÞ", "ÞÞÞÞÞÞÞÞÞÞ"},  // ten letters fit ten characters
      {1018, 11, true, false, "ÞÞÞÞÞÞÞÞÞÞ   ", "ÞÞÞÞÞÞÞÞÞÞ"},
      {1017, 13, true, false, "A12345678901X", nullptr},
      {1025, 11, false, false, "01013029899", nullptr},  // an identity number
      {1018, 11, false, false, "ÆGIR ÓLAFS EHF", nullptr},
      {1017, 6, false, false, "ÞÞÞÞÞÞÞ", nullptr},
      {1016, 1, false, false, "JÁ", nullptr},
      {1018, 11, false, true, "ÆGIR ÓLAFS EHF", "ÆGIR ÓLAFS"},
      {1017, 6, false, true, "ÞÞÞÞÞÞÞ", "ÞÞÞÞÞ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RecordHost host(40);
    TzvField& f = host.Add("Number", c.type, c.size);
    f.IsDuplicate = !c.identifier;
    f.CutToField = c.cutToField;
    f.SetAsString("1");
    try {
      f.SetAsString(c.text);
      ASSERT_NE(c.stored, nullptr) << "taken as " << f.AsString();
      EXPECT_EQ(f.AsString(), c.stored);
    } catch (const EzvFieldValueRefused& e) {
      EXPECT_EQ(c.stored, nullptr) << e.Message;
      EXPECT_TRUE(NamesTheField(e.Message, "Number")) << e.Message;
      EXPECT_NE(e.Message.find(std::to_string(c.type == 1016 ? 1 : c.size - 1)), std::string::npos) << e.Message;
      EXPECT_EQ(f.AsString(), "1");
    }
  }
  // The letters are counted in words Icelandic says: 41 takes the singular, 11 the plural.
  for (const auto& [letters, said] : {std::pair{41, "textinn er 41 stafur en reiturinn tekur 40."},
                                      std::pair{11, "textinn er 11 stafir en reiturinn tekur 10."}}) {
    RecordHost host(60);
    TzvField& f = host.Add("Key", 1018, letters);
    f.IsDuplicate = true;
    try {
      f.SetAsString(std::string(static_cast<size_t>(letters), 'x'));
      ADD_FAILURE() << letters << " letters taken";
    } catch (const EzvFieldValueRefused& e) {
      EXPECT_NE(e.Message.find(said), std::string::npos) << e.Message;
    }
  }
  // A right-justified number wider than its width is refused too, a shorter one padded.
  RecordHost host(40);
  TzvField& number = host.Add("Number", 1018, 13);
  number.IsDuplicate = false;
  number.StringRJust = true;
  number.SetAsString("123");
  EXPECT_EQ(number.AsString(), "         123");
  EXPECT_THROW(number.SetAsString("1234567890123"), EzvDatabaseError);
  // Blanks in front are another width's justification: a voucher aligned in 12 is the same voucher
  // in a field of 10 (cut to its first 10 characters it was blanks alone).
  RecordHost vouchers(16);
  TzvField& voucher = vouchers.Add("Voucher", 1018, 11);
  voucher.StringRJust = true;
  voucher.SetAsString("           2");
  EXPECT_EQ(voucher.AsString(), "         2");
  // The text of a number or a date is never cut to another number or date.
  TzvField& shortText = host.Add("Short", 1018, 4, 13);
  EXPECT_THROW(shortText.SetAsFloat(3.14159), EzvFieldValueRefused);
  EXPECT_THROW(shortText.SetAsInteger(123456), EzvFieldValueRefused);
  EXPECT_EQ(shortText.AsString(), "");
  TzvField& start = host.Add("Startrange0", 1018, 11, 20);
  start.IsDuplicate = false;
  start.KeyOrRange = true;
  start.SetAsString("IS140159260076545510730339");
  EXPECT_EQ(start.AsString(), "IS14015926");
}

// An integer outside its field's range is refused naming the field, never kept by its low bits;
// one written to look records up is held at the end of the range and an exact search with it
// finds nothing, as with a number that is no whole number.
TEST(FieldStorage, IntegersOutsideTheirFieldsRangeAreRefused) {
  struct Case {
    int type, size;
    int64_t value;
    bool fits;
  };
  const Case cases[] = {
      {1004, 4, 5000000000LL, false}, {1004, 4, INT32_MAX, true},      {1004, 4, INT32_MIN, true},
      {1004, 4, -2147483649LL, false}, {1002, 1, 127, true},           {1002, 1, 128, false},
      {1002, 1, -129, false},          {1003, 2, 40000, false},        {1003, 1, 255, true},
      {1003, 1, 256, false},           {1000, 1, -1, false},           {1006, 1, 256, false},
      {1007, 2, 65536, false},         {1007, 2, -1, false},           {1008, 4, 4294967295LL, true},
      {1008, 4, 4294967296LL, false},  {1008, 4, -1, false},           {1005, 8, 5000000000LL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << "/" << c.size << " " << c.value);
    RecordHost host(16);
    TzvField& f = host.Add("Count", c.type, c.size);
    f.SetAsInteger(1);
    for (int way = 0; way < 3; ++way) {
      try {
        if (way == 0) f.SetAsLargeInt(c.value);
        if (way == 1) f.SetAsVariant(Variant(c.value));
        if (way == 2) f.SetAsString(std::to_string(c.value));
        EXPECT_TRUE(c.fits) << "taken as " << f.AsLargeInt();
        EXPECT_EQ(f.AsLargeInt(), c.value);
        f.SetAsInteger(1);
      } catch (const EzvFieldValueRefused& e) {
        EXPECT_FALSE(c.fits) << e.Message;
        EXPECT_TRUE(NamesTheField(e.Message, "Count")) << e.Message;
        EXPECT_NE(e.Message.find(std::to_string(c.value)), std::string::npos) << e.Message;
        EXPECT_EQ(f.AsLargeInt(), 1);
      }
    }
    if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
      if (c.fits) {
        EXPECT_NO_THROW(f.SetAsInteger(static_cast<int32_t>(c.value)));
      } else {
        EXPECT_THROW(f.SetAsInteger(static_cast<int32_t>(c.value)), EzvFieldValueRefused);
      }
    }
  }
  auto keyField = BufferField("Key0_Count", 1004, 4);
  TzvField& key = *keyField;
  key.KeyOrRange = true;
  key.SetAsLargeInt(4294967297LL);
  EXPECT_EQ(key.AsInteger(), INT32_MAX);
  EXPECT_TRUE(key.KeyValueCut);
  key.SetAsFloat(1.7);
  EXPECT_EQ(key.AsInteger(), 1);
  EXPECT_TRUE(key.KeyValueCut);
  key.SetAsFloat(2.0);
  EXPECT_FALSE(key.KeyValueCut);
}

}  // namespace
}  // namespace zv
