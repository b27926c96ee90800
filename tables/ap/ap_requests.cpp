/*
 * Keeps payment requests as heads and lines, and turns a line into entries for the general ledger
 * and for the vendor. The two AssignTo overloads share CommonFields for what both records have in
 * common and then add what only one of them needs. They just fill the record handed in; inserting
 * and posting it is left to the caller. Before storing, the head evens out its amounts under local
 * currency and the line fills a missing currency amount, so entries made from a posted line do not
 * carry a zero currency amount beside a real one.
 */
#include "tables/ap/ap_requests.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/ledger_lookups.h"
#include "tables/ap/ap_account_columns.h"
#include "tables/ap/ap_trans.h"
#include "tables/ge/feature_switches.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/gl/gl_trans.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {

namespace {

constexpr const char* kAPRequestsJournalHCode = "AP";

constexpr TzvFieldDecl kAPRequestsHeadFields[] = {ZV_APREQUESTHEAD_FIELDS(ZV_FIELD_DECL)};
// The automatic RecordId is the only key here that refuses duplicates, so the same vendor and
// invoice number may stand on several requests.
constexpr TzvKeyDecl kAPRequestsHeadKeys[] = {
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
};
constexpr TzvFieldDecl kAPRequestsLineFields[] = {ZV_APREQUESTLINE_FIELDS(ZV_FIELD_DECL)};
// Head and sequence number together identify a line; the other keys allow duplicates.
constexpr TzvKeyDecl kAPRequestsLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Account"), "SequenceNumber"}},
};

// Goes through a variant, so one helper serves text, number and date fields alike.
void APRequestsCopy(TzvField* to, TzvField* from) { to->SetAsVariant(from->AsVariant()); }

// The fields both ledger entries take from the line as they stand.
template <class T>
void CommonFields(APRequestLineObject& o, T& t) {
  // Works for a record type that has members of these names, as both entry types do, so a field
  // added here must exist in both. Head and sequence number are among them and lead from the entry
  // back to its line.
  for (auto [to, from] : {std::pair{t.RecordCreator, o.RecordCreator}, std::pair{t.RecordCreated, o.RecordCreated},
                          std::pair{t.RecordModifier, o.RecordModifier}, std::pair{t.RecordModified, o.RecordModified},
                          std::pair{t.HeadId, o.HeadId}, std::pair{t.SequenceNumber, o.SequenceNumber},
                          std::pair{t.Voucher, o.Voucher}, std::pair{t.Code, o.Code}, std::pair{t.Text, o.Text},
                          std::pair{t.Reference, o.Reference}, std::pair{t.InvoiceNumber, o.InvoiceNumber},
                          std::pair{t.DueDate, o.DueDate}, std::pair{t.DebCred, o.DebCred},
                          std::pair{t.Amount, o.Amount}, std::pair{t.InputAmount, o.InputAmount},
                          std::pair{t.Dim1, o.Dim1}, std::pair{t.Dim2, o.Dim2}, std::pair{t.Dim3, o.Dim3},
                          std::pair{t.CurAmount, o.CurAmount}})
    APRequestsCopy(to, from);
  // An entry already dated keeps its date when the line has none.
  const uint32_t date = o.InvoiceDate->AsDate();
  // The line's own date wins. When the line has none, an entry already dated 5 March keeps that
  // date and an undated one gets the machine's, so JournalDate is filled in all three cases.
  if (date != 0)
    t.JournalDate->SetAsDate(date);
  else if (t.JournalDate->AsDate() == 0)
    t.JournalDate->SetAsDate(MachineDate());
  t.JournalType->SetAsInteger(_cbJLineAccountsPayable);
  t.JournalHCode->SetAsString(kAPRequestsJournalHCode);
  t.JournalHType->SetAsInteger(_cbJournalAutomatic);
  // Amount keeps its sign and ABSAmount drops it: -1500 gives 1500.
  t.ABSAmount->SetAsFloat(std::fabs(o.Amount->AsFloat()));
  t.ExchAdjusted->SetAsBoolean(false);
  t.ExchStatus->SetAsInteger(0);
}

}  // namespace

constinit const TzvTableLayout kAPRequestHeadLayout{
    .PhysicalName = "APRHEAD", .TableId = IDTABLEAPREQUESTHEAD, .DisplayName = "Greiðslubeiðnir",
    .Fields = kAPRequestsHeadFields, .RecordLength = 593, .Keys = kAPRequestsHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPRequestHeadClass};
constinit const TzvTableLayout kAPRequestLineLayout{
    .PhysicalName = "APRLINE", .TableId = IDTABLEAPREQUESTLINE, .DisplayName = "Greiðslubeiðnalínur",
    .Fields = kAPRequestsLineFields, .RecordLength = 459, .Keys = kAPRequestsLineKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableAPRequestLineClass};

ZV_TABLE_CLASS(_TTableAPRequestHead, kTzvTableClass);
ZV_TABLE_CLASS(_TTableAPRequestLine, kTzvTableClass);

_TTableAPRequestHead::_TTableAPRequestHead(TzvDatabase* d) : TzvRecordTable(d, kAPRequestHeadLayout) {}
_TTableAPRequestLine::_TTableAPRequestLine(TzvDatabase* d) : TzvRecordTable(d, kAPRequestLineLayout) {}

void _TTableAPRequestHead::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APRequestHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Vendor, voucher and employee numbers are numbers kept as text: right-justified they sort as
  // numbers.
  for (TzvField* f : {o.Vendor, o.Voucher, o.EmplNumberOBy, o.EmplNumberEBy}) f->StringRJust = true;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.CurrencyCode, o.Exchange, o.CurAmount, o.ExchAdjusted}) HideField(f);
}

