// The project set-up tables' rules: rate codes, posting groups, phases with their rate items, and
// the job-phase link's description.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ge/employee.h"
#include "tables/ge/memo_services.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/pj/pj_job.h"
#include "tables/pj/pj_ledger_codes.h"
#include "tables/pj/pj_phases.h"
#include "tests/tables/pj/pj_fixture.h"

namespace zv::testing {
namespace {

// Checks the validation messages of the project set-up tables and what becomes of descriptions and
// memos when a job-phase link is saved or deleted. SetUp stores a few items, two employees, a job
// and a phase, and the cases refer to these or to codes that were not stored. Save takes one row
// through insert, fill and validate, then posts or cancels it and returns the gathered text, in
// which Has looks for parts. The last test calls project lookups directly on the same data.
class PjSetupTables : public PjTablesTest {
protected:
  void SetUp() override {
    PjTablesTest::SetUp();
    AddItem("DV", 1, false);   // a service: a usable rate
    AddItem("LAG", 0, false);  // a stock item
    AddItem("OVK", 1, true);   // inactive
    AddItem("BADT", 0, true);  // inactive stock item
    {
      _TTableGeEmpl e(db_.get());
      e.Open();
      for (auto [number, status] : {std::pair{"7", 0}, std::pair{"8", 2}}) {
        e.Insert();
        e.Obj().Number->SetAsString(number);
        e.Obj().Name->SetAsString("Starfsmaður");
        e.Obj().Status->SetAsInteger(status);
        e.Post();
      }
    }
    _TTablePJJob j(db_.get());
    j.Open();
    j.Insert();
    j.Obj().Number->SetAsString("V1");
    j.Post();
    _TTablePjPhases p(db_.get());
    p.Open();
    p.Insert();
    p.Obj().PhaseId->SetAsString("P1");
    p.Obj().Description->SetAsString("Uppsláttur");
    p.Post();
  }
  void AddItem(const std::string& code, int32_t itemClass, bool inactive) {
    _TTableINItems t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().ItemCode->SetAsString(code);
    t.Obj().Description->SetAsString("Taxti " + code);
    t.Obj().ItemClass->SetAsInteger(itemClass);
    t.Obj().Inactive->SetAsBoolean(inactive);
    t.Post();
  }
  // Inserts, fills and validates a row with a validation display attached, so that every
  // message comes back; answers them ('' when the row is saved).
  template <class Table, class Object>
  std::string Save(const std::function<void(Object&)>& fill) {
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    Table t(db_.get());
    t.Open();
    std::string shown;
    // The text is assigned, not appended, so Save counts on the gathered messages arriving in one
    // call; a second call would replace the first.
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { shown = text; };
    t.Insert();
    fill(t.Obj());
    try {
      t.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // The handler belongs to the database, which outlives this call, so it is detached here; the
    // post below and later work in the test run without it.
    db_->OnShowValidateErrorEvent = nullptr;
    if (shown.empty())
      t.Post();
    else
      t.Cancel();
    return shown;
  }
  static bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }
};

TEST_F(PjSetupTables, RateCodesNeedAJobOrAnEmployeeWithAPhaseAndADayTimeRate) {
  struct Case {
    const char* What;
    const char *Job, *Employee, *Phase, *Day, *Over;
    std::vector<const char*> Messages;  // none when saved
  };
  // An employee alone is refused, but employee 7 with phase P1 passes, as does job V1 alone. Rows
  // that pass stay stored for the cases that follow. BADT is both inactive and a stock item and
  // draws two messages, while LAG as the overtime rate is only a stock item and draws one.
  const Case cases[] = {
      {"job and rate", "V1", "", "", "DV", "", {}},
      {"employee only", "", "7", "", "DV", "", {"Ekki er leyfilegt að skrá einungis starfsmann."}},
      {"nothing", "", "", "", "", "",
       {"Skrá þarf gildi.", "Ekki er leyfilegt að skrá einungis verkþátt.",
        "Ekki er leyfilegt að skrá einungis starfsmann.", "Vinnutaxti er ekki til."}},
      {"no day-time rate", "V1", "", "", "", "", {"Vinnutaxti er ekki til."}},
      {"unknown employee", "V1", "99", "", "DV", "", {"Starfsmaður er ekki til."}},
      {"employee gone", "V1", "8", "", "DV", "", {"Starfsmaður er ekki virkur eða hættur."}},
      {"employee and phase", "", "7", "P1", "DV", "", {}},
      {"unknown job and phase", "V9", "", "P9", "DV", "", {"Verknúmer er ekki til.", "Verkþáttur er ekki til."}},
      {"inactive stock rate", "V1", "", "", "BADT", "LAG",
       {"Vörunúmer fyrir vinnutaxta er óvirkt.", "Vörunúmer fyrir vinnutaxta er lagervara",
        "Vörunúmer fyrir yfirvinnutaxta er lagervara"}},
      {"unknown overtime rate", "V1", "", "", "DV", "XX", {"Yfirvinnutaxti er ekki til."}},
  };
  for (const Case& c : cases) {
    const std::string shown = Save<_TTablePjTaxCodes, PjTaxCodesObject>([&](PjTaxCodesObject& o) {
      o.JobNumber->SetAsString(c.Job);
      o.Employee->SetAsString(c.Employee);
      o.PhaseId->SetAsString(c.Phase);
      o.ItemCodeForDayTime->SetAsString(c.Day);
      o.ItemCodeForOverTime->SetAsString(c.Over);
    });
    if (c.Messages.empty()) EXPECT_EQ(shown, "") << c.What;
    // Messages are looked for as parts of the text, so neither their order nor extra messages are
    // checked here. A case without messages is stricter and needs an empty text.
    for (const char* m : c.Messages) EXPECT_TRUE(Has(shown, m)) << c.What << ": " << shown;
    // Employee 99 has no row, so the status rule must stay silent; the word searched for comes
    // from that rule's message.
    if (std::string(c.What) == "unknown employee") EXPECT_FALSE(Has(shown, "virkur")) << shown;
  }
}

TEST_F(PjSetupTables, PostingGroupsAndTheirItems) {
  struct Case {
    const char* What;
    std::function<void(PJLedgerCodesObject&)> Fill;
    std::vector<const char*> Messages;
    std::vector<const char*> Absent;
  };
  // With InhouseInvoiceCosting on and nothing else filled, the id, the cost account and the cost
  // department are asked for, but not the posting group's ledger account. With it off, B1 is asked
  // for that ledger account.
  const Case cases[] = {
      {"no id", [](PJLedgerCodesObject& o) { o.InhouseInvoiceCosting->SetAsBoolean(true); },
       {"Slá verður inn auðkenni á bókunarflokk.", "kostnaðarlykil", "kostnaðardeild"},
       {"Slá verður inn bókhaldslykil"}},
      {"no account", [](PJLedgerCodesObject& o) { o.PjJobLedgerCode->SetAsString("B1"); },
       {"Slá verður inn bókhaldslykil fyrir bókunarflokk."}, {}},
      {"inactive stock item",
       [](PJLedgerCodesObject& o) {
         o.PjJobLedgerCode->SetAsString("B2");
         o.InhouseInvoiceCosting->SetAsBoolean(true);
         o.CostAccount->SetAsString("9999");
         o.CostDim1->SetAsString("D9");
         // BADT exists, so the item register message must be absent. The account message also says
         // that something was not found, which is why the absent part is the longer phrase that
         // names the register.
         o.ItemCode->SetAsString("BADT");
       },
       {"Vörunúmer BADT er óvirkt.", "Vörunúmer BADT er lagervara", "Bókhaldslykillinn 9999 finnst ekki",
        "Deild D9 er ekki til."},
       {"finnst ekki í birgðaskrá"}},
      {"missing item",
       [](PJLedgerCodesObject& o) {
         o.PjJobLedgerCode->SetAsString("B3");
         o.InhouseInvoiceCosting->SetAsBoolean(true);
         o.ItemCode->SetAsString("XX");
       },
       {"Vörunúmer XX finnst ekki í birgðaskrá."}, {"óvirkt", "lagervara"}},
  };
  for (const Case& c : cases) {
    const std::string shown = Save<_TTablePjLedgerCodes, PJLedgerCodesObject>(c.Fill);
    for (const char* m : c.Messages) EXPECT_TRUE(Has(shown, m)) << c.What << ": " << shown;
    for (const char* m : c.Absent) EXPECT_FALSE(Has(shown, m)) << c.What << ": " << shown;
  }
}

TEST_F(PjSetupTables, PhaseRatesAndTheJobPhaseLink) {
  std::string shown = Save<_TTablePjPhases, PjPhasesObject>([](PjPhasesObject& o) {
    o.PhaseId->SetAsString("P2");
    o.ItemCodeForDayTime->SetAsString("LAG");
    o.ItemCodeForOverTime->SetAsString("LAG");
  });
  EXPECT_TRUE(Has(shown, "Vörunúmer fyrir dagvinnutaxta er lagervara")) << shown;
  EXPECT_TRUE(Has(shown, "Vörunúmer fyrir yfirvinnutaxta er lagervara")) << shown;
  // Only OVK is stored, not OVK2, so the message is that the rate does not exist and not that it
  // is inactive.
  shown = Save<_TTablePjPhases, PjPhasesObject>([](PjPhasesObject& o) { o.ItemCodeForDayPay->SetAsString("OVK2"); });
  EXPECT_TRUE(Has(shown, "Slá verður inn verkþátt.")) << shown;
  EXPECT_TRUE(Has(shown, "Vörunúmer fyrir dagpeningataxta er ekki til.")) << shown;
  // A task with nothing filled in is accepted. The extra parentheses keep the comma between the
  // template arguments from splitting the macro's arguments.
  EXPECT_EQ((Save<_TTablePjTasks, PjTasksObject>([](PjTasksObject&) {})), "");

  shown = Save<_TTablePjJobPhaseLink, PJJobPhaseLinkObject>([](PJJobPhaseLinkObject& o) { o.PhaseId->SetAsString("P1"); });
  EXPECT_TRUE(Has(shown, "Slá verður inn verknúmer.")) << shown;
  // The two spaces are where the empty job number falls in the message: an empty number is
  // reported both as missing and as unknown.
  EXPECT_TRUE(Has(shown, "Verk  er ekki til")) << shown;

  _TTablePjJobPhaseLink link(db_.get());
  link.Open();
  link.Insert();
  link.Obj().JobNumber->SetAsString("V1");
  link.Obj().PhaseId->SetAsString("P1");
  EXPECT_EQ(link.Obj().Description->AsString(), "Uppsláttur");
  link.FieldByNameZv("ExtraDesc")->SetAsString("Steypt í tveimur áföngum\r\n");
  link.Post();
  // Post has written ExtraDesc as a memo keyed by 9745 and the link's record id, with the line
  // break at its end kept.
  EXPECT_EQ(GetGeMemo(*db_, 9745, link.Obj().RecordId->AsInteger(), 200, 0), "Steypt í tveimur áföngum\r\n");
  link.Insert();
  link.Obj().JobNumber->SetAsString("V1");
  // Above, setting PhaseId filled an empty Description from the phase. Here Description has to be
  // set first, to show that a text already there is not overwritten.
  link.Obj().Description->SetAsString("Eigin lýsing");
  link.Obj().PhaseId->SetAsString("P1");
  EXPECT_EQ(link.Obj().Description->AsString(), "Eigin lýsing");
  link.Cancel();

  // The link's delete takes its description along, and only its own.
  const int32_t id = link.Obj().RecordId->AsInteger();
  // This memo sits one record id past the link's own, so a delete that reached beyond its own id
  // would remove it and fail the last check.
  InsertUpdateGeMemo(*db_, 9745, id + 1, 200, 0, "Annar hlekkur", 0, nullptr);
  ASSERT_TRUE(link.Locate("JobNumber;PhaseId", {Variant("V1"), Variant("P1")}));
  link.Delete();
  EXPECT_FALSE(HasGeMemo(*db_, 9745, id, 200, 0));
  EXPECT_TRUE(HasGeMemo(*db_, 9745, id + 1, 200, 0));
}

}  // namespace
}  // namespace zv::testing

