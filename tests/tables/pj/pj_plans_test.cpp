// Estimates, the planned invoices of a quotation job, the project GL journal's delete with its
// batch rows, and the resource schedule's lines and their sum.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/currency_tables.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/in_items.h"
#include "tables/pj/pj_gl_journal.h"
#include "tables/pj/pj_plans.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {
namespace {

// Checks how project planning data is stored, refused, deleted and summed: an estimate, the
// invoices of a quotation job, a GL journal head with its batch rows, and a resource schedule with
// its lines. The estimate and the schedule sums are read back through a second table object, so
// the stored values are tested and not the writer's buffer. Refusals are observed in three ways:
// through a message handler, as the text CanDelete fills in, and as an exception from Delete.
class PjPlans : public PjTablesTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // Scans the whole batch through a table of its own, so the caller's position in its tables is
  // not moved; a row with the given HeadId adds 1.
  int BatchRows(int32_t headId) {
    _TTablePJBatch t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) n += t.Obj().HeadId->AsInteger() == headId;
    return n;
  }
};

TEST_F(PjPlans, AnEstimateIsReadByPosition) {
  _TTablePjEstimate t(db_.get());
  t.Open();
  t.Insert();
  // Values go in through the table's field members and are read below by column name, so a member
  // bound to the wrong column shows as a wrong value.
  t.fJobNumber->SetAsString("V1");
  t.fEmployee->SetAsString("7");
  t.fPeriodFrom->SetAsDate(PackDayMounthYear(1, 3, 2026));
  t.fPeriodTo->SetAsDate(PackDayMounthYear(31, 3, 2026));
  t.fEstimated->SetAsFloat(120);
  t.Post();
  _TTablePjEstimate back(db_.get());
  back.Open();
  back.First();
  EXPECT_EQ(back.FieldByNameZv("JobNumber")->AsString(), "V1");
  EXPECT_EQ(BOff(back.FieldByNameZv("Employee")->AsString()), "7");
  EXPECT_EQ(back.FieldByNameZv("PeriodTo")->AsDate(), PackDayMounthYear(31, 3, 2026));
  EXPECT_EQ(back.FieldByNameZv("Estimated")->AsFloat(), 120);
}

TEST_F(PjPlans, AQuotationInvoiceNeedsACurrencyAnAmountAndAKnownItem) {
  {
    _TTableCurrencyHead h(db_.get());
    h.Open();
    h.Insert();
    h.Obj().CurrencyCode->SetAsString("ISK");
    h.Post();
    _TTableINItems items(db_.get());
    items.Open();
    items.Insert();
    items.Obj().ItemCode->SetAsString("RV");
    items.Post();
  }
  struct Case {
    const char* Currency;
    double Amount;
    const char* Item;
    std::vector<std::string> Messages;
    const char* Field;
  };
  // An amount of 0.00001 is refused just like 0, while an empty item code passes: the item is
  // optional but has to exist once given. The XYZ row breaks the three rules together and so fixes
  // their order, with the field taken from the first.
  const Case cases[] = {
      {"ISK", 1000, "", {}, ""},
      {"ISK", 1000, "RV", {}, ""},
      {"", 1000, "", {"Velja verður löglegann gjaldmiðil"}, "CurrencyCode"},
      {"XYZ", 0.00001, "NOPE",
       {"Velja verður löglegann gjaldmiðil", "Vantar að slá inn upphæð reiknings.",
        "Tiltekið reikningsvörunúmer er ekki til"},
       "CurrencyCode"},
      {"ISK", 0, "", {"Vantar að slá inn upphæð reiknings."}, "InvoiceAmount"},
  };
  db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  _TTablePjJobQuotation t(db_.get());
  t.Open();
  std::string shown, field;
  t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField* f) {
    shown = text;
    field = f == nullptr ? "" : f->FieldName();
  };
  int32_t lastSequence = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Currency);
    shown.clear();
    field.clear();
    t.Insert();
    t.Obj().JobNumberRecordId->SetAsInteger(1);
    t.Obj().CurrencyCode->SetAsString(c.Currency);
    t.Obj().InvoiceAmount->SetAsFloat(c.Amount);
    t.Obj().InvoiceItemCode->SetAsString(c.Item);
    try {
      t.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    if (shown.empty()) {
      t.Post();
      // The job's invoices are numbered in turn.
      EXPECT_GT(t.Obj().SequenceNumber->AsInteger(), lastSequence);
      // Starting from 0, the first stored invoice needs a number of at least 1 and the second a
      // higher one; refused rows are cancelled and do not move this value.
      lastSequence = t.Obj().SequenceNumber->AsInteger();
    } else {
      t.Cancel();
    }
    std::string expected;
    for (const std::string& m : c.Messages) expected += m + "\n";
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(field, c.Field);
  }
  db_->OnShowValidateErrorEvent = nullptr;
}

