/*
 * Keeps the heads of vendor invoices, both those being entered and those already booked, which
 * share one set of fields, keys and rules. A change of a field runs on to those that depend on it:
 * the vendor brings its defaults, the date gives due date and rate, and the two amounts are kept
 * in step through the rate. Lines report to the head when they are stored or deleted, and the head
 * keeps running totals to compare with the invoice amount. Posting and deleting each run in one
 * transaction together with the head's memo text, links and lines. The vendor table is opened with
 * the head, the vendor ledger only when first needed.
 */
#include "tables/ap/ap_invoice_head.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_settings.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_rules.h"
#include "tables/ar/ar_terms.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/lookup_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/validation_texts.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Used by both layouts below, so a field added here changes the record of open and booked invoices
// alike, and the record length of both layouts must be changed with it.
constexpr TzvFieldDecl kAPInvoiceHeadFields[] = {ZV_APINVOICEHEAD_FIELDS(ZV_FIELD_DECL)};

// Index 26 on RecordModified serves the change exports.
constexpr TzvKeyDecl kAPInvoiceHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"DueDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "DueDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"ToApprovement", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"FromApprovement", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("ApprovedBy"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorName"), AltCollate("InvoiceNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"InvoiceId"}},
    {kdDuplicates | kdModifiable, {"ReceivedDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Text")}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"Amount", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"CurAmount", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("CurrencyCode"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("ReversedInvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"APTransactionId"}},
    {kdDuplicates | kdModifiable, {AltCollate("OCRReference"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"VATReport"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

constexpr int32_t kInvoiceIdSeries = 10;            // "AP-INVOICEID"
constexpr int32_t kApprovedStatus = 75;             // "AP-APPROVEDSTATUS"
constexpr int32_t kBDocPreVoucherString = 103;      // "AP-IRBDOCPREVOUCHERNUMBER"
constexpr int32_t kBDocVoucherType = 163;           // "AP-IRBDOCVOUCHERTYPE"
constexpr int32_t kStampOnCreation = 24641;         // "AP-STAMPVOUCHERONINVOICECREATION"
constexpr int32_t kBDocSpecialSeries = 24801;       // "AP-SPECIALVOUCHERSERIESFORBDOCINVOICES"
constexpr int32_t kPojNoVoucher = 18009;            // "POJ-NOVOUCHERONVENDORINVOICE"
constexpr int32_t kPojSpecialVoucher = 24992;       // "AP-SPECIALVOUCHERONBOOKINGPOJOURNAL"
// The explanatory text is written and read as this memo kind, so a typed text reads back.
constexpr int32_t kDescTextMemoKind = 300;
// Booking lines: expense, project, customer and other ledger lines count in the totals.
bool CountsInTotals(int32_t kind) {
  return kind == _cbExpenses || kind == _cbProjectExpenses || kind == _cbCustomers || kind == _cbJobRequest;
}

}  // namespace

constinit const TzvTableLayout kAPInvoiceHeadLayout{
    .PhysicalName = "APIHEAD", .TableId = IDTABLEAPINVOICEHEAD, .DisplayName = "Innkomnir reikningar",
    .Fields = kAPInvoiceHeadFields, .RecordLength = 634, .Keys = kAPInvoiceHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoiceHeadClass};
// Fields, keys and record length are those of the open invoices. Code that works on a head tells
// the two tables apart by TableID().
constinit const TzvTableLayout kAPInvoicePostedHeadLayout{
    .PhysicalName = "APPIHEAD", .TableId = IDTABLEAPPOSTEDINVOICEHEAD, .DisplayName = "Bókaðir innkomnir reikningar",
    .Fields = kAPInvoiceHeadFields, .RecordLength = 634, .Keys = kAPInvoiceHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoicePostedHeadClass};

ZV_TABLE_CLASS(_TTableAPInvoiceHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableAPInvoicePostedHead, k_TTableAPInvoiceHeadClass);

_TTableAPInvoiceHead::_TTableAPInvoiceHead(TzvDatabase* database) : TzvRecordTable(database, kAPInvoiceHeadLayout) {
  ChangeLogSkipUpdate = true;
}

// Defined here, where the ledger and vendor table classes are fully known, as destroying the
// tables this head owns requires.
_TTableAPInvoiceHead::~_TTableAPInvoiceHead() = default;

void _TTableAPInvoiceHead::DoCreateFields() {
  // The fields exist only after the base class has made them.
  TzvRecordTable::DoCreateFields();
  APInvoiceHeadObject& o = *fObj;
  // Vendor, voucher and employee numbers are numbers kept as text: right-justified they sort as
  // numbers.
  for (TzvField* f : {o.Vendor, o.Voucher, o.ApprovedBy, o.ApprovedBy2, o.ApprovedBy3}) f->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  o.Reference->Viewid = IDTABLEGEREFERENCE;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  for (TzvField* f : {o.ApprovedBy, o.ApprovedBy2, o.ApprovedBy3}) f->Viewid = IDTABLEGEEMPLOYEES;
  o.OCRBank->Viewid = IDTABLEBANKS;
  o.ReversedInvoiceNumber->Viewid = IDTABLEAPTRANSACTIONS;
  o.Warehouse->Viewid = IDTABLEINWAREHOUSE;
}

// Opens the vendor ledger on first use and keeps it for the life of this head. The payment status
// column takes its label and combo key from the ledger's own field, so both show the same words.
_TTableAPTrans& _TTableAPInvoiceHead::CreateAPTransTable() {
  if (!fAPTransTable) {
    auto ledger = std::make_unique<_TTableAPTrans>(Database());
    ledger->Open();
    // Kept only once it has opened: if Open throws, the member stays empty and the next call tries
    // again.
    fAPTransTable = std::move(ledger);
    if (TzvField* status = FieldByNameZv("APPaymentStatus")) {
      TzvField* own = fAPTransTable->Obj().APPaymentStatus;
      status->SetDisplayLabel(own->DisplayLabel());
      status->SetComboKey(own->ComboKey());
    }
  }
  return *fAPTransTable;
}

int32_t _TTableAPInvoiceHead::LedgerPaymentStatus(int32_t transactionId) {
  _TTableAPTrans& ledger = CreateAPTransTable();
  // Findkey searches on the current index, so the index must be set before each search. A head
  // with no entry in the ledger gives status 0.
  ledger.SetIndexNumber(_TTableAPTrans::kByRecordId);
  return ledger.Findkey({Variant(transactionId)}) ? ledger.Obj().APPaymentStatus->AsInteger() : 0;
}

// Gives the vendor of the current head from the head's own vendor table, or null when the number
// is blank or unknown. The result points at that table's current record, so it changes when a
// later call moves the table.
APVendorObject* _TTableAPInvoiceHead::GetVendorObj() {
  // The vendor table is made in InternalOpen, so this is raised when the head has not been opened.
  if (!fTableAPVendor) throw Exception("Error _TTableAPVendor.GetVendorObj");
  _TTableAPVendor& vendors = *fTableAPVendor;
  const std::string vendor = fObj->Vendor->AsString();
  // If the table already stands on the vendor, the search is saved. VendorChanged sets the force
  // flag, so that the first call after a change reads the vendor again anyway.
  const bool standsOnIt = !vendors.IsEmpty() && !IsBlank(vendor) &&
                          StringMin(_BOff(vendors.Obj().Number->AsString()), _BOff(vendor)) == 0;
  bool found = standsOnIt;
  if (!standsOnIt || fForceGetVendorObj) {
    vendors.SetIndexNumber(_TTableAPVendor::kByNumber);
    found = !IsBlank(vendor) && vendors.Findkey({Variant(vendor)});
  }
  fForceGetVendorObj = false;
  return found ? &vendors.Obj() : nullptr;
}

void _TTableAPInvoiceHead::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // These four columns are not stored in the head's record; DoOnLookupfields fills them.
  AddLookupField("Difference", zvFormatString("Mismunur", {}, 3047508), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("CurDifference", zvFormatString("Erl. mismunur", {}, 3047509), ftFloat, 8, nullptr, false, 0, 0);
  AddLookupField("APPaymentStatus", "APPaymentStatus", ftInteger, 4, nullptr, false, 227, 0);
  AddLookupField("DescText", zvFormatString("Skýringartexti", {}, 3027485), ftString, 2001, nullptr, false, 0, 0);
}

void _TTableAPInvoiceHead::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  // Gives null for a missing or inactive column, so a column nobody shows costs no ledger search
  // and no memo read.
  auto active = [this](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  if (TzvField* f = active("APPaymentStatus")) f->SetAsInteger(LedgerPaymentStatus(o.APTransactionId->AsInteger()));
  if (TzvField* f = active("DescText")) {
    f->SetAsString(GetGeMemo(db, TableID(), o.RecordId->AsInteger(), kDescTextMemoKind, 0));
    // Filling the column marks it as changed. Without this, InternalPost would take the text just
    // read for one the user typed and write the memo again.
    f->SetModified(false);
  }
  // The part of the invoice not yet covered by lines: an amount of 1000 with lines of 800 shows
  // 200, and 0 once the lines match.
  if (TzvField* f = active("Difference")) f->SetAsFloat(o.Amount->AsFloat() - o.LedgerTotal->AsFloat());
  if (TzvField* f = active("CurDifference")) f->SetAsFloat(o.CurAmount->AsFloat() - o.CurLedgerTotal->AsFloat());
}

void _TTableAPInvoiceHead::FilterOnHold(bool activate) {
  if (!activate) {
    SetOnFilterRecord(nullptr);
    return;
  }
  // The column is switched on so that the status being filtered on is also filled for the records
  // that pass.
  FieldByNameZv("APPaymentStatus")->SetActive(true);
  // The condition reads the ledger itself: a record being filtered has no calculated columns yet.
  SetOnFilterRecord([this](TDataSet&, bool& accept) {
    accept = LedgerPaymentStatus(fObj->APTransactionId->AsInteger()) == _cbAPPaymStatusOnHold;
  });
}

void _TTableAPInvoiceHead::InternalOpen() {
  TzvRecordTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  // Kept when the table is closed and opened again, so the vendor table is opened only once.
  if (!fTableAPVendor) {
    auto vendors = std::make_unique<_TTableAPVendor>(Database());
    vendors->Open();
    fTableAPVendor = std::move(vendors);
  }
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.CurrencyCode, o.Exchange, o.CurAmount, o.ExchAdjusted}) HideField(f);
  if (!InWarehouseVisible(db)) HideField(o.Warehouse);
  // The setting counts the approvers beyond the first: 0 hides the second and third, 1 hides only
  // the third, and 2 shows them all. VendorChanged reads it the same way.
  const int32_t approvers = db.GetGeCtrlNumber(setting::kApApprovedByCount);
  if (approvers < 2)
    for (TzvField* f : {o.ApprovedStatus3, o.ApprovedBy3, o.ToApprovement3, o.FromApprovement3}) HideField(f);
  if (approvers == 0)
    for (TzvField* f : {o.ApprovedStatus2, o.ApprovedBy2, o.ToApprovement2, o.FromApprovement2}) HideField(f);
  if (!db.SystemCountryIsIceLand())
    for (TzvField* f : {o.OCRBank, o.OCRBankAccount, o.OCRBankAccType, o.OCRPaymentReference, o.OCRSlipNumber,
                        o.OCRDate, o.TypeOfPaymentSlip})
      HideField(f);
  if (db.SystemCountry() != _scSweden) HideField(o.OCRReference);
  for (TzvField* f : {o.NOTUSEDApproved, o.NOTUSEDApproved2, o.NOTUSEDApproved3, o.Not_USED_FundCode}) HideField(f);
}

void _TTableAPInvoiceHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  o.CreatedDate->SetAsDateTime(LocalNow());
  // The number is drawn as soon as the record is begun. InternalPost draws one for a head that
  // still has none.
  o.InvoiceId->SetAsInteger(GetNextGeNumbers(db, kInvoiceIdSeries));
  // A user name filled in by the base class is kept.
  if (o.UserName->AsString().empty()) o.UserName->SetAsString(db.UserId());
}

void _TTableAPInvoiceHead::ZeroTotals() {
  for (TzvField* f : {fObj->Amount, fObj->CurAmount, fObj->LedgerTotal, fObj->CurLedgerTotal}) f->SetAsFloat(0);
}

void _TTableAPInvoiceHead::AssignObjValues(APInvoiceHeadObject& fromObj, bool doZeroTotals) {
  AssignValues(fromObj, -1);
  // Zeroed after the copy, which would otherwise bring the source's totals back. Lines added later
  // then build the ledger totals up from zero rather than on top of the copied ones.
  if (doZeroTotals) ZeroTotals();
}

void _TTableAPInvoiceHead::ClearHeadForInsertLines(bool zeroTotals) {
  ClearFixedFieldsBeforeInsert(false);
  // Both the counter and the next sequence number start over, since the lines about to be inserted
  // are numbered from 1.
  fObj->LineCounter->SetAsInteger(0);
  SetLineNextSeqNumber(1);
  if (zeroTotals) ZeroTotals();
}

Variant _TTableAPInvoiceHead::OldValue(TzvField* field) {
  // A new record has no earlier value. Giving the current one makes a comparison of old and new
  // find no change.
  if (State() == dsInsert) return field->AsVariant();
  const std::vector<Variant> old = OldFieldValues();
  TzvFieldList& fields = zvFieldList();
  // Old values are matched to fields by position in the field list. The list may be longer than
  // the stored values, so both ends are checked, and a field without an old value gives its
  // current one.
  for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i)
    if (fields.Fields(i) == field) return old[static_cast<size_t>(i)];
  return field->AsVariant();
}

