/*
 * Keeps the heads of vendor payment batches, open and posted, with one set of methods for both
 * tables. As lines are changed or deleted, RefresHeadFields carries their amounts into the head's
 * currency total, and posting a local-currency batch copies the currency amounts to the local
 * ones. Posting and deleting each run in a transaction. The posted class differs in its layout and
 * in IsPostedTable, which switches off the test for left-out lines.
 */
#include "tables/ap/ap_payment_head.h"

#include <vector>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/base/base_transaction.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// The sizes add up to the layouts' RecordLength of 446: 405 bytes of named fields and 41 of
// Filler. A new field has to take its bytes from Filler, or the record length of both files
// changes.
constexpr TzvFieldDecl kAPPaymentHeadFields[] = {ZV_APINVOICEPAYMENTHEAD_FIELDS(ZV_FIELD_DECL)};
// The order gives the index numbers callers use, so a new key belongs at the end. Only RecordId is
// unique; codes, vouchers and batch numbers may repeat.
constexpr TzvKeyDecl kAPPaymentHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"Posted", AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher")}},
    {kdDuplicates | kdModifiable, {AltCollate("BatchNumber")}},
    {kdDuplicates | kdModifiable, {"BatchStatus", AltCollate("BatchNumber")}},
};

// The line's value of `field` as it was read (its current value for a new line).
Variant StoredValue(TzvTable& table, TzvField* field) {
  // Old values are matched to fields by position, so entry i belongs to field i. If the list is
  // empty or too short, or the field is not in this table, the current value is returned.
  const std::vector<Variant> old = table.OldFieldValues();
  TzvFieldList& fields = table.zvFieldList();
  for (int i = 0; i < fields.Count() && static_cast<size_t>(i) < old.size(); ++i)
    if (fields.Fields(i) == field) return old[static_cast<size_t>(i)];
  return field->AsVariant();
}

}  // namespace

constinit const TzvTableLayout kAPInvoicePaymentHeadLayout{
    .PhysicalName = "APIPHEAD", .TableId = IDTABLEAPINVOICEPAYHEAD, .DisplayName = "Greiðslubunkar lánardrottna",
    .Fields = kAPPaymentHeadFields, .RecordLength = 446, .Keys = kAPPaymentHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPInvoicePaymentHeadClass};
constinit const TzvTableLayout kAPPostedInvoicePaymentHeadLayout{
    .PhysicalName = "APPIPHEA", .TableId = IDTABLEAPPOSTEDINVOICEPAYHEAD,
    .DisplayName = "Bókaðir greiðslubunkar lánardrottna", .Fields = kAPPaymentHeadFields, .RecordLength = 446, .Keys = kAPPaymentHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableAPPostedInvoicePaymentHeadClass};

ZV_TABLE_CLASS(_TTableAPInvoicePaymentHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTableAPPostedInvoicePaymentHead, k_TTableAPInvoicePaymentHeadClass);

_TTableAPInvoicePaymentHead::_TTableAPInvoicePaymentHead(TzvDatabase* d)
    : TzvRecordTable(d, kAPInvoicePaymentHeadLayout) {}
_TTableAPInvoicePaymentHead::_TTableAPInvoicePaymentHead(TzvDatabase* d, const TzvTableLayout& layout)
    : TzvRecordTable(d, layout) {}
_TTableAPPostedInvoicePaymentHead::_TTableAPPostedInvoicePaymentHead(TzvDatabase* d)
    : _TTableAPInvoicePaymentHead(d, kAPPostedInvoicePaymentHeadLayout) {
  // Must be set for posted batches: RefresHeadFields reads it and then counts each line without
  // looking at the left-out flag.
  IsPostedTable = true;
}

void _TTableAPInvoicePaymentHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APInvoicePaymentHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.Voucher->StringRJust = true;
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.CurrencyCode, o.Exchange}) HideField(f);
  if (db.SystemCountry() != _scEngland)
    for (TzvField* f : {o.BacsOrChecks, o.BacsNumber, o.BacsDate}) HideField(f);
  if (!UseAP_IOBSPayments(db))
    for (TzvField* f : {o.BatchStatus, o.BatchNumber, o.DatePaid}) HideField(f);
  // These three counts are hidden under every setting, unlike the fields above, which depend on
  // currency use, country or the payment service.
  for (TzvField* f : {o.PaidCount, o.ErrorCount, o.BookedCount}) HideField(f);
}

