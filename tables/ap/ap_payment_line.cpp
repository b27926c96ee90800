/*
 * Stores open and posted payment lines from one field list and one key list, so both tables share
 * their index numbers and the posted class inherits the behaviour of the open one. InternalPost
 * counts on Validate having run first: Validate checks the rules and notes in fOriginValidated
 * that the paid entry was looked at, and the post uses up that note and repeats the duplicate
 * check under a hold. Validation alone cannot keep two users apart, since both lines may pass
 * before either is written. The bank columns are worked out on lookup from the shared entry and
 * vendor tables.
 */
#include "tables/ap/ap_payment_line.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_payment_head.h"
#include "tables/base/base_transaction.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_rule_messages.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/validation_texts.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kFields[] = {ZV_APINVOICEPAYMENTLINE_FIELDS(ZV_FIELD_DECL)};
// The position in this list is the index number. Line numbering uses 0 and kByOrigin is 6, so a
// key put in ahead of them would send both to the wrong fields. The first key is the only one that
// refuses duplicates, which makes head and sequence number the identity of a line.
constexpr TzvKeyDecl kKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"DueDate", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorNumber"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("CurrencyCode"), "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"OriginType", "OriginId"}},
    {kdDuplicates | kdModifiable, {"HeadId", AltCollate("VendorNumber"), "TypeOfPaymentSlip"}},
    {kdDuplicates | kdModifiable, {"HeadId", "PaymentGroupID"}},
};

struct TBankColumn {
  const char* Name;
  const char* Label;
  int32_t TextNumber;
  int Size;
};
// DoOnLookupfields fills its values by position in this list, 0 to 4. Moving a row here without
// changing the numbers there would show values under the wrong heading.
constexpr TBankColumn kBankColumns[] = {
    {"BankCode", "Banki", 3040824, 9},
    {"BankAccGroup", "Höfuðbók", 3040825, 5},
    {"BankAccount", "Bankareikningur", 3040826, 11},
    {"SlipNumber", "Seðilnúmer", 3042444, 9},
    {"BankSSNumber", "Kennitala", 3040827, 11},
};

// A table without the field gives an empty string instead of a null access, so the column that
// wanted it is blank.
std::string Text(TzvTable& t, const char* name) {
  TzvField* f = t.FieldByNameZv(name);
  return f ? f->AsString() : std::string();
}

}  // namespace

// The fields named in the header file take 425 bytes, 67 of them Filler, and the shared line
// header makes up the rest of the 527. A new field that takes its bytes from Filler keeps the
// length as it is.
constinit const TzvTableLayout kAPInvoicePaymentLineLayout{
    .PhysicalName = "APIPLINE", .TableId = IDTABLEAPINVOICEPAYLINE, .DisplayName = "Greiðslulínur lánardrottna",
    .Fields = kFields, .RecordLength = 527, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoicePaymentLineClass};
constinit const TzvTableLayout kAPPostedInvoicePaymentLineLayout{
    .PhysicalName = "APPIPLIN", .TableId = IDTABLEAPPOSTEDINVOICEPAYLINE,
    .DisplayName = "Bókaðar greiðslulínur lánardrottna", .Fields = kFields, .RecordLength = 527, .Keys = kKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableAPPostedInvoicePaymentLineClass};

ZV_TABLE_CLASS(_TTableAPInvoicePaymentLine, k_BaseLineTableClass);
ZV_TABLE_CLASS(_TTableAPPostedInvoicePaymentLine, k_TTableAPInvoicePaymentLineClass);