void _TTableAPInvoiceHead::DoFieldChange(TzvField& field) {
  // The base class handles the change first; then the field is recognised by its address, and at
  // most one of the branches runs.
  TzvRecordTable::DoFieldChange(field);
  APInvoiceHeadObject& o = *fObj;
  if (&field == o.Vendor) VendorChanged();
  else if (&field == o.InvoiceNumber) InvoiceNumberChanged(false);
  else if (&field == o.InvoiceDate) InvoiceDateChanged();
  else if (&field == o.CurrencyCode) CurrencyChanged();
  else if (&field == o.Exchange) ExchangeChanged();
  else if (&field == o.CurAmount) CurAmountChanged();
  else if (&field == o.Amount) {
    TzvDefaultDatabase& db = GetDefaultDatabase(*this);
    // The rate is divided by below, so it must not be zero.
    if (IsZero(o.Exchange->AsFloat())) o.Exchange->SetAsFloat(1);
    const double rate = o.Exchange->AsFloat();
    const std::string currency = o.CurrencyCode->AsString();
    const bool local = IsLocalCurrency(db, currency);
    // Leaves the currency amount alone when it already gives this Amount, as it does when
    // CurAmountChanged has just set it. Take 1.10 at rate 3 in a company without decimals: Amount
    // becomes 3, and dividing back would turn the typed 1.10 into 1.00. When a user types 15075 at
    // rate 150 over an old 15000, the two no longer agree and the currency amount becomes 100.50.
    if (local || NotZero(o.Amount->AsFloat() -
                         RoundNumber(o.CurAmount->AsFloat() * rate, static_cast<int16_t>(CompanyDecimals(db)))))
      o.CurAmount->SetAsFloat(
          RoundNumber(o.Amount->AsFloat() / rate, static_cast<int16_t>(CurrencyDecimals(db, currency))));
  }
}

