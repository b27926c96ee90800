// GL journal lines: filling a ledger, customer, vendor or project transaction from a line moved
// into the ledgers. The caller holds the target in insert or edit state and posts it.
#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/project_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ap/ap_trans.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_journal_head.h"
#include "tables/gl/gl_journal_line.h"
#include "tables/gl/gl_trans.h"
#include "tables/pj/pj_employee_tables.h"

namespace zv {

namespace {

constexpr int32_t kFromCustomerTransaction = 4;  // PostOriginCode of a line made from a customer transaction

// The start every target shares: stamps, origin and the line's key.
template <class T>
void CommonStart(GLJournalLineObject& line, T& target) {
  target.RecordCreator->SetAsString(line.RecordCreator->AsString());
  target.RecordCreated->SetAsTimeStamp(line.RecordCreated->AsTimeStamp());
  target.RecordModifier->SetAsString(line.RecordModifier->AsString());
  target.RecordModified->SetAsTimeStamp(line.RecordModified->AsTimeStamp());
  target.Origin->SetAsInteger(0);
  target.HeadId->SetAsInteger(line.HeadId->AsInteger());
  target.SequenceNumber->SetAsFloat(line.SequenceNumber->AsInteger());
}

void Copy(TzvField* to, TzvField* from) { to->SetAsVariant(from->AsVariant()); }

// A settlement journal ("RG" of type 1, or a journal of misc type 2) books local amounts only:
// its rows are settled as they are written.
bool IsSettlementJournal(GLJournalHeadObject& head) {
  return head.JournalMiscType->AsInteger() == 2 ||
         (head.JournalType->AsInteger() == 1 && StringMin(head.Code->AsString(), "RG") == 0);
}

// The record type of a customer or vendor row: settled rows 6, else by debit (0) or credit (1).
template <class T>
void SetRecordType(GLJournalLineObject& line, GLJournalHeadObject& head, T& target, TzvField* recordType) {
  if (IsSettlementJournal(head)) {
    recordType->SetAsInteger(6);
    target.SettledType->SetAsInteger(2);
    target.SettleAmount->SetAsFloat(target.Amount->AsFloat());
    target.CurAmount->SetAsFloat(0);
  } else {
    recordType->SetAsInteger(line.DebCred->AsInteger() != 0 ? 1 : 0);
  }
}

// The fields customer and vendor rows take alike, in the order they are written.
template <class T>
void SubLedgerFields(GLJournalLineObject& line, T& target) {
  Copy(target.JournalDate, line.JournalDate);
  Copy(target.Voucher, line.Voucher);
  Copy(target.JournalType, line.JournalType);
  Copy(target.Code, line.Code);
  Copy(target.Text, line.Text);
  Copy(target.Reference, line.Reference);
  Copy(target.InvoiceNumber, line.InvoiceNumber);
  Copy(target.DueDate, line.DueDate);
}

template <class T>
void AmountFields(GLJournalLineObject& line, T& target) {
  Copy(target.DebCred, line.DebCred);
  Copy(target.Amount, line.Amount);
  Copy(target.InputAmount, line.InputAmount);
  target.ABSAmount->SetAsFloat(std::fabs(line.Amount->AsFloat()));
  for (auto [to, from] : {std::pair{target.Dim1, line.Dim1}, std::pair{target.Dim2, line.Dim2},
                          std::pair{target.Dim3, line.Dim3}, std::pair{target.CurrencyCode, line.CurrencyCode},
                          std::pair{target.Exchange, line.Exchange}, std::pair{target.CurAmount, line.CurAmount},
                          std::pair{target.ExchAdjusted, line.ExchAdjusted}})
    Copy(to, from);
}

}  // namespace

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
  t.JournalHType->SetAsInteger(head.JournalMiscType->AsInteger() == 3 ? 5 : head.JournalType->AsInteger());
  // A GL line's sub-account is its own account: only sub-ledger lines and lines of origin 1 name another.
  if (o.JournalType->AsInteger() != 0 || o.PostOriginCode->AsInteger() == 1) Copy(t.SubAccount, o.SubAccount);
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

void _TTableGLJournalLine::AssignTo(APTransObject& t) {
  GLJournalLineObject& o = *fObj;
  GLJournalHeadObject& head = GetMasterTable()->Obj();
  CommonStart(o, t);
  Copy(t.Vendor, o.SubAccount);
  SubLedgerFields(o, t);
  Copy(t.JournalHType, head.JournalType);
  AmountFields(o, t);
  t.LastExchAdj->SetAsInteger(0);
  t.ExchStatus->SetAsInteger(0);
  t.SettledType->SetAsInteger(0);
  Copy(t.LedgerAccount, o.Account);
  SetRecordType(o, head, t, t.APRecordType);
  for (auto [to, from] : {std::pair{t.OCRBank, o.OCRBank}, std::pair{t.OCRBankAccount, o.OCRBankAccount},
                          std::pair{t.OCRBankAccType, o.OCRBankAccType},
                          std::pair{t.OCRPaymentReference, o.OCRPaymentReference},
                          std::pair{t.OCRSlipNumber, o.OCRSlipNumber}, std::pair{t.OCRDate, o.OCRDate},
                          std::pair{t.UseOCR, o.UseOCR}, std::pair{t.TypeOfPaymentSlip, o.TypeOfPaymentSlip}})
    Copy(to, from);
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
  if (o.MiscTransRecordId->AsInteger() != 0 && o.PostOriginCode->AsInteger() == kFromCustomerTransaction) {
    TzvTable& trans = CreateTableARTrans();
    trans.SetIndexNumber(0);
    if (trans.Findkey({Variant(o.MiscTransRecordId->AsInteger())})) {
      t.PaymentMode->SetAsString(trans.FieldByNameZv("PaymentMode")->AsString());
      t.CampaignId->SetAsString(trans.FieldByNameZv("CampaignId")->AsString());
    }
  }
}

void _TTableGLJournalLine::AssignTo(PJTransObject& t) {
  GLJournalLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CommonStart(o, t);
  Copy(t.JournalDate, o.JournalDate);
  Copy(t.EmployeeNumber, o.PjEmployer);
  t.JobNumber->SetAsString(o.JournalType->AsInteger() == 3 ? o.SubAccount->AsString() : o.PjProjectNumber->AsString());
  if (PjJobExists(db, t.JobNumber->AsString(), false)) {
    const std::string customer = db.SharedTable(IDTABLEPJJOB).FieldByNameZv("CustomerToBill")->AsString();
    t.CustomerNumber->SetAsString(customer);
    if (CustomerExists(db, customer, false)) {
      const std::string currency = db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("CurrencyCode")->AsString();
      t.CurrencyCode->SetAsString(BOff(currency).empty() ? LocalCurrency(db) : currency);
    }
  }
  t.JobType->SetAsInteger(5);
  t.JobCode->SetAsInteger(1);
  Copy(t.Dim1, o.Dim1);
  Copy(t.Dim2, o.Dim2);
  Copy(t.Dim3, o.Dim3);
  Copy(t.ItemNumber, o.PjItemCode);
  if (ItemCodeExists(db, o.PjItemCode->AsString(), false))
    t.UnitCode->SetAsString(db.SharedTable(IDTABLEINITEMS).FieldByNameZv("UnitCode")->AsString());
  t.ShouldBeBilled->SetAsBoolean(true);
  Copy(t.Text, o.Text);
  const bool foreign = IsForeignCurrency(db, o.CurrencyCode->AsString());
  const int16_t companyDecimals = static_cast<int16_t>(CompanyDecimals(db));
  auto converted = [&](double value) { return RoundNumber(value * o.Exchange->AsFloat(), companyDecimals); };
  const double pjAmount = o.PjAmount->AsFloat();
  const double amount = o.Amount->AsFloat();
  const double quantity = o.Quantity->AsFloat();
  if (quantity == 0) {
    // Without a quantity the line is one unit; a negative sales amount is a unit taken back.
    const double sign = pjAmount < 0 ? -1 : 1;
    t.Quantity->SetAsFloat(sign);
    t.SaleQuantity->SetAsFloat(sign);
    t.UnitAmount->SetAsFloat(sign * (foreign ? converted(pjAmount) : pjAmount));
    t.UnitCost->SetAsFloat(sign * amount);
    // The total follows the sign as the cost and the margin do: a unit taken back lowers the
    // job's sales as it lowers its cost.
    t.TotalAmount->SetAsFloat(sign * t.UnitAmount->AsFloat());
    t.TotalCost->SetAsFloat(amount);
  } else {
    t.Quantity->SetAsFloat(quantity);
    t.SaleQuantity->SetAsFloat(quantity);
    const double unit = o.NumberOfQuantity->AsFloat();
    t.UnitAmount->SetAsFloat(foreign ? converted(unit) : unit);
    t.TotalAmount->SetAsFloat(foreign ? converted(pjAmount) : pjAmount);
    t.UnitCost->SetAsFloat(amount / quantity);
    t.TotalCost->SetAsFloat(amount);
  }
  const std::string lineCurrency = o.CurrencyCode->AsString();
  const std::string rowCurrency = t.CurrencyCode->AsString();
  if (StringMin(rowCurrency, lineCurrency) != 0) {
    double exchange = CurrencyRateSell(db, rowCurrency, o.JournalDate->AsDate());
    if (exchange == 0) exchange = 1;
    t.Exchange->SetAsFloat(exchange);
    const double inLine = RoundNumber(pjAmount * o.Exchange->AsFloat(),
                                      static_cast<int16_t>(CurrencyDecimals(db, lineCurrency)));
    t.CurAmount->SetAsFloat(RoundNumber(inLine / exchange, static_cast<int16_t>(CurrencyDecimals(db, rowCurrency))));
  } else {
    Copy(t.Exchange, o.Exchange);
    t.CurAmount->SetAsFloat(pjAmount);
  }
  t.PjOrgUnitPrice->SetAsFloat(t.UnitAmount->AsFloat());
  t.MarginRatio->SetAsFloat(pjAmount - amount);
  const double total = t.TotalAmount->AsFloat();
  if (NotZero(total)) t.MarginRatioPercent->SetAsFloat(RoundNumber(t.MarginRatio->AsFloat() * 100 / std::fabs(total), 2));
  t.NoReCalcAllowed->SetAsBoolean(true);
  Copy(t.PhaseId, o.PjPhaseId);
  Copy(t.TaskId, o.PjTaskId);
  if (db.OnGetDefaultWarehouse) t.Warehouse->SetAsString(db.OnGetDefaultWarehouse());
  Copy(t.Reference, o.Reference);
  Copy(t.GlAccount, o.Account);
  Copy(t.GlVoucher, o.Voucher);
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
