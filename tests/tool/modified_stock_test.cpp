// The built program's modification-stamp repair (-Modified) and benchmark (-Benchmark) on the item
// and stock-transaction tables of an installation made by the installation maker.
#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "tables/in/in_items.h"
#include "tables/in/in_trans.h"
#include "tests/tool/action_fixture.h"

namespace zv::test {
namespace {

// Builds the stock data for both tests and ages chosen records by patching the closed company
// file. Record ids follow the order of insertion, so the tests name the n-th record written by the
// id n.
class StockActions : public ActionFixture {
protected:
  // Item cards I1..In and stock rows of item I1, one quantity each.
  void AddRecords(int items, int rows) {
    // The cards are posted before the rows because each row names item I1, so a call with rows
    // needs at least one item.
    auto db = Open("VH");
    _TTableINItems i(db.get());
    i.Open();
    for (int n = 1; n <= items; ++n) {
      i.Insert();
      i.Obj().ItemCode->SetAsString("I" + std::to_string(n));
      // Services: their rows need no warehouse stock to move.
      i.Obj().ItemClass->SetAsInteger(1);
      i.Post();
    }
    _TTableINTrans t(db.get());
    t.Open();
    for (int n = 1; n <= rows; ++n) {
      t.Insert();
      t.Obj().Origin->SetAsInteger(5);
      t.Obj().SequenceNumber->SetAsInteger(n);
      t.Obj().ItemCode->SetAsString("I1");
      t.Obj().Quantity->SetAsFloat(n);
      t.Post();
    }
  }
  // Empties the modification stamp of the record with the RecordId, and its creation stamp too
  // unless `keepCreated`.
  void ClearStamps(const TzvTableLayout& layout, int32_t id, bool keepCreated) {
    // The id is only a key value; the bytes are patched by record position, which has to be looked
    // up through an open table.
    int32_t position = 0;
    {
      auto db = Open("VH");
      // A plain table set up from the layout's name serves both the item and the stock file, with
      // no table class of its own.
      TzvTable t(db.get());
      t.SetTableName(std::string(layout.PhysicalName) + ".DAT");
      t.SetDatapath("COMPANY");
      t.UseCompany = true;
      t.Open();
      ASSERT_TRUE(t.Findkey({Variant(id)}));
      // Taken before the block ends, as the table and database are closed before the file is
      // changed under them.
      position = t.ActiveRecordPosition();
    }
    const std::string file = dir_ + "DATA/COMPANY/VH/" + layout.PhysicalName + ".DAT";
    auto at = [&](const char* f) { return LayoutFieldOffset(layout, LayoutFieldIndex(layout, f)); };
    ZeroRecordBytes(file, position, at("RecordModified"), 8);
    ZeroRecordBytes(file, position, at("RecordModifier"), 21);
    // With the creation stamp kept, the repair can copy it; without it, the repair has to fall
    // back on a fixed user and date.
    if (keepCreated) return;
    ZeroRecordBytes(file, position, at("RecordCreated"), 8);
    ZeroRecordBytes(file, position, at("RecordCreator"), 21);
  }
};

TEST_F(StockActions, ModifiedStampsItemsAndStockRows) {
  Install("modstock", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddRecords(3, 3);
  ClearStamps(kInItemsLayout, 2, true);
  ClearStamps(kInTransLayout, 1, false);
  ClearStamps(kInTransLayout, 3, false);
  // Read before the repair runs, so the later comparison shows that the modification stamp was
  // taken from the creation stamp.
  double itemCreated = 0;
  {
    auto db = Open("VH");
    _TTableINItems i(db.get());
    i.Open();
    ASSERT_TRUE(i.Findkey({Variant(2)}));
    itemCreated = i.Obj().RecordCreated->AsDateTime();
  }
  // -Table without -To names the tables only: no export.
  EXPECT_EQ(Run({"-Modified", "-Company", "VH", "-Table", "INITEMS,intrans.dat"}),
            (std::vector<std::string>{"Table INITEMS.DAT: 1 changed records",
                                      "Table INTRANS.DAT: 2 changed records",
                                      "VH - Modification stamps set : 3 records in 2 tables"}));
  auto db = Open("VH");
  _TTableINItems i(db.get());
  i.Open();
  ASSERT_TRUE(i.Findkey({Variant(2)}));
  EXPECT_NEAR(i.Obj().RecordModified->AsDateTime(), itemCreated, 0.5 / 86400000.0);
  EXPECT_EQ(i.Obj().RecordModifier->AsString(), "jon");
  _TTableINTrans t(db.get());
  t.Open();
  const TDateTime base = EncodeDate(1998, 11, 26);
  struct Case {
    int32_t Id;
    const char* Modifier;
    double Modified;  // 0: the stamp of the original post, left alone
  };
  // Rows 1 and 3 have no creation stamp, so they get Admin and the base date plus one second for
  // each such row met so far. Row 3 is the second of them and gets two seconds, not three. Row 2
  // was never cleared and keeps its own stamp.
  const Case cases[] = {{1, "Admin", base + 1 / 86400.0}, {2, "jon", 0}, {3, "Admin", base + 2 / 86400.0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(t.Findkey({Variant(c.Id)}));
    EXPECT_EQ(t.Obj().RecordModifier->AsString(), c.Modifier) << c.Id;
    // The tolerance is half a millisecond, given in days. An untouched row has no exact expected
    // time, so it only has to lie more than a day after the base date, beyond what the fallback
    // gives here.
    if (c.Modified != 0) EXPECT_NEAR(t.Obj().RecordModified->AsDateTime(), c.Modified, 0.5 / 86400000.0) << c.Id;
    else EXPECT_GT(t.Obj().RecordModified->AsDateTime(), base + 1) << c.Id;
  }
}

TEST_F(StockActions, BenchmarkReadsTheStockRows) {
  Install("benchstock", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddRecords(1, 4);
  for (const char* fields : {"", "-allfields", "-basetable"}) {
    std::vector<std::string> args = {"-Benchmark", "-Table", "INTRANS"};
    // Only a non-empty entry becomes an argument.
    if (*fields) args.push_back(fields);
    std::vector<std::string> lines = Run(args);
    // Stops here on a wrong count, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u) << fields;
    EXPECT_EQ(lines[0], "[Company VH]");
    // The 4 is the number of stock rows added; the item card is in another table.
    EXPECT_EQ(lines[1], "Table INTRANS.DAT: Start 4 reading records") << fields;
    const std::string done = "Table INTRANS.DAT: Done reading in  ";
    ASSERT_EQ(lines[2].rfind(done, 0), 0u) << lines[2];
    // hh:nn:ss.zzz and one blank.
    const std::string time = lines[2].substr(done.size());
    EXPECT_EQ(time.size(), 13u) << lines[2];
    // In 00:00:01.234 plus its blank, places 2 and 5 hold colons, 8 the point and 12 the blank,
    // which join to the expected text whatever the digits are.
    EXPECT_EQ(time.substr(2, 1) + time.substr(5, 1) + time.substr(8, 1) + time.substr(12), "::. ") << lines[2];
    EXPECT_EQ(lines.size(), 3u);
  }
}

}  // namespace
}  // namespace zv::test
