// The change log's own tables: lines numbered within their head, and a head deleted with its lines.
#include "tables/ge/change_log.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/zv_field.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

class ChangeLogTables : public GeTableTest {};

TEST_F(ChangeLogTables, LinesAreNumberedWithinTheirHeadAndGoWithIt) {
  _TTableGeChangeHead heads(db_.get());
  heads.Open();
  std::vector<int32_t> ids;
  for (int i = 0; i < 3; ++i) {
    heads.Insert();
    heads.Obj().TableId->SetAsInteger(8448);
    heads.Post();
    ids.push_back(heads.Obj().RecordId->AsInteger());
  }
  _TTableGeChangeLine lines(db_.get());
  lines.Open();
  std::map<int32_t, std::vector<double>> numbers;
  for (int h : {0, 0, 1, 0, 1}) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(ids[h]);
    lines.Obj().SequenceNumber->SetAsInteger(0);
    lines.Obj().TheMemo->SetAsString("<a>" + std::to_string(h) + "</a>");
    lines.Post();
    numbers[ids[h]].push_back(lines.Obj().SequenceNumber->AsFloat());
  }
  // Each head's lines count on from its own last one, whatever the other heads hold.
  for (const auto& [head, seq] : numbers)
    for (size_t i = 1; i < seq.size(); ++i) EXPECT_GT(seq[i], seq[i - 1]) << head;
  EXPECT_EQ(numbers[ids[0]].front(), numbers[ids[1]].front());

  // A head without lines deletes; one with lines takes them, and only them.
  heads.SetIndexNumber(0);
  for (int32_t id : {ids[2], ids[0]}) {
    ASSERT_TRUE(heads.Findkey({Variant(id)}));
    heads.Delete();
  }
  std::map<int32_t, int> left;
  for (lines.First(); !lines.Eof(); lines.Next()) ++left[lines.Obj().HeadId->AsInteger()];
  EXPECT_EQ(left, (std::map<int32_t, int>{{ids[1], 2}}));
}

}  // namespace
}  // namespace zv::testing
