/*
 * Keeps the heads of goods receipts, open and posted, and works out the landed cost that turns
 * purchase prices into cost prices. A typed field goes through DoFieldChange into small rules that
 * feed one another, from currency to exchange to invoice amount, and end in CalcCostPriceRate.
 * Saved or deleted lines come back through RefresHeadFields, which moves the head's totals by the
 * difference. In the other direction a refresh of the lines asks AfterEditLine what to do, and
 * fCalcState holds the answer for the length of one pass. Validate has to succeed before
 * InternalPost repeats its duplicate check under a lock, and both share fRulesAsked.
 */
#include "tables/ap/ap_invoice_head.h"
#include "tables/base/field_views.h"
#include "tables/po/po_journal_head.h"

#include <cmath>
#include <utility>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/purchase_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/base/higher_modules.h"
#include "engine/key_value_lock.h"
#include "tables/base/lock_until_commit.h"
#include "tables/base/record_cascades.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/lookup_lists.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/purchase_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_periods.h"
#include "tables/in/stock_services.h"
#include "tables/po/po_journal_costs.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_line_settings.h"
#include "tables/po/po_journal_services.h"
#include "tables/po/po_quality_fields.h"
#include "tables/so/so_misc.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0200_0299.h"
#include "vocabulary/combo_types_0500_0579.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Number of the setting that, when not zero, makes Validate demand an existing purchase person on
// the receipt.
constexpr int32_t kFilePurchaseOrderPerson = 17424;  // "PO-FILEPURCHASEORDERPERSON"
// The note is stored outside the head record, under table id, record id, this memo id and this
// page. DoOnLookupfields reads and InternalPost writes with the same pair, so changing either
// constant cuts existing receipts off from their notes.
constexpr int32_t kNotesMemoId = 300;
constexpr int32_t kNotesPage = 0;

// One field list serves both layouts below, so an open and a posted head have the same record
// shape and a field added here appears in both files.
constexpr TzvFieldDecl kFields[] = {ZV_POJHEAD_FIELDS(ZV_FIELD_DECL)};

// The record id key is the one key that refuses duplicates. Vendor with invoice number may repeat
// as far as the file is concerned, so one receipt per vendor invoice is a rule kept by Validate
// and InternalPost, not by an index.
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber")}},
    {kdDuplicates | kdModifiable, {"InvoiceDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("InvoiceNumber"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("VendorName"), AltCollate("InvoiceNumber")}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {"CustReportNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchasePerson"), AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"POJournalFixedNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchasePerson"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"ReceivedDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {AltCollate("Text"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Voucher"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Warehouse"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"InvoiceAmountInput"}},
    {kdDuplicates | kdModifiable, {"InvoiceCurAmountInput"}},
    {kdDuplicates | kdModifiable, {AltCollate("Goodsmarking"), "InvoiceDate"}},
};

// Ties a field name to the table its values are looked up in; DoCreateFields hands the list to
// SetFieldViews.
constexpr TzvFieldView kViewIds[] = {
    {"Vendor", IDTABLEAPVENDORS}, {"PurchasePerson", IDTABLEGEPURCHASEPERSONS},
    {"Dim1", IDTABLEGEDIMENSION1}, {"Dim2", IDTABLEGEDIMENSION2},
    {"Dim3", IDTABLEGEDIMENSION3}, {"Warehouse", IDTABLEINWAREHOUSE}, {"CountryCode", IDTABLECOUNTRY},
    {"CurrencyCode", IDTABLECURRENCYHEADS},
};

// Builds a user text from its Icelandic wording and text number, with the arguments filling the %s
// places in order.
std::string POJournalHeadText(const char* text, int32_t number, const std::vector<std::string>& args = {}) {
  std::vector<FormatArg> formatArgs(args.begin(), args.end());
  return zvFormatString(text, formatArgs, number);
}

// Sets the field in the ordinary way and not with AssignValueNoChangeEvent, because a changed
// TotalAmountItems or LineAmountInCost has to reach DoFieldChange and move the cost-price rate.
void POJournalHeadAdd(TzvField* field, double value) { field->SetAsFloat(field->AsFloat() + value); }

// The field's value as the record was read; null for a record not being edited.
Variant OldValueOf(TzvTable& table, TzvField& field) {
  // An inserted record has no earlier values, so callers must be ready for null: DetailNeedRefresh
  // takes it as changed, DoFieldChange as nothing to compare.
  if (table.State() != dsEdit) return Variant();
  const std::vector<Variant> old = table.OldFieldValues();
  // A field outside the stored record, or beyond the values returned, also gives null instead of
  // an index out of range.
  const int n = table.FieldNumber(field);
  return n >= 0 && n < static_cast<int>(old.size()) ? old[static_cast<size_t>(n)] : Variant();
}

}  // namespace

constinit const TzvTableLayout kPOJHeadLayout{
    .PhysicalName = "POJHEAD", .TableId = IDTABLEPOJHEAD, .DisplayName = "Vörumóttaka, hausar",
    .Fields = kFields, .RecordLength = 603, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOrderJournalHeadClass};
// Same fields, keys and length as the open layout; the table id, file name and class are what tell
// them apart.
constinit const TzvTableLayout kPPostedOJHeadLayout{
    .PhysicalName = "PPOJHEAD", .TableId = IDTABLEPOPOSTEDJHEAD, .DisplayName = "Bókuð vörumóttaka, hausar",
    .Fields = kFields, .RecordLength = 603, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePPostedOrderJournalHeadClass};

ZV_TABLE_CLASS(_TTablePOrderJournalHead, k_BaseHeadTableClass);
ZV_TABLE_CLASS(_TTablePPostedOrderJournalHead, k_TTablePOrderJournalHeadClass);

_TTablePOrderJournalHead::_TTablePOrderJournalHead(TzvDatabase* database) : _BaseHeadTable(database) {
  UseLayout(kPOJHeadLayout);
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "VendorName";
}

_TTablePOrderJournalHead::~_TTablePOrderJournalHead() = default;

_TTablePPostedOrderJournalHead::_TTablePPostedOrderJournalHead(TzvDatabase* database)
    : _TTablePOrderJournalHead(database) {
  // The base constructor has already applied the open layout, so the posted one must be set here,
  // after it. IsPostedTable then switches off the drawing of a receipt number, the turning of
  // lines, the recalculation request, the locked duplicate check and PojCanDelete, and chooses the
  // posted cost and line tables.
  UseLayout(kPPostedOJHeadLayout);
  SetTableDefFileName("POJHEAD");
  IsPostedTable = true;
}