bool _TTableAPInvoicePaymentHead::CanDelete(std::string& errorText) {
  if (!TzvRecordTable::CanDelete(errorText)) return false;
  const int32_t status = fObj->BatchStatus->AsInteger();
  // The list names the statuses that allow deletion, so a status added later is refused until it
  // is entered here.
  switch (status) {
    case _cbGeBSNotSent:
    case _cbGeBSInProgress:
    case _cbGeBSCancelled:
    case _cbGeBSNotConfirmed:
      return true;
    default:
      errorText = zvFormatString("Greiðslubunka með bunkastöðuna \"%s\" má ekki fella.",
                                 {GetComboValuesByKey(kComboKeyGePaymentBatchStatus, status)}, 3040852);
      return false;
  }
}

bool _TTableAPInvoicePaymentHead::DetailNeedRefresh() {
  // Compares the stored description with the current one. Where no old values exist, both sides
  // are the current value and the answer is false.
  return StoredValue(*this, fObj->Description).ToString() != fObj->Description->AsString();
}

void _TTableAPInvoicePaymentHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  _BaseHeadTable::RefresHeadFields(line, deleting);
  // The unposted journal keeps lines flagged as left out of the batch; they pay nothing.
  if (!IsPostedTable) {
    // The first byte of FixedFiller is the flag: 1 means left out, and the method returns before
    // touching the total. An empty filler counts as not flagged.
    if (TzvField* filler = line.FieldByNameZv("FixedFiller")) {
      const std::vector<uint8_t> bytes = filler->ReadBytes();
      if (!bytes.empty() && bytes[0] == 1) return;
    }
  }
  TzvField* pay = line.FieldByNameZv("CurPayAmount");
  TzvField* total = fObj->CurTotalDebet;
  // An edited line is already in the total with its stored amount, so that comes out before the
  // new one goes in. With a total of 500 and a line changed from 100 to 120, 500 - 100 + 120 gives
  // 520; deleting a line of 100 outside edit state gives 400.
  if (line.State() == dsEdit) total->SetAsFloat(total->AsFloat() - StoredValue(line, pay).ToDouble());
  const double sign = deleting ? -1 : 1;
  total->SetAsFloat(total->AsFloat() + sign * pay->AsFloat());
}

void _TTableAPInvoicePaymentHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APInvoicePaymentHeadObject& o = *fObj;
  // These assignments come before the base post so that they are written with the record. In a
  // foreign-currency batch the rate and the local amounts stay as they were set.
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
    o.PayAmount->SetAsFloat(o.CurPayAmount->AsFloat());
    o.TotalDebet->SetAsFloat(o.CurTotalDebet->AsFloat());
    o.TotalCredit->SetAsFloat(o.CurTotalCredit->AsFloat());
  }
  RunInTransaction(Database(), [&] { TzvRecordTable::InternalPost(); });
}

void _TTableAPInvoicePaymentHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The id is read before anything is deleted, while the head still stands on its record; it
  // selects the lines below.
  const int32_t recordId = fObj->RecordId->AsInteger();
  RunInTransaction(Database(), [&] {
    // Lines are deleted here only when no detail table is active on the head.
    if (!DetailActive()) {
      // The posted class inherits this method, so the table id decides which line table is
      // emptied. A wrong choice would delete the lines of another batch that has the same RecordId
      // in the other table.
      TzvTableClass lines = TableID() == IDTABLEAPPOSTEDINVOICEPAYHEAD ? &k_TTableAPPostedInvoicePaymentLineClass
                                                                       : &k_TTableAPInvoicePaymentLineClass;
      TableDeleteTransactions(db, lines, _BaseLineTable::kByHeadIdSequenceNumber, {Variant(recordId)}, this);
    }
    // The head goes last, within the same transaction, so a failure at either step leaves both the
    // head and its lines in place.
    _BaseHeadTable::InternalDelete();
  });
}

}  // namespace zv