_TTableAPInvoicePaymentLine::_TTableAPInvoicePaymentLine(TzvDatabase* d)
    : TzvRecordTable(d, kAPInvoicePaymentLineLayout) {
  SetSeqNumberIndexNumer(0);
}
// Lets a derived table hand in its own layout and still number its lines through index 0.
_TTableAPInvoicePaymentLine::_TTableAPInvoicePaymentLine(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {
  SetSeqNumberIndexNumer(0);
}
_TTableAPPostedInvoicePaymentLine::_TTableAPPostedInvoicePaymentLine(TzvDatabase* d)
    : _TTableAPInvoicePaymentLine(d, kAPPostedInvoicePaymentLineLayout) {
  // InternalPost reads this flag to look for the posted head and to leave out the hold and the
  // second duplicate check, which guard open lines.
  IsPostedTable = true;
}

void _TTableAPInvoicePaymentLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoicePaymentLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Right-justified, a number kept as text sorts by its value, so 9 comes before 10.
  o.VendorNumber->StringRJust = true;
  o.VendorNumber->Viewid = IDTABLEAPVENDORS;
  o.Voucher->StringRJust = true;
  o.InvoiceNumber->Viewid = IDTABLEAPTRANSACTIONS;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  o.Reference->Viewid = IDTABLEGEREFERENCE;
  for (TzvField* f : {o.SumLineIdFrom, o.SumLineIdTo, o.FixedFiller, o.LineType, o.ErrorCode, o.Discount})
    HideField(f);
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.CurrencyCode, o.Exchange}) HideField(f);
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  if (db.SystemCountryIsIceLand()) HideField(o.CheckNumber);
  if (!UseAP_IOBSPayments(db))
    for (TzvField* f : {o.PaymentStatus, o.PaymentDate, o.ErrorMessage, o.DefaultCosts, o.OtherCosts,
                        o.OtherDefaultCosts, o.DefaultInterest, o.NoticeAndPaymentFee})
      HideField(f);
}

void _TTableAPInvoicePaymentLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  for (const TBankColumn& c : kBankColumns)
    AddLookupField(c.Name, zvFormatString(c.Label, {}, c.TextNumber), ftString, c.Size, nullptr, false, 0, 0);
}

void _TTableAPInvoicePaymentLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvField* columns[std::size(kBankColumns)];
  bool any = false;
  for (size_t i = 0; i < std::size(kBankColumns); ++i) {
    TzvField* f = FieldByNameZv(kBankColumns[i].Name);
    // A column that is missing or inactive becomes null here. When none is in use the method
    // returns before it touches the entry and vendor tables.
    columns[i] = f != nullptr && f->Active() ? f : nullptr;
    any = any || columns[i] != nullptr;
  }
  if (!any) return;
  // Bank, ledger part, account, slip number, identity number.
  std::string values[std::size(kBankColumns)];
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const int32_t originId = fObj->OriginId->AsInteger();
  // The lookups leave the shared tables on the record they found, and the reads below rely on
  // that, so nothing that moves those tables may come in between. Without an entry the values stay
  // empty.
  if (originId != 0 && APTransactionExists(db, originId, false)) {
    TzvTable& entry = db.SharedTable(IDTABLEAPTRANSACTIONS);
    if (VendorExists(db, Text(entry, "Vendor"), false)) {
      TzvTable& vendor = db.SharedTable(IDTABLEAPVENDORS);
      values[0] = Text(vendor, "BankCode");
      values[1] = Text(vendor, "BankAccGroup");
      values[2] = Text(vendor, "BankAccount");
      values[4] = Text(vendor, "SSNumber");
    }
    // A payment slip on the entry says where this very invoice is paid.
    if (TzvField* ocr = entry.FieldByNameZv("UseOCR"); ocr != nullptr && ocr->AsBoolean()) {
      // The slip replaces bank, ledger part and account even where its own fields are blank, and
      // it is the only source of the slip number. The identity number at position 4 remains the
      // vendor's.
      values[0] = Text(entry, "OCRBank");
      values[1] = Text(entry, "OCRBankAccType");
      values[2] = Text(entry, "OCRBankAccount");
      values[3] = Text(entry, "OCRSlipNumber");
    }
  }
  // Empty values are written too; otherwise a column could go on showing what belonged to the
  // record before.
  for (size_t i = 0; i < std::size(kBankColumns); ++i)
    if (columns[i]) columns[i]->SetAsString(values[i]);
}