void _TTableAPInvoiceHead::VendorChanged() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  // Makes the next GetVendorObj read the vendor afresh.
  fForceGetVendorObj = true;
  const std::string vendor = o.Vendor->AsString();
  // Called for its effect of moving the shared vendor table; whether the vendor was found is
  // judged below by comparing the numbers. An unknown vendor leaves the fields in the block
  // untouched, while text, date, voucher and rate are still worked out.
  VendorExists(db, vendor, false);
  TzvTable& v = db.SharedTable(IDTABLEAPVENDORS);
  auto text = [&v](const char* name) { return v.FieldByNameZv(name)->AsString(); };
  const bool found = !IsBlank(vendor) && StringMin(_BOff(text("Number")), _BOff(vendor)) == 0;
  o.UserName->SetAsString(db.UserId());
  if (found) {
    o.VendorName->SetAsString(text("Name"));
    o.OCRPaymentReference->SetAsString(text("SSNumber"));
    o.Dim1->SetAsString(text("Dim1"));
    o.Dim2->SetAsString(text("Dim2"));
    o.Dim3->SetAsString(text("Dim3"));
    const bool approve = v.FieldByNameZv("Approve")->AsBoolean();
    // A vendor whose invoices need no approval gives status 0; for the others the company's
    // setting decides the starting status.
    const int32_t status = approve ? db.GetGeCtrlNumber(kApprovedStatus) : 0;
    for (TzvField* f : {o.ApprovedStatus1, o.ApprovedStatus2, o.ApprovedStatus3}) f->SetAsInteger(status);
    const std::string currency = text("CurrencyCode");
    // A vendor without a currency is invoiced in the company's own.
    o.CurrencyCode->SetAsString(currency.empty() ? LocalCurrency(db) : currency);
    o.ApprovedBy->SetAsString(text("Approverer"));
    const int32_t approvers = db.GetGeCtrlNumber(setting::kApApprovedByCount);
    if (approvers == 1 || approvers == 2) o.ApprovedBy2->SetAsString(text("Approverer2"));
    if (approvers == 2) o.ApprovedBy3->SetAsString(text("Approverer3"));
    // The slip kind stays 4 outside Iceland and for a payment mode not in the list. For example,
    // ABG gives 2, which AssignTo later books as a payment with OCR.
    int32_t slip = 4;
    if (db.SystemCountryIsIceLand()) {
      const std::string mode = text("PaymentMode");
      const struct {
        const char* Mode;
        int32_t Slip;
      } modes[] = {{"ABG", 2}, {"GM", 3}, {"CG", 3}, {"IB", 1}, {"BM", 0}};
      for (const auto& m : modes)
        if (StringMin(mode, m.Mode) == 0) slip = m.Slip;
    }
    o.TypeOfPaymentSlip->SetAsInteger(slip);
    o.OCRBank->SetAsString(text("BankCode"));
    o.OCRBankAccount->SetAsString(text("BankAccount"));
    o.OCRBankAccType->SetAsString(text("BankAccGroup"));
  }
  o.Text->SetAsString(ReplaceStringToken(db, vendor, o.InvoiceNumber->AsString(), o.Text->AsString(),
                                         db.GetGeCtrlString(setting::kApIrInvoiceText)));
  // Today's date replaces the one in the head on each change of vendor. It has to be set before
  // CurrencyChanged, which looks the rate up for this date.
  o.InvoiceDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
  // Passing true marks a change of vendor, the moment at which vouchers from a special series are
  // drawn.
  InvoiceNumberChanged(true);
  CurrencyChanged();
}