POrderJournalHeadObject& _TTablePOrderJournalHead::Obj() {
  // Raised when the fields are asked for before DoCreateFields has made and linked the record
  // object. DoOnLookupfields tests fObj itself instead, since it has to return quietly in that
  // case.
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTablePOrderJournalHead::DoCreateFields() {
  _BaseHeadTable::DoCreateFields();
  // The object must exist and be linked before its field pointers are used below; Obj() would
  // raise until then.
  fObj = std::make_unique<POrderJournalHeadObject>();
  LinkObjToFields(*fObj);
  POrderJournalHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SetFieldViews(*this, kViewIds);
  o.Vendor->StringRJust = true;
  // The flag separates two kinds of amount: the invoice amount after exchange and the costs added
  // to it pass true, while the amount typed in the invoice's currency and the line totals pass
  // false.
  for (TzvField* f : {o.InvoiceAmountInput, o.TotalMiscAmount, o.CustomsCost, o.PriceDrive, o.PriceShipHandling,
                      o.PriceCargo})
    SetAmountDecimals(db, f, true);
  for (TzvField* f : {o.InvoiceCurAmountInput, o.LineAmount, o.LineAmountWithTax, o.LineCostPrice, o.LineAmountInCost})
    SetAmountDecimals(db, f, false);
  SetExchangeDecimals(o.Exchange);
  SetExchangeDecimals(o.CostPriceRate);
  o.PercentBank->Decimals = 2;
  o.PercentInterests->Decimals = 2;
}

void _TTablePOrderJournalHead::DoCreateCalcFields() {
  _BaseHeadTable::DoCreateCalcFields();
  // Not part of the stored record: DoOnLookupfields loads the text from the memo store and
  // InternalPost writes it back when it was changed.
  AddLookupField("Notes", POJournalHeadText("Athugasemdir", 3018309), ftString, 2001, nullptr, false, 0, 0);
  const struct {
    const char* Name;
    const char* Label;
    int32_t Number;
  } floats[] = {
      {"TotalCost", "Samtals kostnaður", 3020272},        {"LineTax", "VSK línur", 3018805},
      {"RoundOff", "Afrúningur", 3018807},                {"TotalBankCost", "Samtals bankakostnaður", 3020273},
      {"TotalInterestsCost", "Samtals vaxtakostnaður", 3020274}, {"APInvoicesAmount", "Aðrir reikn. kostnaður", 3040934},
  };
  // These hold no stored data. DoOnLookupfields and CalcAPInvoicesAmount fill them by name, so a
  // name changed in the list above must be changed there too.
  for (const auto& f : floats) AddLookupField(f.Name, POJournalHeadText(f.Label, f.Number), ftFloat, 8, nullptr, false, 0, 0);
  AddQualityFields(*this, IDTABLEPOJHEAD);
}

void _TTablePOrderJournalHead::InternalOpen() {
  _BaseHeadTable::InternalOpen();
  // Typing in the note has to count as a change of the head, because the memo is written by the
  // head's post.
  FieldByNameZv("Notes")->RecordModifiedOnChange = true;
  SetUpQualityFields(*this);
  SetCostPriceDecimals(GetDefaultDatabase(*this), FieldByNameZv("TotalCost"), true);
  // Each companion is opened through a local pointer and moved into the member after Open has
  // returned. If Open raises, the member stays null and the next open tries again; a companion
  // already there is kept when the head is reopened.
  if (!fApVendorTable) {
    auto vendors = std::make_unique<_TTableAPVendor>(Database());
    vendors->SetOpenMode(omREADONLY);
    vendors->Open();
    fApVendorTable = std::move(vendors);
  }
  if (!fPurchasePersonTable) {
    auto persons = std::make_unique<_TTableGePurchasePerson>(Database());
    persons->SetOpenMode(omREADONLY);
    persons->Open();
    fPurchasePersonTable = std::move(persons);
  }
  // The posted head reads its cost lines from the posted file. Unlike the vendor and person
  // companions this table is not set read-only, since InternalDelete deletes lines through it.
  if (!fApInvoiceLines) {
    std::unique_ptr<_TTablePOrderJournalLineApInvoice> costs =
        IsPostedTable ? std::make_unique<_TTablePOrderPostedJournalLineApInvoice>(Database())
                      : std::make_unique<_TTablePOrderJournalLineApInvoice>(Database());
    costs->Open();
    fApInvoiceLines = std::move(costs);
  }
  // Opened when quality control is on at this moment, so the member may stay null for the life of
  // the table and its users test it first.
  if (!fTableSOMisc && QualityControlOn(*this)) {
    auto misc = std::make_unique<_TTableSOMisc>(Database());
    misc->Open();
    fTableSOMisc = std::move(misc);
  }
}

void _TTablePOrderJournalHead::RefreshSOMiscQualityFields() {
  // Does nothing without an open misc table; otherwise fills the quality fields from the rows
  // stored under this head's table id and record id.
  if (!fTableSOMisc || !fTableSOMisc->Active()) return;
  LoadQualityFields(*this, fTableSOMisc.get(), TableID(), Obj().RecordId->AsInteger(), false);
}

APVendorObject& _TTablePOrderJournalHead::GetVendorObj() {
  // Keeps the vendor companion on the head's vendor and searches again when the number differs, so
  // repeated calls for one vendor cost one search. The result of Findkey is not passed on: a
  // caller that must know whether the vendor exists compares the returned Number with the head's
  // Vendor, as VendorChanged does.
  if (!fApVendorTable || !fApVendorTable->Active()) throw Exception("Error _TTablePOrderJournalHead.GetVendorObj");
  const std::string vendor = Obj().Vendor->AsString();
  if (StringMin(fApVendorTable->Obj().Number->AsString(), vendor) != 0) {
    fApVendorTable->SetIndexNumber(_TTableAPVendor::kByNumber);
    fApVendorTable->Findkey({Variant(vendor)});
  }
  return fApVendorTable->Obj();
}

GePurchasePersonObject& _TTablePOrderJournalHead::GetPurchasePersonObj() {
  // Works as GetVendorObj does, with the same duty on the caller to compare the number before
  // trusting the record.
  if (!fPurchasePersonTable || !fPurchasePersonTable->Active())
    throw Exception("Error _TTablePOrderJournalHead.GetPurchasePersonObj");
  const std::string person = Obj().PurchasePerson->AsString();
  if (StringMin(fPurchasePersonTable->Obj().Number->AsString(), person) != 0) {
    fPurchasePersonTable->SetIndexNumber(_TTableGePurchasePerson::kByNumber);
    fPurchasePersonTable->Findkey({Variant(person)});
  }
  return fPurchasePersonTable->Obj();
}

void _TTablePOrderJournalHead::GetObjects(TzvField* field) {
  // With null it places both companions; with one field it places that one and also writes the
  // number back in the form stored on the found record. The write raises no change event, since it
  // runs inside the change of that same field.
  POrderJournalHeadObject& o = Obj();
  if (field == nullptr || field == o.Vendor) {
    const bool moved = StringMin(GetVendorObj().Number->AsString(), o.Vendor->AsString()) == 0;
    if (moved && field == o.Vendor) AssignValueNoChangeEvent(o.Vendor, GetVendorObj().Number->AsVariant());
  }
  if (field == nullptr || field == o.PurchasePerson) {
    const bool moved = StringMin(GetPurchasePersonObj().Number->AsString(), o.PurchasePerson->AsString()) == 0;
    if (moved && field == o.PurchasePerson)
      AssignValueNoChangeEvent(o.PurchasePerson, GetPurchasePersonObj().Number->AsVariant());
  }
}

// ==== the landed cost

void _TTablePOrderJournalHead::CalcAPInvoicesAmount() {
  // Sums the net amounts of the cost lines marked for the price calculation into APInvoicesAmount.
  // Without an open cost table the field keeps the value it had.
  if (!fApInvoiceLines || !fApInvoiceLines->Active()) return;
  _TTablePOrderJournalLineApInvoice& costs = *fApInvoiceLines;
  TzvTableState state(costs);
  state.Index(_TTablePOrderJournalLineApInvoice::kByHeadSequence);
  // The key gives just the head id of the index (HeadId, SequenceNumber), so using it as both ends
  // of the range takes in every cost line of this receipt.
  const std::vector<Variant> key{Obj().RecordId->AsVariant()};
  costs.SetRange(key, key);
  TzvField* net = costs.FieldByNameZv("AmountWithoutTax");
  // AmountWithoutTax is not among the stored fields of the line, so it is made active before the
  // walk to have a value on each line.
  net->SetActive(true);
  double sum = 0;
  for (costs.First(); !costs.Eof(); costs.Next())
    if (costs.Obj().IncludeInPriceCalc->AsBoolean()) sum += net->AsFloat();
  costs.CancelRange();
  // Assigned without a change event: it is a derived figure and must not start the field rules or
  // mark the head as changed by the user.
  AssignValueNoChangeEvent(FieldByNameZv("APInvoicesAmount"), Variant(sum));
}

double _TTablePOrderJournalHead::CalcTotalCost() {
  // Refreshes the sum of the cost lines first, as the total below reads it from the field.
  CalcAPInvoicesAmount();
  POrderJournalHeadObject& o = Obj();
  double total = o.TotalMiscAmount->AsFloat() + o.CustomsCost->AsFloat() + o.PriceDrive->AsFloat() +
                 o.PriceShipHandling->AsFloat() + o.PriceCargo->AsFloat() +
                 FieldByNameZv("APInvoicesAmount")->AsFloat();
  // Bank and interest percentages are both taken of the invoice amount in company currency plus
  // customs, not of each other or of the freight. With an invoice of 1000, customs 100, cargo 50
  // and a bank cost of 2 percent, the base is 1100, the bank cost 22 and the total 100 + 50 + 22 =
  // 172.
  const double base = o.InvoiceAmountInput->AsFloat() + o.CustomsCost->AsFloat();
  if (NotZero(o.PercentBank->AsFloat())) total += o.PercentBank->AsFloat() / 100 * base;
  if (NotZero(o.PercentInterests->AsFloat())) total += o.PercentInterests->AsFloat() / 100 * base;
  return total;
}

double _TTablePOrderJournalHead::ItemsValue() {
  // The item lines' purchase value without VAT, brought from the invoice's currency into the
  // company's. It is the divisor of the cost-price rate.
  return Obj().TotalAmountItems->AsFloat() * Obj().Exchange->AsFloat();
}

void _TTablePOrderJournalHead::CalcCostPriceRate() {
  // Finds the factor that takes a purchase price in the invoice's currency to a cost price in the
  // company's. With items of 100, an exchange of 10, LineAmountInCost 20 and a total cost of 300,
  // the items are worth 1000, the rate is (120 * 10 + 300) / 1000 = 1.5 and the stored factor 15.
  POrderJournalHeadObject& o = Obj();
  const double items = ItemsValue();
  const double exchange = o.Exchange->AsFloat();
  // A receipt without item value has nothing to spread the costs over: the rate stays 1, the
  // division is skipped and the stored factor equals the exchange.
  double rate = 1;
  if (NotZero(items))
    rate = ((o.TotalAmountItems->AsFloat() + o.LineAmountInCost->AsFloat()) * exchange + CalcTotalCost()) / items;
  o.CostPriceRate->SetAsFloat(rate * exchange);
}

void _TTablePOrderJournalHead::ClearHeadForInsertLines() {
  // Prepares a head whose lines are about to be inserted anew. RefresHeadFields adds each saved
  // line to the totals, so they must start at zero or the amounts would be counted twice; the
  // sequence numbers start again from 1.
  POrderJournalHeadObject& o = Obj();
  ClearFixedFieldsBeforeInsert(false);
  o.LineCounter->SetAsInteger(0);
  SetLineNextSeqNumber(1);
  for (TzvField* f : {o.LineAmount, o.LineAmountWithTax, o.LineCostPrice, o.LineAmountInCost, o.TotalAmountItems})
    f->SetAsFloat(0);
}

// ==== calculated fields

void _TTablePOrderJournalHead::DoOnLookupfields() {
  _BaseHeadTable::DoOnLookupfields();
  if (!fObj) return;
  POrderJournalHeadObject& o = *fObj;
  CalcAPInvoicesAmount();
  if (TzvField* notes = FieldByNameZv("Notes"); notes->Active()) {
    AssignValueNoChangeEvent(notes, Variant(GetGeMemo(GetDefaultDatabase(*this), TableID(), o.RecordId->AsInteger(),
                                                      kNotesMemoId, kNotesPage)));
    // Loading the note is not a change by the user; left marked as modified, it would make the
    // next post write the memo again.
    notes->SetModified(false);
  }
  // The same base as in CalcTotalCost, so that the bank and interest costs shown separately agree
  // with their share of TotalCost. The two places must be changed together.
  const double base = o.InvoiceAmountInput->AsFloat() + o.CustomsCost->AsFloat();
  // RoundOff is the invoice amount less the lines with VAT, the difference Validate limits: an
  // invoice of 124.50 against lines of 124.00 shows 0.50.
  auto set = [this](const char* name, double value) { AssignValueNoChangeEvent(FieldByNameZv(name), Variant(value)); };
  set("TotalCost", CalcTotalCost());
  set("LineTax", o.LineAmountWithTax->AsFloat() - o.LineAmount->AsFloat());
  set("RoundOff", o.InvoiceCurAmountInput->AsFloat() - o.LineAmountWithTax->AsFloat());
  set("TotalBankCost", o.PercentBank->AsFloat() / 100 * base);
  set("TotalInterestsCost", o.PercentInterests->AsFloat() / 100 * base);
  RefreshSOMiscQualityFields();
}

// ==== new record and field rules

void _TTablePOrderJournalHead::DoOnNewRecord() {
  _BaseHeadTable::DoOnNewRecord();
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The defaults go in without change events, so that the due date, currency and warehouse rules
  // do not run on a half-filled head.
  auto set = [this](TzvField* f, const Variant& v) { AssignValueNoChangeEvent(f, v); };
  // An open receipt takes its number as soon as the record is begun; a new posted head draws none.
  if (!IsPostedTable) set(o.POJournalFixedNumber, Variant(PojGetPOJournalFixedNumber(db)));
  set(o.InvoiceDate, Variant(static_cast<int32_t>(MachineDate())));
  set(o.POJournalOrigin, Variant(_cbPOJHeadManual));
  set(o.CurrencyCode, Variant(LocalCurrency(db)));
  set(o.Exchange, Variant(1.0));
  set(o.CostPriceRate, Variant(1.0));
  set(o.PriceCalcInputWithTax, Variant(db.GetGeCtrlNumber(kPriceCalcShowWithVat) != 0));
  // Where warehouses are hidden the user has no way to choose one, so the default is set at once.
  // Where they are shown the field stays as it is until a vendor is chosen, and VendorChanged
  // fills it.
  if (!InWarehouseVisible(db)) set(o.Warehouse, Variant(GetDefaultWareHouse(db)));
  set(o.Negativ, Variant(true));
  // Gives the InvoiceDate rule its first date to compare ReceivedDate with; DoAfterEdit does the
  // same for an existing receipt.
  fInvoiceDateBeforeChange = o.InvoiceDate->AsInteger();
}

void _TTablePOrderJournalHead::DoAfterEdit() {
  fInvoiceDateBeforeChange = Obj().InvoiceDate->AsInteger();
  _BaseHeadTable::DoAfterEdit();
}

void _TTablePOrderJournalHead::ReceiptText() {
  // Rebuilds the receipt's text from the template in the settings, with the vendor and invoice
  // number put in. It overwrites the present text, so callers decide when that is wanted.
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.Text->SetAsString(ReplaceStringToken(db, o.Vendor->AsString(), o.InvoiceNumber->AsString(), {},
                                         db.GetGeCtrlString(setting::kApIrInvoiceText)));
}

void _TTablePOrderJournalHead::CurrencyRule() {
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  const std::string code = o.CurrencyCode->AsString();
  // The company's own currency has the rate 1; any other takes its sell rate on the invoice date,
  // which is why a changed date runs this rule again.
  o.Exchange->SetAsFloat(IsLocalCurrency(db, code)
                             ? 1.0
                             : CurrencyRateSell(db, code, static_cast<uint32_t>(o.InvoiceDate->AsInteger())));
  ExchangeRule();
}

void _TTablePOrderJournalHead::ExchangeRule() {
  // A zero rate becomes 1, because multiplying by it would wipe out the invoice amount in company
  // currency and the items' value.
  if (IsZero(Obj().Exchange->AsFloat())) Obj().Exchange->SetAsFloat(1);
  InvoiceCurAmountRule();
}

void _TTablePOrderJournalHead::InvoiceCurAmountRule() {
  POrderJournalHeadObject& o = Obj();
  // The company amount is the invoice amount times the rate, rounded to the company's decimals:
  // 12.35 at 140.5 is 1735.175, stored as 1735 where the company uses no decimals. The cost-price
  // rate follows at once, since the percentage costs are based on this amount.
  o.InvoiceAmountInput->SetAsFloat(RoundNumber(o.InvoiceCurAmountInput->AsFloat() * o.Exchange->AsFloat(),
                                               static_cast<int16_t>(CompanyDecimals(GetDefaultDatabase(*this)))));
  CalcCostPriceRate();
}

void _TTablePOrderJournalHead::VendorChanged() {
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Places the vendor companion first; what follows copies from its record.
  GetObjects(o.Vendor);
  APVendorObject& v = GetVendorObj();
  const bool found = StringMin(v.Number->AsString(), o.Vendor->AsString()) == 0;
  // An unknown vendor yields blanks, so the name, country, currency and dimensions of the vendor
  // chosen before do not stay on the head.
  auto text = [&](TzvField* f) { return found ? f->AsString() : std::string(); };
  o.VendorName->SetAsString(text(v.Name));
  const std::string current = o.PurchasePerson->AsString();
  // A purchase person who is the current user is kept; any other gives way to the vendor's,
  // provided the vendor has one.
  const bool usersOwn = !current.empty() && StringMin(current, UserPurchasePersonNumber(db)) == 0;
  if (!usersOwn && !text(v.PurchasePerson).empty()) o.PurchasePerson->SetAsString(text(v.PurchasePerson));
  o.CountryCode->SetAsString(text(v.CountryCode));
  o.CurrencyCode->SetAsString(text(v.CurrencyCode));
  o.Dim1->SetAsString(text(v.Dim1));
  o.Dim2->SetAsString(text(v.Dim2));
  o.Dim3->SetAsString(text(v.Dim3));
  o.DueDate->SetAsInteger(static_cast<int32_t>(
      APVendorDueDate(db, o.Vendor->AsString(), static_cast<uint32_t>(o.InvoiceDate->AsInteger()))));
  // VAT is on unless a found vendor has it disabled, so an unknown vendor leaves it on.
  o.WithTax->SetAsBoolean(!(found && v.DisableTax->AsBoolean()));
  if (InWarehouseVisible(db) && !text(v.Warehouse).empty()) o.Warehouse->SetAsString(text(v.Warehouse));
  if (o.Warehouse->AsString().empty()) o.Warehouse->SetAsString(GetDefaultWareHouse(db));
  // Runs after the vendor's dimensions were copied, so the warehouse's own dimensions win where it
  // has them.
  WarehouseRule();
  ReceiptText();
  // Comes after the currency code is copied, as it looks up the rate for that code and carries it
  // on to the amounts and the cost-price rate.
  CurrencyRule();
  if (fTableSOMisc && fTableSOMisc->Active() && QualityControlOn(*this)) {
    const int32_t recordId = o.RecordId->AsInteger();
    const int32_t vendorId = found ? v.RecordId->AsInteger() : 0;
    const bool needsChecks = found && NeedsQualityCheckingConfirmation(*fTableSOMisc, IDTABLEAPVENDORS, vendorId);
    if (recordId != 0) {
      // The head's old quality rows go first, even when the new vendor needs no checks; otherwise
      // those of the previous vendor would remain on the receipt.
      DeleteTableSOMisc(*fTableSOMisc, TableID(), recordId);
      if (needsChecks) CopyTableSOMiscFromTo(*fTableSOMisc, IDTABLEAPVENDORS, vendorId, TableID(), recordId, true);
      RefreshSOMiscQualityFields();
    } else {
      // A new receipt has no record id to hang rows on yet: the vendor's boxes become the head's
      // and are written under its id when it is posted.
      LoadQualityFields(*this, fTableSOMisc.get(), needsChecks ? IDTABLEAPVENDORS : 0, vendorId, true);
    }
  }
}

void _TTablePOrderJournalHead::WarehouseRule() {
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Blank or unknown warehouses change nothing. The check also leaves the shared warehouse table
  // on the found record, which the loop below reads, so the two must stay together.
  if (!WarehouseExists(db, o.Warehouse->AsString(), false)) return;
  TzvTable& warehouses = db.SharedTable(IDTABLEINWAREHOUSE);
  for (TzvField* dim : {o.Dim1, o.Dim2, o.Dim3}) {
    // The dimension fields bear the same names in both tables. A blank one on the warehouse keeps
    // what the head already has.
    const std::string value = warehouses.FieldByNameZv(dim->FieldName())->AsString();
    if (!value.empty()) dim->SetAsString(value);
  }
}

void _TTablePOrderJournalHead::DoFieldChange(TzvField& field) {
  _BaseHeadTable::DoFieldChange(field);
  // Calculated and lookup fields are filled by the table itself and start no rules.
  if (field.Calculated() || field.Lookup()) return;
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* f = &field;
  if (f == o.PurchaseOrderNumber) {
    // The origin follows the order number both ways: entering one marks the receipt as coming from
    // a purchase order, clearing it to 0 makes it manual again.
    o.POJournalOrigin->SetAsInteger(o.PurchaseOrderNumber->AsInteger() != 0 ? _cbPOJHeadPurchaseOrder : _cbPOJHeadManual);
  } else if (f == o.Vendor) {
    VendorChanged();
  } else if (f == o.InvoiceNumber) {
    // The text is rebuilt when the template contains the <R> token; with other templates a new
    // invoice number leaves a text typed by hand alone.
    if (db.GetGeCtrlString(setting::kApIrInvoiceText).find("<R>") != std::string::npos) ReceiptText();
  } else if (f == o.InvoiceDate) {
    o.DueDate->SetAsInteger(static_cast<int32_t>(
        APVendorDueDate(db, o.Vendor->AsString(), static_cast<uint32_t>(o.InvoiceDate->AsInteger()))));
    CurrencyRule();
    // The date before this change, not the one stored: a date typed twice in one edit (a slip put
    // right) must carry the received date that followed the first along to the second.
    const int32_t previous = fInvoiceDateBeforeChange;
    fInvoiceDateBeforeChange = o.InvoiceDate->AsInteger();
    const int32_t received = o.ReceivedDate->AsInteger();
    // With invoice and received date both 1 March, typing 11 March moves both, and correcting it
    // to 12 March finds the received date equal to the previous 11 March and moves it again. A
    // received date of 5 March set separately matches neither and stays.
    if (received == 0 || received == previous) o.ReceivedDate->SetAsInteger(o.InvoiceDate->AsInteger());
  } else if (f == o.CurrencyCode) {
    CurrencyRule();
  } else if (f == o.Exchange) {
    ExchangeRule();
  } else if (f == o.InvoiceCurAmountInput) {
    InvoiceCurAmountRule();
  } else if (f == o.InvoiceAmountInput) {
    // The reverse of InvoiceCurAmountRule, for a user who types the company amount: 1000 at 140.5
    // gives 7.12 in a currency with two decimals. With a zero rate the amount is taken over
    // unchanged.
    const double exchange = o.Exchange->AsFloat();
    o.InvoiceCurAmountInput->SetAsFloat(
        IsZero(exchange) ? o.InvoiceAmountInput->AsFloat()
                         : RoundNumber(o.InvoiceAmountInput->AsFloat() / exchange,
                                       static_cast<int16_t>(CurrencyDecimals(db, o.CurrencyCode->AsString()))));
  } else if (f == o.TotalMiscAmount || f == o.CustomsCost || f == o.PriceDrive || f == o.PriceShipHandling ||
             f == o.PriceCargo || f == o.PercentBank || f == o.PercentInterests || f == o.POJournalCalcMethod ||
             f == o.LineAmountInCost || f == o.TotalAmountItems) {
    CalcCostPriceRate();
  } else if (f == o.Warehouse) {
    WarehouseRule();
  } else if (f == o.DebCred) {
    ChangeDebCredState();
  }
  // A changed cost basis asks for a full recalculation of the lines.
  if (State() == dsEdit && !IsPostedTable && !UpdatingDetail() &&
      (f == o.Exchange || f == o.TotalMiscAmount || f == o.CustomsCost || f == o.PriceDrive ||
       f == o.PriceShipHandling || f == o.PriceCargo || f == o.PercentBank || f == o.PercentInterests ||
       f == o.LineAmountInCost || f == o.TotalAmountItems || f == o.InvoiceCurAmountInput)) {
    // Compared with the value as the record was read, so assigning the same amount again asks for
    // nothing. Once the method has been set to 0, typing the old amount back does not restore it;
    // Calculate does that.
    const Variant previous = OldValueOf(*this, *f);
    if (!previous.IsNull() && !IsEqual(previous.ToDouble(), f->AsFloat())) o.POJournalCalcMethod->SetAsInteger(0);
  }
}

// ==== lines

bool _TTablePOrderJournalHead::HasUnbookedLines() {
  // Walks the receipt's lines in the shared line table and stops at the first one not booked. A
  // receipt without lines gives false.
  TzvTable& lines = GetDefaultDatabase(*this).SharedTable(IDTABLEPOJLINE);
  TzvTableState state(lines);
  state.Index(_TTablePOrderJournalLine::kByHeadSequence);
  const std::vector<Variant> key{Obj().RecordId->AsVariant()};
  state.Range(key, key);
  for (lines.First(); !lines.Eof(); lines.Next())
    if (!lines.FieldByNameZv("BookedToIntrans")->AsBoolean()) return true;
  return false;
}

void _TTablePOrderJournalHead::PassOverLines(int32_t calcState) {
  // Refreshes the lines once with the given step for AfterEditLine. The reset is registered before
  // the flags are set, so a line that raises in the middle cannot leave a later refresh running
  // the wrong step.
  TzvTableState restore;
  restore.OnExit([this] {
    fInLinePass = false;
    fCalcState = 0;
  });
  fCalcState = calcState;
  fInLinePass = true;
  RefreshDetail();
}

void _TTablePOrderJournalHead::AfterEditLine(_TTablePOrderJournalLine& line) {
  // Chooses the work done on a line during a refresh. State 0 is also what stands outside the
  // passes, so an ordinary refresh after a changed head recomputes the cost amount and nothing
  // more.
  if (fCalcState == 0) {
    line.CalcCostAmount();
  } else if (fCalcState == 1) {
    // Reached in the second pass of Calculate, after the cost amounts were renewed in the first.
    line.Calulate();
  } else if (fCalcState == 2 && !line.Obj().BookedToIntrans->AsBoolean()) {
    // The quantity is turned before the line is calculated, so that its amounts come out with the
    // new sign. A line already booked in transit is left untouched by this step.
    line.TurnQuantity();
    line.Calulate();
  }
}

// The turn itself waits for the head's post, where the lines are refreshed once with the turning
// step (InternalPost): a cancelled edit turns nothing.
void _TTablePOrderJournalHead::ChangeDebCredState() {}

void _TTablePOrderJournalHead::Calculate() {
  // Recalculates the whole receipt and posts it. Without an active detail table of receipt lines
  // it returns without touching the head.
  if (!DetailActive()) return;
  _TTablePOrderJournalLine* lines = dynamic_cast<_TTablePOrderJournalLine*>(DetailTable());
  if (lines == nullptr) return;
  // The switch belongs to the line table and may have been set by someone else, so its former
  // value is put back on leaving, also when a line raises.
  const bool before = lines->DoNoUpdateItemPrice;
  TzvTableState restore;
  restore.OnExit([&] { lines->DoNoUpdateItemPrice = before; });
  lines->DoNoUpdateItemPrice = true;
  // The lines' totals go into the head as each line is saved.
  if (State() != dsEdit && State() != dsInsert) Edit();
  // Two passes in this order: cost amounts first, then the full calculation of each line. Saving a
  // line changes the head's totals and through them the cost-price rate, so the second pass works
  // from what the first one left.
  PassOverLines(0);
  PassOverLines(1);
  // Set after the passes, so that 1 marks a finished recalculation; a later change of the cost
  // basis during an edit puts it back to 0.
  Obj().POJournalCalcMethod->SetAsInteger(1);
  Post();
}

bool _TTablePOrderJournalHead::DetailNeedRefresh() {
  // Asks for the lines to be refreshed when a field they depend on differs from the record as
  // read. Heads not being edited, newly inserted ones included, ask for none.
  if (State() != dsEdit) return false;
  POrderJournalHeadObject& o = Obj();
  // A turned DebCred moves what the lines count in open receipts and their stock rows.
  for (TzvField* f : {o.Vendor, o.PurchasePerson, o.Warehouse, o.InvoiceDate, o.InputWithTax, o.CostPriceRate,
                      o.POJournalFixedNumber, o.DebCred}) {
    // Values are compared as text, which lets one loop serve strings, dates, numbers and switches.
    // An old value that cannot be had counts as changed: a needless refresh is cheaper than stale
    // lines.
    const Variant previous = OldValueOf(*this, *f);
    if (previous.IsNull() || previous.ToString() != f->AsVariant().ToString()) return true;
  }
  return false;
}

void _TTablePOrderJournalHead::RefresHeadFields(_BaseLineTable& line, bool deleting) {
  // Keeps the head's totals in step without summing the lines again: an insert adds the line, a
  // delete takes it off, an edit swaps the old amounts for the new.
  _BaseHeadTable::RefresHeadFields(line, deleting);
  auto* journal = dynamic_cast<_TTablePOrderJournalLine*>(&line);
  if (journal == nullptr) return;
  POrderJournalHeadObject& h = Obj();
  POrderJournalLineObject& l = journal->Obj();
  // The two arrays are paired by position, so a total added to one needs its line amount at the
  // same place in the other.
  TzvField* const totals[] = {h.LineAmount, h.LineAmountWithTax, h.LineCostPrice, h.LineAmountInCost};
  TzvField* const amounts[] = {l.TotalPurchasePrice, l.TotalPurchasePriceWithTax, l.TotalCostAmount,
                               l.TotalAmountInCost};
  // The old amounts come off before the new go on: a line changed from 100 to 130 moves the total
  // by -100 + 130 = 30.
  if (!deleting && line.State() == dsEdit) {
    for (int i = 0; i < 4; ++i) POJournalHeadAdd(totals[i], -OldValueOf(line, *amounts[i]).ToDouble());
    // Judged by the line's old type, while the addition below goes by the new one. An item line
    // turned into another type thus leaves the items' value, and one turned into an item line
    // enters it.
    if (OldValueOf(line, *l.LineInputType).ToInt32() == _TTablePOrderJournalLine::kItemLine)
      POJournalHeadAdd(h.TotalAmountItems, -OldValueOf(line, *l.TotalPurchasePrice).ToDouble());
  }
  const double sign = deleting ? -1 : 1;
  for (int i = 0; i < 4; ++i) POJournalHeadAdd(totals[i], sign * amounts[i]->AsFloat());
  // The items' value is taken without VAT, as the purchase price the cost-price rate multiplies:
  // with the amounts as typed (with VAT on a receipt typed so) part of the landed cost was lost.
  if (l.LineInputType->AsInteger() == _TTablePOrderJournalLine::kItemLine)
    POJournalHeadAdd(h.TotalAmountItems, sign * l.TotalPurchasePrice->AsFloat());
}

// ==== validation

void _TTablePOrderJournalHead::Validate(std::vector<std::string>* warningMessage) {
  _BaseHeadTable::Validate(warningMessage);
  POrderJournalHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Broken rules are gathered with the field they concern and dealt with together at End, so one
  // refusal does not hide the next.
  TzvRuleList rules(*this);
  auto fail = [&](TzvField* field, const std::string& text) { rules.FailMarking(field, text); };
  const double roundOff = std::fabs(o.InvoiceCurAmountInput->AsFloat() - o.LineAmountWithTax->AsFloat());
  // The lines may differ from the invoice by less than half a unit in a currency without decimals
  // and by less than 0.05 in others; 1e-9 absorbs floating-point noise. In a currency with two
  // decimals a difference of 0.04 passes and 0.05 is refused.
  const double tolerance = CurrencyDecimals(db, o.CurrencyCode->AsString()) == 0 ? 0.49 : 0.049;
  if (roundOff > tolerance + 1e-9)
    fail(o.Vendor, POJournalHeadText("Afrúningur er upp á %s. Ekki er hægt að halda áfram.", 3018843,
                        {FormatNumber(o.InvoiceCurAmountInput->AsFloat() - o.LineAmountWithTax->AsFloat(), 4, false)}));
  const std::string vendor = o.Vendor->AsString();
  if (!VendorExists(db, vendor, false))
    fail(o.Vendor, POJournalHeadText("Lánardrottinn númer \"%s\" er ekki til.", 3017724, {vendor}));
  const auto invoiceDate = static_cast<uint32_t>(o.InvoiceDate->AsInteger());
  // The missing period is tested first, so that a date outside the accounting periods gets its own
  // message and not the one about a closed period.
  if (AccountPeriodIdForDate(db, invoiceDate, false) == 0)
    fail(o.InvoiceDate, POJournalHeadText("Ekki er til bókhaldstímabil fyrir dagsetningu reiknings \"%s\"", 3018801,
                             {o.InvoiceDate->GetDisplayText()}));
  else if (AccountPeriodClosed(db, invoiceDate))
    fail(o.InvoiceDate,
         POJournalHeadText("Bókhaldstímabil er lokað eða mánuður lokaður skv. bókhaldstímabili fyrir dagsetningu reiknings \"%s\"",
              3038497, {o.InvoiceDate->GetDisplayText()}));
  // A zero received date means none was given and is accepted; a given one must pass the same two
  // tests as the invoice date.
  if (const auto received = static_cast<uint32_t>(o.ReceivedDate->AsInteger()); received != 0) {
    if (AccountPeriodIdForDate(db, received, false) == 0)
      fail(o.ReceivedDate, POJournalHeadText("Ekki er til bókhaldstímabil fyrir móttökudags reiknings \"%s\"", 3019777,
                                {o.ReceivedDate->GetDisplayText()}));
    else if (AccountPeriodClosed(db, received))
      fail(o.ReceivedDate,
           POJournalHeadText("Bókhaldstímabil er lokað eða mánuður lokaður skv. bókhaldstímabili fyrir móttökudags reiknings "
                "\"%s\"",
                3038498, {o.ReceivedDate->GetDisplayText()}));
  }
  if (db.GetGeCtrlNumber(kFilePurchaseOrderPerson) != 0 && !PurchasePersonExists(db, o.PurchasePerson->AsString(), false))
    fail(o.PurchasePerson, POJournalHeadText("Innkaupastjóri \"%s\" er ekki til.", 3018802, {o.PurchasePerson->AsString()}));
  const std::string invoice = o.InvoiceNumber->AsString();
  // Looks for the vendor's invoice among payables' own invoices; the same index number is used for
  // the recorded and the posted heads.
  auto invoiceOf = [&](int32_t tableId) {
    TzvTable& heads = db.SharedTable(tableId);
    TzvTableState state(heads);
    state.Index(_TTableAPInvoiceHead::kByVendorInvoiceNumber);
    return heads.Findkey({Variant(vendor), Variant(invoice)});
  };
  if (invoice.empty())
    fail(o.InvoiceNumber, POJournalHeadText("Reikningsnúmer má ekki vera tómt.", 3018803));
  else if (invoiceOf(IDTABLEAPINVOICEHEAD))
    fail(o.InvoiceNumber, POJournalHeadText("Reikningsnúmer er til í skráðum reikningum.", 3019235));
  else if (invoiceOf(IDTABLEAPPOSTEDINVOICEHEAD))
    fail(o.InvoiceNumber, POJournalHeadText("Reikningsnúmer er til í bókuðum reikningum.", 3019236));
  if (InWarehouseVisible(db) && !WarehouseExists(db, o.Warehouse->AsString(), false))
    fail(o.Warehouse, POJournalHeadText("Birgðageymsla \"%s\" er ekki til!", 3018317, {o.Warehouse->AsString()}));
  // The two searches above cover payables; this one covers other receipts with the same vendor and
  // invoice number.
  if (const std::string taken = TakenInvoiceRefusal(); !taken.empty()) fail(o.InvoiceNumber, taken);
  if (CurrencyVisible(db) && !CurrencyExists(db, o.CurrencyCode->AsString(), false))
    fail(o.CurrencyCode, POJournalHeadText("Gjaldmiðill \"%s\" er ekki til.", 3018804, {o.CurrencyCode->AsString()}));
  const struct {
    bool Visible;
    TzvField* Field;
    int Dim;
    const char* Message;
    int32_t Number;
  } dims[] = {
      {Dim1Visible(db), o.Dim1, 1, "Deild \"%s\" er ekki til.", 3041701},
      {Dim2Visible(db), o.Dim2, 2, "Verkefni \"%s\" er ekki til.", 3041702},
      {Dim3Visible(db), o.Dim3, 3, "Viðfangsefni \"%s\" er ekki til.", 3041703},
  };
  // A blank dimension is allowed, and a hidden one is not checked, as the user could not correct
  // it.
  for (const auto& d : dims)
    if (d.Visible && !d.Field->AsString().empty() && !DimExists(db, d.Dim, d.Field->AsString()))
      fail(d.Field, POJournalHeadText(d.Message, d.Number, {d.Field->AsString()}));
  rules.End();
  // Reached when End let the head through. It tells the coming InternalPost that the rules were
  // asked for this record.
  fRulesAsked = true;
}

std::string _TTablePOrderJournalHead::TakenInvoiceRefusal() {
  POrderJournalHeadObject& o = Obj();
  const std::string invoice = o.InvoiceNumber->AsString();
  // Returns the refusal text, or an empty string when the invoice is free. The head's own record
  // id goes along so that a receipt saved again is not taken for its own duplicate. Validate and
  // InternalPost share this method, so both refuse in the same words.
  if (!PoJournalExists(GetDefaultDatabase(*this), o.Vendor->AsString(), invoice, o.RecordId->AsInteger(), false))
    return {};
  return POJournalHeadText("Reikningur númer \"%s\" er þegar til hjá þessu lánardrottni", 3018058, {invoice});
}

// ==== post and delete

void _TTablePOrderJournalHead::InternalPost() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalHeadObject& o = Obj();
  if (o.CurrencyCode->AsString().empty()) o.CurrencyCode->SetAsString(LocalCurrency(db));
  TzvField* notes = FieldByNameZv("Notes");
  // The changed marks and the old sign are read before the base post, since the table is no longer
  // in its edit state afterwards and OldValueOf would give null.
  const bool notesChanged = notes->Modified();
  const bool qualityChanged = QualityFieldsModified(*this);
  const Variant previousSign = OldValueOf(*this, *o.DebCred);
  const bool turned = State() == dsEdit && !IsPostedTable && !previousSign.IsNull() &&
                      previousSign.ToInt32() != o.DebCred->AsInteger();
  // The mark is used up at once, so it cannot carry over to a later post if this one fails. A post
  // made without Validate skips the locked check below.
  const bool validated = std::exchange(fRulesAsked, false);
  // The head, its refreshed lines, the note and the quality row are written in one transaction: a
  // failure in any of them undoes the others.
  RunInTransaction(Database(), [&] {
    if (validated && !IsPostedTable) {
      // A vendor's invoice is on one open receipt: asked again under a lock on the vendor and
      // invoice, so that of two users entering it at once the later one is refused in its words.
      const TKeyValueHold hold(*this, BOff(o.Vendor->AsString()) + "/" + o.InvoiceNumber->AsString());
      if (const std::string taken = TakenInvoiceRefusal(); !taken.empty()) RefuseAtTheWrite(*this, taken, o.InvoiceNumber);
    }
    TzvTableState pass;
    if (turned) {
      // Set up before the base post, during which the lines are refreshed: a turned DebCred makes
      // DetailNeedRefresh answer true, and AfterEditLine then takes the turning step. The flags
      // are reset on leaving the scope, also after a failure.
      pass.OnExit([this] {
        fInLinePass = false;
        fCalcState = 0;
      });
      fCalcState = 2;
      fInLinePass = true;
    }
    _BaseHeadTable::InternalPost();
    // Follows the base post because a new head gets its record id there, and both the note and the
    // quality row are stored under that id.
    if (notesChanged)
      InsertUpdateGeMemo(db, TableID(), o.RecordId->AsInteger(), kNotesMemoId, kNotesPage, notes->AsString(),
                         _cbGEMemoPrintWithLine, Database());
    if (qualityChanged && fTableSOMisc && fTableSOMisc->Active())
      WriteQualityRow(*this, *fTableSOMisc, TableID(), o.RecordId->AsInteger());
  });
  // Cleared after the transaction has gone through; if it fails, the marks remain and the next
  // attempt still writes the note and the quality fields.
  notes->SetModified(false);
  SetQualityFieldsModified(*this, false);
}

