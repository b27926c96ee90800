// Two stations taking items from stock on one project journal at once: each line keeps a number
// of its own, and with it its own stock row, and the head's totals count them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "tests/support/two_stations.h"
#include "tests/tables/pj/pj_journal_world.h"

namespace zv::testing {
namespace {

using PjJournalStations = PjJournalWorld;

TEST_F(PjJournalStations, TwoStationsTakingItemsOnOneJournalKeepEveryLineAndItsStock) {
  int32_t headId = 0;
  {
    _TTablePjJournalHead head(db_.get());
    _TTablePjJournalLine line(db_.get());
    OpenJournal(head, line, 1);
    headId = head.Obj().RecordId->AsInteger();
  }
  constexpr int kLines = 3;
  const double quantities[] = {2, 5};
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTablePjJournalHead head(db.get());
    _TTablePjJournalLine line(db.get());
    head.Open();
    line.Open();
    head.ActiveDetail(&line);
    head.SetIndexNumber(0);
    if (!head.Findkey({Variant(headId)})) return 3;
    together();
    for (int i = 0; i < kLines; ++i) {
      NewLine(line, [&](PjJournalLineObject& o) {
        o.ItemNumber->SetAsString("VARA");
        o.Warehouse->SetAsString("BG1");
        o.QuantityItem->SetAsFloat(quantities[station]);
      });
      line.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);

  _TTablePjJournalLine lines(db_.get());
  lines.Open();
  lines.SetIndexNumber(0);
  lines.SetRange({Variant(headId)}, {Variant(headId)});
  std::vector<uint32_t> numbers;
  for (lines.First(); !lines.Eof(); lines.Next()) numbers.push_back(lines.LineFixedSeqNumber());
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  const double total = kLines * (quantities[0] + quantities[1]);
  EXPECT_EQ(ProjectStockRows(), std::make_pair(2 * kLines, -total));
  EXPECT_DOUBLE_EQ(OnHand("VARA"), -total);
  // The head's totals count every line of both stations.
  EXPECT_TRUE(PjJournalHeadMatchWithLines(*db_, headId));
}

}  // namespace
}  // namespace zv::testing
