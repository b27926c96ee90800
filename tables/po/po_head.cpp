/*
 * Keeps the heads of purchase orders, open and posted, as two tables of one record shape and one
 * set of field rules. A change to a field enters through DoFieldChange, which passes it to the
 * rule for that field; the rules fill the dependent fields with AssignValueNoChangeEvent and call
 * one another directly where one result feeds the next. Vendor and purchase person come from
 * read-only lookup tables that InternalOpen opens and GetObjects keeps in step with the current
 * head. Fields must be created and the table opened before the vendor and person rules can run.
 */
#include "tables/ar/ar_deliverer.h"
#include "tables/base/field_views.h"
#include "tables/po/po_head.h"

#include <algorithm>
#include <iterator>

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/misc_cons.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/payables_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/ge/purchase_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/in/stock_services.h"
#include "tables/so/so_misc.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// Number series that DoOnNewRecord draws order numbers from; posted heads do not draw from it.
constexpr int32_t kPurchaseOrderSeries = 25;  // "PO-PURCHASEORDERNUMBER"


// Both layouts below are built on this one array, so a field added or resized changes POHEAD and
// POPHEAD alike, and the RecordLength of both must follow.
constexpr TzvFieldDecl kPOHeadFields[] = {ZV_POHEAD_FIELDS(ZV_FIELD_DECL)};

