/*
 * Keeps the invoices from other vendors that add cost to a goods receipt, in an open and a posted
 * table built on the same fields and keys. Opening a table also opens its vendor, cost-type and
 * link companions, which the calculated fields, the vendor rule and the delete then search, so
 * these need an open table. Field changes keep the local amount, currency amount and rate in step,
 * and validation checks the finished line. A link row keyed by the line's UniqId ties it to its
 * invoice and is normally deleted with the line. The closing functions answer cost-type questions
 * from the database's shared tables.
 */
#include "tables/po/po_journal_costs.h"

#include <cstdlib>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "lookups/general_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/payables_lookups.h"
#include "lookups/purchase_lookups.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_rules.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/ge_links.h"
#include "tables/ge/number_series.h"
#include "tables/gl/gl_currency.h"
#include "tables/gl/gl_tax.h"
#include "tables/po/po_cost_types.h"

namespace zv {

namespace {

constexpr int32_t kCostLineUniqIdSeries = 80;  // "PO-APIUNIQID"

constexpr TzvFieldDecl kPOJournalCostsFields[] = {ZV_POJLAPI_FIELDS(ZV_FIELD_DECL)};
// Only the first key refuses duplicates: a sequence number occurs once within a head. The other
// two are for searching, so they do not by themselves prevent a repeated UniqId or a repeated
// vendor and invoice number.
constexpr TzvKeyDecl kPOJournalCostsKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {"UniqId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), AltCollate("InvoiceNumber")}},
};

std::string POJournalCostsText(const char* text, int32_t number) { return zvFormatString(text, {}, number); }

}  // namespace

// Being constinit, the layouts are ready before any dynamic initialiser runs, in whatever order
// the program's units start. Both point at the same field and key arrays, so a change there alters
// the open and the posted record alike.
constinit const TzvTableLayout kPOJLineApInvoiceLayout{
    .PhysicalName = "POJLAPI", .TableId = IDTABLEPOJLINEAPINVOICE, .DisplayName = "Vörumóttaka, aðrir reikningar",
    .Fields = kPOJournalCostsFields, .Keys = kPOJournalCostsKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOrderJournalLineApInvoiceClass};
constinit const TzvTableLayout kPOJPostedLineApInvoiceLayout{
    .PhysicalName = "POPJLAPL", .TableId = IDTABLEPOJPOSTEDLINEAPINVOICE,
    .DisplayName = "Bókuð vörumóttaka, aðrir reikningar", .Fields = kPOJournalCostsFields, .Keys = kPOJournalCostsKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTablePOrderPostedJournalLineApInvoiceClass};

ZV_TABLE_CLASS(_TTablePOrderJournalLineApInvoice, kTzvTableClass);
ZV_TABLE_CLASS(_TTablePOrderPostedJournalLineApInvoice, k_TTablePOrderJournalLineApInvoiceClass);

_TTablePOrderJournalLineApInvoice::_TTablePOrderJournalLineApInvoice(TzvDatabase* database)
    : TzvRecordTable(database, kPOJLineApInvoiceLayout) {
  // The index begins with HeadId, so sequence numbers belong to one head's lines.
  SetSeqNumberIndexNumer(kByHeadSequence);
}

_TTablePOrderJournalLineApInvoice::~_TTablePOrderJournalLineApInvoice() = default;

// The base constructor sets up the open table first, so the posted layout has to replace it
// afterwards. The definition name stays that of the open table, and IsPostedTable keeps new
// records from drawing a UniqId.
_TTablePOrderPostedJournalLineApInvoice::_TTablePOrderPostedJournalLineApInvoice(TzvDatabase* database)
    : _TTablePOrderJournalLineApInvoice(database) {
  UseLayout(kPOJPostedLineApInvoiceLayout);
  SetTableDefFileName("POJLAPI");
  IsPostedTable = true;
}

void _TTablePOrderJournalLineApInvoice::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  POrderJournalLineApInvoiceObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  o.POType->Viewid = IDTABLEPOJTYPES;
  o.Vendor->Viewid = IDTABLEAPVENDORS;
  o.Vendor->StringRJust = true;
  o.CurrencyCode->Viewid = IDTABLECURRENCYHEADS;
  SetAmountDecimals(db, o.Amount, false);
  SetAmountDecimals(db, o.CurAmount, false);
  SetExchangeDecimals(o.Exchange);
  // Amount is in local currency and CurAmount in the invoice's own, so the label carries the local
  // code to tell the two apart.
  o.Amount->SetDisplayLabel(o.Amount->DisplayLabel() + " " + LocalCurrency(db));
  // With currency hidden, CurAmount remains as the amount to enter, and DoFieldChange fills Amount
  // from it; at rate 1 the two are equal.
  if (!CurrencyVisible(db))
    for (TzvField* f : {o.Amount, o.Exchange, o.CurrencyCode}) HideField(f);
}