// Gives the voucher, and the text where it holds the invoice number. Three sources are tried in
// order: electronic invoices with a series of their own, purchase-order journals with a special
// voucher, then the ordinary setting. Series numbers are drawn on a change of vendor and only into
// an empty voucher, so a number is not used up twice. Vouchers with a prefix are rebuilt each time
// the invoice number changes.
void _TTableAPInvoiceHead::InvoiceNumberChanged(bool vendorChanged) {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  const std::string vendor = o.Vendor->AsString();
  const std::string number = o.InvoiceNumber->AsString();
  // A vendor whose invoices are approved gets its voucher when booked, unless the company stamps
  // vouchers on creation.
  const bool approve = VendorExists(db, vendor, false) &&
                       db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("Approve")->AsBoolean();
  // An unknown vendor counts as one without approval, so stamping is allowed.
  const bool stampAllowed = !approve || db.GetGeCtrlNumber(kStampOnCreation) == 1;
  const bool voucherEmpty = IsBlank(o.Voucher->AsString());
  const bool fromPoj = o.POJournalFixedNumber->AsInteger() != 0;
  if (o.InvoiceOrigin->AsInteger() == _cbInvoiceOriginUBLInvoice && db.GetGeCtrlNumber(kBDocSpecialSeries) == 1) {
    // With a prefix of IR, invoice number 1042 gives voucher IR1042. Other voucher types leave the
    // field as it is.
    const int32_t type = db.GetGeCtrlNumber(kBDocVoucherType);
    if (type == kVoucherFromSpecialSeries && vendorChanged && stampAllowed && voucherEmpty)
      o.Voucher->SetAsString(APNextIRBDocSpecialVoucherNumber(db));
    else if (type == kVoucherWithPrefix && !vendorChanged)
      o.Voucher->SetAsString(db.GetGeCtrlString(kBDocPreVoucherString) + number);
  } else if (fromPoj && db.GetGeCtrlNumber(kPojSpecialVoucher) == 1) {
    // Without the booking setting, the number is drawn only once the invoice number is entered.
    // With it, a change of vendor is enough. A voucher already there is kept either way.
    if (voucherEmpty && (db.GetGeCtrlNumber(kApOnBookingPoJournalSpecialSeries) == 1 || !vendorChanged))
      o.Voucher->SetAsString(PojNextVoucherNumber(db, number));
  } else {
    // An invoice made from a purchase-order journal can be barred from getting a voucher here,
    // whichever voucher type is set.
    const bool pojBlocks = fromPoj && db.GetGeCtrlNumber(kPojNoVoucher) == 1;
    const int32_t type = db.GetGeCtrlNumber(kApIrVoucherType);
    if (type == kVoucherFromSpecialSeries && vendorChanged && stampAllowed && voucherEmpty && !pojBlocks)
      o.Voucher->SetAsString(APNextIRSpecialVoucherNumber(db));
    else if (type == kVoucherWithPrefix && !vendorChanged && !pojBlocks)
      o.Voucher->SetAsString(db.GetGeCtrlString(kApIrPreVoucherNumber) + number);
  }
  const std::string invoiceText = db.GetGeCtrlString(setting::kApIrInvoiceText);
  // The text is built again only when the template holds the token, in upper or lower case.
  // Templates without it do not depend on the invoice number and were filled in when the vendor
  // was chosen.
  if (ISLUppercaseString(invoiceText).find("<R>") != std::string::npos)
    o.Text->SetAsString(ReplaceStringToken(db, vendor, number, o.Text->AsString(), invoiceText));
}

