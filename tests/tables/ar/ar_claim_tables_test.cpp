// The registers the claim work stands on: bank service ids (an id of their own, a bank account
// that exists and how it is shown) and giro slips, whose lines follow the head's customer and date.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/gl/gl_account.h"
#include "tables/gl/gl_bank_account.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

class ARClaimTables : public CompanyTest {};

TEST_F(ARClaimTables, ABankServiceIdIsItsOwnAndNamesABankAccountThatExists) {
  _TTableGLAccount gl(db_.get());
  gl.Open();
  gl.Insert();
  gl.Obj().Number->SetAsString("7800");
  gl.Obj().Name->SetAsString("Banki");
  gl.Post();
  _TTableGLBankAccount accounts(db_.get());
  accounts.Open();
  accounts.Insert();
  accounts.Obj().BankCode->SetAsString("101");
  accounts.Obj().BankAccGroup->SetAsString("26");
  accounts.Obj().BankAccount->SetAsString("1234");
  accounts.Obj().AccountNumber->SetAsString("7800");
  accounts.Post();
  const std::string accountId = std::to_string(accounts.Obj().RecordId->AsInteger());

  _TTableARBankServiceID ids(db_.get());
  ids.Open();
  ids.Insert();
  ids.Obj().ID->SetAsString("A1");
  ids.Obj().Description->SetAsString("Kröfur");
  ids.Obj().BankAccount->SetAsString(accountId);
  ids.Post();
  EXPECT_EQ(ids.FieldByNameZv("BankAccountDisplayText")->AsString(), "0101-26-001234");
  // Saved again with its own id it passes; a second record with that id does not.
  ids.Edit();
  ids.Obj().Description->SetAsString("Kröfur VH");
  EXPECT_EQ(CheckRules(ids).Messages, "");
  ids.Post();
  struct Case {
    const char* Id;
    const char* Account;
    const char* Messages;
    const char* Marked;
  } cases[] = {
      {"A1", "", "Þegar er til færsla með auðkenninu A1.", "ID"},
      {" ", "999", "Slá verður inn auðkenni.\nBankareikningur með auðkennið 999 er ekki til.", "ID"},
      {"B2", "999", "Bankareikningur með auðkennið 999 er ekki til.", "BankAccount"},
  };
  for (const Case& c : cases) {
    ids.Insert();
    ids.Obj().ID->SetAsString(c.Id);
    ids.Obj().BankAccount->SetAsString(c.Account);
    const BrokenRules b = CheckRules(ids);
    EXPECT_TRUE(b.Has(c.Messages)) << b.Messages;
    EXPECT_EQ(b.Marked, c.Marked) << c.Messages;
    if (*c.Account == '\0') {
      EXPECT_EQ(ids.FieldByNameZv("BankAccountDisplayText")->AsString(), "");
    }
    ids.Cancel();
  }
}

TEST_F(ARClaimTables, GiroLinesFollowTheirHeadsCustomerAndDate) {
  _TTableARGiroHead head(db_.get());
  head.Open();
  _TTableARGiroLine lines(db_.get());
  lines.Open();
  lines.ActiveMaster(&head);
  head.ActiveDetail(&lines);
  head.Insert();
  EXPECT_EQ(head.Obj().JournalType->AsInteger(), 1);
  EXPECT_GT(head.Obj().CreatedDate->AsDateTime(), 0);
  head.Obj().Customer->SetAsString("100");
  head.Obj().GiroDate->SetAsString("01.03.2026");
  head.Post();
  for (int entry : {11, 12}) {
    lines.Insert();
    lines.Obj().ARTransactionRecordId->SetAsInteger(entry);
    lines.Obj().Amount->SetAsFloat(1000);
    lines.Post();
  }
  head.Edit();
  head.Obj().GiroDate->SetAsString("15.03.2026");
  head.Post();
  int seen = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++seen) {
    EXPECT_EQ(lines.Obj().TransDate->AsString(), "15.03.2026");
    EXPECT_EQ(BOff(lines.Obj().Customer->AsString()), "100");
  }
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace zv::testing