// A cancelled row's validation never passes to the next row.
void _TTablePOrderJournalHead::InternalCancel() {
  fRulesAsked = false;
  _BaseHeadTable::InternalCancel();
}

// The refusal comes before the delete starts: nothing of it is under way when it is raised.
void _TTablePOrderJournalHead::DoBeforeDelete() {
  // PojCanDelete raises when the receipt may not be deleted; posted heads are not asked.
  if (!IsPostedTable) PojCanDelete(GetDefaultDatabase(*this), Obj().RecordId->AsInteger());
  _BaseHeadTable::DoBeforeDelete();
}

void _TTablePOrderJournalHead::InternalDelete() {
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  POrderJournalHeadObject& o = Obj();
  // Taken before anything is deleted, as each step below finds its rows by it.
  const int32_t recordId = o.RecordId->AsInteger();
  // The note, lines, cost lines, misc rows and head go in one transaction, so a failure leaves the
  // receipt whole.
  RunInTransaction(Database(), [&] {
    DeleteGeMemo(db, TableID(), recordId, Database());
    // The line class follows the kind of head, so deleting a posted receipt does not search the
    // open lines.
    DeleteLinesOfUnlinkedHead(*this,
                              IsPostedTable ? &k_TTablePPostedOrderJournalLineClass : &k_TTablePOrderJournalLineClass,
                              0, {Variant(recordId)});
    if (fApInvoiceLines && fApInvoiceLines->Active()) {
      _TTablePOrderJournalLineApInvoice& costs = *fApInvoiceLines;
      TzvTableState state(costs);
      state.Index(_TTablePOrderJournalLineApInvoice::kByHeadSequence);
      const std::vector<Variant> key{Variant(recordId)};
      costs.SetRange(key, key);
      // There is no Next in the loop: a delete brings the following line into place. Deleting
      // through the table, line by line, lets its own InternalDelete remove the links of each cost
      // line.
      for (costs.First(); !costs.Eof();) costs.Delete();
      costs.CancelRange();
    }
    // The head's misc rows go whether quality control is on now or not.
    TableDeleteTransactions(db, &k_TTableSOMiscClass, _TTableSOMisc::kByOwner, {Variant(TableID()), Variant(recordId)});
    // A receipt made from an electronic invoice message sets that message's status to received,
    // within the same transaction. OriginRecordId is read here, while the head record is still
    // there.
    if (o.POJournalOrigin->AsInteger() == _cbPOJHEADBDOCInvoice)
      ChangeGeUBLMessageProcessStatus(db, o.OriginRecordId->AsInteger(), _cbUBLMsgStatusReceived);
    _BaseHeadTable::InternalDelete();
  });
}

}  // namespace zv