// Only the RecordId key lacks kdDuplicates, so the file itself does not stop two heads with the
// same order number and vendor. CreateDeliveryPoLine keeps posted heads to one per pair by
// searching and inserting under a key lock, and it searches with the number first and the vendor
// second, so that key must keep its segment order.
constexpr TzvKeyDecl kPOHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Vendor"), "PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderNumber", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"PurchaseOrderDate", AltCollate("Vendor"), "PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("PurchaseOrderPerson"), "PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("VName"), "PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Reference"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {"Status", "PurchaseOrderNumber", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"Status", "PurchaseOrderDate", AltCollate("Vendor")}},
    {kdDuplicates | kdModifiable, {"Status", AltCollate("VName"), "PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("Deliverer"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("DelivererName"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ShipToNumber"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ShipToName"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim1"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Dim2"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("Warehouse"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {"TotalCostAmount"}},
    {kdDuplicates | kdModifiable, {"TotalForeignAmount"}},
    {kdDuplicates | kdModifiable, {AltCollate("Goodsmarking"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {"LinkId"}},
    {kdDuplicates | kdModifiable, {AltCollate("VContactName"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {AltCollate("ShipToContactName"), "PurchaseOrderDate"}},
    {kdDuplicates | kdModifiable, {"RequestedArrivalDate"}},
    {kdDuplicates | kdModifiable, {"ConfirmedArrivalDate"}},
    {kdDuplicates | kdModifiable, {"FinalArrivalDate"}},
};

// Pairs a field name with the table its view shows; "Documents" takes kViewFile instead of a
// table. The names are plain strings, so renaming a field in ZV_POHEAD_FIELDS means changing it
// here too.
constexpr TzvFieldView kPOHeadViewIds[] = {
    {"Vendor", IDTABLEAPVENDORS}, {"VContact", IDTABLEAPCONTACTS}, {"Documents", kViewFile},
    {"VZipCode", IDTABLEPOSTCODES},
    {"DelivererZipCode", IDTABLEPOSTCODES}, {"ShipToZipCode", IDTABLEPOSTCODES},
    {"VCountryCode", IDTABLECOUNTRY}, {"DelivererCountryCode", IDTABLECOUNTRY},
    {"ShipToCountryCode", IDTABLECOUNTRY}, {"LanguageCode", IDTABLELANGUAGE},
    {"PurchaseOrderPerson", IDTABLEGEPURCHASEPERSONS}, {"Deliverer", IDTABLEARDELIVERERS},
    {"Warehouse", IDTABLEINWAREHOUSE}, {"DeliveryMode", IDTABLEARDELIVERYMODES},
    {"TermOfDelivery", IDTABLEARDELIVERYTERMS}, {"PaymentTerm", IDTABLEARPAYMENTTERMS},
    {"PaymentMode", IDTABLEARPAYMENTMODES}, {"CurrencyCode", IDTABLECURRENCYHEADS},
    {"ShipToNumber", IDTABLEARCUSTOMERS}, {"ShipToContact", IDTABLEARCONTACTS},
    {"Dim1", IDTABLEGEDIMENSION1}, {"Dim2", IDTABLEGEDIMENSION2}, {"Dim3", IDTABLEGEDIMENSION3},
    {"Reference", IDTABLEGEREFERENCE},
};

}  // namespace

constinit const TzvTableLayout kPOHeadLayout{
    .PhysicalName = "POHEAD", .TableId = IDTABLEPOHEAD, .DisplayName = "Innkaupapantanir, hausar",
    .Fields = kPOHeadFields, .RecordLength = 1497, .Keys = kPOHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOHeadClass};
// Differs from the open layout only in names, table id and class. The separate id keeps the texts
// apart: a delivery copies memos from IDTABLEPOHEAD to IDTABLEPOPHEAD under the posted head's own
// record id.
constinit const TzvTableLayout kPOPHeadLayout{
    .PhysicalName = "POPHEAD", .TableId = IDTABLEPOPHEAD, .DisplayName = "Bókaðar innkaupapantanir, hausar",
    .Fields = kPOHeadFields, .RecordLength = 1497, .Keys = kPOHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTablePOPHeadClass};

ZV_TABLE_CLASS(_TTablePOHead, k_BaseHeadTableClass);
// The parent named here is the open head's class, matching the C++ inheritance, so the posted
// table can be handled through a _TTablePOHead reference, as the delivery code does.
ZV_TABLE_CLASS(_TTablePOPHead, k_TTablePOHeadClass);

_TTablePOHead::_TTablePOHead(TzvDatabase* database) : _BaseHeadTable(database) {
  UseLayout(kPOHeadLayout);
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "Vendor";
}

_TTablePOHead::~_TTablePOHead() = default;

// The base constructor has already applied the open layout by the time this body runs, so the
// second UseLayout replaces it. IsPostedTable is what later keeps DoOnNewRecord from drawing a new
// order number.
_TTablePOPHead::_TTablePOPHead(TzvDatabase* database) : _TTablePOHead(database) {
  UseLayout(kPOPHeadLayout);
  SetTableDefFileName("POHEAD");
  IsPostedTable = true;
}

// The record object exists only once DoCreateFields has run; before that this throws rather than
// returning an empty reference.
PurchaseOrderHeadObject& _TTablePOHead::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

void _TTablePOHead::DoCreateFields() {
  _BaseHeadTable::DoCreateFields();
  fObj = std::make_unique<PurchaseOrderHeadObject>();
  // The field pointers in the object are used from here on, so the linking must come before the
  // settings below.
  LinkObjToFields(*fObj);
  PurchaseOrderHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SetFieldViews(*this, kPOHeadViewIds);
  // Vendor numbers are numbers kept as text: right-justified they sort as numbers.
  o.Vendor->StringRJust = true;
  o.Vendor->ForceViewWhenExitField = true;
  // Contacts are listed only for the order's vendor or ship-to customer.
  o.VContact->LinkToField = o.Vendor;
  o.VContact->LinkToFieldRangeIndex = 1;
  o.ShipToContact->LinkToField = o.ShipToNumber;
  o.ShipToContact->LinkToFieldRangeIndex = 1;
  // In totals, order numbers are counted and exchange rates averaged, since a sum of either would
  // mean nothing.
  o.PurchaseOrderNumber->FieldOptions = foSumKindCount;
  o.Exchange->FieldOptions = foSumKindAVG;
  SetExchangeDecimals(o.Exchange);
  for (TzvField* f : {o.TotalCostAmount, o.TotalForeignAmount, o.TotalUnitAmount}) SetAmountDecimals(db, f, false);
  SetUpCalcFields();
}

// Each lookup table is opened only if its pointer is empty, so reopening the head reuses it. The
// pointer is set after Open succeeds: a failed open leaves it empty and the next attempt starts
// again.
void _TTablePOHead::InternalOpen() {
  _BaseHeadTable::InternalOpen();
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
  // Opened only when quality control is switched on, and without the read-only mode of the other
  // two, because VendorChanged deletes and copies rows through it.
  if (!fTableSOMisc && GetDefaultDatabase(*this).GetGeCtrlNumber(setting::kInQualityControl) == 1) {
    auto misc = std::make_unique<_TTableSOMisc>(Database());
    misc->Open();
    fTableSOMisc = std::move(misc);
  }
}

void _TTablePOHead::DoOnNewRecord() {
  _BaseHeadTable::DoOnNewRecord();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  PurchaseOrderHeadObject& o = Obj();
  // Deliveries make posted heads out of open ones: they keep the order's number.
  if (!IsPostedTable) o.PurchaseOrderNumber->SetAsInteger(GetNextGeNumbers(db, kPurchaseOrderSeries));
  // Rate 1 goes with the local currency set next, the same pair that CurrencyRule gives a
  // local-currency order.
  o.Exchange->SetAsFloat(1);
  o.CurrencyCode->SetAsString(LocalCurrency(db));
  o.PurchaseOrderPerson->SetAsString(UserPurchasePersonNumber(db));
}

void _TTablePOHead::DoAfterScroll() {
  _BaseHeadTable::DoAfterScroll();
  // Scrolling can happen before the fields or the lookup tables exist, hence the three tests. A
  // null field makes GetObjects bring both lookups to the new record.
  if (fObj && fApVendorTable && fPurchasePersonTable) GetObjects(nullptr);
}

// A delivery passes false for doZeroTotals and then writes back the totals it read from the posted
// head, because the copy has just overwritten them with the order's.
void _TTablePOHead::AssignObjValues(PurchaseOrderHeadObject& fromObj, bool doZeroTotals) {
  AssignValues(fromObj, -1);
  if (doZeroTotals) ZeroTotals();
}

void _TTablePOHead::ZeroTotals() {
  PurchaseOrderHeadObject& o = Obj();
  for (TzvField* f : {o.TotalCostAmount, o.TotalForeignAmount, o.TotalUnitAmount}) f->SetAsFloat(0);
}

// Moves the lookup tables to the head's vendor and purchase person; a null field means both. A
// table already on the right number is not searched again, which keeps scrolling through orders of
// one vendor cheap.
void _TTablePOHead::GetObjects(TzvField* field) {
  PurchaseOrderHeadObject& o = Obj();
  if ((field == nullptr || field == o.Vendor) && fApVendorTable && fApVendorTable->Active()) {
    const std::string vendor = o.Vendor->AsString();
    if (StringMin(fApVendorTable->Obj().Number->AsString(), vendor) != 0) {
      fApVendorTable->SetIndexNumber(_TTableAPVendor::kByNumber);
      // Only when the vendor field itself changed is the number written back as the vendor table
      // spells it. While scrolling the stored value stays as it is, and so does a number that is
      // not found.
      if (fApVendorTable->Findkey({Variant(vendor)}) && field == o.Vendor)
        AssignValueNoChangeEvent(o.Vendor, fApVendorTable->Obj().Number->AsVariant());
    }
  }
  if ((field == nullptr || field == o.PurchaseOrderPerson) && fPurchasePersonTable && fPurchasePersonTable->Active()) {
    const std::string person = o.PurchaseOrderPerson->AsString();
    if (StringMin(fPurchasePersonTable->Obj().Number->AsString(), person) != 0) {
      fPurchasePersonTable->SetIndexNumber(_TTableGePurchasePerson::kByNumber);
      fPurchasePersonTable->Findkey({Variant(person)});
    }
  }
}

// Searches again only if the lookup stands on another vendor. The result is the lookup table's own
// record object, so a later move of that table changes what the reference shows. The exception is
// for a lookup that is missing or closed, not for a number without a vendor.
APVendorObject& _TTablePOHead::GetVendorObj() {
  if (!fApVendorTable || !fApVendorTable->Active()) throw Exception("Error _TTablePOHead.GetVendorObj");
  const std::string vendor = Obj().Vendor->AsString();
  APVendorObject& v = fApVendorTable->Obj();
  if (StringMin(v.Number->AsString(), vendor) != 0) {
    fApVendorTable->SetIndexNumber(_TTableAPVendor::kByNumber);
    fApVendorTable->Findkey({Variant(vendor)});
  }
  return v;
}

GePurchasePersonObject& _TTablePOHead::GetPurchasePersonObj() {
  if (!fPurchasePersonTable || !fPurchasePersonTable->Active())
    throw Exception("Error _TTablePOHead.GetPurchasePersonObj");
  const std::string person = Obj().PurchaseOrderPerson->AsString();
  GePurchasePersonObject& p = fPurchasePersonTable->Obj();
  if (StringMin(p.Number->AsString(), person) != 0) {
    fPurchasePersonTable->SetIndexNumber(_TTableGePurchasePerson::kByNumber);
    fPurchasePersonTable->Findkey({Variant(person)});
  }
  return p;
}

// ==== field rules

void _TTablePOHead::DoFieldChange(TzvField& field) {
  _BaseHeadTable::DoFieldChange(field);
  // Calculated and lookup fields carry no rules here, and changes that arrive before the record
  // object exists have nothing to act on.
  if (field.Calculated() || field.Lookup() || !fObj) return;
  PurchaseOrderHeadObject& o = *fObj;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (&field == o.Vendor) {
    VendorChanged();
  } else if (&field == o.PurchaseOrderDate) {
    // The rate is looked up by order date, so a new date can mean a new rate.
    CurrencyRule();
  } else if (&field == o.CurrencyCode) {
    const std::string code = o.CurrencyCode->AsString();
    // With currencies hidden, whatever was entered becomes the local currency. With them visible,
    // a code that counts as local is stored in the one form LocalCurrency gives, and a foreign
    // code stays as entered.
    if (!CurrencyVisible(db))
      AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
    else if (IsLocalCurrency(db, code))
      AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
    CurrencyRule();
  } else if (&field == o.PurchaseOrderPerson) {
    PurchasePersonChanged();
  } else if (&field == o.Deliverer) {
    DelivererChanged();
  } else if (&field == o.ShipToNumber) {
    ShipToChanged();
  } else if (&field == o.VContact) {
    // Contacts are looked up within a vendor, so the name needs both the vendor and the contact
    // number.
    AssignValueNoChangeEvent(o.VContactName,
                             Variant(VendorContactName(db, o.Vendor->AsString(), o.VContact->AsString())));
  } else if (&field == o.ShipToContact) {
    AssignValueNoChangeEvent(
        o.ShipToContactName,
        Variant(CustomerContactName(db, o.ShipToNumber->AsString(), o.ShipToContact->AsString())));
  }
}

// Fills the head from its vendor. The order of steps matters: person and deliverer rules run after
// the vendor's values are in place, and the currency rule runs last, when both date and currency
// are settled.
void _TTablePOHead::VendorChanged() {
  PurchaseOrderHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  GetObjects(o.Vendor);
  APVendorObject& v = GetVendorObj();
  // Assigns without raising a change event, so the rules for person, deliverer and currency do not
  // start by themselves and are called explicitly below.
  auto set = [this](TzvField* to, const Variant& value) { AssignValueNoChangeEvent(to, value); };
  // A vendor's payment term that no longer exists takes his payment mode with it.
  if (ARPaymentTermsExists(db, v.PaymentTerm->AsString(), false)) {
    set(o.PaymentTerm, v.PaymentTerm->AsVariant());
    set(o.PaymentMode, v.PaymentMode->AsVariant());
  } else {
    set(o.PaymentTerm, Variant(std::string()));
    set(o.PaymentMode, Variant(std::string()));
  }
  // An order without a date gets today's before the rate is looked up; a date already entered is
  // kept.
  if (o.PurchaseOrderDate->AsInteger() == 0) set(o.PurchaseOrderDate, Variant(static_cast<int32_t>(MachineDate())));
  const struct {
    TzvField* To;
    TzvField* From;
  } copies[] = {
      {o.VName, v.Name},           {o.VAddress1, v.Address1},         {o.VAddress2, v.Address2},
      {o.VAddress3, v.Address3},   {o.VAddress4, v.Address4},         {o.VZipCode, v.ZipCode},
      {o.VCountryCode, v.CountryCode}, {o.VSSNumber, v.SSNumber},     {o.VPhone, v.Phone},
      {o.TermOfDelivery, v.TermOfDelivery}, {o.DeliveryMode, v.DeliveryMode}, {o.VEmail, v.Email},
      {o.LanguageCode, v.LanguageCode}, {o.CurrencyCode, v.CurrencyCode},
  };
  // Blank vendor values are copied too, so nothing of the previous vendor's address or terms
  // remains.
  for (const auto& c : copies) set(c.To, c.From->AsVariant());
  if (InWarehouseVisible(db)) set(o.Warehouse, v.Warehouse->AsVariant());
  // Fallback when neither the vendor nor the head names a warehouse. PurchasePersonChanged below
  // may still replace the choice, since a person's own warehouse outranks both.
  if (o.Warehouse->AsString().empty()) set(o.Warehouse, Variant(GetDefaultWareHouse(db)));
  const std::string current = o.PurchaseOrderPerson->AsString();
  // A head that carries the user's own person number keeps it. If the user is "7" and the vendor
  // names "12", a head with "7" stays at "7", while one with "9" or blank becomes "12"; a vendor
  // naming nobody leaves the head as it was.
  const bool usersOwn = !current.empty() && StringMin(current, UserPurchasePersonNumber(db)) == 0;
  if (!usersOwn && !v.PurchasePerson->AsString().empty()) set(o.PurchaseOrderPerson, v.PurchasePerson->AsVariant());
  PurchasePersonChanged();
  set(o.Deliverer, GetVendorObj().Deliverer->AsVariant());
  DelivererChanged();
  if (fTableSOMisc && fTableSOMisc->Active() && db.GetGeCtrlNumber(setting::kInQualityControl) == 1) {
    const int32_t recordId = o.RecordId->AsInteger();
    const int32_t vendorId = GetVendorObj().RecordId->AsInteger();
    const bool needsChecks = NeedsQualityCheckingConfirmation(*fTableSOMisc, IDTABLEAPVENDORS, vendorId);
    if (recordId != 0) {
      // The head's rows from the former vendor go first, so a vendor that needs no checks leaves
      // none behind and one that does leaves only his own.
      DeleteTableSOMisc(*fTableSOMisc, TableID(), recordId);
      if (needsChecks) CopyTableSOMiscFromTo(*fTableSOMisc, IDTABLEAPVENDORS, vendorId, TableID(), recordId, true);
      RefreshSOMiscQualityFields();
    } else {
      // A new head has no record id to hang rows on yet: the vendor's boxes become the head's
      // and are written under its id when it is posted.
      LoadQualityFields(needsChecks ? IDTABLEAPVENDORS : 0, vendorId, true);
    }
  }
  CurrencyRule();
}

// Sets currency and rate together: a local currency gets rate 1, any other the selling rate on the
// order date. VendorChanged and the date and currency changes all end here, so the two fields stay
// in agreement.
void _TTablePOHead::CurrencyRule() {
  PurchaseOrderHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (!CurrencyVisible(db)) AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
  const std::string code = o.CurrencyCode->AsString();
  const uint32_t date = static_cast<uint32_t>(o.PurchaseOrderDate->AsInteger());
  if (IsLocalCurrency(db, code)) {
    AssignValueNoChangeEvent(o.CurrencyCode, Variant(LocalCurrency(db)));
    AssignValueNoChangeEvent(o.Exchange, Variant(1.0));
    return;
  }
  AssignValueNoChangeEvent(o.Exchange, Variant(CurrencyRateSell(db, code, date)));
}

void _TTablePOHead::PurchasePersonChanged() {
  PurchaseOrderHeadObject& o = Obj();
  GetObjects(o.PurchaseOrderPerson);
  const std::string warehouse = GetPurchasePersonObj().Warehouse->AsString();
  // A person without a warehouse leaves the one already on the head.
  if (!warehouse.empty()) AssignValueNoChangeEvent(o.Warehouse, Variant(warehouse));
}

// Copies the deliverer's details to the head, or blanks them all when the number is empty or
// unknown. The search moves the database's shared deliverer table, so its index and position are
// changed for its other users.
void _TTablePOHead::DelivererChanged() {
  PurchaseOrderHeadObject& o = Obj();
  TzvTable& deliverers = GetDefaultDatabase(*this).SharedTable(IDTABLEARDELIVERERS);
  deliverers.SetIndexNumber(_TTableARDeliverer::kByNumber);
  const bool found = !o.Deliverer->AsString().empty() && deliverers.Findkey({o.Deliverer->AsVariant()});
  auto from = [&](const char* name) {
    return found ? deliverers.FieldByNameZv(name)->AsVariant() : Variant(std::string());
  };
  const struct {
    TzvField* To;
    const char* From;
  } copies[] = {
      {o.DelivererName, "Name"},         {o.DelivererAddress1, "Address1"}, {o.DelivererAddress2, "Address2"},
      {o.DelivererAddress3, "Address3"}, {o.DelivererZipCode, "ZipCode"},   {o.DelivererCountryCode, "CountryCode"},
      {o.DelivererContact, "Contact"},
  };
  for (const auto& c : copies) AssignValueNoChangeEvent(c.To, from(c.From));
  // No fourth line is taken from the deliverer, so one left from before is cleared.
  AssignValueNoChangeEvent(o.DelivererAddress4, Variant(std::string()));
}

void _TTablePOHead::ShipToChanged() {
  PurchaseOrderHeadObject& o = Obj();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The copies below read the current row of the shared customer table and do no search of their
  // own. They rely on this call having placed the table on the customer, so nothing that moves
  // that table may come between.
  const bool found = ARCustomerExists(db, o.ShipToNumber->AsString(), false);
  TzvTable& customers = db.SharedTable(IDTABLEARCUSTOMERS);
  auto from = [&](const char* name) {
    return found ? customers.FieldByNameZv(name)->AsVariant() : Variant(std::string());
  };
  const struct {
    TzvField* To;
    const char* From;
  } copies[] = {
      {o.ShipToName, "Name"},         {o.ShipToAddress1, "Address1"}, {o.ShipToAddress2, "Address2"},
      {o.ShipToAddress3, "Address3"}, {o.ShipToAddress4, "Address4"}, {o.ShipToZipCode, "ZipCode"},
      {o.ShipToCountryCode, "CountryCode"},
  };
  for (const auto& c : copies) AssignValueNoChangeEvent(c.To, from(c.From));
  // The contact belonged to the former customer, so number and name are cleared even when the new
  // customer is found.
  AssignValueNoChangeEvent(o.ShipToContact, Variant(std::string()));
  AssignValueNoChangeEvent(o.ShipToContactName, Variant(std::string()));
}

}  // namespace zv