void _TTableAPRequestHead::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  fObj->InvoiceDate->SetAsDate(MachineDate());
  fObj->UserName->SetAsString(GetDefaultDatabase(*this).UserId());
}

void _TTableAPRequestHead::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  // Names are filled in when an employee number changes and not while a post is running, so saving
  // does not overwrite a name corrected by hand.
  if (InPostProcess()) return;
  APRequestHeadObject& o = *fObj;
  if (&field == o.EmplNumberOBy)
    o.EmplNameOBy->SetAsString(EmployeeName(GetDefaultDatabase(*this), o.EmplNumberOBy->AsString()));
  else if (&field == o.EmplNumberEBy)
    o.EmplNameEBy->SetAsString(EmployeeName(GetDefaultDatabase(*this), o.EmplNumberEBy->AsString()));
}

void _TTableAPRequestHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  APRequestHeadObject& o = *fObj;
  // Here the local Amount decides and CurAmount follows: 1200 gives 1200 at rate 1. The code is
  // rewritten too, so whatever counts as local is stored as the one code LocalCurrency gives. A
  // request in another currency is stored as entered.
  if (IsLocalCurrency(db, o.CurrencyCode->AsString())) {
    o.CurrencyCode->SetAsString(LocalCurrency(db));
    o.Exchange->SetAsFloat(1);
    o.CurAmount->SetAsFloat(o.Amount->AsFloat());
  }
  TzvRecordTable::InternalPost();
}

void _TTableAPRequestLine::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  APRequestLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Justified as on the head, so vendor and voucher numbers sort by value in both tables.
  o.Vendor->StringRJust = true;
  o.Voucher->StringRJust = true;
  if (!Dim1Visible(db)) HideField(o.Dim1);
  if (!Dim2Visible(db)) HideField(o.Dim2);
  if (!Dim3Visible(db)) HideField(o.Dim3);
}

void _TTableAPRequestLine::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  // Adds the columns that FillAccountColumns fills in DoOnLookupfields; the two calls belong
  // together.
  AddAccountColumns(*this);
}

void _TTableAPRequestLine::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  // The columns depend on both the account and the amount of the current line, so they are worked
  // out anew at each lookup.
  FillAccountColumns(*this, fObj->Account->AsString(), fObj->Amount->AsFloat());
}

void _TTableAPRequestLine::InternalPost() {
  // Fills only a gap: Amount 1200 with CurAmount 0 becomes 1200 in both, while a CurAmount already
  // there is kept, so a figure in another currency is not lost. When both are zero nothing
  // changes.
  if (IsZero(fObj->CurAmount->AsFloat()) && NotZero(fObj->Amount->AsFloat()))
    fObj->CurAmount->SetAsFloat(fObj->Amount->AsFloat());
  TzvRecordTable::InternalPost();
}

// Builds the general ledger side of the line. The shared fields come first, then the account and
// tax fields that the vendor entry does not take.
void _TTableAPRequestLine::AssignTo(GLTransObject& t) {
  APRequestLineObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  CommonFields(o, t);
  t.Origin->SetAsInteger(_cbAPRequest);
  t.LastExchAdj->SetAsDate(0);
  for (auto [to, from] : {std::pair{t.Account, o.Account}, std::pair{t.TaxCode, o.TaxCode},
                          std::pair{t.TaxGroup, o.TaxGroup}, std::pair{t.TaxPercent, o.TaxPercent},
                          std::pair{t.SubAccount, o.SubAccount}, std::pair{t.MixedBuisnessRatio, o.MixedBuisnessRatio},
                          std::pair{t.ContractBuisnessRatio, o.ContractBuisnessRatio}})
    APRequestsCopy(to, from);
  // The level is text on the line and a number on the entry. "12" becomes 12, and a text that is
  // empty or does not begin with a number becomes 0, because atoi reports no error.
  t.AllocateLevel->SetAsInteger(std::atoi(BOff(o.AllocateLevel->AsString()).c_str()));
  t.PeriodId->SetAsInteger(AccountPeriodIdForDate(db, o.InvoiceDate->AsDate(), false));
  // The line has no bank settlement to pass on. These are set outright so that a record object
  // filled before does not carry its old settlement into this entry.
  for (TzvField* f : {t.BankSettlement, t.RecordBridgeUsed, t.IsBankSettled}) f->SetAsBoolean(false);
  for (TzvField* f : {t.BankSettlementId, t.BankSettleDate}) f->SetAsInteger(0);
  t.GlExportDate->Clear();
  t.PostOriginCode->SetAsString("0");
  t.Krofunumer->SetAsString("");
  t.QuantityUnitCode->SetAsString("");
  t.NumberOfQuantity->SetAsFloat(0);
  t.PercentageOfVATUsed->SetAsFloat(0);
}

// Builds the vendor side of the same line. Origin is _cbAPInvoice here but _cbAPRequest on the
// ledger entry, so the pair is to be matched by HeadId and SequenceNumber, which are the same on
// both, and not by Origin.
void _TTableAPRequestLine::AssignTo(APTransObject& t) {
  APRequestLineObject& o = *fObj;
  CommonFields(o, t);
  t.Origin->SetAsInteger(_cbAPInvoice);
  t.LastExchAdj->SetAsInteger(0);
  APRequestsCopy(t.Vendor, o.Vendor);
}

}  // namespace zv
