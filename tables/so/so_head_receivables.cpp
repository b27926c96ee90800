#include "tables/so/so_head_receivables.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_claim_operations.h"
#include "tables/ar/ar_giro_factoring.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_operations.h"
#include "tables/ar/ar_posted_claims.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/company_record.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/office_records.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_claims.h"
#include "tables/so/so_head.h"
#include "tables/so/so_payment_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kSettingCalculateInterest = 16643;   // AR-BSSCALCULATEINTEREST
constexpr int32_t kStringBankServiceId = 16643;        // AR-BSSID
constexpr int32_t kStringPrescriptionPayer = 24785;    // SO-PRESCRIPTIONPAYER

// Every target carries the head's record stamps.
void CopyStamps(SOHeadObject& head, TFieldsBaseObject& target) {
  for (const char* name : {"RecordCreator", "RecordCreated", "RecordModifier", "RecordModified"}) {
    const int to = target.SlotIndex(name), from = head.SlotIndex(name);
    if (to >= 0 && from >= 0 && target.SlotField(to) != nullptr)
      target.SlotField(to)->SetAsVariant(head.SlotField(from)->AsVariant());
  }
}

bool NoPayer(SOHeadObject& h) { return IsZero(h.TotalPayerShare->AsFloat()); }
bool NoSelfShare(SOHeadObject& h) { return IsZero(h.TotalSelfShare->AsFloat()); }
bool Statement(SOHeadObject& h) {
  const int32_t type = h.TypeOfSalesOrder->AsInteger();
  return type == _cbAfreikningur || type == _cbBakfaerdurAfreikningur;
}
// The head's amount for one document: the whole total with no payer, else the customer's share.
double CustomerAmount(SOHeadObject& h) {
  return NoPayer(h) ? h.TotalAmount->AsFloat() : h.TotalSelfShare->AsFloat();
}

std::string Text(const char* source, int32_t number, int textNumber) {
  return zvFormatString(source, {std::to_string(number)}, textNumber);
}

// Local money into the transaction's currency at its rate.
double ToCurrency(TzvDefaultDatabase& db, SOHeadObject& h, double local) {
  const double exchange = h.Exchange->AsFloat();
  if (IsZero(exchange)) return local;
  return RoundNumber(local / exchange, static_cast<int16_t>(ArCurrencyDecimals(db, h.CurrencyCode->AsString())));
}

void SetDim1(TzvDefaultDatabase& db, SOHeadObject& h, ARTransObject& t, const std::string& ledgerDim1) {
  t.Dim1->SetAsString(ledgerDim1);
  if (Dim1Visible(db) && db.GetGeCtrlNumber(setting::kSoOnlineUseDimensions) != 0 && !h.Dim1->AsString().empty())
    t.Dim1->SetAsString(h.Dim1->AsString());
}

// Amount, its absolute value, the side and the typed amount from the currency amount and rate.
void SetAmounts(TzvDefaultDatabase& db, ARTransObject& t) {
  if (IsZero(t.Exchange->AsFloat())) t.Exchange->SetAsFloat(1);
  const double cur = t.CurAmount->AsFloat();
  t.Amount->SetAsFloat(RoundNumber(cur * t.Exchange->AsFloat(), static_cast<int16_t>(CompanyDecimals(db))));
  t.ABSAmount->SetAsFloat(std::fabs(cur));
  t.DebCred->SetAsInteger(cur < 0 ? 1 : 0);
  t.InputAmount->SetAsFloat(cur);
}

}  // namespace

std::string SoInvoiceTransactionText(int32_t type, double total, int32_t invoiceNumber) {
  if (type == _cbAfreikningur || type == _cbBakfaerdurAfreikningur)
    return total < 0 ? Text("Bakfærður afreikningur: %s", invoiceNumber, 3006367)
                     : Text("Afreikningur: %s", invoiceNumber, 3006366);
  if (total < 0)
    return type == _cbReturnSale ? Text("Skilað skv. reikningi: %s", invoiceNumber, 3006369)
                     : Text("Kreditreikningur: %s", invoiceNumber, 3006370);
  return Text("Reikningur: %s", invoiceNumber, 3006368);
}

