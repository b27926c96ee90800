// The built program's modification-stamp repair and table timing on the sales document tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "recman/btrcallid.h"
#include "recman/operations.h"
#include "tables/so/so_copies.h"
#include "tests/tool/action_fixture.h"

namespace zv::test {
namespace {

class SalesActions : public ActionFixture {
protected:
  // Writes a head of the class with `lines` lines to company VH.
  template <class THead, class TLine>
  void AddDocument(int lines) {
    auto db = Open("VH");
    THead head(db.get());
    TLine line(db.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    // Customer 100 and the items are not in the installation: only the stamps matter here.
    head.OKToCreateEmptyRecord = true;
    // Lines written as they are, not typed: items that do not exist are not priced into stock.
    line.fNoCalc = true;
    head.Insert();
    head.Obj().Customer->SetAsString("100");
    head.Post();
    for (int i = 0; i < lines; ++i) {
      line.Insert();
      line.Obj().ItemCode->SetAsString("V" + std::to_string(i));
      line.Post();
    }
  }
  std::string File(const char* stem) { return dir_ + "DATA/COMPANY/VH/" + stem + ".DAT"; }
  // Empties the modification stamps of the records at the given places in the order of key 0
  // (0 first), as older versions left them. The record manager rewrites the records, so the key on
  // RecordModified follows.
  void ClearModified(const TzvTableLayout& layout, std::initializer_list<int> places) {
    const int modifier = LayoutFieldOffset(layout, LayoutFieldIndex(layout, "RecordModifier"));
    const int modified = LayoutFieldOffset(layout, LayoutFieldIndex(layout, "RecordModified"));
    const uint8_t client[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'S', 'M', 1, 0};
    uint8_t block[recman::kPositionBlockSize] = {};
    std::string key = File(layout.PhysicalName);
    key.resize(255, '\0');
    char none = 0;
    uint32_t length = 0;
    ASSERT_EQ(recman::BTRCALLID(recman::kOpOpen, block, &none, &length, key.data(), 255, 0, client), 0);
    std::vector<uint8_t> record(static_cast<size_t>(LayoutRecordLength(layout)));
    for (int place : places) {
      std::fill(key.begin(), key.end(), '\0');
      length = static_cast<uint32_t>(record.size());
      ASSERT_EQ(recman::BTRCALLID(recman::kOpGetGreaterOrEqual, block, record.data(), &length, key.data(), 255, 0,
                                  client),
                0);
      for (int i = 0; i < place; ++i) {
        length = static_cast<uint32_t>(record.size());
        ASSERT_EQ(recman::BTRCALLID(recman::kOpGetNext, block, record.data(), &length, key.data(), 255, 0, client),
                  0);
      }
      std::fill_n(record.begin() + modifier, 21, 0);
      std::fill_n(record.begin() + modified, 8, 0);
      length = static_cast<uint32_t>(record.size());
      ASSERT_EQ(recman::BTRCALLID(recman::kOpUpdate, block, record.data(), &length, key.data(), 255, 0, client), 0);
    }
    length = 0;
    ASSERT_EQ(recman::BTRCALLID(recman::kOpClose, block, &none, &length, key.data(), 255, 0, client), 0);
  }
};

TEST_F(SalesActions, ModifiedStampsTheSalesDocumentsFromTheirCreation) {
  Install("modsales", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddDocument<_TTableSoHead, _TTableSoLine>(3);
  AddDocument<_TTableSoHead, _TTableSoLine>(0);
  AddDocument<_TTableSoPostedHead, _TTableSoPostedLine>(2);
  ClearModified(kSOHeadLayout, {0, 1});
  ClearModified(kSOLineLayout, {1});
  ClearModified(kSOPostedLineLayout, {0, 1});

  EXPECT_EQ(Run({"-Modified", "-Company", "VH", "-Table", "SOHEAD,SOPHEAD,SOLINE,SOPLINE"}),
            (std::vector<std::string>{"Table SOHEAD.DAT: 2 changed records",
                                      "Table SOLINE.DAT: 1 changed records",
                                      "Table SOPLINE.DAT: 2 changed records",
                                      "VH - Modification stamps set : 5 records in 4 tables"}));

  // Every record carries a modification stamp again: a repaired one its creation, the posted head
  // (edited by its lines, never cleared) its own later one.
  auto db = Open("VH");
  struct Case {
    std::unique_ptr<TzvTable> Table;
    int Records;
    bool ModifiedIsCreated;
  };
  Case cases[] = {{std::make_unique<_TTableSoHead>(db.get()), 2, true},
                  {std::make_unique<_TTableSoLine>(db.get()), 3, true},
                  {std::make_unique<_TTableSoPostedHead>(db.get()), 1, false},
                  {std::make_unique<_TTableSoPostedLine>(db.get()), 2, true}};
  for (Case& c : cases) {
    TzvTable& t = *c.Table;
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next(), ++n) {
      const double created = t.FieldByNameZv("RecordCreated")->AsDateTime();
      const double modified = t.FieldByNameZv("RecordModified")->AsDateTime();
      EXPECT_EQ(t.FieldByNameZv("RecordModifier")->AsString(), "jon") << t.TableName();
      EXPECT_GT(created, 0) << t.TableName();
      if (c.ModifiedIsCreated)
        EXPECT_NEAR(modified, created, 0.5 / 86400000.0) << t.TableName() << " " << n;
      else
        EXPECT_GT(modified, created) << t.TableName();
    }
    EXPECT_EQ(n, c.Records) << t.TableName();
  }
}

TEST_F(SalesActions, BenchmarkTimesThePostedInvoiceLines) {
  Install("benchsales", {{"VH", "Vélsmiðja Hafnar hf."}});
  AddDocument<_TTableSoPostedHead, _TTableSoPostedLine>(4);
  std::vector<std::string> lines = Run({"-Benchmark", "-Table", "SOPLINE"});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[Company VH]");
  EXPECT_EQ(lines[1], "Table SOPLINE.DAT: Start 4 reading records");
  EXPECT_EQ(lines[2].rfind("Table SOPLINE.DAT: Done reading in  ", 0), 0u) << lines[2];
}

}  // namespace
}  // namespace zv::test
