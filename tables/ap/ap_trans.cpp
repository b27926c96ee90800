/*
 * Supplies the vendor side of an open-item ledger whose balance and settlement logic lives in a
 * shared base. The base reaches vendor data through the overrides here: the rule record, the
 * due-date lookup and the factories for the balance, settlement and second ledger tables. Display
 * columns are declared once in DoCreateCalcFields and filled for the current entry in
 * DoOnLookupfields. The invoice tables needed for one of those columns are opened on first use and
 * then kept by the object.
 */
#include "tables/ap/ap_trans.h"

#include <cmath>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/general_lookups.h"
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_settled.h"
#include "tables/ar/ar_ledger_values.h"
#include "tables/ar/ar_operations.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/memo_services.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kAPTransFields[] = {ZV_APTRANS_FIELDS(ZV_FIELD_DECL)};

// A key's position is its index number: kByVendorInvoiceNumberJournalDate (13) and
// kByVendorSettledTypeJournalDate (14) count from the RecordId key as 0. A key inserted in the
// middle would shift them, so the constants must move with the list.
constexpr TzvKeyDecl kAPTransKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Vendor"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Vendor"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {"JournalDate", AltCollate("Vendor"), "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {"JournalDate", AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {"ABSAmount", "JournalDate"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Vendor"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable,
     {AltCollate("Dim1"), AltCollate("Vendor"), AltCollate("Voucher"), "JournalDate", "Origin", "HeadId",
      "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim3"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber"), "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "SettledType", "JournalDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference")}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
};

}  // namespace

// A ledger entry names its vendor by number; the vendor's delete is refused while entries name him.
constexpr TzvReferenceDecl kAPTransReferences[] = {
    {"Vendor", IDTABLEAPVENDORS, _TTableAPVendor::kByNumber, {}, false, /*KeepsKey=*/true}};

// constinit has the layout ready before any dynamic initialisation, so a table object built early
// in program start still finds it complete.
constinit const TzvTableLayout kAPTransLayout{
    .PhysicalName = "APTRANS", .TableId = IDTABLEAPTRANSACTIONS, .DisplayName = "Lánardrottnahreyfingar",
    .Fields = kAPTransFields, .RecordLength = 579, .Keys = kAPTransKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPTransClass, .References = kAPTransReferences};

namespace {


// The shared ledger code finds the vendor and the entry type by these field names, so renaming
// either field means changing the string here too. Rules() hands out a reference to this object,
// which therefore has to live as long as the program.
const TzvOpenItemRules kRules{.PartyField = "Vendor",
                              .RecordTypeField = "APRecordType",
                              .TableId = IDTABLEAPTRANSACTIONS,
                              .SettleZeroKeepsId = false,
                              .DeletesMemo = false};

template <class T>
T& Companion(std::unique_ptr<T>& slot, TzvDatabase* database) {
  if (!slot) {
    auto t = std::make_unique<T>(database);
    // The table is opened before it goes into the slot. If Open throws, the slot stays empty and
    // the next call starts afresh instead of returning a table that never opened.
    t->Open();
    slot = std::move(t);
  }
  return *slot;
}

}  // namespace

ZV_TABLE_CLASS(_TTableAPTrans, kTzvTableClass);

_TTableAPTrans::_TTableAPTrans(TzvDatabase* database) : TzvRecordTable(database, kAPTransLayout) {}

// Defined here because the header only forward-declares the posted invoice tables, and destroying
// their unique_ptr members needs the complete types.
_TTableAPTrans::~_TTableAPTrans() = default;

const TzvOpenItemRules& _TTableAPTrans::Rules() const { return kRules; }

uint32_t _TTableAPTrans::PartyDueDate(TzvDefaultDatabase& db, const std::string& vendor, uint32_t date) {
  return APVendorDueDate(db, vendor, date);
}

void _TTableAPTrans::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->Vendor->Viewid = IDTABLEAPVENDORS;
}

void _TTableAPTrans::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  struct TCalc {
    const char* Name;
    const char* Label;
    int32_t TextNumber;
    TFieldType Type;
    int Size;
  };
  // A TextNumber of 0 means the label is used as it stands; any other number sends the label
  // through zvFormatString with that number.
  static constexpr TCalc kCalc[] = {
      {"MemoText", "MemoText", 0, ftString, 2001},
      {"OutStanding", "Eftirstöðvar", 3022112, ftFloat, 8},
      {"Debet", "Debet", 0, ftFloat, 8},
      {"Credit", "Kredit", 3022113, ftFloat, 8},
      {"TurnOver", "Velta", 3024752, ftFloat, 8},
      {"Payments", "Greiðslur", 3024753, ftFloat, 8},
      {"VendorName", "Nafn lánardrottins", 3038154, ftString, 31},
      {"InvoiceFirstItemDesc", "Reikningslína", 3041119, ftString, 41},
  };
  for (const TCalc& c : kCalc)
    AddLookupField(c.Name, c.TextNumber ? zvFormatString(c.Label, {}, c.TextNumber) : std::string(c.Label), c.Type,
                   c.Size, nullptr, false, 0, 0);
}