#include "lookups/project_lookups.h"
#include "lookups/view_id_registry.h"

namespace zv::testing {
namespace {

// With false as the last argument a missing group or posted journal is answered with false; with
// true, as for the journal line, the lookup raises an exception that names the keys searched for.
// V1 and P1 are stored but no link joins them here, so the link name is empty.
TEST_F(PjSetupTables, ProjectLookups) {
  EXPECT_FALSE(PjGroupExists(*db_, "G9", false));
  EXPECT_FALSE(PjJob_HasTasksLinked(*db_, "V1"));
  EXPECT_EQ(PjJobPhaseLinkName(*db_, "V1", "P1"), "");
  EXPECT_EQ(PjJobNumberOfJobRequest(*db_, "R1"), "");
  try {
    PjJournalLineExists(*db_, 12, 3, true);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("HeadId:12 SeqNo:3"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(PjPostedJournalExists(*db_, 1, false));
  db_->SetGeCtrlNumber(15, 0);
  EXPECT_EQ(PjJobTypeDescription(*db_, _cbDayTime, false), "Vinna");
  // Read while control number 15 is 0 and compared again once it is 1: the control changes the
  // day-time description and leaves this one alone.
  const std::string overtime = PjJobTypeDescription(*db_, 1, false);
  db_->SetGeCtrlNumber(15, 1);
  EXPECT_NE(PjJobTypeDescription(*db_, 0, false), "Vinna");
  EXPECT_EQ(PjJobTypeDescription(*db_, 1, false), overtime);
  for (int32_t viewId : {9728, 9737, 9738, 9745}) EXPECT_NE(FindViewIdLookup(viewId), nullptr) << viewId;
}

}  // namespace
}  // namespace zv::testing
