// The record JSON writer writes from the record bytes exactly what the fields' accessors give:
// every JSON-relevant stored form, ordinary and hostile bytes, through a real record file.
#include "engine/json_record_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/field_list.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "foundation/packed_dates.h"

namespace zv {
namespace {

constexpr TzvFieldDecl kJsonFields[] = {
    {"RecordId", idtInteger, 4},     {"Long", idtLongInt, 4},         {"Small", idtSmallInt, 2},
    {"Short", idtShortInt, 1},       {"Big", idtLargeInt, 8},         {"Word", idtWord, 2},
    {"LongWord", idtLongWord, 4},    {"Byte", idtByte, 1},            {"Combo", idtCombo, 1},
    {"Single", idtSingle, 4},        {"Double", idtDouble, 8},        {"Flag", idtBoolean, 1},
    {"Flag1028", idtBoolean1028, 1}, {"LongFlag", idtLongBool, 4},    {"Name", idtZString, 21},
    {"Voucher", idtZString, 11},     {"Secret", idtPassword, 11},     {"IdNumber", idtZStringIdNumber, 11},
    {"Day", idtDate, 4},             {"Stamp", idtTimeStamp, 8},      {"When", idtDateTime, 8},
    {"Clock", idtTime, 4},           {"Counted", idtLString, 11},     {"FixedFiller", idtMemo, 14, 0, true},
};

constexpr TzvKeyDecl kJsonKeys[] = {{0, {"RecordId"}}};

const TzvTableLayout kJsonLayout{.PhysicalName = "ZVJSON", .TableId = 0, .DisplayName = "JSON",
                                 .Fields = kJsonFields, .RecordLength = 160, .Keys = kJsonKeys};

class JsonRecordWriterTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_json_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_.SetDirectory(dir_.string());
    db_.SetTableDefPath(dir_.string());
    db_.Open();
    WriteLayoutDefFiles(kJsonLayout, dir_.string() + "/");
    CreateLayoutRecordFile(kJsonLayout, (dir_ / "ZVJSON.DAT").string(), db_, true);
    table_ = std::make_unique<TzvTable>(&db_);
    table_->SetTableName("ZVJSON.DAT");
    table_->SetDirectory(dir_.string());
    table_->Open();
    // Right-justified, as the ledger keeps its vouchers.
    Field("Voucher").StringRJust = true;
  }
  void TearDown() override {
    table_.reset();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }

  TzvField& Field(const char* name) { return *table_->FieldByNameZv(name); }

  // Inserts a record whose fields hold the given bytes (each cut or zero-padded to its size).
  void InsertRaw(int id, const std::vector<std::pair<const char*, std::string>>& values) {
    table_->Insert();
    Field("RecordId").SetAsInteger(id);
    for (const auto& [name, bytes] : values) {
      TzvField& f = Field(name);
      std::string b = bytes;
      b.resize(static_cast<size_t>(f.DataSize()), '\0');
      f.WriteBytes(reinterpret_cast<const uint8_t*>(b.data()));
    }
    table_->Post();
  }

