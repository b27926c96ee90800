// Filtered record counts of table classes: a record event that tests the class's calculated field,
// and a definition made in code, are counted through an object of the table's own class.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/table_def.h"
#include "engine/table_layout.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

class AmountTable;
extern const TzvTableClassInfo kAmountTableClass;

// A table class with a calculated field: twice the line's amount.
class AmountTable : public TzvTable {
public:
  AmountTable() = default;
  explicit AmountTable(TzvDatabase* database) : TzvTable(database) {}
  TzvTableClass TableClass() const override { return &kAmountTableClass; }
  // The value of the calculated field for the current record.
  double DoubledAmount() const { return 2 * FieldByNameZv("Amount")->AsFloat(); }

protected:
  void DoCreateCalcFields() override {
    TzvTable::DoCreateCalcFields();
    AddLookupField("Doubled", "Tvöföld upphæð", ftFloat, 8, nullptr, false, 0, 0);
  }
  void DoOnLookupfields() override {
    TzvTable::DoOnLookupfields();
    FieldByNameZv("Doubled")->SetAsFloat(DoubledAmount());
  }
};

const TzvTableClassInfo kAmountTableClass{"TAmountTable", &kTzvTableClass,
                                          [] { return std::unique_ptr<TzvTable>(new AmountTable()); }};

class CodeTable;
extern const TzvTableClassInfo kCodeTableClass;

// A table class whose fields are declared in code: no definition file is read.
class CodeTable : public TzvTable {
public:
  CodeTable() { SetTableDefFileName("#"); }
  TzvTableClass TableClass() const override { return &kCodeTableClass; }

protected:
  void AfterCreateTableDefFile(TTableTabFiler& reader) override {
    TzvTable::AfterCreateTableDefFile(reader);
    for (const TTableTabFieldDef& d : LayoutFieldDefs(kLineLayout))
      reader.AddDef(std::make_unique<TTableTabFieldDef>(d));
  }
};

const TzvTableClassInfo kCodeTableClass{"TCodeTable", &kTzvTableClass,
                                        [] { return std::unique_ptr<TzvTable>(new CodeTable()); }};

class FilteredCountTest : public TableTest {
protected:
  template <class T>
  T& OpenClass() {
    auto t = std::make_unique<T>();
    T& raw = *t;
    t->SetDatabase(&db_);
    t->SetTableName("ZVLINES.DAT");
    t->SetDirectory(dir_.string());
    t->Open();
    tables_.push_back(std::move(t));
    return raw;
  }
  // Lines 1-6 of heads 1 (ids 1-3) and 2, amounts 2, 4, ..., 12.
  template <class T>
  T& Filled() {
    T& t = OpenClass<T>();
    for (int id = 1; id <= 6; ++id) AddLine(t, id, id <= 3 ? 1 : 2, "x", 2.0 * id);
    return t;
  }
};

TEST_F(FilteredCountTest, ARecordEventCountsThroughTheClassAndItsCalculatedField) {
  AmountTable& t = Filled<AmountTable>();
  t.First();
  EXPECT_EQ(F(t, "Doubled").AsFloat(), 4);
  std::vector<TDataSet*> senders;
  // The event tests the class's calculated field. Calculated values are not computed while a
  // record is tested, so it asks the class for the value; the class and its field must be there.
  t.OnFilterCalcRecord = [&senders](TDataSet& ds, bool& accept) {
    senders.push_back(&ds);
    auto* table = dynamic_cast<AmountTable*>(&ds);
    accept = table && table->FieldByNameZv("Doubled") && table->DoubledAmount() > 10;  // amounts 6-12
  };
  EXPECT_EQ(t.RecordCount(), 4);
  ASSERT_FALSE(senders.empty());
  EXPECT_NE(senders.front(), &t);  // counted on a copy, this table's position stays

  // The same with a condition the record manager tests: head 2 only.
  t.Filter(&F(t, "HeadId"), Variant(2), _Eq, false);
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), 3);
}

TEST_F(FilteredCountTest, ADefinitionMadeInCodeCountsThroughTheClass) {
  CodeTable& t = Filled<CodeTable>();
  EXPECT_EQ(t.zvFieldCount(), 4);
  t.Filter(&F(t, "HeadId"), Variant(1), _Eq, false);
  t.Filter(&F(t, "Amount"), Variant(4.0), _GeEq, false);
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), 2);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace zv::testing
