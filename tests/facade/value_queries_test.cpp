// Queries copy key ranges of a table into value objects that outlive the table.
#include <gtest/gtest.h>

#include "dataset/variant.h"
#include "facade/value_queries.h"
#include "tables/ge/control_tables.h"
#include "tests/facade/facade_fixture.h"

namespace zv {
namespace {

// Key and Number are read as plain members by the tests below, so renaming an entry here means
// changing those reads too.
#define CONTROL_NUMBER_VALUES(V) V(Key, String) V(Number, Integer) V(Comment, String)
class ControlNumberValue : public TBaseValueObject {
  ZV_VALUE_OBJECT(ControlNumberValue, CONTROL_NUMBER_VALUES)
};

class ValueQueries : public FacadeFixture {
protected:
  void SetUp() override {
    FacadeFixture::SetUp();
    // Keys of the free-key rows: sorted by key text, "QA" < "QB" < "QC" < "QD".
    const std::pair<const char*, int32_t> rows[] = {{"QC", 3}, {"QA", 1}, {"QD", 4}, {"QB", 2}};
    // Inserted out of key order, with each value equal to the key's rank (QA 1 to QD 4), so a
    // result in key order cannot be mistaken for one in insertion order.
    for (auto [key, value] : rows) db_->SetGeCtrlNumberEx(key, value);
  }

  // The cast is unchecked: pass only collections whose factory is
  // MakeValueObject<ControlNumberValue>.
  std::vector<std::string> Keys(const TBaseValueCollection& values) {
    std::vector<std::string> keys;
    for (int i = 0; i < values.Count(); ++i)
      keys.push_back(static_cast<ControlNumberValue&>(values.Items(i)).Key);
    return keys;
  }
};

TEST_F(ValueQueries, RangesAppendInCallOrderAndOutliveTheTable) {
  std::unique_ptr<TBaseValueCollection> values;
  StartQuery(*db_, &k_TTableGeControlNumbersClass, &MakeValueObject<ControlNumberValue>, values);
  ASSERT_NE(values->Tag, 0);
  // The higher range is asked first, so QC, QD, QA, QB shows that rows are sorted within a call
  // but not across calls.
  DoQuery(*values, 1, {Variant("QC")}, {Variant("QD")});
  DoQuery(*values, 1, {Variant("QA")}, {Variant("QB")});
  EXPECT_EQ(Keys(*values), (std::vector<std::string>{"QC", "QD", "QA", "QB"}));
  EXPECT_EQ(static_cast<ControlNumberValue&>(values->Items(1)).Number, 4);
  EXPECT_TRUE(values->Items(0).ReadFromDB());

  // An empty range adds nothing.
  DoQuery(*values, 1, {Variant("QX")}, {Variant("QZ")});
  EXPECT_EQ(values->Count(), 4);
  EndQuery(values);
  EXPECT_EQ(values, nullptr);
}

TEST_F(ValueQueries, ACollectionWithoutQueryTableIsRefused) {
  TBaseValueCollection plain(&MakeValueObject<ControlNumberValue>);
  // This collection was built directly and never went through StartQuery, so it has no table to
  // read.
  EXPECT_THROW(DoQuery(plain, 1, {Variant("QA")}, {Variant("QB")}), Exception);
  std::unique_ptr<TBaseValueCollection> values;
  EXPECT_THROW(StartQuery(*db_, nullptr, &MakeValueObject<ControlNumberValue>, values), Exception);
  // A failed start leaves the caller's pointer null, with nothing to end.
  EXPECT_EQ(values, nullptr);
}


TEST_F(ValueQueries, AReversedRangeAddsNothingAndOneKeyAddsItsRowOnce) {
  std::unique_ptr<TBaseValueCollection> values;
  StartQuery(*db_, &k_TTableGeControlNumbersClass, &MakeValueObject<ControlNumberValue>, values);
  // The bounds are not swapped: QD to QA is empty, although QA to QD would hold four rows.
  DoQuery(*values, 1, {Variant("QD")}, {Variant("QA")});
  EXPECT_EQ(values->Count(), 0);
  // Both bounds are inclusive, so QB to QB finds one row, and asking again appends a second copy.
  DoQuery(*values, 1, {Variant("QB")}, {Variant("QB")});
  DoQuery(*values, 1, {Variant("QB")}, {Variant("QB")});
  EXPECT_EQ(Keys(*values), (std::vector<std::string>{"QB", "QB"}));
  EXPECT_EQ(static_cast<ControlNumberValue&>(values->Items(1)).Number, 2);
  EndQuery(values);
}

}  // namespace
}  // namespace zv
