// The claim work on the demo installation, end to end: the demo's claims, sent claims and
// payments agree; a claim entered from a customer's open entries is sent to the posted files;
// two part payments are recorded and one deleted, putting the claim's status back; a claim is
// dropped and the look-up finds the cancellation; the claim account key and the late fee come
// from the claim's bank and the demo's fee rows; a receiver with a used EAN is refused; and the
// rate of a stored interest-term date can be corrected.
#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "links/claim_collections.h"
#include "tables/ar/ar_claim_lists.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_reference.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/tables/ar/rule_check.h"
#include "tools/install/demo/gl/claims_and_giro.h"

namespace zv {
namespace {

class DemoClaims : public test::InstallationTest {
protected:
  DemoClaims() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  template <class T>
  int Count() {
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
};

TEST_F(DemoClaims, TheDemoHoldsClaimsSentClaimsAndTheirPayments) {
  EXPECT_EQ(Count<_TTableARBankServiceHead>(), 3);
  EXPECT_EQ(Count<_TTableARPostedBankServiceHead>(), 2);
  EXPECT_EQ(Count<_TTableARBankServicePayedClaims>(), 2);
  EXPECT_EQ(Count<_TTableARBankServiceID>(), 2);
  EXPECT_EQ(Count<_TTableARClaimBatch>(), 1);
  EXPECT_EQ(Count<_TTableARItemReceiver>(), 2);
  EXPECT_NO_THROW(CheckBSSControlRecord(*db_));
  // Each sent claim's lines came along, and its status is what its payment says.
  _TTableARPostedBankServiceHead posted(db_.get());
  posted.Open();
  for (posted.First(); !posted.Eof(); posted.Next()) {
    const int32_t id = posted.Obj().RecordId->AsInteger();
    EXPECT_GT(GetARBSLineCount(*db_, id, true), 0);
    EXPECT_TRUE(ARBankServiceClaimPayed(*db_, posted.Obj().ClaimNumber->AsInteger()));
    const int32_t status = posted.Obj().ClaimStatus->AsInteger();
    EXPECT_TRUE(status == 4 || status == 5) << status;
    EXPECT_EQ(posted.FieldByNameZv("Account")->AsString(),
              GetClaimAccount(posted.Obj().ClaimNumber->AsInteger(), kDemoClaimBank));
  }
}

TEST_F(DemoClaims, AClaimIsEnteredSentPaidInPartsDroppedAndCharged) {
  const auto open = OpenDemoInvoices(*db_, 1);
  ASSERT_FALSE(open.empty());
  const std::string customer = open.front().first;
  const int32_t headId = MakeDemoClaim(*db_, customer, open.front().second, 0);
  _TTableARBankServiceHead head(db_.get());
  head.Open();
  ASSERT_TRUE(head.Findkey({Variant(headId)}));
  const int32_t claimNumber = head.Obj().ClaimNumber->AsInteger();
  const double amount = head.Obj().Amount->AsFloat();
  const uint32_t claimDate = head.Obj().ClaimDate->AsDate();
  EXPECT_DOUBLE_EQ(head.Obj().FinanceCharge->AsFloat(), 950);  // the company's fee on a new claim
  EXPECT_EQ(GetARBSLineCount(*db_, headId, false), static_cast<int32_t>(open.front().second.size()));

  const int32_t postedId = SendDemoClaim(*db_, headId);
  EXPECT_FALSE(ARBankServiceHeadExist(*db_, claimNumber));
  EXPECT_EQ(GetPostedClaimRecID(*db_, claimNumber), postedId);
  EXPECT_EQ(GetARBSLineCount(*db_, postedId, true), static_cast<int32_t>(open.front().second.size()));
  EXPECT_EQ(GetClaimBankNumber(*db_, claimNumber), kDemoClaimBank);
  std::string mode;
  EXPECT_TRUE(GetClaimPaymentMode(*db_, claimNumber, claimDate, mode));
  EXPECT_EQ(BOff(mode), "IB");

  // Two part payments, then one of them deleted.
  _TTableARBankServicePayedClaims paid(db_.get());
  paid.Open();
  for (const double part : {1000.0, 2000.0}) {
    paid.Insert();
    paid.Obj().BankNumber->SetAsString(kDemoClaimBank);
    paid.Obj().ClaimNumber->SetAsInteger(claimNumber);
    paid.Obj().ClaimDate->SetAsDate(claimDate);
    paid.Obj().TotalAmount->SetAsFloat(part);
    paid.Obj().TypeOfPayment->SetAsInteger(1);
    paid.Post();
  }
  auto status = [&] {
    _TTableARPostedBankServiceHead posted(db_.get());
    posted.Open();
    EXPECT_TRUE(posted.Findkey({Variant(postedId)}));
    return posted.Obj().ClaimStatus->AsInteger();
  };
  paid.SetIndexNumber(5);
  ASSERT_TRUE(paid.Findkey({Variant(2000.0)}));
  paid.Delete();
  EXPECT_EQ(status(), 5);  // the other part payment stands
  ASSERT_TRUE(paid.Findkey({Variant(1000.0)}));
  paid.Delete();
  EXPECT_EQ(status(), 3);  // nothing paid: sent again

  // Dropped: the cancellation copy is prepared, and the look-up finds it.
  bool isPosted = true;
  EXPECT_FALSE(ARBSSClaimAlreadyDropped(*db_, claimNumber, customer, amount, isPosted));
  const int32_t dropId = ARBSSClaimDrop(*db_, postedId, true);
  EXPECT_TRUE(ARBSSClaimAlreadyDropped(*db_, claimNumber, customer, amount, isPosted));
  EXPECT_FALSE(isPosted);
  EXPECT_EQ(GetARBSLineCount(*db_, dropId, false), static_cast<int32_t>(open.front().second.size()));

  // The claim's account key at the bank, and the second late fee of its amount.
  head.Refresh();
  ASSERT_TRUE(head.Findkey({Variant(dropId)}));
  EXPECT_EQ(head.FieldByNameZv("Account")->AsString(), GetClaimAccount(claimNumber, kDemoClaimBank));
  const double fee = amount >= 50000 ? 3500 : amount >= 10000 ? 1900 : 950;
  EXPECT_DOUBLE_EQ(GetSecondFinanceChargeFromTable(*db_, amount), fee);
}

TEST_F(DemoClaims, AUsedEanIsRefusedAndAStoredRateCanBeCorrected) {
  _TTableARItemReceiver receivers(db_.get());
  receivers.Open();
  receivers.First();
  ASSERT_FALSE(receivers.Eof());
  const std::string customer = receivers.Obj().Customer->AsString();
  receivers.Insert();
  receivers.Obj().Customer->SetAsString(customer);
  receivers.Obj().Number->SetAsString("V3");
  receivers.Obj().Name->SetAsString("Útibú");
  receivers.Obj().EANNumber->SetAsString("5690000000017");
  const testing::BrokenRules broken = testing::CheckRules(receivers);
  EXPECT_TRUE(broken.Has("sömu EAN kennitölu 5690000000017")) << broken.Messages;
  EXPECT_EQ(broken.Marked, "EANNumber");
  receivers.Cancel();

  _TTableARInterestTermDate rates(db_.get());
  rates.Open();
  rates.First();
  ASSERT_FALSE(rates.Eof());
  rates.Edit();
  rates.Obj().Rate->SetAsFloat(12.5);
  EXPECT_EQ(testing::CheckRules(rates).Messages, "");
  rates.Post();
  rates.Refresh();
  rates.First();
  EXPECT_DOUBLE_EQ(rates.Obj().Rate->AsFloat(), 12.5);
}

}  // namespace
}  // namespace zv