  // The record as the fields' accessors write it.
  std::string ByAccessors() {
    std::string out = "{";
    bool first = true;
    for (int i = 0; i < table_->zvFieldCount(); ++i)
      if (TzvJsonRecordWriter::AppendFieldByAccessors(*table_->zvFieldList().Fields(i), first, out)) first = false;
    return out + "}";
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  std::unique_ptr<TzvTable> table_;
};

template <typename T>
std::string Bytes(T v) {
  std::string s(sizeof v, '\0');
  std::memcpy(s.data(), &v, sizeof v);
  return s;
}

std::string Stamp(int32_t ms, int32_t day) { return Bytes(ms) + Bytes(day); }

TEST_F(JsonRecordWriterTest, WritesTheStoredFormsAsTheAccessorsDo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<std::pair<const char*, std::string>> values;
  };
  const std::vector<Case> cases = {
      {{}},  // every field zero: only the forms never left out remain
      {{{"Long", Bytes<int32_t>(-2147483647 - 1)}, {"Small", Bytes<int16_t>(-5)}, {"Short", "\xFF"},
        {"Big", Bytes<int64_t>(0x100000005LL)}, {"Word", Bytes<uint16_t>(65535)}, {"LongWord", Bytes<uint32_t>(4000000000u)},
        {"Byte", "\xC8"}, {"Combo", "\x03"}, {"Single", Bytes<float>(0.1f)}, {"Double", Bytes<double>(0.0075)},
        {"Flag", "\x02"}, {"Flag1028", "\x01"}, {"LongFlag", Bytes<int32_t>(-1)},
        // A filler holding the record's own numbers is no field of the export.
        {"FixedFiller", std::string("\x01\x00\x00\x00\x07", 5)}}},
      {{{"Double", Bytes<double>(-0.0)}, {"Single", Bytes<float>(-0.0f)}, {"Big", Bytes<int64_t>(0x100000000LL)}}},
      {{{"Double", Bytes<double>(nan)}, {"Single", Bytes<float>(static_cast<float>(inf))}}},
      {{{"Double", Bytes<double>(-inf)}, {"Long", Bytes<int32_t>(7)}}},
      // Texts: quotes, backslashes, control characters, the code page's letters and undefined bytes.
      {{{"Name", "J\xF3n \"s\xE6ll\"\\ \x80\x81\x9D"}, {"Voucher", "     42"}, {"Secret", "leyndo"},
        {"IdNumber", "0101302989"}, {"Counted", std::string("\x03" "abc", 4)}}},
      {{{"Name", std::string("a\x01\x08\x09\x0A\x0C\x0D\x1F\x7F", 9)}, {"Voucher", "      "}}},
      // Dates and times: ordinary, impossible packed values, a stamp at the last millisecond.
      {{{"Day", Bytes<uint32_t>(PackDate(2025, 2, 28))}, {"Stamp", Stamp(86399999, 739000)},
        {"When", Bytes<double>(45000.5)}, {"Clock", Bytes<uint32_t>(0x0C1E0000)}}},
      {{{"Day", Bytes<uint32_t>(PackDate(2025, 13, 40))}, {"Stamp", Stamp(1, 1)}}},
      {{{"Day", Bytes<uint32_t>(PackDate(1, 1, 1))}, {"Stamp", Stamp(0, 693596)}}},
  };
  for (size_t i = 0; i < cases.size(); ++i) InsertRaw(static_cast<int>(i + 1), cases[i].values);

  TzvJsonRecordWriter writer(*table_);
  size_t seen = 0;
  for (table_->First(); !table_->Eof(); table_->Next(), ++seen) {
    std::string ours;
    writer.AppendRecord(ours);
    EXPECT_EQ(ours, ByAccessors()) << "record " << seen + 1;
  }
  EXPECT_EQ(seen, cases.size());

  // One record spelled out, so the text itself is pinned and not only its agreement.
  table_->First();
  table_->Next();
  std::string second;
  writer.AppendRecord(second);
  EXPECT_EQ(second,
            "{\"RecordId\":2,\"Long\":-2147483648,\"Small\":-5,\"Short\":-1,\"Big\":5,\"Word\":65535,"
            "\"LongWord\":-294967296,\"Byte\":200,\"Combo\":3,\"Single\":0.1,\"Double\":0.0075,\"Flag\":true,"
            "\"Flag1028\":true,\"LongFlag\":true,\"Clock\":\"\",\"Counted\":\"\"}");
}

