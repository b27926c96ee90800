// The register-payment demo tried as a new user at the register's workstation would: the
// register of this computer and its cash customer, the point-of-sale invoice and its payments,
// the card authorisation and its receipt, the payment plan, the sale figures, the address the
// invoice goes to and the register printer. No stored value holds the test card's full number.
#include "tools/install/demo/so/register_payments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/machine_identity.h"
#include "foundation/md5.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "platform/printers.h"
#include "tables/ge/memo_services.h"
#include "tables/so/so_head.h"
#include "tables/so/so_payment_authorisations.h"
#include "tables/so/so_payment_services.h"
#include "tables/so/so_payments.h"
#include "tables/so/so_printers.h"
#include "tables/so/so_queries.h"
#include "tables/so/so_registers.h"
#include "tools/install/demo/so/registers.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : fName(name) {
    if (const char* old = std::getenv(name)) fOld = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (fOld) ::setenv(fName, fOld->c_str(), 1);
    else ::unsetenv(fName);
  }

private:
  const char* fName;
  std::optional<std::string> fOld;
};

class DemoRegisterPayments : public test::InstallationTest {
protected:
  DemoRegisterPayments() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  // The demo's point-of-sale invoice.
  int32_t RegisterInvoice() {
    TzvTable& heads = db_->SharedTable(IDTABLESOHEAD);
    heads.SetIndexNumber(0);
    for (heads.First(); !heads.Eof(); heads.Next())
      if (heads.FieldByNameZv("Reference")->AsString() == kDemoRegisterInvoiceReference)
        return heads.FieldByNameZv("RecordId")->AsInteger();
    return 0;
  }
};