void AssignTo(_TTableSoHead& head, GeEDILogOutObject& edi) {
  SOHeadObject& h = head.Obj();
  CopyStamps(h, edi);
  if (const int32_t serial = h.EDIOutSerialNumber->AsInteger(); serial != 0) {
    edi.TypeOfEDI->SetAsInteger(1);
    TzvDefaultDatabase& db = GetDefaultDatabase(head);
    if (CustomerExists(db, h.Customer->AsString(), false))
      edi.EANNumber->SetAsString(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("EANNumber")->AsString());
    edi.DocumentId->SetAsInteger(serial);
  } else {
    edi.TypeOfEDI->SetAsInteger(0);
  }
  edi.TypeOfRecord->SetAsInteger(0);
  edi.RecordNumber->SetAsString(std::to_string(h.InvoiceNumber->AsInteger()));
}

void AssignTo(_TTableSoHead& head, ARGiroHeadObject& giro) {
  SOHeadObject& h = head.Obj();
  CopyStamps(h, giro);
  for (auto [to, from] : {std::pair{giro.Customer, h.Customer}, {giro.CName, h.CName}, {giro.CAddress1, h.CAddress1},
                          {giro.CAddress2, h.CAddress2}, {giro.CZipCode, h.CZipCode},
                          {giro.CCountryCode, h.CCountryCode}, {giro.CSSNumber, h.CSSNumber}, {giro.CPhone, h.CPhone},
                          {giro.PaymentTerm, h.PaymentTerm}, {giro.Reference, h.Reference},
                          {giro.GiroNumber, h.GiroNumber}})
    to->SetAsVariant(from->AsVariant());
  giro.GiroDate->SetAsDate(h.InvoiceDate->AsDate());
  giro.DateDue->SetAsDate(h.InvoiceDueDate->AsDate());
  giro.Amount->SetAsFloat(CustomerAmount(h));
}

void AssignTo(_TTableSoHead& head, ARGiroLineObject& line, ARGiroHeadObject& /*giro*/) {
  SOHeadObject& h = head.Obj();
  CopyStamps(h, line);
  line.Description->SetAsString(Text("Sölureikningur %s", h.InvoiceNumber->AsInteger(), 3006380));
  line.Amount->SetAsFloat(CustomerAmount(h));
  line.ARTransactionRecordId->SetAsInteger(h.ARTransactionId->AsInteger());
}