void _TTableAPInvoicePaymentLine::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // While a post is running the text is left alone, so a description typed over the vendor's name
  // is not replaced by saving the line.
  if (InPostProcess()) return;
  if (&field == fObj->VendorNumber)
    fObj->Text->SetAsString(VendorName(GetDefaultDatabase(*this), fObj->VendorNumber->AsString()));
}

void _TTableAPInvoicePaymentLine::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoicePaymentLineObject& o = *fObj;
  // Read and cleared in one step before anything can fail, so one validation vouches for one post.
  // A later post without a new Validate finds false here and skips the refusal.
  const bool originValidated = std::exchange(fOriginValidated, false);
  // The hold taken inside goes out of scope before the record is written. It is of use only
  // because it lasts to the end of the transaction, so the check and the write have to share one.
  RunInTransaction(Database(), [&] {
    const TzvTableClass headClass = IsPostedTable ? &k_TTableAPPostedInvoicePaymentHeadClass
                                                  : &k_TTableAPInvoicePaymentHeadClass;
    // A standalone table has no master to ask. Without a head, or without a currency field on it,
    // the amounts are stored as they came.
    _BaseHeadTable* head = IsStandalone ? nullptr : GetMaster(headClass);
    TzvField* currency = head ? head->FieldByNameZv("CurrencyCode") : nullptr;
    // Under a local batch a CurPayAmount of 5000 gives PayAmount 5000 at rate 1, overwriting what
    // the local field held. Under another currency both sets of amounts are left as entered.
    if (currency != nullptr && IsLocalCurrency(db, currency->AsString())) {
      o.Exchange->SetAsFloat(1);
      o.PayAmount->SetAsFloat(o.CurPayAmount->AsFloat());
      o.AmountUnSettled->SetAsFloat(o.CurAmountUnSettled->AsFloat());
      o.InvoiceAmount->SetAsFloat(o.CurInvoiceAmount->AsFloat());
    }
    // Two users putting one entry into two batches at once would otherwise both find it unpaid,
    // and the entry would be paid twice.
    if (o.OriginId->AsInteger() != 0 && !IsPostedTable) {
      // The text names the entry and not the line: type 1 and id 25 give "origin 1/25" in
      // whichever batch the line stands, so two lines paying the same entry meet at the same hold.
      const TKeyValueHold hold(*this, "origin " + std::to_string(o.OriginType->AsInteger()) + "/" +
                                          std::to_string(o.OriginId->AsInteger()));
      // Asked again because the answer Validate got may be out of date by now. A line posted
      // without validation takes the hold but is not refused.
      if (originValidated && EntryPaidByAnotherLine())
        RefuseAtTheWrite(*this, zvFormatString("Valinn reikningur lánardrottins er þegar til í greiðsludagbók", {}, 3036757),
                         o.InvoiceNumber);
    }
    TzvRecordTable::InternalPost();
  });
}

// Walks the open lines between two equal range ends, which leaves those with this origin type and
// id, and stops at the first that is not this very line.
bool _TTableAPInvoicePaymentLine::EntryPaidByAnotherLine() {
  const APInvoicePaymentLineObject& o = *fObj;
  _TTableAPInvoicePaymentLine others(Database());
  others.Open();
  others.SetIndexNumber(kByOrigin);
  others.SetRange({Variant(o.OriginType->AsInteger()), Variant(o.OriginId->AsInteger())},
                  {Variant(o.OriginType->AsInteger()), Variant(o.OriginId->AsInteger())});
  for (others.First(); !others.Eof(); others.Next())
    if (others.Obj().HeadId->AsInteger() != o.HeadId->AsInteger() ||
        others.Obj().SequenceNumber->AsInteger() != o.SequenceNumber->AsInteger())
      return true;
  return false;
}