TEST_F(PjPlans, APostedGlJournalIsKeptAnOpenOneGoesWithItsBatch) {
  _TTablePjGJournalHead heads(db_.get());
  heads.Open();
  _TTablePJBatch batch(db_.get());
  batch.Open();
  int32_t ids[2];
  for (int i = 0; i < 2; ++i) {
    heads.Insert();
    heads.Obj().Description->SetAsString("Bókun " + std::to_string(i));
    // The first journal, ids[0], is the posted one and ids[1] the open one; both get two batch
    // rows.
    heads.Obj().Posted->SetAsBoolean(i == 0);
    heads.Post();
    ids[i] = heads.Obj().RecordId->AsInteger();
    for (const char* job : {"V1", "V2"}) {
      batch.Insert();
      batch.Obj().HeadId->SetAsInteger(ids[i]);
      batch.Obj().Jobnumber->SetAsString(job);
      batch.Obj().NetAmount->SetAsFloat(100);
      batch.Post();
    }
  }
  std::string text;
  ASSERT_TRUE(heads.Findkey({Variant(ids[0])}));
  EXPECT_FALSE(heads.CanDelete(text));
  EXPECT_EQ(text, "Þessi verkbókun er uppfærð.");
  // A caller that never asks CanDelete is refused by the delete itself.
  try {
    heads.Delete();
    ADD_FAILURE() << "a posted journal was deleted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Þessi verkbókun er uppfærð.");
  }
  EXPECT_TRUE(heads.Findkey({Variant(ids[0])}));
  ASSERT_TRUE(heads.Findkey({Variant(ids[1])}));
  EXPECT_TRUE(heads.CanDelete(text));
  heads.Delete();
  EXPECT_FALSE(heads.Findkey({Variant(ids[1])}));
  EXPECT_EQ(BatchRows(ids[1]), 0);
  // The posted journal's two rows must survive, which shows that the delete took only rows with
  // its own HeadId.
  EXPECT_EQ(BatchRows(ids[0]), 2);
}

TEST_F(PjPlans, AScheduleSumsItsBookingsAndLendsItsPeriodToItsLines) {
  _TTablePJResourceScheduleHead head(db_.get());
  _TTablePJResourceScheduleLine line(db_.get());
  head.Open();
  line.Open();
  auto schedule = [&](const std::string& period, const std::vector<double>& amounts) {
    head.Insert();
    head.Obj().PeriodGroupID->SetAsString(period);
    // The head is posted before the line table is linked to it, so the lines find a stored
    // schedule. BookingPeriodID is not set here; the line gets it from the head.
    head.Post();
    head.ActiveDetail(&line);
    for (double amount : amounts) {
      line.Insert();
      line.Obj().BookingAmount->SetAsFloat(amount);
      line.Post();
      EXPECT_EQ(line.Obj().BookingPeriodID->AsString(), period);
    }
    head.ActiveDetail(nullptr);
    line.ActiveMaster(nullptr);
    return head.Obj().RecordId->AsInteger();
  };
  // Bookings of 2 and 3 sum to 5, while 2 and -2 cancel out to 0. Reading the busy schedule first
  // would expose a sum carried over to the idle one.
  const int32_t busy = schedule("VIKA", {2, 3});
  const int32_t idle = schedule("HELGI", {2, -2});
  _TTablePJResourceScheduleHead read(db_.get());
  read.Open();
  ASSERT_TRUE(read.Findkey({Variant(busy)}));
  EXPECT_EQ(read.FieldByNameZv("SumField")->AsFloat(), 5);
  ASSERT_TRUE(read.Findkey({Variant(idle)}));
  // Nothing booked: no sum, and none left from the schedule read before.
  EXPECT_EQ(read.FieldByNameZv("SumField")->AsFloat(), 0);
  // The line was unlinked from its head above and still answers with a master table of the
  // schedule head's kind.
  EXPECT_EQ(line.AccessMasterTable()->TableID(), IDTABLEPJRESOURCESCHEDULEHEAD);
}

}  // namespace
}  // namespace zv::testing
