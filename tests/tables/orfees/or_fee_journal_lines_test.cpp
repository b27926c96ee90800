// A customer row copied from a journal line made from a member-fee transaction carries the
// transaction's payment mode and the campaign of its batch or, without one, of its fee.
#include <gtest/gtest.h>

#include "engine/zv_field.h"
#include "tables/ar/ar_trans.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace {

// Posts a fee, a batch and a charge, makes a journal line that points at the charge, and checks
// what AssignTo copies from that line to a new customer row. The charge reaches its two sources by
// different keys: HeadId names the batch, BatchKey the fee. The campaign comes from the batch when
// it has one and from the fee otherwise.
class ORFeeJournalLines : public GlJournalTest {};

TEST_F(ORFeeJournalLines, ACustomerRowTakesTheChargesPaymentModeAndCampaign) {
  _TTableORMemberFee fees(db_.get());
  fees.Open();
  fees.Insert();
  fees.Obj().Member->SetAsString("55");
  fees.Obj().CampaignId->SetAsString("VOR");
  fees.Post();
  // The key is read after the Post; no value was set for it here, so the table gives it one.
  const int32_t key = fees.Obj().BatchKey->AsInteger();
  struct Case {
    const char* BatchCampaign;
    const char* Campaign;
  } cases[] = {{"HAUST", "HAUST"}, {"", "VOR"}};
  for (const Case& c : cases) {
    _TTableORMemberFeeTransHead batches(db_.get());
    batches.Open();
    batches.Insert();
    batches.Obj().CampaignId->SetAsString(c.BatchCampaign);
    batches.Post();
    _TTableORMemberFeeTrans charges(db_.get());
    charges.Open();
    charges.Insert();
    charges.Obj().HeadId->SetAsInteger(batches.Obj().RecordId->AsInteger());
    charges.Obj().BatchKey->SetAsInteger(key);
    charges.Obj().PaymentMode->SetAsString("IB");
    charges.Post();
    const int32_t charge = charges.Obj().LineId->AsInteger();
    const int32_t n = AddLine("7000", 500, [&](_TTableGLJournalLine& t) {
      t.Obj().JournalType->SetAsInteger(1);
      t.Obj().SubAccount->SetAsString("55");
      t.Obj().PostOriginCode->SetAsInteger(3);
      // Ties the journal line to the charge; the line itself is given neither payment mode nor
      // campaign.
      t.Obj().MiscTransRecordId->SetAsInteger(charge);
    });
    Find(n);
    _TTableARTrans customers(db_.get());
    customers.Open();
    customers.Insert();
    line_->AssignTo(customers.Obj());
    EXPECT_EQ(customers.Obj().PaymentMode->AsString(), "IB") << c.BatchCampaign;
    EXPECT_EQ(customers.Obj().CampaignId->AsString(), c.Campaign) << c.BatchCampaign;
    // The row exists just to be filled, so it is dropped unposted before the next case.
    customers.Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
