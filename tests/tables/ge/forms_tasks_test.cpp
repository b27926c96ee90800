// Company reports, tasks and forms: HasReport and the delete with the stored bodies, one task
// per type, form numbers from their series, the form scans and the slip-form set-up.
#include "tables/ge/forms_tasks.h"

#include <gtest/gtest.h>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "vocabulary/combo_values.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

// Exercises the report, task and form tables by writing rows through one table object and reading
// them back, mostly through another. Two helpers post a single row and leave errors to the caller:
// AddForm hands back the id the row ended up with, and AddTask lets a refusal escape as an
// exception. Tables opened in a test share the database in db_, so rows pile up as the test runs,
// and the order of the calls decides the later numbers, counts and refusals.
class FormsAndTasks : public CompanyTest {
protected:
  int32_t AddForm(int32_t group, int32_t formId, int slipType, bool disabled, bool ask) {
    _TTableGeForms f(db_.get());
    f.Open();
    f.Insert();
    f.Obj().FormGroupId->SetAsInteger(group);
    f.Obj().FormId->SetAsInteger(formId);
    f.Obj().SlipType->SetAsInteger(slipType);
    f.Obj().IsDisabled->SetAsBoolean(disabled);
    f.Obj().AskBeforePrinting->SetAsBoolean(ask);
    f.Obj().Description->SetAsString("Reikningur");
    f.Post();
    // Read after Post, so the caller gets the id the row finally holds: a passed 500 stays 500,
    // while a passed 0 comes back as a number above 0.
    return f.Obj().FormId->AsInteger();
  }

  void AddTask(int type, const std::string& description) {
    _TTableGeTasks t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().TaskType->SetAsInteger(type);
    t.Obj().Description->SetAsString(description);
    t.ValidatePost();
  }
};

TEST_F(FormsAndTasks, AReportShowsWhetherABodyIsStoredAndGoesWithIt) {
  {
    _TTableGeReports r(db_.get());
    r.Open();
    for (int n : {1, 2}) {
      r.Insert();
      r.Obj().Number->SetAsInteger(n);
      r.Obj().Name->SetAsString("Skýrsla");
      r.Post();
    }
    _TTableGeReportsBlob b(db_.get());
    b.Open();
    b.Insert();
    // Report 2 alone gets a body, which leaves report 1 as the counter-case for HasReport.
    b.Obj().ReportNumber->SetAsInteger(2);
    b.Post();
  }
  _TTableGeReports r(db_.get());
  r.Open();
  r.SetIndexNumber(2);  // Number
  ASSERT_TRUE(r.Findkey({Variant(1)}));
  EXPECT_FALSE(r.FieldByNameZv("HasReport")->AsBoolean());
  EXPECT_EQ(r.FieldByNameZv("HasReport")->DisplayLabel(), "Hefur skýrslu");
  r.Delete();
  ASSERT_TRUE(r.Findkey({Variant(2)}));
  EXPECT_TRUE(r.FieldByNameZv("HasReport")->AsBoolean());
  r.Delete();
  _TTableGeReportsBlob b(db_.get());
  b.Open();
  // The one body belonged to report 2, so an empty table here means that deleting the report took
  // its body along.
  b.First();
  EXPECT_TRUE(b.Eof());
}