void _TTableAPInvoiceHead::InvoiceDateChanged() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  // With no vendor there is no payment term, so both the due date and the rate stay as they are.
  if (!VendorExists(db, o.Vendor->AsString(), false)) return;
  const std::string term = db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("PaymentTerm")->AsString();
  // The payment term's whole rule, its day of the month and added weeks included.
  if (const uint32_t due = DueDateFromPaymentTerm(db, term, static_cast<uint32_t>(o.InvoiceDate->AsInteger())); due != 0)
    o.DueDate->SetAsInteger(static_cast<int32_t>(due));
  // Rates go by date, so a new invoice date may also change the rate and the local amount.
  CurrencyChanged();
}

void _TTableAPInvoiceHead::CurrencyChanged() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The selling rate on the invoice date, which is why both currency and date must be set before
  // this runs.
  fObj->Exchange->SetAsFloat(
      CurrencyRateSell(db, fObj->CurrencyCode->AsString(), static_cast<uint32_t>(fObj->InvoiceDate->AsInteger())));
  ExchangeChanged();
}

void _TTableAPInvoiceHead::ExchangeChanged() {
  // A missing rate counts as 1. A zero would make the local amount zero and could not be divided
  // by when Amount is typed.
  if (IsZero(fObj->Exchange->AsFloat())) fObj->Exchange->SetAsFloat(1);
  CurAmountChanged();
}