// These fields are created empty here and filled in DoOnLookupfields, which finds them by name, so
// the names must agree in both places.
void _TTablePOrderJournalLineApInvoice::DoCreateCalcFields() {
  TzvRecordTable::DoCreateCalcFields();
  AddLookupField("VendorName", POJournalCostsText("Heiti lánardr.", 3040880), ftString, 31, nullptr, false, 0, 0);
  AddLookupField("Booked", POJournalCostsText("Bókuð", 3040935), ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("APIHeadId", POJournalCostsText("Auðkenni reiknings.", 3040936), ftInteger, 4, nullptr, false, 0, 0);
  AddLookupField("AmountWithoutTax", POJournalCostsText("Upphæð án VSK", 3047616), ftFloat, 8, nullptr, false, 0, 0);
}

// Companions are created on the first open and kept for later ones. Each is stored in its member
// only after its own Open succeeded, so a failure leaves the member empty and the next open tries
// again.
void _TTablePOrderJournalLineApInvoice::InternalOpen() {
  TzvRecordTable::InternalOpen();
  if (!fVendors) {
    auto vendors = std::make_unique<_TTableAPVendor>(Database());
    vendors->SetOpenMode(omREADONLY);
    vendors->Open();
    fVendors = std::move(vendors);
  }
  if (!fTypes) {
    auto types = std::make_unique<_TTablePOjTypes>(Database());
    types->SetOpenMode(omREADONLY);
    types->Open();
    fTypes = std::move(types);
  }
  if (!fLinks) {
    // Unlike the other two, this table is not opened read-only, because InternalDelete removes
    // rows through it.
    auto links = std::make_unique<_TTableGeLinks>(Database());
    links->Open();
    fLinks = std::move(links);
  }
}

// Searches only when the companion is not already on the line's vendor, which saves a search per
// lookup. The result of the search is not reported; Validate is where a missing vendor is refused.
// The returned record belongs to the companion and changes with its next search.
APVendorObject& _TTablePOrderJournalLineApInvoice::GetAPVendorObj() {
  if (!fVendors || !fVendors->Active()) throw Exception("Error _TTablePOrderJournalLineApInvoice.GetAPVendorObj");
  const std::string vendor = Obj().Vendor->AsString();
  if (StringMin(fVendors->Obj().Number->AsString(), vendor) != 0) {
    fVendors->SetIndexNumber(_TTableAPVendor::kByNumber);
    fVendors->Findkey({Variant(vendor)});
  }
  return fVendors->Obj();
}

// Works like GetAPVendorObj, with the cost type as key, and likewise raises when the companion is
// not open.
POjTypeObject& _TTablePOrderJournalLineApInvoice::GetPOjTypeObj() {
  if (!fTypes || !fTypes->Active()) throw Exception("Error _TTablePOrderJournalLineApInvoice.GetPOjTypeObj");
  const std::string type = Obj().POType->AsString();
  if (StringMin(fTypes->Obj().POType->AsString(), type) != 0) {
    fTypes->SetIndexNumber(_TTablePOjTypes::kByType);
    fTypes->Findkey({Variant(type)});
  }
  return fTypes->Obj();
}

void _TTablePOrderJournalLineApInvoice::AssignObjValues(POrderJournalLineApInvoiceObject& fromObj, int32_t headId,
                                                         int32_t journalFixedNumber) {
  POrderJournalLineApInvoiceObject& o = Obj();
  AssignValues(fromObj, -1);
  // Set after the copy, so the new owner's numbers replace the ones that came from the source
  // line.
  AssignValueNoChangeEvent(o.HeadId, Variant(headId));
  AssignValueNoChangeEvent(o.POJournalFixedNumber, Variant(journalFixedNumber));
}

// The caller sets AssignHeadId before inserting, as the new line takes its head from there. Rate 1
// keeps both amounts equal until a currency or date brings another rate.
void _TTablePOrderJournalLineApInvoice::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  POrderJournalLineApInvoiceObject& o = Obj();
  AssignValueNoChangeEvent(o.HeadId, Variant(AssignHeadId));
  AssignValueNoChangeEvent(o.InvoiceDate, Variant(static_cast<int32_t>(MachineDate())));
  AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
}