void AssignTo(_TTableSoHead& head, ARBankServiceHeadObject& claim, SOClaimObject* instalment) {
  TzvDefaultDatabase& db = GetDefaultDatabase(head);
  SOHeadObject& h = head.Obj();
  CopyStamps(h, claim);
  std::string ledgerBssId, ledgerSSNumber;
  if (GLSveitMultiCustLedgerCodes(db)) {
    CustomerLedgerCodeExists(db, h.CustLedgerCode->AsString(), true);
    TzvTable& codes = db.SharedTable(IDTABLEARLEDGERCODES);
    ledgerBssId = codes.FieldByNameZv("BSSID")->AsString();
    ledgerSSNumber = GetSveitSSNoFromDim1(db, codes.FieldByNameZv("LedgerDim1")->AsString());
  }
  const std::string customer = h.Customer->AsString();
  std::string customerBssId;
  int32_t bssCondition = 0;
  std::string payerNumber;
  if (CustomerExists(db, customer, false)) {
    TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
    customerBssId = customers.FieldByNameZv("BSSID")->AsString();
    bssCondition = customers.FieldByNameZv("BSSCondition")->AsInteger();
    payerNumber = customers.FieldByNameZv("PayerNumber")->AsString();
  }
  std::string owner = customerBssId;
  if (owner.empty()) owner = !_BOff_(ledgerBssId).empty() ? ledgerBssId : db.GetGeCtrlString(kStringBankServiceId);
  claim.ClaimOwnerNewId->SetAsString(owner);
  claim.ClaimOwnerSSNumer->SetAsString(ledgerSSNumber.empty() ? CurrentGeCompanyObject(db).SSNumber->AsString()
                                                              : ledgerSSNumber);
  std::string bank;
  if (!customerBssId.empty() && bssCondition == 1) {
    std::string hb, account, ssNumber;
    ARBankInfoFromBankServiceID(db, customerBssId, bank, hb, account, ssNumber);
  }
  claim.BankNumber->SetAsString(bank.empty() ? db.GetGeCtrlString(setting::kArBankServiceSystemBankNumber) : bank);
  if (ARBankServiceIDExists(db, owner, false)) {
    const std::string idBank = db.SharedTable(IDTABLEARBANKSERVICEID).FieldByNameZv("BankNumber")->AsString();
    if (!idBank.empty()) claim.BankNumber->SetAsString(idBank);
  }
  if (!NoSelfShare(h) || NoPayer(h)) {
    for (auto [to, from] : {std::pair{claim.Customer, h.Customer}, {claim.CName, h.CName},
                            {claim.CAddress1, h.CAddress1}, {claim.CAddress2, h.CAddress2},
                            {claim.CZipCode, h.CZipCode}, {claim.CCountryCode, h.CCountryCode},
                            {claim.CSSNumber, h.CSSNumber}, {claim.CPhone, h.CPhone}})
      to->SetAsVariant(from->AsVariant());
  } else {
    // The payer pays it all: the claim goes to the payer.
    try {
      TzvTable& payer = CustomerObject(db, payerNumber);
      for (auto [to, from] : {std::pair{claim.Customer, "Number"}, {claim.CName, "Name"},
                              {claim.CAddress1, "Address1"}, {claim.CAddress2, "Address2"},
                              {claim.CZipCode, "ZipCode"}, {claim.CCountryCode, "CountryCode"},
                              {claim.CSSNumber, "SSNumber"}, {claim.CPhone, "Phone"}})
        to->SetAsVariant(payer.FieldByNameZv(from)->AsVariant());
    } catch (const std::exception& e) {
      throw Exception(zvFormatString("Mistókst að sækja greiðanda \"%s\" skuldunauts \"%s\"%s%s",
                                     {payerNumber, customer, std::string("\n"), std::string(e.what())}, 3038499));
    }
  }
  claim.PaymentTerm->SetAsVariant(h.PaymentTerm->AsVariant());
  claim.PaymentMode->SetAsVariant(h.PaymentMode->AsVariant());
  claim.ClaimNumber->SetAsVariant(h.ClaimNumber->AsVariant());
  claim.Sedilgjald->SetAsVariant(h.Sedilgjald->AsVariant());
  claim.ClaimLocation->SetAsInteger(ARBSSClaimLocation(db, h.PaymentMode->AsString()));
  claim.TypeOfClaim->SetAsInteger(0);
  claim.CreatedIn->SetAsInteger(1);
  if (instalment != nullptr) {
    claim.ClaimDate->SetAsDate(instalment->ClaimDate->AsDate());
    claim.Amount->SetAsFloat(instalment->Amount->AsFloat());
  } else {
    const uint32_t claimDate = h.InvoiceClaimDate->AsDate();
    claim.ClaimDate->SetAsDate(claimDate != 0 ? claimDate : h.InvoiceDate->AsDate());
    claim.Amount->SetAsFloat(NoSelfShare(h) || NoPayer(h)
                                 ? h.TotalAmount->AsFloat() -
                                       SoInvoiceDepositAmount(db, h.RecordId->AsInteger(), head.IsPostedTable)
                                 : h.TotalSelfShare->AsFloat());
  }
  claim.FinanceCharge->SetAsFloat(db.GetGeCtrlNumber(setting::kArBssFinanceCharge) / 100.0);
  claim.FinanceChargeDayCount->SetAsInteger(1);
  claim.SecondFinanceCharge->SetAsFloat(db.GetGeCtrlNumber(setting::kArBssSecondFinanceCharge) / 100.0);
  claim.SecondFinanceChargeDayCount->SetAsInteger(db.GetGeCtrlNumber(setting::kArBssSecondFinanceChargeDayCount));
  if (db.GetGeCtrlNumber(kSettingCalculateInterest) != 0)
    claim.DateDue->SetAsDate(instalment != nullptr ? instalment->DateDue->AsDate() : h.InvoiceDueDate->AsDate());
}

