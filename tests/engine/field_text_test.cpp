// Display and exchange texts: display texts of every kind, stored bytes as text, CSV, HTML, JSON
// (which must parse back to the same value) and XML Schema values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/db_error.h"
#include "foundation/format_settings.h"
#include "foundation/xml_schema.h"
#include "tests/engine/field_fixture.h"

namespace zv {
namespace {

using testing::BufferField;
using testing::RecordHost;

// Icelandic separators and date order for the duration of a test.
struct IcelandicFormats : ::testing::Test {
  // Copy of the whole settings object as it stood before the test, so TearDown can put everything
  // back at once.
  FormatSettings saved;
  void SetUp() override {
    // The copy has to be taken before the edits below, or TearDown would restore the Icelandic
    // values.
    saved = ProcessFormatSettings();
    // Bound by reference, so the assignments change the process-wide settings that the field code
    // reads and not a local copy.
    FormatSettings& fs = ProcessFormatSettings();
    fs.ThousandSeparator = '.';
    fs.DecimalSeparator = ',';
    fs.DateSeparator = '.';
    fs.ShortDateFormat = "dd.mm.yyyy";
  }
  // GoogleTest runs this even when a test stops at a failed ASSERT, so later tests in the process
  // do not inherit these separators.
  void TearDown() override { ProcessFormatSettings() = saved; }
};

TEST_F(IcelandicFormats, DisplayTextsOfEveryKind) {
  struct Case {
    const char* what;
    int type, size;
    std::function<void(TzvField&)> set;
    std::string display;
  };
  // Packed dates hold the year in the upper 16 bits, then a byte each for month and day:
  // 0x07E80305 is 2024, 3, 5. Packed times start with the hour and minute bytes, so 0x0A1E0000 is
  // 10:30. The float 45356.5 counts days from 30 December 1899, with .5 as noon. Numbers end in a
  // sign position, either "-" or a blank.
  const Case cases[] = {
      {"integer", idtLongInt, 4, [](TzvField& f) { f.SetAsInteger(42); }, "42 "},
      {"amount", idtDouble, 8, [](TzvField& f) { f.SetAsFloat(-1234.5); }, "1.234,50-"},
      {"positive amount", 1011, 8, [](TzvField& f) { f.SetAsFloat(1234.5); }, "1.234,50 "},
      {"no date", 1022, 4, [](TzvField&) {}, ""},
      {"packed date", 1022, 4, [](TzvField& f) { f.SetAsDate(0x07E80305); }, "05.03.2024"},
      {"whole day", 1040, 8, [](TzvField& f) { f.SetAsDate(0x07E80305); }, "05.03.2024"},
      {"date and time", 1040, 8, [](TzvField& f) { f.SetAsFloat(45356.5); }, "05.03.2024 12:00"},
      {"packed time", 1036, 4, [](TzvField& f) { f.SetAsTime(0x0A1E0000); }, "10:30:00"},
      {"year and month", 1004, 4, [](TzvField& f) { f.IsYearMonthfield = true; f.SetAsInteger(202403); }, "2024-03"},
      {"combo without text", 1029, 1, [](TzvField& f) { f.SetAsInteger(200); }, "200 "},
      {"true", idtBoolean, 1, [](TzvField& f) { f.SetAsBoolean(true); }, "J\xC3\xA1"},
      {"false", idtLongBool, 4, [](TzvField&) {}, "Nei"},
      {"identity number", 1025, 11, [](TzvField& f) { f.SetAsString("1234567890"); }, "123456-7890"},
      {"password", idtPassword, 11, [](TzvField& f) { f.SetAsString("secret"); }, "**********"},
      {"four and four", 1038, 10, [](TzvField& f) { f.SetAsString("12345678"); }, "1234-5678"},
      {"right-justified", 1018, 8, [](TzvField& f) { f.StringRJust = true; f.SetAsString("42"); }, "42"},
      {"month", idtZString, 3, [](TzvField& f) { f.SetIsMonthfield(true); f.SetAsString("3"); }, "Mars"},
      {"hidden from views", 1004, 4, [](TzvField& f) { f.SetViewHidden(true); }, "<n/a>"},
      {"not visible", 1004, 4, [](TzvField& f) { f.SetAsInteger(5); f.SetSystemState(sfsNOTVisible); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each row keeps flags such as IsYearMonthfield or a system state from reaching
    // the next row.
    RecordHost host(16);
    TzvField& f = host.Add("F", c.type, c.size);
    // The key is set before the row's value. The row then expects the number itself, and 200 in
    // one byte shows that the byte is read as unsigned.
    if (c.type == 1029) f.SetComboKey(48);
    c.set(f);
    EXPECT_EQ(f.GetDisplayText(), c.display);
  }
}

TEST_F(IcelandicFormats, BufferTextsCsvAndHtml) {
  auto b = BufferField("B", 1023, 1);
  uint8_t one = 1;
  EXPECT_EQ(b->GetBufferAsString(&one), "J\xC3\xA1");
  auto na = BufferField("N", 1019, 4);
  EXPECT_EQ(na->GetBufferAsString("abc"), "UNKNOWN");
  // With its implicit terminator the literal is exactly 8 bytes, the size of the field, and the
  // text ends at the first zero byte.
  auto s = BufferField("S", 1018, 8);
  EXPECT_EQ(s->GetBufferAsString("ab\0\0\0\0\0"), "ab");

  RecordHost host(16);
  TzvField& amount = host.Add("A", 1011, 8);
  amount.SetAsFloat(1234.5);
  EXPECT_EQ(amount.AsCsvString(), "      1.234,50");
  // The stored 1234.5 must not show. Unlike the display text, which turns empty, CSV gives a zero
  // padded to the same 14 characters.
  amount.SetSystemState(sfsNOTVisible);
  EXPECT_EQ(amount.AsCsvString(), "          0,00");
  TzvField& i = host.Add("I", 1004, 4, 8);
  i.SetAsInteger(7);
  EXPECT_EQ(i.AsCsvString(), "7 ");

  auto text = BufferField("T", 1018, 20);
  // The outer blanks are dropped, while the inner ones become non-breaking spaces.
  text->SetAsString(" a<b & \"c\" ");
  EXPECT_EQ(text->AsHTMLString(), "a&lt;b&nbsp;&amp;&nbsp;&quot;c&quot;");
  // Overriding the host's flag to return 0 turns the escaping off, so the field depends on its
  // host for this choice.
  struct NoEncode : RecordHost {
    NoEncode() : RecordHost(20) {}
    int HTMLEncodeFlag() const override { return 0; }
  } plain;
  TzvField& p = plain.Add("P", 1018, 20);
  p.SetAsString("a<b");
  EXPECT_EQ(p.AsHTMLString(), "a<b");
}

TEST_F(IcelandicFormats, JsonValuesEscapeAsTheStandardSaysAndParseBack) {
  auto i = BufferField("I", 1004, 4);
  EXPECT_EQ(i->AsJsonValue(), "");
  i->SetAsInteger(5);
  EXPECT_EQ(i->AsJsonValue(), "5");
  auto f = BufferField("F", 1011, 8);
  // 0.004 is less than half a hundredth and gives empty text, just like the untouched integer
  // above.
  f->SetAsFloat(0.004);
  EXPECT_EQ(f->AsJsonValue(), "");
  // JSON requires a decimal point, so the comma set by the fixture must not appear here.
  f->SetAsFloat(2.5);
  EXPECT_EQ(f->AsJsonValue(), "2.5");
  auto b = BufferField("B", 1023, 1);
  EXPECT_EQ(b->AsJsonValue(), "false");
  auto d = BufferField("D", 1022, 4);
  d->SetAsDate(0x07E80305);
  EXPECT_EQ(d->AsJsonValue(), "\"2024-03-05T00:00:00.000Z\"");
  // This type writes the packed date as a plain number, 2024 * 65536 + 773 = 132645637, where type
  // 1022 writes a quoted ISO text.
  auto d46 = BufferField("D46", 1046, 4);
  d46->SetAsDate(0x07E80305);
  EXPECT_EQ(d46->AsJsonValue(), std::to_string(0x07E80305));

  auto s = BufferField("S", 1018, 40);
  // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
  // "d" is one.
  const std::string tricky = "a\"b\\c\x01" "d\t\xC3\x9E";  // quote, backslash, control, tab, Þ
  s->SetAsString(tricky);
  std::string json = s->AsJsonValue();
  EXPECT_EQ(nlohmann::json::parse(json).get<std::string>(), tricky) << json;
  EXPECT_NE(json.find("\\u0001"), std::string::npos);
  // A second, empty field takes the JSON text, so the value compared cannot be left over from the
  // first.
  auto back = BufferField("S2", 1018, 40);
  back->SetAsJsonString(json);
  EXPECT_EQ(back->AsString(), tricky);

  auto memo = BufferField("M", 1021, 10);
  memo->SetFieldType(ftMemo);
  try {
    memo->AsJsonValue();
    // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
    FAIL();
  } catch (const EzvDatabaseError& e) {
    EXPECT_NE(e.RawText().find("Can't access field \"M\" as Boolean"), std::string::npos);
  }
}

TEST_F(IcelandicFormats, XmlSchemaValues) {
  auto d = BufferField("D", 1022, 4);
  auto x = d->AsXSDateTime();
  ASSERT_TRUE(x);
  EXPECT_EQ(x->Year, 100);
  EXPECT_EQ(x->Month, 1);
  EXPECT_EQ(x->Day, 1);
  // A real date goes in first, so the 0 read back proves that the write cleared the field.
  d->SetAsDate(0x07E80305);
  d->SetAsXSDateTime(x.get());  // the smallest date writes "no date"
  EXPECT_EQ(d->AsDate(), 0u);
  TXSDateTime march;
  march.XSToNative("2024-03-05T00:00:00");
  d->SetAsXSDateTime(&march);
  EXPECT_EQ(d->AsDate(), 0x07E80305u);
  EXPECT_EQ(d->AsXSDate()->Day, 5);

  auto f = BufferField("F", 1011, 8);
  f->SetAsFloat(1234.5);
  EXPECT_EQ(f->AsXSDecimal()->DecimalString, "1234.5");
  TXSDecimal dec;
  dec.XSToNative("12.25");
  f->SetAsXSDecimal(&dec);
  EXPECT_EQ(f->AsFloat(), 12.25);

  auto s = BufferField("S", 1018, 20);
  // Outer blanks and the control character are dropped, and the CR LF pair becomes a single LF.
  s->SetAsString(" a\x01" "b\r\nc ");
  EXPECT_EQ(*s->AsXSString(), "ab\nc");
  auto ts = BufferField("TS", 1026, 8);
  ts->SetFieldType(ftTimeStamp);
  ts->SetAsXSString(std::string("2024-03-05T10:30:00Z"));
  EXPECT_EQ(ts->AsDate(), 0x07E80305u);
  // The shift leaves only the hour and minute bytes, 0x0A and 0x1E.
  EXPECT_EQ(ts->AsTime() >> 16, 0x0A1Eu);
  // The field still holds the 12.25 written above, and its fraction is dropped.
  EXPECT_EQ(*f->AsXSInteger(), 12);

  // A value of a received document that reads as no number or no day is refused naming the field,
  // in the system's words; the field keeps what it held.
  TXSDecimal notANumber;
  notANumber.DecimalString = "12,x";
  TXSDate noDay;
  noDay.Year = 2024;
  noDay.Month = 2;
  // February 2024 has 29 days, so each part is in range by itself but the date does not exist.
  noDay.Day = 30;
  const std::pair<TzvField*, std::function<void()>> refused[] = {
      {f.get(), [&] { f->SetAsXSDecimal(&notANumber); }},
      {d.get(), [&] { d->SetAsXSDate(&noDay); }},
  };
  for (const auto& [field, write] : refused) {
    const std::string before = field->AsString();
    try {
      write();
      // ADD_FAILURE lets the loop go on, so the unchanged value and the next field are still
      // checked.
      ADD_FAILURE() << field->FieldName() << " took " << field->AsString();
    } catch (const EzvFieldValueRefused& e) {
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the field's name.
      EXPECT_EQ(e.Message.rfind("Reitur " + field->FieldName(), 0), 0u) << e.Message;
      EXPECT_NE(e.Message.find("Ekkert var vistað."), std::string::npos) << e.Message;
    }
    EXPECT_EQ(field->AsString(), before);
  }
}

}  // namespace
}  // namespace zv