// The link to the invoice is found by UniqId, so a new open line draws a fresh number. A posted
// line draws none.
void _TTablePOrderJournalLineApInvoice::DoAfterInsert() {
  TzvRecordTable::DoAfterInsert();
  if (IsPostedTable) return;
  AssignValueNoChangeEvent(Obj().UniqId, Variant(GetNextGeNumbers(GetDefaultDatabase(*this), kCostLineUniqIdSeries)));
}

void _TTablePOrderJournalLineApInvoice::DoOnLookupfields() {
  TzvRecordTable::DoOnLookupfields();
  if (!fObj) return;
  POrderJournalLineApInvoiceObject& o = *fObj;
  if (TzvField* name = FieldByNameZv("VendorName"); name->Active())
    AssignValueNoChangeEvent(name, GetAPVendorObj().Name->AsVariant());
  TzvField* booked = FieldByNameZv("Booked");
  TzvField* headId = FieldByNameZv("APIHeadId");
  // One search serves both fields, so either being active is enough to fill both.
  if ((booked->Active() || headId->Active()) && fLinks) {
    fLinks->SetIndexNumber(_TTableGeLinks::kBySystemUnitKeyFrom);
    // Link keys are text, so the number must be turned into the same decimal form that the delete
    // uses.
    const bool found = fLinks->Findkey({Variant(kLinkPojLineToInvoice), Variant(std::to_string(o.UniqId->AsInteger()))});
    AssignValueNoChangeEvent(booked, Variant(found));
    // KeyTo holds the invoice id as text. Without a link the id is 0 and Booked is false.
    AssignValueNoChangeEvent(headId, Variant(found ? static_cast<int32_t>(std::strtol(fLinks->Obj().KeyTo->AsString().c_str(), nullptr, 10)) : 0));
  }
  if (TzvField* net = FieldByNameZv("AmountWithoutTax"); net->Active()) {
    const double percent = PojTypesTaxPercent(GetDefaultDatabase(*this), o.POType->AsString(),
                                              static_cast<uint32_t>(o.InvoiceDate->AsInteger()));
    // Takes the tax out of an amount that includes it: 1240 at 24 percent gives 1240 / 1.24 =
    // 1000. At 0 percent the amount is unchanged.
    AssignValueNoChangeEvent(net, Variant(o.Amount->AsFloat() / (1 + percent / 100)));
  }
}

// One change can run through several steps, because f is moved on to the next field affected:
// vendor to currency, currency or date to rate, rate to Amount. With CurAmount 100 and a new rate
// of 140, Amount becomes 14000. A change of Amount goes the other way and stops at CurAmount, so
// the entered figure is not recalculated.
void _TTablePOrderJournalLineApInvoice::DoFieldChange(TzvField& field) {
  TzvRecordTable::DoFieldChange(field);
  POrderJournalLineApInvoiceObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvField* f = &field;
  if (f == o.Vendor) {
    // Run first so that the vendor name shown follows the new number.
    DoOnLookupfields();
    const std::string currency = GetAPVendorObj().CurrencyCode->AsString();
    // A vendor without a currency is taken to invoice in the local one.
    o.CurrencyCode->SetAsString(currency.empty() ? LocalCurrency(db) : currency);
    f = o.CurrencyCode;
  } else if (f == o.POType) {
    o.IncludeInPriceCalc->SetAsBoolean(PojTypesInPriceCalc(db, o.POType->AsString()));
  }
  // Replaces a zero rate in the record by 1 before use, which keeps the division for CurAmount
  // defined and keeps Amount from dropping to 0 when no rate was found.
  auto exchange = [&] {
    if (IsZero(o.Exchange->AsFloat())) o.Exchange->SetAsFloat(1);
    return o.Exchange->AsFloat();
  };
  if (f == o.CurrencyCode || f == o.InvoiceDate) {
    o.Exchange->SetAsFloat(
        CurrencyRateSell(db, o.CurrencyCode->AsString(), static_cast<uint32_t>(o.InvoiceDate->AsInteger())));
    f = o.CurAmount;
  } else if (f == o.Amount) {
    o.CurAmount->SetAsFloat(o.Amount->AsFloat() / exchange());
  }
  if (f == o.CurAmount) o.Amount->SetAsFloat(o.CurAmount->AsFloat() * exchange());
}