void AssignTo(_TTableSoHead& head, ARBankServiceLineObject& line, int32_t payerArTransRecordId,
              SOClaimObject* instalment) {
  TzvDefaultDatabase& db = GetDefaultDatabase(head);
  SOHeadObject& h = head.Obj();
  CopyStamps(h, line);
  line.Customer->SetAsString(CustomerExists(db, h.Customer->AsString(), false)
                                 ? db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Number")->AsString()
                                 : h.Customer->AsString());
  line.TransDate->SetAsDate(h.InvoiceDate->AsDate());
  if (instalment != nullptr) {
    line.ARTransactionRecordId->SetAsInteger(h.ARTransactionId->AsInteger());
    line.Description->SetAsString(instalment->Description->AsString());
    line.Amount->SetAsFloat(instalment->Amount->AsFloat());
    return;
  }
  line.ARTransactionRecordId->SetAsInteger(NoSelfShare(h) ? payerArTransRecordId : h.ARTransactionId->AsInteger());
  line.Description->SetAsString(Text("Sölureikningur %s", h.InvoiceNumber->AsInteger(), 3006381));
  line.Amount->SetAsFloat(NoSelfShare(h) || NoPayer(h) ? h.TotalAmount->AsFloat() : h.TotalSelfShare->AsFloat());
}

void AssignTo(_TTableSoHead& head, ARTransObject& t, ptStatus status, int32_t seqCounter, double payerShare,
              const std::string& reference) {
  TzvDefaultDatabase& db = GetDefaultDatabase(head);
  SOHeadObject& h = head.Obj();
  CopyStamps(h, t);
  const double total = h.TotalAmount->AsFloat();
  const bool statement = Statement(h);
  const double share = NotZero(payerShare) ? RoundNumber(payerShare, static_cast<int16_t>(CompanyDecimals(db)))
                                           : total - h.TotalPayerShare->AsFloat();
  const int32_t invoice = h.InvoiceNumber->AsInteger();
  const std::string customer = h.Customer->AsString();
  t.Origin->SetAsInteger(h.SalesType->AsInteger() == _cbSOProject ? _cbPjInvoice : _cbSOInvoice);
  t.HeadId->SetAsInteger(invoice);
  t.SequenceNumber->SetAsInteger(0);
  t.JournalType->SetAsInteger(-1);
  t.SettledType->SetAsInteger(0);
  t.Code->SetAsInteger(0);
  t.Customer->SetAsString(customer);
  t.JournalDate->SetAsDate(h.InvoiceDate->AsDate());
  t.CurrencyCode->SetAsString(h.CurrencyCode->AsString());
  t.Exchange->SetAsFloat(h.Exchange->AsFloat());
  const double totalCur = h.TotalCurAmount->AsFloat();
  t.CurAmount->SetAsFloat(statement ? -totalCur : totalCur);
  t.Text->SetAsString(SoInvoiceTransactionText(h.TypeOfSalesOrder->AsInteger(), total, invoice));
  t.Reference->SetAsString(!reference.empty() ? reference : h.Reference->AsString());
  t.InvoiceNumber->SetAsString(std::to_string(invoice));
  t.DueDate->SetAsDate(h.InvoiceDueDate->AsDate());
  ARLedgerCodesObject* group = nullptr;
  if (GLSveitMultiCustLedgerCodes(db)) {
    const std::string code = h.CustLedgerCode->AsString();
    if (!CustomerLedgerCodeExists(db, code, false))
      throw Exception(zvFormatString("Finn ekki bókunarflokkinn %s", {_BOff_(code)}, 3042530));
    t.CustLedgerCode->SetAsString(code);
    t.Dim1->SetAsString(db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("LedgerDim1")->AsString());
  } else {
    group = ArCustomerLedgerCode(db, customer);
    if (group == nullptr)
      throw Exception(zvFormatString("Finn ekki bókunarflokk fyrir skuldunaut %s", {_BOff_(customer)}, 3049020));
    t.Dim1->SetAsString(group->LedgerDim1->AsString());
  }
  SetDim1(db, h, t, t.Dim1->AsString());
  t.Dim2->SetAsVariant(h.Dim2->AsVariant());
  t.Dim3->SetAsVariant(h.Dim3->AsVariant());
  static constexpr int32_t kRecordTypes[] = {2, 3, 4, 3, 2};
  const int32_t type = h.TypeOfSalesOrder->AsInteger();
  if (type >= 0 && type <= 4) t.ARRecordType->SetAsInteger(kRecordTypes[type]);
  if (h.DeliveryStatus->AsInteger() == _cbDelRequest) t.Request->SetAsString(h.Goodsmarking->AsString());
  const double sign = statement ? -1 : 1;
  switch (status) {
    case ptStatus::_ptsMainTransaction:
      if (!NoPayer(h)) {
        t.SequenceNumber->SetAsInteger(2);
        t.CurAmount->SetAsFloat(sign * ToCurrency(db, h, share));
      }
      break;
    case ptStatus::_ptsPayerShare:
      throw Exception("Hætt að nota _ptsPayerShare");
    case ptStatus::_ptsPayerTransAction: {
      std::string payer;
      const std::string receiver = h.ItemReceiver->AsString();
      if (!receiver.empty() && CustomerExists(db, receiver, false) &&
          StringMin(db.SharedTable(IDTABLEARCUSTOMERS).FieldByNameZv("Group")->AsString(), "TRYGG") == 0)
        payer = receiver;
      else
        payer = ArCustomerPayer(db, customer);
      t.Customer->SetAsString(payer);
      if (!CustomerExists(db, payer, false))
        throw Exception(zvFormatString("Greiðandi %s er ekki til fyrir skuldunaut %s.", {_BOff_(payer), _BOff_(customer)},
                                       3037734));
      t.SequenceNumber->SetAsInteger(3);
      double p = RoundNumber(h.TotalPayerShare->AsFloat(), static_cast<int16_t>(CompanyDecimals(db)));
      if (std::fabs(p) - std::fabs(total) > 0.0001) p = total;
      t.CurAmount->SetAsFloat(sign * ToCurrency(db, h, p));
      break;
    }
    case ptStatus::_ptsIndoorsBusiness:
      t.SequenceNumber->SetAsInteger(4);
      t.Text->SetAsString(zvFormatString("Innanhússviðskipti \"%s\".", {std::to_string(invoice)}, 3013834));
      t.CurAmount->SetAsFloat(statement ? totalCur : -totalCur);
      break;
    case ptStatus::_ptsPrescription: {
      t.SequenceNumber->SetAsInteger(seqCounter);
      t.IsPrescription->SetAsBoolean(true);
      const std::string payer = db.GetGeCtrlString(kStringPrescriptionPayer);
      t.Customer->SetAsString(payer.empty() ? customer : payer);
      // The prescription payer's transaction carries the payer's share, as the payer's own does;
      // the head's whole total would book the customer's part to the payer too.
      t.CurAmount->SetAsFloat(sign * ToCurrency(db, h, share));
      break;
    }
  }
  SetAmounts(db, t);
}