void _TTableAPInvoicePaymentLine::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoicePaymentLineObject& o = *fObj;
  // Fail may gather a message instead of throwing, so the rules further down also run after an
  // earlier one has failed and must cope with blank or unknown values. Raise at the end closes the
  // gathering.
  TzvRuleMessages m(*this);
  const std::string vendor = o.VendorNumber->AsString();
  const std::string vendorText = o.VendorNumber->GetDisplayText();
  if (BOff(vendor).empty()) {
    m.Fail(o.VendorNumber, zvFormatString("Vantar að velja lánardrottinn", {}, 3036754));
  } else if (VendorExists(db, vendor, false)) {
    // VendorExists has just placed the shared vendor table on this vendor, so the flag is read
    // from the right record.
    if (db.SharedTable(IDTABLEAPVENDORS).FieldByNameZv("Blocked")->AsBoolean())
      m.Fail(o.VendorNumber, zvFormatString("Lánardrottinn %s er lokaður", {vendorText}, 3040367));
  } else {
    m.Fail(o.VendorNumber, zvFormatString("Lánardrottinn %s er ekki til", {vendorText}, 3040366));
  }
  const double pay = o.CurPayAmount->AsFloat();
  const double open = o.CurAmountUnSettled->AsFloat();
  // A payment of zero skips both tests, so a line without an amount to pay can be stored.
  if (NotZero(pay)) {
    // With 100 open, paying -5 has the opposite sign and gets text 151; paying 150 leaves a
    // difference of 50 and gets text 152.
    if ((LeZero(open) && GeZero(pay)) || (GeZero(open) && LeZero(pay)))
      m.Fail(o.CurPayAmount, MapIdToValidationText(151));
    else if (GeZero(pay - open))
      m.Fail(o.CurPayAmount, MapIdToValidationText(152));
  }
  const std::string invoice = o.InvoiceNumber->AsString();
  // A paid ledger journal entry has no invoice behind it.
  if (o.OriginType->AsInteger() != _cbAPGLJournal) {
    if (BOff(invoice).empty())
      m.Fail(o.InvoiceNumber, zvFormatString("Þú verður að slá inn númer reiknings", {}, 3040788));
    else if (!APInvoicePostedExists(db, invoice, vendor, false))
      m.Fail(o.InvoiceNumber,
             zvFormatString("Finn ekki reikning númer %s fyrir lánardrottinn %s", {invoice, vendorText}, 3040789));
  }
  // Zero means the line points at no entry. Many lines may have it, so they are neither searched
  // for here nor asked about again at the post.
  fOriginValidated = o.OriginId->AsInteger() != 0;
  if (o.OriginId->AsInteger() != 0 && EntryPaidByAnotherLine())
    m.Fail(o.InvoiceNumber,
           zvFormatString("Valinn reikningur lánardrottins er þegar til í greiðsludagbók", {}, 3036757));
  const std::string dim1 = o.Dim1->AsString(), dim2 = o.Dim2->AsString(), dim3 = o.Dim3->AsString();
  // A dimension is checked only when it is visible and filled in, so a value left in a hidden one
  // does not block the line.
  if (Dim1Visible(db) && !BOff(dim1).empty() && !Dim1Exists(db, dim1, false))
    m.Fail(o.Dim1, zvFormatString("Deildin %s er ekki til.", {dim1}, 3037062));
  if (Dim2Visible(db) && !BOff(dim2).empty() && !Dim2Exists(db, dim2, false))
    m.Fail(o.Dim2, zvFormatString("Verkefnið %s er ekki til.", {dim2}, 3037063));
  if (Dim3Visible(db) && !BOff(dim3).empty() && !Dim3Exists(db, dim3, false))
    m.Fail(o.Dim3, zvFormatString("Viðfangsefnið %s er ekki til.", {dim3}, 3037064));
  m.Raise();
}

}  // namespace zv