// The rules gather their failures in one list, closed by End, so several faulty fields can be
// marked in one pass.
void _TTablePOrderJournalLineApInvoice::Validate(std::vector<std::string>* warningMessage) {
  TzvRecordTable::Validate(warningMessage);
  POrderJournalLineApInvoiceObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  TzvRuleList rules(*this);
  auto fail = [&](TzvField* field, const char* text, int32_t number) {
    rules.FailMarking(field, POJournalCostsText(text, number));
  };
  if (!POjTypesExists(db, o.POType->AsString(), false)) fail(o.POType, "Kostnaðartegund er ekki til!", 3040937);
  if (!VendorExists(db, o.Vendor->AsString(), false)) fail(o.Vendor, "Lánardrottinn er ekki til!", 3040938);
  const std::string invoice = o.InvoiceNumber->AsString();
  // The search for an existing invoice is made only when type and vendor passed, as it needs a
  // valid vendor. The empty-number rule still applies when that search is skipped.
  if (!rules.Failed() && APInvoicePostedExists(db, invoice, o.Vendor->AsString(), false))
    fail(o.InvoiceNumber, "Lánardrottinn á þegar reikning með þessu númeri!", 3040939);
  else if (invoice.empty())
    fail(o.InvoiceNumber, "Fylla þarf út reikningsnúmer!", 3040940);
  if (o.InvoiceDate->AsInteger() == 0) fail(o.InvoiceDate, "Fylla þarf út dagsetningu!", 3040941);
  // Only zero is refused; a negative amount passes.
  if (IsZero(o.CurAmount->AsFloat())) fail(o.CurAmount, "Upphæð má ekki vera 0!", 3040942);
  rules.End();
}

void _TTablePOrderJournalLineApInvoice::InternalDelete() {
  // A one-time switch: it is reset before the delete, so the next line deleted loses its links
  // again even if this delete raises.
  if (DoNotDeleteLink) {
    DoNotDeleteLink = false;
    TzvRecordTable::InternalDelete();
    return;
  }
  // Links and line go in one transaction, so an error cannot leave a line without its link or a
  // link without its line.
  RunInTransaction(Database(), [&] {
    const std::vector<Variant> key{Variant(kLinkPojLineToInvoice), Variant(std::to_string(Obj().UniqId->AsInteger()))};
    fLinks->SetIndexNumber(_TTableGeLinks::kBySystemUnitKeyFrom);
    fLinks->SetRange(key, key);
    // The loop has no Next: it relies on Delete moving to the following row until the range is
    // empty.
    for (fLinks->First(); !fLinks->Eof();) fLinks->Delete();
    // The link table is shared with the lookups of later lines, which must not stay confined to
    // this line's range.
    fLinks->CancelRange();
    TzvRecordTable::InternalDelete();
  });
}

// ==== cost-type queries

std::string PojTypesGLAccount(TzvDefaultDatabase& db, const std::string& type) {
  // The existence check also puts the shared table on the type, so it must come directly before
  // the read. An unknown type gives an empty account.
  if (!POjTypesExists(db, type, false)) return {};
  return db.SharedTable(IDTABLEPOJTYPES).FieldByNameZv("GLAccount")->AsString();
}

bool PojTypesInPriceCalc(TzvDefaultDatabase& db, const std::string& type) {
  if (!POjTypesExists(db, type, false)) return false;
  return db.SharedTable(IDTABLEPOJTYPES).FieldByNameZv("IncludeInPriceCalc")->AsBoolean();
}

// The rate normally comes from the type's ledger account on the given date. Outside Iceland an
// unknown account gives 0, and an account with GLJournalVATChanges on uses the type's own tax code
// instead. An unknown type gives 0.
double PojTypesTaxPercent(TzvDefaultDatabase& db, const std::string& type, uint32_t date) {
  if (!POjTypesExists(db, type, false)) return 0;
  TzvTable& types = db.SharedTable(IDTABLEPOJTYPES);
  // Both values are copied out before further lookups, so they no longer depend on where the
  // shared table stands.
  const std::string account = types.FieldByNameZv("GLAccount")->AsString();
  const std::string taxCode = types.FieldByNameZv("TaxCode")->AsString();
  if (db.SystemCountryIsIceLand()) return GetTaxPercent(db, account, date, {});
  if (!AccountExists(db, account, false)) return 0;
  if (db.SharedTable(IDTABLEGLCHARTOFACCOUNTS).FieldByNameZv("GLJournalVATChanges")->AsBoolean()) {
    const std::string code = BOff(taxCode);
    // An empty or unknown code gives 0; there is no falling back to the account's rate.
    return !code.empty() && GeTaxCodeExists(db, code) ? GetPurchaseVatPercent(db, code, date) : 0;
  }
  return GetTaxPercent(db, account, date, {});
}

}  // namespace zv
