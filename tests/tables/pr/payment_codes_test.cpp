// Payment codes: the reserved code ranges, the statement box, the system codes' delete guard,
// the fixed lines' description and the folder of the reference copy.
#include "tables/pr/pr_payment_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/message_boxes.h"
#include "lookups/payroll_lookups.h"
#include "tables/pr/pr_pay_run_journals.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tests/tables/ge/ge_fixture.h"

namespace zv::testing {
namespace {

// The sizes are pinned exactly, so a field added to or dropped from one of these layouts fails
// here until the number is changed with it.
TEST(PrPaymentCodeLayouts, FieldCounts) {
  EXPECT_EQ(kPrGeneralPaymentCodeLayout.Fields.size(), 30u);
  EXPECT_EQ(kPrPenLabPaymentCodeLayout.Fields.size(), 29u);
  EXPECT_EQ(kPrOtherPaymentCodeLayout.Fields.size(), 24u);
  EXPECT_EQ(kPrFixedPaymentCodesLayout.Fields.size(), 23u);
}

// The folder is joined as paths, and the country code must be two letters: anything else could
// name a folder outside the reference data.
TEST(PrPaymentCodeReference, FolderOfTheCountrysPayrollData) {
  EXPECT_EQ(PayrollReferenceFolder("/inst/EmptyDB", "IS"), "/inst/EmptyDB/Company/IS/Payroll");
  // A root that already ends in a slash gives the same single separator as one without.
  EXPECT_EQ(PayrollReferenceFolder("/inst/EmptyDB/", "GB"), "/inst/EmptyDB/Company/GB/Payroll");
  // The settings write folders with backslashes: read as a path, not as a name holding one.
  EXPECT_EQ(PayrollReferenceFolder("/inst/system\\emptyDB\\", "IS"), "/inst/system/emptyDB/Company/IS/Payroll");
  // Length alone does not decide: "..", "1S" and "I/" are two characters long and must still
  // throw, while "", "I" and "ISL" fail on length.
  for (const char* bad : {"", "I", "ISL", "..", "1S", "I/"})
    EXPECT_THROW(PayrollReferenceFolder("/inst/EmptyDB", bad), std::exception) << bad;
}

// Collects the text of each message box in place of showing it, so that a test can check both what
// was said and how many times.
class PaymentCodes : public GeTableTest {
protected:
  void SetUp() override {
    GeTableTest::SetUp();
    IsRunInControlCenterService = true;
    OnRunMsgDialog = [this](const std::string& text, TMsgDlgType) { boxes_.push_back(text); };
  }
  // The callback captures this fixture and, like the service flag, is a global that outlives it.
  // Both are put back before the base teardown; a box raised in a later test would otherwise be
  // pushed into a destroyed vector.
  void TearDown() override {
    OnRunMsgDialog = nullptr;
    IsRunInControlCenterService = false;
    GeTableTest::TearDown();
  }
  // Texts in the order they were raised. Each test gets a fixture object of its own, so the list
  // starts empty.
  std::vector<std::string> boxes_;
};

// The reserved range is tested at both ends (100 and 220) and just outside them (99 and 221).
// "1A0" shows that a three-character code starting with 1 is caught without being a number, and
// "1000" that a longer one is not.
TEST_F(PaymentCodes, GeneralCodeRules) {
  struct Case {
    const char* Code;
    const char* Box;
    const char* Message;  // "" passes
    int Count;            // times the message occurs
  };
  const Case cases[] = {
      {"100", "", "Númer 100 - 220 eru frátekin fyrir kerfisliði.", 1},
      {"150", "", "Númer 100 - 220 eru frátekin fyrir kerfisliði.", 1},
      {"220", "", "Númer 100 - 220 eru frátekin fyrir kerfisliði.", 1},
      {"1A0", "", "Númer 100 - 220 eru frátekin fyrir kerfisliði.", 1},
      // Three characters, not three bytes: "1Á" is two, "1Á0" three.
      {"1Á", "", "", 0},
      {"1Á0", "", "Númer 100 - 220 eru frátekin fyrir kerfisliði.", 1},
      {"", "", "Slá verður inn númer.", 1},
      {"99", "", "", 0},
      {"221", "", "", 0},
      {"1000", "", "", 0},
      {"300", "1A", "Launamiðareitur verður að vera tveggja eða þriggja stafa tala.", 1},
      {"301", "1234", "Launamiðareitur verður að vera tveggja eða þriggja stafa tala.", 1},
      // Without a validation display the first broken rule raises alone.
      {"302", "AB", "Launamiðareitur verður að vera tveggja eða þriggja stafa tala.", 1},
      {"303", "123", "", 0},
  };
  for (const Case& c : cases) {
    // Description is filled in for each case, leaving the code and the statement box as the only
    // values that vary.
    const std::string message = PostRow<_TTablePrGeneralPaymentCode>(*db_, [&](PrGeneralPaymentCodeObject& o) {
      o.Code->SetAsString(c.Code);
      o.Description->SetAsString("Dagvinna");
      o.RSK201Field->SetAsString(c.Box);
    });
    // A passing case wants no message whatever, not just the absence of the reserved-range or box
    // text.
    if (c.Count == 0) {
      EXPECT_EQ(message, "") << c.Code;
      continue;
    }
    int count = 0;
    // Counts the occurrences of the expected text, resuming one character after each hit until
    // find gives npos. A message holding the text twice gives 2 and fails, so a rule reported
    // twice over is noticed.
    for (size_t at = message.find(c.Message); at != std::string::npos; at = message.find(c.Message, at + 1)) ++count;
    EXPECT_EQ(count, c.Count) << c.Code << ": " << message;
  }
}

// Only two-digit codes from 10 to 99 are reserved here: "05" lies below the range, "AB" has the
// length but no digits, and "100" is a digit too long.
TEST_F(PaymentCodes, PensionAndUnionCodeRules) {
  struct Case {
    const char* Code;
    bool Refused;
  };
  const Case cases[] = {{"05", false}, {"AB", false}, {"10", true}, {"99", true}, {"100", false}};
  for (const Case& c : cases) {
    const std::string message = PostRow<_TTablePrPenLabPaymentCode>(*db_, [&](PrPenLabPaymentCodeObject& o) {
      o.Code->SetAsString(c.Code);
      o.Description->SetAsString("Lífeyrissjóður");
    });
    EXPECT_EQ(Contains(message, "Númer 10 - 99 eru frátekin fyrir kerfisliði."), c.Refused) << c.Code << message;
  }
  // A system code that the company does not have cannot be made through the table.
  const std::string message = PostRow<_TTablePrPenLabPaymentCode>(*db_, [&](PrPenLabPaymentCodeObject& o) {
    // 11 lies inside the reserved range, but with SystemCode set the refusal expected is the one
    // about system codes, not the one about the range.
    o.Code->SetAsString("11");
    o.SystemCode->SetAsBoolean(true);
  });
  EXPECT_TRUE(Contains(message, "Launaliður er kerfisliður og breytingar eru ekki leyfðar.")) << message;
}

TEST_F(PaymentCodes, ASystemCodeIsNeverDeletedAndFixedLinesTakeTheDescription) {
  _TTablePrGeneralPaymentCode t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Code->SetAsString("500");
  t.Obj().Description->SetAsString("Bónus");
  t.Obj().SystemCode->SetAsBoolean(true);
  t.Post();
  std::string text;
  // CanDelete answers for the current record and puts the reason for a refusal in its argument.
  // Here the record is the row just posted.
  EXPECT_FALSE(t.CanDelete(text));
  EXPECT_EQ(text, "Launaliður 500 er kerfisliður sem má ekki fella.");
  // Clearing the flag on the same row makes it deletable, which shows that the flag and not the
  // code number held it back.
  t.Edit();
  t.Obj().SystemCode->SetAsBoolean(false);
  t.Post();
  EXPECT_TRUE(t.CanDelete(text));

  _TTablePrFixedPaymentCodes lines(db_.get());
  lines.Open();
  lines.Insert();
  lines.Obj().HeadId->SetAsInteger(7);
  // Assigning the code is enough to fetch the description; the row is not posted and is cancelled
  // at the end.
  lines.Obj().GeneralPaymentCode->SetAsString("500");
  EXPECT_EQ(lines.Obj().Description->AsString(), "Bónus");
  // An unknown code must empty the description. If the old text stayed, the line would show
  // "Bónus" beside code 501.
  lines.Obj().GeneralPaymentCode->SetAsString("501");
  EXPECT_EQ(lines.Obj().Description->AsString(), "");
  lines.Cancel();
  EXPECT_TRUE(PrGeneralPaymentCodeExists(*db_, "500", false));
  EXPECT_FALSE(PrOtherPaymentCodeExists(*db_, "901"));
}

// The repair makes what is missing, says so while no pay run was posted, and makes nothing twice.
TEST_F(PaymentCodes, RepairOfTheSystemCodes) {
  // Starts at a value no count can have, so a call that failed to write the number made would
  // show.
  int made = -1;
  // The result tells whether the message was shown, not whether codes were made: the last call
  // below makes one code and still returns false, because a pay run has been posted.
  EXPECT_TRUE(DetectAndRepairMissingPayrollSystemCodes(*db_, &made));
  EXPECT_EQ(made, 8);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "Stofnaðir voru 8 kerfislaunaliðir \nÞú þarf að yfirfara upplýsingar í "
                       "\"Launauppsetning/Bókhaldstenging\" í flipanum \"Aðrir launaliðir\"");
  EXPECT_EQ(PrOtherPaymentCodeDescription(*db_, "915"), "Útborgað reiknað endurgjald");
  EXPECT_FALSE(PrOtherPaymentCodeExists(*db_, "917"));
  EXPECT_FALSE(DetectAndRepairMissingPayrollSystemCodes(*db_, &made));
  EXPECT_EQ(made, 0);
  // With financial-sector tax on, only 917 is missing.
  db_->SetGeCtrlNumber(132, 1);
  EXPECT_TRUE(DetectAndRepairMissingPayrollSystemCodes(*db_, &made));
  EXPECT_EQ(made, 1);
  // A company with posted pay runs gets its codes without the message.
  _TTablePrPostedPayRunJournal journal(db_.get());
  journal.Open();
  journal.Insert();
  journal.Obj().Year->SetAsString("2026");
  journal.Obj().Number->SetAsInteger(1);
  journal.Post();
  _TTablePrOtherPaymentCode codes(db_.get());
  codes.Open();
  // Findkey searches by the index in use, so the index by code has to be chosen before looking up
  // "901".
  codes.SetIndexNumber(kPrPaymentCodeByCode);
  ASSERT_TRUE(codes.Findkey({Variant("901")}));
  codes.Delete();
  EXPECT_FALSE(DetectAndRepairMissingPayrollSystemCodes(*db_, &made));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(PrOtherPaymentCodeExists(*db_, "901"));
  // Two boxes in all: one for the eight codes and one for 917. Neither the call that made nothing
  // nor the one after the posted pay run added any.
  EXPECT_EQ(boxes_.size(), 2u);
}

// A code once on a pay slip, open or posted, keeps its kind (general) or payer (pension and
// union) and cannot be deleted; a line of the other kind of code does not count.
TEST_F(PaymentCodes, ACodeUsedOnAPaySlipKeepsItsKindAndStays) {
  // One counter serves the posted and the open lines alike, so no two lines under head 1 share a
  // sequence number.
  int sequence = 0;
  // The table is passed as auto& because posted and open lines are different classes with the same
  // field names.
  auto addLine = [&](auto& lines, const char* code, int type) {
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(1);
    lines.Obj().SequenceNumber->SetAsInteger(++sequence);
    lines.Obj().PaymentCode->SetAsString(code);
    lines.Obj().TypeOfPaymentCode->SetAsInteger(type);
    lines.Post();
  };
  _TTablePrPostedPaySlipLine posted(db_.get());
  addLine(posted, "400", kPrGeneralPaymentCode);
  _TTablePrPaySlipLine open(db_.get());
  addLine(open, "401", kPrPenLabPaymentCode);
  addLine(open, "05", kPrPenLabPaymentCode);
  struct Search {
    const char* Code;
    bool General;
    bool Found;
  };
  // Each of the two codes is sought as both kinds. 400 is on a posted line as a general code and
  // 401 on an open line as a pension code, so each is found only as the kind its line carries.
  const Search searches[] = {{"400", true, true}, {"401", true, false}, {"401", false, true}, {"400", false, false}};
  for (const Search& q : searches) {
    TPayslipLineScanner scanner(db_.get());
    // found starts as the opposite of the expected answer, so the scanner has to write it; a
    // search that left it alone would fail in either direction.
    bool finished = false, found = !q.Found;
    if (q.General)
      scanner.SearchForGenPaymCode(q.Code, finished, found);
    else
      scanner.SearchForPenLabCode(q.Code, finished, found);
    EXPECT_TRUE(finished);
    EXPECT_EQ(found, q.Found) << q.Code << q.General;
  }
  // A new general code counts as a change of kind.
  std::string message = PostRow<_TTablePrGeneralPaymentCode>(*db_, [](PrGeneralPaymentCodeObject& o) {
    o.Code->SetAsString("400");
    o.Description->SetAsString("Yfirvinna");
  });
  EXPECT_TRUE(Contains(message, "Launaliður 400 hefur verið notaður. Þá má ekki breyta um tegund.")) << message;
  _TTablePrGeneralPaymentCode general(db_.get());
  general.Open();
  // 401 is on a slip only as a pension code, and 402 is on none until its line is added further
  // down.
  for (const char* code : {"401", "402"}) {
    general.Insert();
    general.Obj().Code->SetAsString(code);
    general.Obj().Description->SetAsString("Yfirvinna");
    general.Post();
  }
  std::string why;
  general.SetIndexNumber(kPrPaymentCodeByCode);
  ASSERT_TRUE(general.Findkey({Variant("401")}));
  EXPECT_TRUE(general.CanDelete(why)) << why;
  ASSERT_TRUE(general.Findkey({Variant("402")}));
  // The line is posted through another table object after the code has been found, so CanDelete
  // has to look at the slip lines when it is called.
  addLine(posted, "402", kPrGeneralPaymentCode);
  EXPECT_FALSE(general.CanDelete(why));
  EXPECT_EQ(why, "Launaliður 402 hefur verið notaður. Ekki hægt að fella.");
  // A stored pension code on a pay slip keeps who pays it.
  _TTablePrPenLabPaymentCode penLab(db_.get());
  penLab.Open();
  penLab.Insert();
  penLab.Obj().Code->SetAsString("05");
  penLab.Obj().Description->SetAsString("Lífeyrissjóður");
  penLab.Post();
  penLab.Edit();
  // The row was stored with PaidBy untouched; this makes the edit a change of payer, which is what
  // the rule forbids once the code is on a slip.
  penLab.Obj().PaidBy->SetAsInteger(1);
  try {
    penLab.Validate(nullptr);
    ADD_FAILURE() << "payer changed";
  } catch (const std::exception& e) {
    EXPECT_TRUE(Contains(e.what(), "Launaliður 05 hefur verið notaður. Þá má ekki breyta um greitt af.")) << e.what();
  }
  penLab.Cancel();
}

// A code a pay slip names, open or posted, is neither renumbered nor deleted by the table's own
// delete (callers that never ask CanDelete among them); an unused pension code goes with its
// ledger-account rows.
TEST_F(PaymentCodes, ACodeAPaySlipNamesIsNeitherRenumberedNorDeleted) {
  int sequence = 0;
  auto addLine = [&](auto& lines, const char* code, int type) {
    lines.Open();
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(1);
    lines.Obj().SequenceNumber->SetAsInteger(++sequence);
    lines.Obj().PaymentCode->SetAsString(code);
    lines.Obj().TypeOfPaymentCode->SetAsInteger(type);
    lines.Post();
  };
  // Passes only if the action throws and the error contains the text, so part of a message is
  // enough. An action that returns normally is recorded as a failure.
  auto refused = [](auto&& action, const std::string& text) {
    try {
      action();
      ADD_FAILURE() << "not refused: " << text;
    } catch (const std::exception& e) {
      EXPECT_TRUE(Contains(e.what(), text)) << e.what();
    }
  };
  // Rows with the same type and code id lie together in this index, so the count starts at the
  // nearest match and stops when either value changes. With no such row the loop ends at once and
  // gives 0.
  auto accountRows = [&](int type, int32_t codeId) {
    _TTablePrPaymentCodeAccount accounts(db_.get());
    accounts.Open();
    accounts.SetIndexNumber(kPrAccountByCode);
    int count = 0;
    accounts.FindNearest({Variant(type), Variant(codeId)}, false);
    while (!accounts.Eof() && accounts.Obj().TypeOfPaymentCode->AsInteger() == type &&
           accounts.Obj().PaymentCodeId->AsInteger() == codeId) {
      ++count;
      accounts.Next();
    }
    return count;
  };
  auto addAccountRow = [&](int type, int32_t codeId) {
    _TTablePrPaymentCodeAccount accounts(db_.get());
    accounts.Open();
    accounts.Insert();
    accounts.Obj().TypeOfPaymentCode->SetAsInteger(type);
    accounts.Obj().PaymentCodeId->SetAsInteger(codeId);
    accounts.Obj().DebetAccount->SetAsString("1000");
    accounts.Post();
  };
  // One code is named on a posted line and the other on an open one, so both line tables are
  // covered by the refusals below.
  _TTablePrPostedPaySlipLine posted(db_.get());
  addLine(posted, "402", kPrGeneralPaymentCode);
  _TTablePrPaySlipLine open(db_.get());
  addLine(open, "05", kPrPenLabPaymentCode);

  _TTablePrGeneralPaymentCode general(db_.get());
  general.Open();
  general.Insert();
  general.Obj().Code->SetAsString("402");
  general.Obj().Description->SetAsString("Yfirvinna");
  // The slip line naming 402 is already there, and a plain Post still stores the new code. What is
  // refused from here on is changing or deleting it.
  general.Post();
  general.Edit();
  general.Obj().Code->SetAsString("403");
  refused([&] { general.Post(); }, "Launaliður 402 hefur verið notaður.");
  // The refused Post leaves the edit pending, so it is dropped before the index is changed and the
  // row looked up again.
  general.Cancel();
  general.SetIndexNumber(kPrPaymentCodeByCode);
  ASSERT_TRUE(general.Findkey({Variant("402")}));
  refused([&] { general.Delete(); }, "Launaliður 402 hefur verið notaður. Ekki hægt að fella.");
  // Finding the row again under its old number shows that neither the refused renumbering nor the
  // refused delete touched it.
  ASSERT_TRUE(general.Findkey({Variant("402")}));
  // A system code is refused by the delete itself as well.
  general.Insert();
  general.Obj().Code->SetAsString("500");
  general.Obj().Description->SetAsString("Bónus");
  general.Obj().SystemCode->SetAsBoolean(true);
  general.Post();
  // The row just posted is the current one, so this delete is aimed at 500. No slip line names
  // 500, which leaves the system flag as the only ground for refusal.
  refused([&] { general.Delete(); }, "Launaliður 500 er kerfisliður sem má ekki fella.");
  EXPECT_TRUE(PrGeneralPaymentCodeExists(*db_, "500", false));

  _TTablePrPenLabPaymentCode penLab(db_.get());
  penLab.Open();
  for (const char* code : {"05", "06"}) {
    penLab.Insert();
    penLab.Obj().Code->SetAsString(code);
    penLab.Obj().Description->SetAsString("Lífeyrissjóður");
    penLab.Post();
    // Both codes get an account row, so the deletes below can be told apart by whose rows are
    // left.
    addAccountRow(kPrPenLabPaymentCode, penLab.Obj().RecordId->AsInteger());
  }
  penLab.SetIndexNumber(kPrPaymentCodeByCode);
  ASSERT_TRUE(penLab.Findkey({Variant("05")}));
  const int32_t used = penLab.Obj().RecordId->AsInteger();
  std::string why;
  EXPECT_FALSE(penLab.CanDelete(why));
  EXPECT_EQ(why, "Launaliður 05 hefur verið notaður. Ekki hægt að fella.");
  refused([&] { penLab.Delete(); }, "Launaliður 05 hefur verið notaður. Ekki hægt að fella.");
  // The account row must outlive the refusal: a delete that removed the rows first and checked the
  // slips afterwards would leave the code without its accounts.
  EXPECT_EQ(accountRows(kPrPenLabPaymentCode, used), 1);
  penLab.Edit();
  penLab.Obj().Code->SetAsString("07");
  // The message names 05, the stored code, although the field already holds 07: it is the old
  // number that the slip line refers to.
  refused([&] { penLab.Post(); }, "Launaliður 05 hefur verið notaður.");
  penLab.Cancel();
  ASSERT_TRUE(penLab.Findkey({Variant("06")}));
  // The id is read before the delete, since the count afterwards needs it and the row will be
  // gone.
  const int32_t unused = penLab.Obj().RecordId->AsInteger();
  EXPECT_TRUE(penLab.CanDelete(why)) << why;
  penLab.Delete();
  EXPECT_EQ(accountRows(kPrPenLabPaymentCode, unused), 0);
  // Deleting 06 took only its own account row; the one belonging to 05 is still there.
  EXPECT_EQ(accountRows(kPrPenLabPaymentCode, used), 1);
}

}  // namespace
}  // namespace zv::testing
