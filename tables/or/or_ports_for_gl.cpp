/*
 * Answers two questions the ledger asks of the member side: what a fund is like, and which payment
 * mode and campaign belong to a member-fee line. Both answers are optional, and an empty one means
 * that no such record was found.
 */
#include "tables/or/or_ports_for_gl.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "lookups/ledger_lookups.h"
#include "tables/gl/gl_ports.h"
#include "tables/or/or_funds.h"
#include "tables/or/or_member_fee_trans.h"
#include "tables/or/or_member_fees.h"

namespace zv {

namespace {

std::optional<TGlFund> FundOfLedger(TzvDefaultDatabase& db, const std::string& code) {
  // The lookup also leaves the shared table on the fund, which the next line reads, so it has to
  // come first.
  if (!Dim3Exists(db, code, false)) return std::nullopt;
  const DoFundObject& f = static_cast<_TTableDoFund&>(db.SharedTable(IDTABLEGEDIMENSION3)).Obj();
  return TGlFund{.Closed = f.Closed->AsBoolean(), .BankAccount = f.GLBankAccount->AsString()};
}

std::optional<TGlMemberFeeCharge> MemberFeeChargeOfLedger(TzvDatabase* database, int32_t lineId) {
  _TTableORMemberFeeTrans trans(database);
  trans.Open();
  trans.SetIndexNumber(_TTableORMemberFeeTrans::kByLineId);
  if (!trans.Findkey({Variant(lineId)})) return std::nullopt;
  TGlMemberFeeCharge charge{.PaymentMode = trans.Obj().PaymentMode->AsString()};
  _TTableORMemberFeeTransHead batches(database);
  batches.Open();
  batches.SetIndexNumber(_TTableORMemberFeeTransHead::kByRecordId);
  // Without a batch head the payment mode is still returned, with no campaign.
  if (!batches.Findkey({Variant(trans.Obj().HeadId->AsInteger())})) return charge;
  if (std::string campaign = batches.Obj().CampaignId->AsString(); !campaign.empty()) {
    charge.CampaignId = std::move(campaign);
    return charge;
  }
  // The batch's own campaign wins; the fee's campaign is read when the batch names none.
  _TTableORMemberFee fees(database);
  fees.Open();
  fees.SetIndexNumber(_TTableORMemberFee::kByBatchKey);
  if (fees.Findkey({Variant(trans.Obj().BatchKey->AsInteger())})) charge.CampaignId = fees.Obj().CampaignId->AsString();
  return charge;
}

}  // namespace

void InstallMemberPortsForLedger() {
  gGlFund.Fill(&FundOfLedger);
  gGlMemberFeeCharge.Fill(&MemberFeeChargeOfLedger);
}

}  // namespace zv