TEST_F(DemoRegisterPayments, ANewUserSellsAtTheRegisterAndTheInvoiceIsPaid) {
  ScopedEnv session("SESSIONNAME", "RDP-Tcp#2");
  ScopedEnv client("CLIENTNAME", kDemoRegisterComputer);
  ASSERT_NE(db_->GetGeCtrlNumber(13), 0);
  EXPECT_EQ(ComputerRegisterName(*db_, ""), "1");
  {
    _TTableSoHead heads(db_.get());
    heads.SetWorkingSalesType(0);
    heads.Open();
    heads.Insert();
    EXPECT_EQ(BOff(heads.Obj().Customer->AsString()), kDemoQualityCustomer);
    heads.Cancel();
  }

  // The invoice of 1000 paid 1200 in cash with 200 given back.
  const int32_t invoice = RegisterInvoice();
  ASSERT_NE(invoice, 0);
  EXPECT_DOUBLE_EQ(db_->SharedTable(IDTABLESOHEAD).FieldByNameZv("TotalCurAmount")->AsFloat(),
                   kDemoRegisterInvoiceTotal);
  double difference = -1;
  EXPECT_TRUE(DoSOInvoicePaymentMatch(*db_, invoice, false, difference));
  EXPECT_DOUBLE_EQ(difference, 0);
  EXPECT_TRUE(SoInvoiceFullyPaid(*db_, kDemoRegisterInvoiceTotal, invoice, false));
  EXPECT_DOUBLE_EQ(SoInvoiceDepositAmount(*db_, invoice, false), kDemoRegisterInvoiceTotal);
  EXPECT_FALSE(SOInvoiceHasOnlyInvoicePayments(*db_, invoice, false, true));
  EXPECT_TRUE(SORUPaymentModeExists(*db_, _cbSORUCreditCard, 16, false));

  // The terminal's authorisation and its two-page receipt.
  int32_t transaction = 0;
  std::string authorisation, card;
  double amount = 0;
  ASSERT_TRUE(GetLastSOPaymentAuthorisationInfo(*db_, _cbzvPosCTSOPostedInvoice, invoice, transaction, authorisation,
                                                amount, card));
  EXPECT_DOUBLE_EQ(amount, kDemoRegisterInvoiceTotal);
  TzvTable& auths = db_->SharedTable(IDTABLESOPAYMENTAUTHORISATIONS);
  const int32_t authId = auths.FieldByNameZv("RecordId")->AsInteger();
  EXPECT_NE(GetGeMemo(*db_, IDTABLESOPAYMENTAUTHORISATIONS, authId, kAuthorisationReceiptMiscId, 1), "");
  EXPECT_EQ(GetGeMemo(*db_, IDTABLESOPAYMENTAUTHORISATIONS, authId, kAuthorisationReceiptMiscId, 2), "");

  // No stored value holds the card's full number, in clear or enciphered.
  const std::string full = kDemoRegisterCardNumber;
  const std::string fullStored = EncryptEx(full, kPaymentAuthorisationScrambleKey);
  TzvTable& plans = db_->SharedTable(IDTABLESOPAYMENTPLANHEAD);
  plans.SetIndexNumber(0);
  plans.First();
  ASSERT_FALSE(plans.Eof());
  EXPECT_EQ(auths.FieldByNameZv("CardNumber")->AsString(), StoredCardNumber(*db_, full));
  EXPECT_EQ(plans.FieldByNameZv("CardNumber")->AsString(), MaskedCardNumber(full));
  for (TzvTable* t : {&auths, &plans}) {
    const std::string stored = t->FieldByNameZv("CardNumber")->AsString();
    EXPECT_NE(stored, fullStored);
    EXPECT_EQ(stored.find(full), std::string::npos);
  }
  EXPECT_EQ(auths.FieldByNameZv("Expire")->AsString(), "");
  TzvTable& planLines = db_->SharedTable(IDTABLESOPAYMENTPLANLINE);
  double planned = 0;
  int instalments = 0;
  for (planLines.First(); !planLines.Eof(); planLines.Next(), ++instalments)
    planned += planLines.FieldByNameZv("Amount")->AsFloat();
  EXPECT_EQ(instalments, 2);
  EXPECT_DOUBLE_EQ(planned, kDemoRegisterInvoiceTotal);

  // The sale figures and the invoice's address answer.
  TzvSaleInfo info;
  info.iCustomer = kDemoQualityCustomer;
  info.iItemCode = kDemoSalesLineItem2;
  info.iDate = MachineDate();
  SaleInfo(*db_, info);
  EXPECT_GE(info.vItem36Month, info.vItem12Month);
  EXPECT_GE(info.vItem12Month, info.vItemMonth);
  SaleInfoNew(*db_, info);
  EXPECT_GE(info.vItem36Month, info.vCust36Month);
  const std::string email = SOHeadHasValidEmail(*db_, 0, kDemoQualityCustomer, "", "", true);
  EXPECT_FALSE(email.empty());

  // The register printer saved with its user's name maps to the printer installed for him.
  const std::string installed = std::string(kDemoRegisterPrinter) + "#" + GetWindowsUserName() + " (lota 7)";
  ConfigureInstalledPrinters({"Skrifstofa", installed}, 0);
  EXPECT_EQ(LoadPrinter(*db_, _fptSORetailPrinter, 0).ThePrinterName, installed);
  ConfigureInstalledPrinters({}, -1);

  // Deleting the cash payment takes its authorisation with it.
  _TTableSORUPayment payments(db_.get());
  payments.Open();
  payments.SetIndexNumber(_TTableSORUPayment::kByHeadId);
  payments.SetRange({Variant(invoice)}, {Variant(invoice)});
  payments.First();
  ASSERT_EQ(payments.Obj().RecordId->AsInteger(), auths.FieldByNameZv("ParentRecID")->AsInteger());
  payments.Delete();
  EXPECT_FALSE(GetLastSOPaymentAuthorisationInfo(*db_, _cbzvPosCTSOPostedInvoice, invoice, transaction, authorisation,
                                                 amount, card));
}

}  // namespace
}  // namespace zv
