// A key segment on part of a field: the record file orders by the bytes it names, and a table
// searches and ranges that key with one value per segment, the part included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"

namespace zv::testing {
namespace {

constexpr TzvFieldDecl kFields[] = {
    {"RecordId", idtInteger, 4},
    {"Number", idtInteger, 4},
    {"Filler", idtMemo, 12},
};
// The part: a 4-byte integer 2 bytes into the filler, whose first bytes hold something else.
constexpr TzvKeyDecl kKeys[] = {
    {0, {"RecordId"}},
    {kdDuplicates | kdModifiable, {"Number", PartOf("Filler", 2, 4, idtInteger, "LineNo")}},
};
static_assert(CheckLayoutDecl(kFields, 0, kKeys));

constinit const TzvTableLayout kLayout{
    .PhysicalName = "ZVPARTS", .TableId = 0, .DisplayName = "Hlutar", .Fields = kFields, .Keys = kKeys};

class KeyPartTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zv_keypart_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_.SetDirectory(dir_.string());
    db_.SetTableDefPath(dir_.string());
    db_.Open();
    WriteLayoutDefFiles(kLayout, dir_.string() + "/");
    CreateLayoutRecordFile(kLayout, (dir_ / "ZVPARTS.DAT").string(), db_, true);
    t_.UseLayout(kLayout);
    t_.SetDirectory(dir_.string());
    t_.SetDatapath("");
    t_.Open();
  }
  void TearDown() override {
    t_.Close();
    db_.Close();
    std::filesystem::remove_all(dir_);
  }
  void Add(int id, int number, int32_t lineNo, uint8_t lead) {
    t_.Insert();
    t_.FieldByNameZv("RecordId")->SetAsInteger(id);
    t_.FieldByNameZv("Number")->SetAsInteger(number);
    uint8_t filler[12] = {};
    filler[0] = lead;  // sorts before the part when the whole filler were keyed
    filler[1] = lead;
    std::memcpy(filler + 2, &lineNo, 4);
    t_.FieldByNameZv("Filler")->WriteBytes(filler);
    t_.Post();
  }
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (t_.First(); !t_.Eof(); t_.Next()) ids.push_back(t_.FieldByNameZv("RecordId")->AsInteger());
    return ids;
  }

  std::filesystem::path dir_;
  TzvDatabase db_;
  TzvTable t_{&db_};
};

TEST(KeyPartDecl, APartMustLieInsideItsFieldAndHaveAName) {
  const TzvKeyDecl outside[] = {{0, {PartOf("Filler", 10, 4, idtInteger, "X")}}};
  const TzvKeyDecl nameless[] = {{0, {PartOf("Filler", 0, 4, idtInteger, nullptr)}}};
  EXPECT_THROW(CheckLayoutDecl(kFields, 0, outside), std::invalid_argument);
  EXPECT_THROW(CheckLayoutDecl(kFields, 0, nameless), std::invalid_argument);
  const std::vector<uint8_t> b = LayoutCreateBuffer(kLayout);
  auto word = [&](size_t at) { return b[at] | (b[at + 1] << 8); };
  EXPECT_EQ(word(16 * 3), 4 + 4 + 2 + 1);  // the part's position in the record, counted from 1
  EXPECT_EQ(word(16 * 3 + 2), 4);
}

TEST_F(KeyPartTest, TheFileOrdersByThePartAndTheTableFindsAndRangesOnIt) {
  // The lead bytes run against the line numbers: only an order by the part gives 3, 1, 2.
  Add(1, 7, 20, 1);
  Add(2, 7, 30, 0);
  Add(3, 7, 10, 9);
  Add(4, 8, 5, 0);
  t_.SetIndexNumber(1);
  EXPECT_EQ(t_.IndexFieldCount(), 2);
  EXPECT_EQ(t_.IndexFieldNames(), "Number;LineNo");
  EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 2, 4}));
  ASSERT_TRUE(t_.Findkey({Variant(7), Variant(30)}));
  EXPECT_EQ(t_.FieldByNameZv("RecordId")->AsInteger(), 2);
  EXPECT_FALSE(t_.Findkey({Variant(7), Variant(5)}));
  t_.SetRange({Variant(7), Variant(15)}, {Variant(7), Variant(30)});
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2}));
  t_.SetRange({Variant(7)}, {Variant(7)});
  EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 2}));
  t_.CancelRange();
  // Another index and back: the part field is the same one, the key still answers.
  t_.SetIndexNumber(0);
  t_.SetIndexNumber(1);
  EXPECT_TRUE(t_.Findkey({Variant(8), Variant(5)}));
  EXPECT_EQ(t_.FieldByNameZv("RecordId")->AsInteger(), 4);
}

}  // namespace
}  // namespace zv::testing
