// GL journal lines: filling a ledger, customer or vendor transaction from a line moved into the
// ledgers; the project transaction is filled in the project module, which ranks above the ledger.
// The caller holds the target in insert or edit state and posts it.
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_ports.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_journal_line_copy.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

using namespace journal_copy;

void _TTableGLJournalLine::AssignTo(GLTransObject& t) {
  GLJournalLineObject& o = *fObj;
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  CommonStart(o, t);
  Copy(t.Account, o.Account);
  SubLedgerFields(o, t);
  Copy(t.TaxCode, o.TaxCode);
  Copy(t.TaxGroup, o.TaxGroup);
  Copy(t.TaxPercent, o.TaxPercent);
  Copy(t.JournalHCode, head.Code);
  const bool fundTransfer = head.JournalMiscType->AsInteger() == _cbARMTJournalFundTransfer;
  t.JournalHType->SetAsInteger(fundTransfer ? _cbJournalFundTransfer : head.JournalType->AsInteger());
  // A GL line's sub-account is its own account: only sub-ledger lines and lines of origin 1 name another.
  if (o.JournalType->AsInteger() != _cbJLineGeneralLedger ||
      o.PostOriginCode->AsInteger() == _cbPostOriginCodeAPInvoice)
    Copy(t.SubAccount, o.SubAccount);
  t.PostOriginCode->SetAsString(std::to_string(o.PostOriginCode->AsInteger()));
  AmountFields(o, t);
  t.AllocateLevel->SetAsInteger(std::atoi(BOff(o.AllocateLevel->AsString()).c_str()));
  t.LastExchAdj->SetAsDate(0);
  t.ExchStatus->SetAsInteger(0);
  Copy(t.Krofunumer, o.Krofunumer);
  Copy(t.MixedBuisnessRatio, o.MixedBuisnessRatio);
  t.PeriodId->SetAsInteger(std::atoi(BOff(head.AccountPeriod->AsString()).c_str()));
  Copy(t.Quantity, o.Quantity);
  Copy(t.NumberOfQuantity, o.NumberOfQuantity);
  Copy(t.QuantityUnitCode, o.QuantityUnitCode);
  if (o.GlExportDate->AsDate() != 0) t.GlExportDate->SetAsDateTime(o.GlExportDate->AsDateTime());
  Copy(t.ContractBuisnessRatio, o.ContractBuisnessRatio);
  Copy(t.PercentageOfVATUsed, o.PercentageOfVATUsed);
  t.RecordBridgeUsed->SetAsBoolean(false);
  if (IsSettlementJournal(head)) t.CurAmount->SetAsFloat(0);
}

void _TTableGLJournalLine::AssignTo(ARTransObject& t) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  CommonStart(o, t);
  Copy(t.Customer, o.SubAccount);
  SubLedgerFields(o, t);
  Copy(t.JournalHCode, head.Code);
  Copy(t.JournalHType, head.JournalType);
  AmountFields(o, t);
  t.SettledType->SetAsInteger(0);
  Copy(t.LedgerAccount, o.Account);
  Copy(t.BatchId, o.BatchId);
  if (GLSveitMultiCustLedgerCodes(db)) Copy(t.CustLedgerCode, o.CustLedgerCode);
  SetRecordType(o, head, t, t.ARRecordType);
  // A line made from a customer transaction carries that transaction's payment mode and campaign.
  if (o.MiscTransRecordId->AsInteger() != 0 && o.PostOriginCode->AsInteger() == _cbPostOriginCodeClaimDrop) {
    TzvTable& trans = CreateTableARTrans();
    trans.SetIndexNumber(_TTableARTrans::kByRecordId);
    if (trans.Findkey({Variant(o.MiscTransRecordId->AsInteger())})) {
      t.PaymentMode->SetAsString(trans.FieldByNameZv("PaymentMode")->AsString());
      t.CampaignId->SetAsString(trans.FieldByNameZv("CampaignId")->AsString());
    }
  }
  // A line made from a member-fee transaction carries its payment mode, and the campaign of its
  // batch or, without one, of the fee it charges.
  if (o.MiscTransRecordId->AsInteger() != 0 && o.PostOriginCode->AsInteger() == _cbPostOriginCodeORMemberFee) {
    const std::optional<TGlMemberFeeCharge> charge = gGlMemberFeeCharge(Database(), o.MiscTransRecordId->AsInteger());
    if (!charge) return;
    t.PaymentMode->SetAsString(charge->PaymentMode);
    if (charge->CampaignId) t.CampaignId->SetAsString(*charge->CampaignId);
  }
}

TzvTable& _TTableGLJournalLine::CreateTableARTrans() {
  if (!fTableARTrans) {
    auto t = std::make_unique<_TTableARTrans>(Database());
    t->Open();
    fTableARTrans = std::move(t);
  }
  return *fTableARTrans;
}

}  // namespace zv