void AssignTo(_TTableSoHead& head, ARTransObject& t, const std::string& payer, double totalPaid,
              const std::string& transText, int32_t sequenceNumber) {
  TzvDefaultDatabase& db = GetDefaultDatabase(head);
  SOHeadObject& h = head.Obj();
  AssignTo(head, t, ptStatus::_ptsMainTransaction, 0, 0, "");
  t.Customer->SetAsString(payer);
  t.SequenceNumber->SetAsInteger(sequenceNumber);
  t.CurAmount->SetAsFloat(-totalPaid);
  if (GLSveitMultiCustLedgerCodes(db)) {
    const std::string code = h.CustLedgerCode->AsString();
    if (!CustomerLedgerCodeExists(db, code, false))
      throw Exception(zvFormatString("Finn ekki bókunarflokkinn %s", {_BOff_(code)}, 3042530));
    t.Dim1->SetAsString(db.SharedTable(IDTABLEARLEDGERCODES).FieldByNameZv("LedgerDim1")->AsString());
  } else {
    ARLedgerCodesObject* group = ArCustomerLedgerCode(db, payer);
    if (group == nullptr)
      throw Exception(
          zvFormatString("Finn ekki bókunarflokk fyrir greiðanda skuldunautar %s", {_BOff_(payer)}, 3038155));
    t.Dim1->SetAsString(group->LedgerDim1->AsString());
  }
  SetDim1(db, h, t, t.Dim1->AsString());
  const int32_t invoice = h.InvoiceNumber->AsInteger();
  if (!transText.empty()) {
    t.Text->SetAsString(transText);
  } else if (NotZero(std::fabs(h.TotalCurAmount->AsFloat()) - std::fabs(totalPaid + h.TotalPayerShare->AsFloat()))) {
    t.Text->SetAsString(Statement(h) ? Text("Frádregið af reikn. %s", invoice, 3044117)
                                     : Text("Greitt inn á reikn. %s", invoice, 3006376));
  } else {
    t.Text->SetAsString(t.CurAmount->AsFloat() <= 0 ? Text("Greiddur reikningur %s", invoice, 3006377)
                                                    : Text("Endurgreiddur reikningur %s", invoice, 3047622));
  }
  SetAmounts(db, t);
}

}  // namespace zv