TEST_F(JsonRecordWriterTest, AgreesWithTheAccessorsOnRandomBytes) {
  std::mt19937 random(26);
  auto bytes = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random() % 256);
    return s;
  };
  for (int id = 1; id <= 300; ++id) {
    std::vector<std::pair<const char*, std::string>> values;
    for (const TzvFieldDecl& d : kJsonFields) {
      const std::string name = d.Name;
      if (name == "RecordId") continue;
      // A quarter of the fields stay zero, so that the left-out rules are met often.
      if (random() % 4 == 0) continue;
      if (name == "Stamp") {
        // A valid stamp: a broken one is refused by the accessors (tested below).
        values.emplace_back(d.Name, Stamp(static_cast<int32_t>(random() % 86400000), static_cast<int32_t>(1 + random() % 3652058)));
      } else if (name == "Day") {
        values.emplace_back(d.Name, Bytes<uint32_t>(PackDate(static_cast<int>(random() % 10000), static_cast<int>(random() % 14),
                                                             static_cast<int>(random() % 33))));
      } else {
        values.emplace_back(d.Name, bytes(static_cast<size_t>(d.Size)));
      }
    }
    InsertRaw(id, values);
  }
  // A value the accessors refuse (a date-time beyond any integer) must be refused alike.
  auto outcome = [](auto write) {
    try {
      return write();
    } catch (const std::exception& e) {
      return "error: " + std::string(e.what());
    }
  };
  TzvJsonRecordWriter writer(*table_);
  int seen = 0, refused = 0;
  for (table_->First(); !table_->Eof(); table_->Next(), ++seen) {
    const std::string expected = outcome([&] { return ByAccessors(); });
    refused += expected.rfind("error: ", 0) == 0;
    ASSERT_EQ(outcome([&] {
                std::string ours;
                writer.AppendRecord(ours);
                return ours;
              }),
              expected)
        << "record " << seen + 1;
  }
  EXPECT_EQ(seen, 300);
  EXPECT_LT(refused, 150);
}

// A field hidden from the company's users (a dimension it does not use, a price the user may not
// see) or kept out of views still holds its value: the export writes it as a shown field's text,
// by either path. A hidden secret stays masked.
TEST_F(JsonRecordWriterTest, WritesTheValuesOfHiddenFields) {
  InsertRaw(1, {{"Name", "Reykjav\xEDk"}, {"Voucher", "  42"}, {"Clock", Bytes<uint32_t>(0x08000000)},
                {"IdNumber", "0101302989"}, {"Secret", "leyndo"}, {"Long", Bytes<int32_t>(7)}});
  const std::string shown = [&] {
    table_->First();
    std::string out;
    TzvJsonRecordWriter(*table_).AppendRecord(out);
    return out;
  }();
  EXPECT_NE(shown.find("\"Name\":\"Reykjavík\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"Clock\":\"08:00"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\"Secret\":\"**********\""), std::string::npos) << shown;
  struct Case {
    const char* how;
    void (*hide)(TzvField&);
  };
  const Case cases[] = {
      {"hidden from users", [](TzvField& f) { f.SetSystemState(sfsNOTVisible); }},
      {"kept out of views", [](TzvField& f) { f.SetViewHidden(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    for (const char* name : {"Name", "Voucher", "Clock", "IdNumber", "Secret", "Long"}) c.hide(Field(name));
    table_->First();
    std::string out;
    TzvJsonRecordWriter(*table_).AppendRecord(out);
    EXPECT_EQ(out, shown);
    EXPECT_EQ(ByAccessors(), shown);
    for (const char* name : {"Name", "Voucher", "Clock", "IdNumber", "Secret", "Long"}) {
      Field(name).SetSystemState(0);
      Field(name).SetViewHidden(false);
    }
  }
}

TEST_F(JsonRecordWriterTest, ABrokenStampRaisesTheAccessorsError) {
  InsertRaw(1, {{"Stamp", Stamp(-1, 5)}});
  table_->First();
  std::string viaAccessors, viaWriter;
  try {
    ByAccessors();
  } catch (const std::exception& e) {
    viaAccessors = e.what();
  }
  TzvJsonRecordWriter writer(*table_);
  std::string out;
  try {
    writer.AppendRecord(out);
  } catch (const std::exception& e) {
    viaWriter = e.what();
  }
  EXPECT_FALSE(viaAccessors.empty());
  EXPECT_EQ(viaWriter, viaAccessors);
}

}  // namespace
}  // namespace zv