void _TTableAPInvoiceHead::CurAmountChanged() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The currency amount leads and the local amount follows: 100 at rate 150 gives 15000, rounded
  // to the company's decimals.
  fObj->Amount->SetAsFloat(RoundNumber(fObj->CurAmount->AsFloat() * fObj->Exchange->AsFloat(),
                                       static_cast<int16_t>(CompanyDecimals(db))));
}

// Tells whether a field the lines also carry has changed. The values are compared as text, and for
// a new head the answer is no, since OldValue gives the current value there.
bool _TTableAPInvoiceHead::DetailNeedRefresh() {
  APInvoiceHeadObject& o = *fObj;
  for (TzvField* f : {o.Vendor, o.InvoiceNumber, o.InvoiceDate, o.DueDate, o.Voucher})
    if (OldValue(f).ToString() != f->AsVariant().ToString()) return true;
  return false;
}

void _TTableAPInvoiceHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  APInvoiceHeadObject& o = *fObj;
  // The cast is unchecked, so only lines of a vendor invoice may be passed in.
  auto& l = static_cast<_TTableAPInvoiceLine&>(line);
  APInvoiceLineObject& lo = l.Obj();
  // For an edited line, what it counted for before is taken out first and its new figures are
  // added below. With a total of 1000, a line changed from 300 to 450 gives 1000 - 300 + 450 =
  // 1150.
  if (l.State() == dsEdit) {
    const std::vector<Variant> old = l.OldFieldValues();
    TzvFieldList& fields = l.zvFieldList();
    Variant oldKind, oldAmount, oldCurAmount;
    for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i) {
      TzvField* f = fields.Fields(i);
      if (f == lo.InvoiceLineType) oldKind = old[static_cast<size_t>(i)];
      if (f == lo.Amount) oldAmount = old[static_cast<size_t>(i)];
      if (f == lo.CurAmount) oldCurAmount = old[static_cast<size_t>(i)];
    }
    // The old kind is tested apart from the new one. A line changed from expense to a kind that
    // does not count is only subtracted, and one changed the other way is only added.
    if (CountsInTotals(static_cast<int32_t>(oldKind.ToInt64()))) {
      o.LedgerTotal->SetAsFloat(o.LedgerTotal->AsFloat() - oldAmount.ToDouble());
      o.CurLedgerTotal->SetAsFloat(o.CurLedgerTotal->AsFloat() - oldCurAmount.ToDouble());
    }
  }
  if (CountsInTotals(lo.InvoiceLineType->AsInteger())) {
    // A deleted line is taken out with the same figures it was added with.
    const double sign = deleting ? -1 : 1;
    o.LedgerTotal->SetAsFloat(o.LedgerTotal->AsFloat() + sign * lo.Amount->AsFloat());
    o.CurLedgerTotal->SetAsFloat(o.CurLedgerTotal->AsFloat() + sign * lo.CurAmount->AsFloat());
  }
}