void _TTableAPTrans::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APTransObject& o = *fObj;
  // Gives null for a column that is missing or not active, so the callers below skip the work for
  // it. This matters most for the vendor name and the invoice line, which need lookups in other
  // tables.
  auto active = [&](const char* name) -> TzvField* {
    TzvField* f = FieldByNameZv(name);
    return f != nullptr && f->Active() ? f : nullptr;
  };
  const double amount = o.Amount->AsFloat();
  // Amounts are signed: an entry of -1000 with -400 settled leaves -600 outstanding.
  if (TzvField* f = active("OutStanding")) f->SetAsFloat(amount - o.SettleAmount->AsFloat());
  if (o.DebCred->AsInteger() == _cbDebet) {
    if (TzvField* f = active("Debet")) f->SetAsFloat(amount);
  } else if (TzvField* f = active("Credit")) {
    // The sign is turned so that a credit of -1000 shows as 1000 in its own column.
    f->SetAsFloat(-amount);
  }
  // The origin decides between turnover and payment. An invoice entry of -1000 gives turnover 1000
  // and one of 300 gives -300; an entry of another origin counts as a payment only when its amount
  // is above zero.
  const bool invoice = o.Origin->AsInteger() == _cbAPInvoice;
  if (invoice) {
    if (TzvField* f = active("TurnOver")) f->SetAsFloat(-amount);
  } else if (amount > 0) {
    if (TzvField* f = active("Payments")) f->SetAsFloat(amount);
  }
  if (TzvField* f = active("VendorName")) f->SetAsString(VendorName(db, o.Vendor->AsString()));
  if (TzvField* f = active("InvoiceFirstItemDesc"); f && invoice) {
    // Called only when the column is active and the entry is an invoice, so a ledger shown without
    // this column does not open the invoice tables.
    CreateInvoiceTables();
    fPostedHead->SetIndexNumber(_TTableAPInvoiceHead::kByVendorInvoiceNumber);
    if (fPostedHead->Findkey({Variant(o.Vendor->AsString()), Variant(o.InvoiceNumber->AsString())})) {
      const int32_t headId = fPostedHead->Obj().RecordId->AsInteger();
      fPostedLine->SetIndexNumber(_TTableAPInvoiceLine::kByHeadIdSequenceNumber);
      // Only the head's id is given, so the search stops at the first line at or after it in
      // sequence order.
      fPostedLine->FindNearest({Variant(headId)}, true);
      // An invoice without lines would land on the next invoice's first line, or at the end of the
      // table. The id is compared again so that a foreign text is not shown.
      if (!fPostedLine->Eof() && fPostedLine->Obj().HeadId->AsInteger() == headId)
        f->SetAsString(fPostedLine->Obj().Text->AsString());
    }
  }
}

// ---- companion tables

std::unique_ptr<TzvOpenItemBalanceTable> _TTableAPTrans::MakeBalanceTable() {
  return std::make_unique<_TTableAPVendorBalance>(Database());
}
std::unique_ptr<_TTableBaseSettleTable> _TTableAPTrans::MakeSettledTable() {
  return std::make_unique<_TTableAPSettled>(Database());
}
// A second object of this same class, with a current record of its own, so moving in it leaves
// this object's position alone. Ownership passes to the caller.
std::unique_ptr<TzvOpenItemLedgerTable> _TTableAPTrans::MakeLedgerTable() {
  return std::make_unique<_TTableAPTrans>(Database());
}

// The cast relies on MakeBalanceTable creating exactly this class; the two must be changed
// together. The same holds for the settlement table and MakeSettledTable.
_TTableAPVendorBalance& _TTableAPTrans::CreateAPCustomerBalance() {
  return static_cast<_TTableAPVendorBalance&>(BalanceCompanion());
}
_TTableAPSettled& _TTableAPTrans::CreateAPSettledTable() { return static_cast<_TTableAPSettled&>(SettledCompanion()); }

void _TTableAPTrans::CreateInvoiceTables() {
  Companion(fPostedHead, Database());
  Companion(fPostedLine, Database());
}

}  // namespace zv
