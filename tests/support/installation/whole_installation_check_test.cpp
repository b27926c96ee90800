// The check of a whole installation: a fresh company and the demo hold, and each kind of fault
// planted in it (a one-per rule broken, a stored count or total off its rows) is found and named.
#include "tests/support/installation/whole_installation_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/payment_batches.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/installation/test_installation.h"

namespace zv::testing {
namespace {

class WholeInstallationCheck : public test::InstallationTest {};

bool Names(const std::vector<std::string>& faults, const std::string& what) {
  for (const std::string& f : faults)
    if (f.find(what) != std::string::npos) return true;
  return false;
}

TEST_F(WholeInstallationCheck, AFreshCompanyHoldsAndPlantedFaultsAreNamed) {
  EXPECT_EQ(CheckWholeInstallation(*db_), std::vector<std::string>{});
  // One group code of a type written twice, past its rule (a write without validation).
  for (const char* code : {"HOPUR", "hopur"}) {
    _TTableGeGroups g(db_.get());
    g.Open();
    g.Insert();
    g.Obj().GroupType->SetAsInteger(10);
    g.Obj().Group->SetAsString(code);
    g.Post();
  }
  // A payment batch whose stored count is not its lines'.
  _TTableGePaymentBatch b(db_.get());
  b.Open();
  b.Insert();
  b.Obj().BatchType->SetAsInteger(3);
  b.Post();
  _TTableGePaymentBatchLine l(db_.get());
  l.Open();
  l.Insert();
  l.Obj().HeadId->SetAsInteger(b.Obj().RecordId->AsInteger());
  l.Obj().Amount->SetAsFloat(100);
  l.Post();
  ASSERT_EQ(CheckWholeInstallation(*db_), std::vector<std::string>{"group codes: two rows of 10/HOPUR"});
  b.Edit();
  b.Obj().PaymentCount->SetAsInteger(5);
  b.Post();
  const std::vector<std::string> faults = CheckWholeInstallation(*db_);
  EXPECT_TRUE(Names(faults, "payment batch")) << ::testing::PrintToString(faults);
  EXPECT_EQ(CheckWholeInstallation(*db_, 1).size(), 1u);
}


// A row written past its class (a plain table of the register), so that no stored total follows.
void Plant(TzvDefaultDatabase& db, int32_t tableId, const std::vector<std::pair<const char*, Variant>>& values) {
  std::unique_ptr<TzvTable> t;
  CreateOpenTable(&db, t, tableId);
  t->Insert();
  for (const auto& [field, value] : values) t->FieldByNameZv(field)->SetAsVariant(value);
  t->Post();
}

// Each stored total off its rows is named by its rule; the rows put right, the check holds again.
TEST_F(WholeInstallationCheck, EachStoredTotalOffItsRowsIsNamed) {
  struct Case {
    const char* Named;
    int32_t Table;
    std::vector<std::pair<const char*, Variant>> Values;
  };
  const Case cases[] = {
      {"sales document 7001 keeps NetAmount", IDTABLESOHEAD, {{"RecordId", Variant(7001)}, {"NetAmount", Variant(120.0)}}},
      {"journal 7002 keeps TotalKredit", IDTABLEGLJOURNALHEAD, {{"RecordId", Variant(7002)}, {"TotalKredit", Variant(5.0)}}},
      {"room-type booking 7003 keeps NumberOfResourcesReserved", IDTABLEEMHOTELROOMBOOKINGS,
       {{"ResourceBookingRecId", Variant(7003)}, {"RoomCount", Variant(2)}}},
      {"ledger balance 7900/0/ keeps 0", IDTABLEGLTRANSACTIONS, {{"Account", Variant("7900")}, {"Amount", Variant(40.0)}}},
  };
  // The room-type booking the selection row names, which reserves no rooms.
  Plant(*db_, IDTABLEEMRESOURCEBOOKING, {{"RecordId", Variant(7003)}, {"NumberOfResourcesReserved", Variant(0)}});
  ASSERT_EQ(CheckWholeInstallation(*db_), std::vector<std::string>{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Named);
    Plant(*db_, c.Table, c.Values);
    const std::vector<std::string> faults = CheckWholeInstallation(*db_);
    EXPECT_TRUE(Names(faults, c.Named)) << ::testing::PrintToString(faults);
  }
}

// A room-type booking with rooms given under it but no selection rows is one the hotel keeps by its
// selection rows all the same: asked of the one rule, it is named, as the hotel's invariants ask.
TEST_F(WholeInstallationCheck, AHeadKnownToKeepItsFigureByLinesIsAskedAlsoWithoutThem) {
  Plant(*db_, IDTABLEEMRESOURCEBOOKING, {{"RecordId", Variant(7004)}, {"NumberOfResourcesReserved", Variant(2)}});
  const TStoredTotals& rooms = StoredTotalChecked("room-type booking");
  EXPECT_EQ(CheckWholeInstallation(*db_), std::vector<std::string>{});
  EXPECT_EQ(CheckStoredTotal(*db_, rooms), std::vector<std::string>{});
  const std::vector<std::string> faults = CheckStoredTotal(*db_, rooms, {7004});
  EXPECT_TRUE(Names(faults, "room-type booking 7004 keeps NumberOfResourcesReserved")) << ::testing::PrintToString(faults);
  EXPECT_THROW(StoredTotalChecked("no such rule"), std::invalid_argument);
}

// The demo installation, as the demo tests and the tool meet it, holds every rule of the check.
TEST(WholeInstallationCheckOnTheDemo, EveryCompanyHolds) {
  const test::TestInstallation demo(test::FullDemo());
  for (const char* company : {"VH", "FT"}) {
    SCOPED_TRACE(company);
    std::unique_ptr<TzvDefaultDatabase> db = demo.Connect(company);
    EXPECT_EQ(CheckWholeInstallation(*db), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace zv::testing