void _TTableAPInvoiceHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  // Makes a new invoice in the local currency agree with itself: the currency code is written out,
  // the rate is 1 and the currency figures equal the local ones.
  if (State() == dsInsert && IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
    o.CurAmount->SetAsFloat(o.Amount->AsFloat());
    o.CurLedgerTotal->SetAsFloat(o.LedgerTotal->AsFloat());
  }
  if (o.InvoiceId->AsInteger() == 0) o.InvoiceId->SetAsInteger(GetNextGeNumbers(db, kInvoiceIdSeries));
  TzvField* desc = FieldByNameZv("DescText");
  // Only a text that was changed is written, so posting a head for other reasons leaves its memo
  // alone.
  const bool descChanged = desc != nullptr && desc->Modified();
  // Without a validation before this post, the second check inside the transaction is left out.
  const bool rulesAsked = TakeRulesAsked();
  // Head and memo are written in one transaction, so that a failure in one does not leave the
  // other behind.
  RunInTransaction(Database(), [&] {
    // Of two users entering one invoice of a vendor at once, both validated before either wrote:
    // the rule is asked again under a hold of the vendor's invoice number, so the later one meets
    // it, where the invoice would otherwise be entered, booked and paid twice.
    if (rulesAsked && TableID() == IDTABLEAPINVOICEHEAD && !IsBlank(o.InvoiceNumber->AsString())) {
      const TKeyValueHold hold(*this, "invoice " + _BOff_(o.Vendor->AsString()) + "/" + o.InvoiceNumber->AsString());
      if (InvoiceTakenByAnother()) RefuseAtTheWrite(*this, MapIdToValidationText(136), o.InvoiceNumber);
    }
    TzvRecordTable::InternalPost();
    // Comes after the head's own post because the memo is filed under RecordId, an automatic
    // number that a new head does not have before it is written.
    if (descChanged)
      InsertUpdateGeMemo(db, TableID(), o.RecordId->AsInteger(), kDescTextMemoKind, 0, desc->AsString(), 0,
                         Database());
  });
}

