// The journal line's validation as one table of cases: each line's errors in rule order, framed
// with the journal and line, the first error's field, and the warnings that only come into a list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/db_error.h"
#include "tables/pj/pj_employee_tables.h"
#include "tests/tables/pj/pj_journal_world.h"

namespace zv::testing {
namespace {

// Runs one table of journal lines through validation and compares what is reported with what each
// case expects. The fixture adds to the shared project world the jobs, employee status, rate row,
// warehouse, phase and item that the refused lines trip over. The test opens a time journal and a
// cost journal, and for each case sets its control numbers, inserts a line, validates it and
// cancels it. Error text and field arrive through a handler that writes two shared strings, so
// these are cleared before each case; warnings come back in the list passed to Validate.
class PjJournalValidate : public PjJournalWorld {
protected:
  // The base SetUp has to run first, since it creates employee 8, whom the key search below must
  // find before his row can be edited.
  void SetUp() override {
    PjJournalWorld::SetUp();
    Job("LOK", "", 3);
    Job("NY", "", 0);
    Job("V3", "");
    _TTableGeEmpl employees(db_.get());
    employees.Open();
    employees.SetIndexNumber(1);
    ASSERT_TRUE(employees.Findkey({Variant(std::string("8"))}));
    employees.Edit();
    employees.Obj().Status->SetAsInteger(1);
    employees.Post();
    _TTablePjTaxCodes rates(db_.get());
    rates.Open();
    rates.Insert();
    rates.Obj().JobNumber->SetAsString("V3");
    // No item NOPE is stored, so the day-time rate looked up for job V3 leads to a code that
    // cannot be found. The job's row is used ahead of employee 7's own E-DV, which would have
    // passed.
    rates.Obj().ItemCodeForDayTime->SetAsString("NOPE");
    rates.Post();
    _TTableInWarehouse w(db_.get());
    w.Open();
    w.Insert();
    w.Obj().Code->SetAsString("BG2");
    w.Post();
    // A job demanding a phase, a department and a job request; a phase closed to billed jobs.
    _TTablePJJob jobs(db_.get());
    jobs.Open();
    jobs.Insert();
    jobs.Obj().Number->SetAsString("KRAF");
    jobs.Obj().JobStatus->SetAsInteger(1);
    jobs.Obj().PhaseRequired->SetAsBoolean(true);
    jobs.Obj().Dim1Required->SetAsBoolean(true);
    jobs.Obj().JobRequestRequired->SetAsBoolean(true);
    jobs.Post();
    _TTablePjPhases phases(db_.get());
    phases.Open();
    phases.Insert();
    phases.Obj().PhaseId->SetAsString("P3");
    phases.Obj().Inactive->SetAsBoolean(true);
    phases.Obj().InputOnTimeJobProhabited->SetAsBoolean(true);
    phases.Post();
    // Item has no parameter for Inactive, so OVIRK is stored first, then found again by its code
    // and edited. It is class 1, so the stock rules add no message to those about the inactive
    // item.
    Item("OVIRK", 1, 100, 40);
    _TTableINItems items(db_.get());
    items.Open();
    items.SetIndexNumber(1);
    ASSERT_TRUE(items.Findkey({Variant(std::string("OVIRK"))}));
    items.Edit();
    items.Obj().Inactive->SetAsBoolean(true);
    items.Post();
  }
};

TEST_F(PjJournalValidate, ALineIsRefusedWithEveryErrorInRuleOrder) {
  using Fill = std::function<void(PjJournalLineObject&)>;
  // Errors decides how a case runs as well as what it expects: an empty list makes the loop
  // validate the line a second time without a warning list. Field is then empty too.
  struct Case {
    const char* Name;
    int32_t Code;  // 0 time journal, 1 cost journal
    Fill Line;
    std::vector<std::pair<int32_t, int32_t>> Settings;  // control numbers for the case
    std::vector<std::string> Errors;                    // in this order; none: the line passes
    const char* Field;
    std::vector<std::string> Warnings;
  };
  auto day = [](double hours) { return [hours](PjJournalLineObject& o) { o.QuantityDayTime->SetAsFloat(hours); }; };
  auto item = [](const char* code, const char* warehouse, double quantity) {
    return [=](PjJournalLineObject& o) {
      o.ItemNumber->SetAsString(code);
      o.Warehouse->SetAsString(warehouse);
      o.QuantityItem->SetAsFloat(quantity);
    };
  };
  const std::string frame = ".  Dagbók: 7 Lína: 1";
  // Expected as a warning where a time line carries no hours, driving or day pay. Many cases enter
  // a single hour just to keep it out of the result.
  const std::vector<std::string> noWork{"Vantar að skrá dagv., yfirv., akstur eða dagpeninga í línu" + frame};
  const Case cases[] = {
      {"a sound time line", 0, day(8), {}, {}, "", {}},
      {"no job, no employee",
       0,
       [](PjJournalLineObject& o) {
         // The empty employee number yields four messages. The last one names employee 7, who is
         // the journal head's employee, as the line has none. JobNumber is still the reported
         // field, since its error comes first.
         o.JobNumber->SetAsString("");
         o.EmployeeNumber->SetAsString("");
         o.QuantityDayTime->SetAsFloat(8);
       },
       {},
       {"Verknúmer má ekki vanta" + frame, "Starfsmannsnúmer vantar á verkdagbókarlínu" + frame,
        "Starfsmaður er ekki til." + frame, "Starfsmannsnúmer á verkdagbókarlínu stemmir ekki við haus" + frame,
        "Dagvinnutaxti óskilgreindur fyrir starfsmann 7" + frame},
       "JobNumber",
       {}},
      {"an unknown job", 0, [](PjJournalLineObject& o) { o.JobNumber->SetAsString("V9"); }, {},
       {"Verk númer V9 er ekki til" + frame}, "JobNumber", noWork},
      {"a finished job", 0, [](PjJournalLineObject& o) { o.JobNumber->SetAsString("LOK"); }, {},
       {"Ekki hægt að skrá. Verk LOK er með stöðuna \"Lokið\"" + frame}, "JobNumber", noWork},
      {"a finished job allowed", 0, [](PjJournalLineObject& o) {
         o.JobNumber->SetAsString("LOK");
         o.QuantityDayTime->SetAsFloat(1);
       },
       {{22, 1}}, {}, "", {}},
      {"a job not started", 0, [](PjJournalLineObject& o) { o.JobNumber->SetAsString("NY"); }, {},
       {"Óleyfilegt að skrá á verk með stöðu \"Ekki hafið\"" + frame}, "JobNumber", noWork},
      {"unknown phase and task",
       0,
       [](PjJournalLineObject& o) {
         o.PhaseId->SetAsString("P9");
         o.TaskId->SetAsString("T9");
       },
       {},
       {"Verkþáttur P9 er ekki til" + frame, "Verkliður T9 er ekki til" + frame},
       "PhaseId",
       noWork},
      {"a day after the journal", 0, [](PjJournalLineObject& o) {
         o.JournalDate->SetAsDate(PackDayMounthYear(1, 4, 2026));
         o.QuantityDayTime->SetAsFloat(1);
       },
       {}, {"Dagsetning 01.04.2026 er ekki innan gildistíma verkdagbókar" + frame}, "JournalDate", {}},
      {"a day before the journal", 0, [](PjJournalLineObject& o) {
         // 2026 is no leap year, so 28 February is the day just before the journal's first.
         // Together with 1 April above and the two boundary cases below, it pins both ends of the
         // period as inclusive.
         o.JournalDate->SetAsDate(PackDayMounthYear(28, 2, 2026));
         o.QuantityDayTime->SetAsFloat(1);
       },
       {}, {"Dagsetning 28.02.2026 er ekki innan gildistíma verkdagbókar" + frame}, "JournalDate", {}},
      {"the journal's first day", 0, [](PjJournalLineObject& o) {
         o.JournalDate->SetAsDate(PackDayMounthYear(1, 3, 2026));
         o.QuantityDayTime->SetAsFloat(1);
       },
       {}, {}, "", {}},
      {"the journal's last day", 0, [](PjJournalLineObject& o) {
         o.JournalDate->SetAsDate(PackDayMounthYear(31, 3, 2026));
         o.QuantityDayTime->SetAsFloat(1);
       },
       {}, {}, "", {}},
      {"another employee's line", 0, [](PjJournalLineObject& o) {
         o.EmployeeNumber->SetAsString("8");
         o.QuantityItem->SetAsFloat(1);
       },
       {},
       {"Starfsmannsnúmer á verkdagbókarlínu stemmir ekki við haus" + frame,
        "Óleyfilegt að skrá einingar í tímaskráningardagbók" + frame},
       "EmployeeNumber",
       {"Starfsmaður 8 er ekki með stöðu \"Virkur\"" + frame,
        "Vantar að skrá dagv., yfirv., akstur eða dagpeninga í línu" + frame}},
      {"driving without a rate", 0, [](PjJournalLineObject& o) {
         o.QuantityDayTime->SetAsFloat(8);
         o.QuantityDriveTime->SetAsFloat(20);
         // Employee 7 has a driving code only in ItemCodeForDriveKm, which does not serve
         // DriveUnit 1, so the 20 driven find no rate while the 8 hours do.
         o.DriveUnit->SetAsInteger(1);
       },
       {}, {"Aksturstaxti óskilgreindur fyrir starfsmann 7" + frame}, "QuantityDriveTime", {}},
      {"a typed rate is checked alone", 0, [](PjJournalLineObject& o) {
         // The same 20 with DriveUnit 1 lacks a rate in the case above. Here the typed item stands
         // in for the looked-up rates, so the one error is about the item itself, which is a stock
         // item.
         o.ItemNumber->SetAsString("VARA");
         o.QuantityDriveTime->SetAsFloat(20);
         o.DriveUnit->SetAsInteger(1);
       },
       {{54, 1}}, {"Dagvinnutaxti VARA má ekki vera lagervara" + frame}, "ItemNumber", {}},
      {"an unknown typed rate stands alone", 0, [](PjJournalLineObject& o) {
         o.ItemNumber->SetAsString("NOPE");
         o.QuantityDayTime->SetAsFloat(1);
       },
       {{54, 1}}, {"Innslegin taxti/vörunúmer NOPE er ekki til" + frame}, "ItemNumber", {}},
      {"an unknown rate stands alone", 0, [](PjJournalLineObject& o) {
         o.JobNumber->SetAsString("V3");
         o.QuantityDayTime->SetAsFloat(1);
       },
       {}, {"Dagvinnutaxti NOPE er ekki til" + frame}, "QuantityDayTime", {}},
      {"a job's demands", 0, [](PjJournalLineObject& o) {
         o.JobNumber->SetAsString("KRAF");
         o.QuantityDayTime->SetAsFloat(1);
       },
       {{148, 1}},
       {"Verkþáttur er skilyrtur fyrir verk KRAF" + frame, "Deild er skilyrt fyrir verk KRAF" + frame,
        "Verður að skrá verkbeiðni á þetta verk" + frame},
       "PhaseId", {}},
      {"an unknown job request", 0, [](PjJournalLineObject& o) {
         o.JobRequestId->SetAsString("999");
         o.QuantityDayTime->SetAsFloat(1);
       },
       {{148, 1}}, {"Verkbeiðni 999 er ekki til" + frame}, "JobRequestId", {}},
      {"an inactive phase closed to billed jobs", 0, [](PjJournalLineObject& o) {
         o.PhaseId->SetAsString("P3");
         o.QuantityDayTime->SetAsFloat(1);
       },
       {},
       {"Ekki leyft að skrá verkþátt \"P3\" sem er óvirkur" + frame,
        "Ekki leyft að skrá verkþátt á reikningsverk" + frame},
       "PhaseId", {}},
      {"an employee not active", 0, [](PjJournalLineObject& o) {
         o.EmployeeNumber->SetAsString("8");
         o.QuantityDayTime->SetAsFloat(1);
         // Employee 8 has no day-time rate code, so a rate is typed to keep a missing-rate error
         // out of the result.
         o.ItemNumber->SetAsString("E-DV");
       },
       {{54, 1}}, {"Starfsmannsnúmer á verkdagbókarlínu stemmir ekki við haus" + frame}, "EmployeeNumber",
       {"Starfsmaður 8 er ekki með stöðu \"Virkur\"" + frame}},
      {"unknown unit and currency", 0, [](PjJournalLineObject& o) {
         o.QuantityDayTime->SetAsFloat(1);
         o.UnitCode->SetAsString("XX");
         o.CurrencyCode->SetAsString("XXX");
       },
       {}, {"Einingin XX er ekki til" + frame, "Gjaldmiðillinn XXX er ekki til" + frame}, "UnitCode", {}},
      {"a date before the window", 0, day(1), {{70, 1}, {71, static_cast<int32_t>(PackDayMounthYear(16, 3, 2026))},
                                                {79, static_cast<int32_t>(PackDayMounthYear(31, 12, 2026))}},
       {"Ekki leyfilegt að slá inn svo gamla dagsetningu 15.03.2026" + frame}, "JournalDate", {}},
      {"nothing done and no text", 0, [](PjJournalLineObject& o) { o.Text->SetAsString(""); }, {}, {}, "",
       {"Enginn texti (vinnulýsing) skráð í línu" + frame,
        "Vantar að skrá dagv., yfirv., akstur eða dagpeninga í línu" + frame}},
      {"a sound item line", 1, item("VARA", "BG1", 2), {}, {}, "", {}},
      {"a date after the cost window", 1, item("VARA", "BG1", 2),
       {{80, 1}, {81, static_cast<int32_t>(PackDayMounthYear(1, 1, 2026))},
        {82, static_cast<int32_t>(PackDayMounthYear(14, 3, 2026))}},
       {"Ekki leyfilegt að slá inn svo nýja dagsetningu 15.03.2026" + frame}, "JournalDate", {}},
      {"a service needs no stock row", 1, item("THJ", "BG2", 2), {}, {}, "", {}},
      {"a stock item in a warehouse without it", 1, item("VARA", "BG2", 2), {},
       {"Vörunúmer VARA er ekki til í birgðageymslu BG2" + frame}, "ItemNumber", {}},
      {"no warehouse", 1, item("VARA", "", 2), {}, {"Birgðageymslu má ekki vanta í línu" + frame}, "Warehouse", {}},
      {"an unknown warehouse", 1, item("VARA", "XX", 0), {}, {"Birgðageymslan XX er ekki til" + frame}, "Warehouse",
       {"Vantar að skrá úttekið magn af lager í verkdagbókarlínu" + frame}},
      {"an unknown item", 1, item("NOPE", "BG1", 1), {},
       {"Vörunúmer NOPE er ekki til." + frame, "Innslegin taxti/vörunúmer NOPE er ekki til" + frame}, "ItemNumber",
       // the unknown item's description, none, replaced the text
       {"Enginn texti (vinnulýsing) skráð í línu" + frame}},
      {"an inactive item", 1, item("OVIRK", "BG1", 1), {},
       {"Vörunúmer OVIRK er óvirkt" + frame, "Innslegin taxti/vörunúmer OVIRK er óvirkt" + frame}, "ItemNumber", {}},
      {"hours in a cost journal", 1, [](PjJournalLineObject& o) {
         o.ItemNumber->SetAsString("VARA");
         o.Warehouse->SetAsString("BG1");
         o.QuantityItem->SetAsFloat(1);
         o.QuantityOverTime->SetAsFloat(2);
       },
       {}, {"Óleyfilegt að skrá yfirvinnutíma í kostnaðarskráningardagbók" + frame}, "QuantityOverTime", {}},
  };
  // The handler does nothing, yet it has to be attached: with a display present the messages are
  // gathered and shown together, which is how one case can expect several errors.
  db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
  // One journal of each kind serves every case: the lines are never stored.
  _TTablePjJournalHead heads[2] = {_TTablePjJournalHead(db_.get()), _TTablePjJournalHead(db_.get())};
  _TTablePjJournalLine lines[2] = {_TTablePjJournalLine(db_.get()), _TTablePjJournalLine(db_.get())};
  std::string shown, field;
  for (int32_t code : {0, 1}) {
    OpenJournal(heads[code], lines[code], code);
    lines[code].OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField* f) {
      shown = text;
      field = f == nullptr ? "" : f->FieldName();
    };
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (auto [number, value] : c.Settings) db_->SetGeCtrlNumber(number, value);
    _TTablePjJournalLine& line = lines[c.Code];
    // The handler is not called for a line that passes, so text left from the case before would be
    // read as this case's errors.
    shown.clear();
    field.clear();
    NewLine(line, c.Line);
    std::vector<std::string> warnings;
    try {
      line.Validate(&warnings);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // Without a list warnings are skipped.
    if (c.Errors.empty()) EXPECT_NO_THROW(line.Validate(nullptr));
    // Cancelling discards the line before the next Insert, so no case meets rows of an earlier
    // one.
    line.Cancel();
    // The controls go back to 0, not to their earlier value. A case that used 19 or 20, which the
    // world sets to 1, would leave phases or tasks switched off for the cases after it.
    for (auto [number, value] : c.Settings) db_->SetGeCtrlNumber(number, 0);
    std::vector<std::string> errors;
    // Splits the text at line breaks and drops empty pieces. For A, break, B, break, which is 4
    // characters, the first round takes 0 to 1 and the second 2 to 3; the start is then 4, the
    // size, and the loop ends. A last piece without a break runs to the end of the text.
    for (size_t at = 0, end; at < shown.size(); at = end + 1) {
      end = shown.find('\n', at);
      if (end == std::string::npos) end = shown.size();
      if (end > at) errors.push_back(shown.substr(at, end - at));
    }
    EXPECT_EQ(errors, c.Errors);
    EXPECT_EQ(field, c.Field);
    EXPECT_EQ(warnings, c.Warnings);
  }
  db_->OnShowValidateErrorEvent = nullptr;
}

}  // namespace
}  // namespace zv::testing