TEST_F(FormsAndTasks, ATaskTypeIsTakenOnceAndATaskNeedsTypeAndDescription) {
  AddTask(16, "Lyfseðlar");
  // Turns a refusal into its text. An empty answer means the task was stored, and the searches
  // below then fail because no text is found in it.
  auto refusal = [&](int type, const std::string& description) {
    try {
      AddTask(type, description);
    } catch (const EzvDatabaseError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  const std::string taken = refusal(16, "Aftur");
  EXPECT_NE(taken.find("Það er til verkefni af tegundinni " + GetComboValuesByKey(482, 16) + "."),
            std::string::npos)
      << taken;
  // Type 0 counts as no type at all, although a description is given.
  EXPECT_NE(refusal(0, "x").find("Það verður að skilgreina tegund verkefnis."), std::string::npos);
  // Type 19 is still free and valid, so the missing description is what gets the task refused.
  EXPECT_NE(refusal(19, "").find("Það verður að fylla út lýsingu"), std::string::npos);
  // The task itself saved again is no second task of its type.
  _TTableGeTasks t(db_.get());
  t.Open();
  // The type 16 task is the one that was accepted above, so First lands on it.
  t.First();
  t.Edit();
  t.Obj().Description->SetAsString("Lyfseðlar frá apótekum");
  EXPECT_NO_THROW(t.ValidatePost());
}

TEST_F(FormsAndTasks, FormsNumberThemselvesAndTheScansFindEnabledForms) {
  // An id of 0 asks for the next number. The second form gets the first's number plus one even
  // though it is disabled.
  const int32_t first = AddForm(14, 0, 5, false, false);
  const int32_t second = AddForm(14, 0, 5, true, true);
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(AddForm(14, 500, 3, false, true), 500);
  _TTableGeForms f(db_.get());
  f.Open();
  EXPECT_TRUE(f.HasForm(14, 5, ""));
  EXPECT_FALSE(f.HasForm(14, 5, "AskBeforePrinting"));  // only the disabled one asks
  // Form 500 is enabled and asks, so both conditions meet in one row.
  EXPECT_TRUE(f.HasForm(14, 3, "AskBeforePrinting"));
  EXPECT_FALSE(f.HasForm(15, 5, ""));
  // A name that names no field is refused in words, with or without forms in the group.
  for (int32_t group : {14, 15}) {
    try {
      f.HasForm(group, 5, "AskBeforePrintingX");
      ADD_FAILURE() << "an unknown field was taken in group " << group;
    } catch (const EzvDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("AskBeforePrintingX"), std::string::npos) << e.what();
    }
  }
  // No form yet is of type 5, enabled and asking at once: the first does not ask, the second is
  // disabled and form 500 is of type 3. The form added next has all three and turns the answer.
  EXPECT_FALSE(f.PrintClaimWithInvoice());
  AddForm(14, 0, 5, false, true);
  EXPECT_TRUE(f.PrintClaimWithInvoice());
  std::unique_ptr<TzvSlipFormSetupList> list;
  f.LoadGeformsToList(14, list);
  ASSERT_TRUE(list);
  // The four are the two numbered forms, form 500 and the one just added; the disabled form is
  // listed too.
  EXPECT_EQ(list->size(), 4u);
  // The load has to leave the table on index 1 and without a range, or a caller that goes on
  // reading would see a narrowed or reordered table.
  EXPECT_EQ(f.IndexNumber(), 1);
  f.First();
  EXPECT_FALSE(f.Eof());  // no range left behind
}

TEST_F(FormsAndTasks, TheSetUpOfAFormTakesItsDescriptionFileMask) {
  // The key ends in the form id padded to six digits, so form 12 reads FORM_000012.
  db_->SetGeCtrlStringEx("VDFM-FORM_000012", "C:\\Forms\\*.frm");
  AddForm(14, 12, 5, false, false);
  _TTableGeForms f(db_.get());
  f.Open();
  f.SetIndexNumber(2);
  ASSERT_TRUE(f.Findkey({Variant(12)}));
  TzvSetupSlipFormSetupRec rec;
  f.AssignTo(rec);
  EXPECT_EQ(rec.TheId, 12);
  EXPECT_EQ(rec.FormGroupId, 14);
  EXPECT_EQ(rec.SlipType, 5);
  EXPECT_EQ(rec.Description, "Reikningur");
  EXPECT_EQ(rec.TheVirtualDescFileMask, "C:\\Forms\\*.frm");
  // Compares the two flags with each other, so the test holds for either default as long as they
  // stay opposites.
  EXPECT_EQ(rec.UseWindowsDriver, !rec.DirectPrint);
}

}  // namespace
}  // namespace zv::testing