void _TTableAPInvoiceHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoiceHeadObject& o = *fObj;
  // Taken before anything is deleted, since the memo, links and lines are found by these two
  // numbers.
  const int32_t recordId = o.RecordId->AsInteger();
  const int32_t tableId = TableID();
  // One transaction for all the steps, so a failure halfway does not leave a head without its
  // lines or links to a head that is gone.
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, tableId, recordId, Database());
    // Every link of the head goes, whatever part of it (misc id) it was made for: nothing reaches
    // a link of a deleted head.
    TableDeleteTransactions(db, &k_TTableGeFileLinkClass, _TTableGeFileLink::kByTableIdTableRecordIdMiscId,
                            {Variant(tableId), Variant(recordId)});
    // Lines are removed here only when the detail is not active. The table they lie in depends on
    // whether this is the posted head.
    if (!DetailActive()) {
      TzvTableClass lines =
          tableId == IDTABLEAPPOSTEDINVOICEHEAD ? &k_TTableAPInvoicePostedLineClass : &k_TTableAPInvoiceLineClass;
      TableDeleteTransactions(db, lines, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)}, this);
    }
    _TTableGeLinks links(Database());
    links.Open();
    // A cost line's link runs from the line to the invoice: the invoice is its KeyTo.
    links.SetIndexNumber(_TTableGeLinks::kBySystemUnitKeyTo);
    const std::vector<Variant> key{Variant(_cbGeLinkPOJApiLineToAPI),
                                   Variant(std::to_string(recordId))};
    links.SetRange(key, key);
    // There is no Next in the loop because Delete moves on to the following record by itself; a
    // Next would skip every other link.
    for (links.First(); !links.Eof();) links.Delete();
    // An invoice that came from an electronic message sets that message's process status back to
    // 0, found through the origin record kept in the head.
    if (o.InvoiceOrigin->AsInteger() == _cbInvoiceOriginUBLInvoice)
      ChangeGeUBLMessageProcessStatus(db, o.OriginRecordId->AsInteger(), 0);
    // The head goes last, as the steps above still read its fields.
    _BaseHeadTable::InternalDelete();
  });
}

_TTableAPInvoicePostedHead::_TTableAPInvoicePostedHead(TzvDatabase* database) : _TTableAPInvoiceHead(database) {
  // The base constructor has set the layout for open invoices; this replaces it, while the methods
  // stay the shared ones.
  UseLayout(kAPInvoicePostedHeadLayout);
  // The definition file is that of the open invoices, although the records lie in APPIHEAD,
  // because the two have the same structure.
  SetTableDefFileName("APIHEAD");
}

}  // namespace zv
