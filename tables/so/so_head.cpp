/*
 * Gives the sales document heads their file layouts and the behaviour of an open head table. One
 * field list and one key list serve five physical files, so a change to either reaches them all.
 * Creating the fields builds the record object that the other methods work through; opening then
 * applies the salesperson filter, opens the companion tables and sets the labels for the working
 * sales type. That type, set before or after opening, picks the row of kSalesTypes from which a
 * new head gets its origin, number and default texts. Customer and salesperson records are looked
 * up on demand in the companion tables, which stay on the last one found.
 */
#include "tables/so/so_head.h"

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "tables/ar/ar_customer.h"
#include "tables/base/field_views.h"
#include "tables/ge/company_services.h"
#include "tables/ge/feature_switches.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/ge/sales_person.h"
#include "tables/gl/gl_currency.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_line.h"
#include "tables/so/so_misc.h"
#include "tables/so/so_registers.h"
#include "tables/so/so_settings.h"
#include "tables/system/user_services.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

// What a new head of each working type receives (origin, series, texts id, number label).
constexpr TzvSalesTypeRow kSalesTypes[] = {
    {0, 1, -1, nullptr, 0},                                      // sales invoice
    {1, 15, -2, "Sölupöntun nr.", 3025269},                      // sales order
    {2, 14, -3, "Tilboð nr.", 3025270},                          // quote
    {3, 16, -4, "Áskrift nr.", 3025271},                         // subscription order
    {4, 0, -1, nullptr, 0},                                      // project invoice
    {5, 0, -1, nullptr, 0},                                      // point-of-sale invoice
    {11, 66, -5, "Dreifing nr.", 3029150},                       // distribution
    {13, 75, -6, "Staðfest - sölupöntun nr.", 3032539},          // confirmed sales order
    {14, 78, -7, "Lyfseðill nr.", 3037683},                      // prescription
};

constexpr TzvFieldDecl kSOHeadFields[] = {ZV_SOHEAD_FIELDS(ZV_FIELD_DECL)};

// Only RecordId is unique. Document numbers may repeat even within a sales type and customer, as
// they must where a type has no number series and its heads start with number 0. Apart from
// RecordId and RecordModified, the keys begin with SalesType, so that a range on that field yields
// the documents of one type in the order of the fields that follow.
constexpr TzvKeyDecl kSOHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("Customer"), "InvoiceNumber"}},
    {kdDuplicates | kdModifiable, {"SalesType", "InvoiceNumber", AltCollate("Customer")}},
    {kdDuplicates | kdModifiable, {"SalesType", "InvoiceDate", AltCollate("Customer"), "InvoiceNumber"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("SalesPerson"), "InvoiceNumber"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("CName"), "InvoiceNumber"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "Posted", AltCollate("UserName"), "CreatedDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "PostedToGeneralLedger"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("Reference"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("ProjectNumber"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("Dim1"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("Dim2"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("IRName"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("CContactName"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "CustomerOrderDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("CustomerOrderNo"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "TotalAmount"}},
    {kdDuplicates | kdModifiable, {"SalesType", "TotalCurAmount"}},
    {kdDuplicates | kdModifiable, {"SalesType", "HStatus"}},
    {kdDuplicates | kdModifiable, {"SalesType", "RequestedDeliveryDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "ConfirmedDeliveryDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "FinalDeliveryDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", AltCollate("Goodsmarking"), "InvoiceDate"}},
    {kdDuplicates | kdModifiable, {"SalesType", "LinkId"}},
    {kdDuplicates | kdModifiable, {"SalesType", "OrderNumber"}},
    {kdDuplicates | kdModifiable, {"SalesType", "PurchaseOrderNumber"}},
    {kdDuplicates | kdModifiable, {"RecordModified"}},
    {kdDuplicates | kdModifiable, {"SalesType", "VATReport"}},
    {kdDuplicates | kdModifiable, {"SalesType", "PosInvoiceNumber"}},
};

// View ids of the fields whose values point into another table (plain ones; the sub-viewed and
// conditional ones are set in DoCreateFields).
constexpr TzvFieldView kSOHeadViewIds[] = {
    {"Reference", IDTABLEGEREFERENCE}, {"SalesPerson", IDTABLEGESALESPERSONS},
    {"Warehouse", IDTABLEINWAREHOUSE}, {"Customer", IDTABLEARCUSTOMERS},
    {"CZipCode", IDTABLEPOSTCODES}, {"CCountryCode", IDTABLECOUNTRY}, {"CSSNumber", IDTABLENATION},
    {"CContact", IDTABLEARCONTACTS},
    {"ItemReceiver", IDTABLEARITEMRECEIVER}, {"IRZipCode", IDTABLEPOSTCODES},
    {"IRCountryCode", IDTABLECOUNTRY}, {"Deliverer", IDTABLEARDELIVERERS},
    {"TermOfDelivery", IDTABLEARDELIVERYTERMS}, {"DeliveryMode", IDTABLEARDELIVERYMODES},
    {"PaymentTerm", IDTABLEARPAYMENTTERMS}, {"PaymentMode", IDTABLEARPAYMENTMODES},
    {"Dim1", IDTABLEGEDIMENSION1}, {"Dim2", IDTABLEGEDIMENSION2}, {"Dim3", IDTABLEGEDIMENSION3},
    {"CurrencyCode", IDTABLECURRENCYHEADS},
    {"ProjectNumber", IDTABLEPJJOB}, {"SalesTaxGroupCode", IDTABLEGETAXCODES},
};

}  // namespace

// The sales type is the position in kSalesTypes, not the first value of the row, which is the
// origin. Type 6 therefore finds the distribution row with origin 11 and series 66, while type 11
// lies past the nine rows and gives nullptr, as does -1. Inserting or moving a row would renumber
// the types after it; new ones belong at the end.
const TzvSalesTypeRow* SalesTypeRow(int32_t salesType) {
  if (salesType < 0 || salesType >= static_cast<int32_t>(std::size(kSalesTypes))) return nullptr;
  return &kSalesTypes[salesType];
}

// The five layouts differ in file name, table id, display name and table class but share fields
// and keys, which lets a head keep the same set of values whichever file it lies in.
constinit const TzvTableLayout kSOHeadLayout{
    .PhysicalName = "SOHEAD", .TableId = IDTABLESOHEAD, .DisplayName = "Sölureikningar, hausar",
    .Fields = kSOHeadFields, .Keys = kSOHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSoHeadClass};
constinit const TzvTableLayout kSOPostedHeadLayout{
    .PhysicalName = "SOPHEAD", .TableId = IDTABLESOPOSTEDHEAD,
    .DisplayName = "Bókaðir sölureikningar, hausar", .Fields = kSOHeadFields, .Keys = kSOHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSoPostedHeadClass};
constinit const TzvTableLayout kSOPostedHeadBQLayout{
    .PhysicalName = "SOPHBQ", .TableId = IDTABLESOPOSTEDHEADBQ,
    .DisplayName = "Bókaðar sölupantanir, hausar", .Fields = kSOHeadFields, .Keys = kSOHeadKeys,
    .Folder = TzvDataFolder::Company, .Class = &k_TTableSoPostedHeadBQClass};
constinit const TzvTableLayout kSOHeadDBLayout{
    .PhysicalName = "SOHEADDB", .TableId = IDTABLESOHEADDB, .DisplayName = "Dreifingar, hausar",
    .Fields = kSOHeadFields, .Keys = kSOHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSoHeadDBClass};
constinit const TzvTableLayout kSOPostedHeadPrescriptionLayout{
    .PhysicalName = "SOPHPRS", .TableId = IDTABLESOPOSTEDHEADPRESCRIPTION, .DisplayName = "Uppfærðir lyfseðlar, hausar",
    .Fields = kSOHeadFields, .Keys = kSOHeadKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableSOPostedHeadPrescriptionClass};

ZV_TABLE_CLASS(_TTableSoHead, k_BaseHeadTableClass);

// ==== open heads

_TTableSoHead::_TTableSoHead(TzvDatabase* database) : _BaseHeadTable(database) {
  UseLayout(kSOHeadLayout);
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "Customer";
  ChangeLogSkipUpdate = true;
}

_TTableSoHead::~_TTableSoHead() = default;

// The object exists only after DoCreateFields has run, so an earlier call throws instead of
// handing out a null reference.
SOHeadObject& _TTableSoHead::Obj() {
  if (!fObj) throw Exception("Reitir skrárinnar \"" + RegisterName() + "\" eru ekki tengdir færslu hennar.");
  return *fObj;
}

TzvTableClass _TTableSoHead::DetailTableClass() const { return &k_TTableSoLineClass; }

// The order matters: the base class creates the fields, LinkObjToFields ties them to the new
// object, and only then can options, views and decimals be set through it.
void _TTableSoHead::DoCreateFields() {
  _BaseHeadTable::DoCreateFields();
  fObj = std::make_unique<SOHeadObject>();
  LinkObjToFields(*fObj);
  SOHeadObject& o = *fObj;

  // Customer numbers and vouchers are numbers kept as text: right-justified they sort as numbers.
  o.Customer->StringRJust = true;
  o.Customer->ForceViewWhenExitField = true;
  o.LedgerVoucher->StringRJust = true;
  o.TaxEnabled->FieldOptions = foVSKCombo;
  o.SkipInAutoAllocation->FieldOptions = foSkipInAutoAllocation;
  // A sum of document numbers would mean nothing, so the total counts them; discount percentages
  // and exchange rates are averaged for the same reason.
  o.InvoiceNumber->FieldOptions = foSumKindCount;
  o.DiscountPercent->FieldOptions = foSumKindAVG;
  o.Exchange->FieldOptions = foSumKindAVG;

  SetFieldViews(*this, kSOHeadViewIds);
  // Both this field and ReasonCodeId look into the general groups table; the sub-view is what
  // keeps the two kinds of group apart in the lists.
  o.RecurringOrderGroup->Viewid = IDTABLEGEGROUPS;
  o.RecurringOrderGroup->SubViewid = _cbGroupSOHeadGroup;
  o.ReasonCodeId->Viewid = IDTABLEGEGROUPS;
  o.ReasonCodeId->SubViewid = _cbGroupReasonCode;
  // Contacts and receivers are listed only for the document's customer.
  for (TzvField* f : {o.CContact, o.ItemReceiver}) {
    f->LinkToField = o.Customer;
    f->LinkToFieldRangeIndex = 1;
  }

  SetPercentDecimals(o.DiscountPercent);
  SetExchangeDecimals(o.Exchange);
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // Amounts with VAT show the company's decimals; without VAT, in a company of whole units,
  // only when the sales amounts are kept whole.
  const bool wholeAmounts = SoCalcAmountWithoutDecimals(db);
  // Only NetAmount and TotalTax follow the whole-amounts setting. The totals to pay and the two
  // shares are fixed at true, the discounts and currency amounts at false.
  const struct {
    TzvField* Field;
    bool WithTax;
  } amounts[] = {
      {o.NetAmount, wholeAmounts},     {o.TotalDiscount, false},     {o.TotalTax, wholeAmounts},
      {o.TotalAmount, true},           {o.TotalCurAmount, false},    {o.TotalPayerShare, true},
      {o.TotalSelfShare, true},        {o.NetCurAmount, false},      {o.TotalCurDiscount, false},
      {o.TotalCurTaxAmount, false},
  };
  for (const auto& a : amounts) SetAmountDecimals(db, a.Field, a.WithTax);
  // The rounding difference in local currency follows the company's decimals, while the one in
  // foreign currency has two decimals whatever the company uses.
  o.TaxRoundOff->Decimals = CompanyDecimals(db);
  o.CurTaxRoundOff->Decimals = 2;

  // Hidden from the user but still needed as a field: two of the keys sort by it after the user
  // name.
  HideField(o.CreatedDate);
  // Customer ledger codes per document exist only where municipal accounting keeps several of
  // them per customer.
  if (db.GetGeCtrlNumber(setting::kGlSveitBehaviourActiveInCompany) == 1 &&
      db.GetGeCtrlNumber(setting::kGlSveitMultiCustLedgerCodes) == 1)
    o.CustLedgerCode->Viewid = IDTABLEARLEDGERCODES;
  else
    HideField(o.CustLedgerCode);

  // Only the labels shown to the user change here; keys, views and code go on using the field
  // names.
  o.Reference->SetDisplayLabel(zvFormatString("Tjónsnúmer", {}, 3040398));
  o.ProjectNumber->SetDisplayLabel(zvFormatString("Bílnúmer", {}, 3040399));
  SetUpCalcFields();
}

void _TTableSoHead::InternalOpen() {
  _BaseHeadTable::InternalOpen();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // A user locked to a salesperson works on that salesperson's documents only.
  ClearSystemFilter();
  if (UserLockedSalesperson(db)) {
    // The number comes from the same call that fills SalesPerson in DoOnNewRecord, so a head
    // started by a locked user falls inside that user's own filter.
    SystemFilter(fObj->SalesPerson, Variant(SalesPersonsNumber(db, {})), _Eq, false);
    SetSystemFiltered(true);
  } else {
    SetSystemFiltered(false);
  }
  // GetCustomerObj and GetSalesPersonObj throw until these companions are open, so neither can be
  // used before this point of the opening.
  OpenCompanion(fCustomerTable, [&] { return std::make_unique<_TTableARCustomer>(Database()); });
  OpenCompanion(fSalesPersonTable, [&] {
    auto salesPersons = std::make_unique<_TTableGeSalesPerson>(Database());
    salesPersons->SetOpenMode(omREADONLY);
    return salesPersons;
  });
  // Forced, because a working type set while the table was closed changed no labels then:
  // SetSalesTypeFields(false) returns at once on an inactive table.
  SetSalesTypeFields(true);
  if (TableID() == IDTABLESOHEAD)
    SOIncReferenceOnQtyDelChangeActive = db.GetGeCtrlNumber(kSoIncReferenceOnQtyDelChange) == 1;
  OpenCompanion(fMiscTable, [&] { return std::make_unique<_TTableSOMisc>(Database()); });
}

// Moves the head and its lines to another sales type together. The range value must be the same on
// both tables, or the lines would be ranged by a different type than their heads; a detail table
// of another class is left alone. Labels follow at once on an open table, otherwise at the next
// opening.
void _TTableSoHead::SetWorkingSalesType(uint8_t value) {
  fWorkingSalesType = value;
  TableDefRangeValue = value;
  if (auto* lines = dynamic_cast<_TTableSoLine*>(DetailTable())) lines->TableDefRangeValue = value;
  SetSalesTypeFields(false);
}

void _TTableSoHead::SetSalesTypeFields(bool alwaysSet) {
  if (!alwaysSet && !Active()) return;
  if (!fObj) return;
  // Types without a label of their own, such as the sales invoice, leave the number's label as it
  // is.
  if (const TzvSalesTypeRow* row = SalesTypeRow(fWorkingSalesType); row && row->NumberLabel)
    fObj->InvoiceNumber->SetDisplayLabel(zvFormatString(row->NumberLabel, {}, row->NumberLabelText));
  if (fWorkingSalesType == _cbSOQuotation)
    fObj->InvoiceDueDate->SetDisplayLabel(zvFormatString("Gildir til", {}, 3025428));
  // Marked items are shown on sales orders and confirmed orders only.
  if (fWorkingSalesType != _cbSOBackOrder && fWorkingSalesType != _cbSOUndispatchedSalesOrder) {
    for (const char* name : {"HasItemNumber1", "HasItemNumber2"})
      HideField(static_cast<TzvField*>(FindField(name)));
    // The chosen item numbers go together with their columns, so a switch from an order to an
    // invoice leaves no selection behind that the user cannot see.
    fItemNumber1.clear();
    fItemNumber2.clear();
  }
}

// A customer chosen and given up leaves the head's misc rows as they were.
void _TTableSoHead::InternalCancel() {
  // Cleared here as well as in DoOnNewRecord, so that a value set for an abandoned head is not
  // carried over to the next one.
  fQualityCardOnPost = 0;
  _BaseHeadTable::InternalCancel();
}

// Fills a new head in two stages. Currency, tax, register, salesperson and customer are set for
// any working type; sales type, texts, origin and number need a row of kSalesTypes. For a quote
// (type 2) that row gives origin 2, a number from series 14 and the texts stored under id -3.
void _TTableSoHead::DoOnNewRecord() {
  _BaseHeadTable::DoOnNewRecord();
  fQualityCardOnPost = 0;
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SOHeadObject& o = Obj();
  // Rate 1 belongs with the local currency set on the next line; the two must be changed together.
  o.Exchange->SetAsFloat(1);
  o.CurrencyCode->SetAsString(LocalCurrency(db));
  o.TaxEnabled->SetAsBoolean(true);
  o.RURegisterId->SetAsString(fRURegisterId);
  o.SalesPerson->SetAsString(SalesPersonsNumber(db, {}));
  if (SORetailUnitVisible(db)) o.Customer->SetAsString(SOCurrentTerminalCashPayCustomer(db));
  const TzvSalesTypeRow* row = SalesTypeRow(fWorkingSalesType);
  // A working type outside the table gets today's machine date and nothing more: SalesType, origin
  // and number are not set by this method.
  if (row == nullptr) {
    o.InvoiceDate->SetAsInteger(static_cast<int32_t>(MachineDate()));
    return;
  }
  o.SalesType->SetAsInteger(fWorkingSalesType);
  // The type's default texts, where the texts are fields of this table.
  const struct {
    const char* Field;
    int32_t MemoId;
  } texts[] = {{"Text1", kSOHeadMemoText1},
               {"Text2", kSOHeadMemoText2},
               {"ProjectText", kSOHeadMemoProjectText},
               {"RecipientExtraInfo1", kSOHeadMemoRecipientExtraInfo1}};
  // The fields are searched by name and skipped when absent or inactive, so the same code serves
  // field sets without them. Sales, project and point-of-sale invoices share texts id -1 and thus
  // the same default texts.
  for (const auto& t : texts)
    if (auto* f = static_cast<TzvField*>(FindField(t.Field)); f && f->Active())
      f->SetAsString(GetGeMemo(db, IDTABLESOHEAD, row->TextsId, t.MemoId, 0));
  if (auto* f = static_cast<TzvField*>(FindField("ChildCompanyOrderNumber")); f && f->Active())
    f->SetAsString(o.Dim3->AsString());
  o.Origin->SetAsInteger(row->Origin);
  // Project and point-of-sale invoices have series 0 and start with number 0. So does a
  // _cbSOSalesOrder head while DoNotGetInvoiceNumber is set, which keeps its series from being
  // drawn on.
  const bool noNumber = row->Series == 0 || (fWorkingSalesType == _cbSOSalesOrder && DoNotGetInvoiceNumber);
  o.InvoiceNumber->SetAsInteger(noNumber ? 0 : GetNextGeNumbers(db, row->Series));
  const bool userDate = fWorkingSalesType == _cbSOSalesOrder || fWorkingSalesType == _cbSOProject ||
                        fWorkingSalesType == _cbSOPrescription;
  o.InvoiceDate->SetAsInteger(static_cast<int32_t>(userDate ? UserInvoiceDate(db, true) : MachineDate()));
}

void _TTableSoHead::DoAfterScroll() {
  // The flag holds for one record, so moving to another clears it, before the base class reacts to
  // the move.
  DoSOIncReferenceOnQtyDelChangeDone = false;
  _BaseHeadTable::DoAfterScroll();
}

// Counterpart of the number drawn in DoOnNewRecord, using the same row to find the series: for
// type 2 the number goes back to series 14. The type is a parameter because the document may not
// be of the working type. Types without a row or a series have nothing to give back.
void _TTableSoHead::ReturnSalesTypeCounterNumber(int32_t salesType, int32_t number) {
  const TzvSalesTypeRow* row = SalesTypeRow(salesType);
  if (row == nullptr || row->Series == 0) return;
  ReturnGeNumber(GetDefaultDatabase(*this), row->Series, number);
}

// Answers the companion table's own record object, not a copy: a later call for another customer
// changes what an earlier reference shows. The search is skipped while the companion already
// stands on the head's customer.
ARCustomerObject& _TTableSoHead::GetCustomerObj() {
  if (!fCustomerTable || !fCustomerTable->Active()) throw Exception("Error _TTableSoHead.GetCustomerObj");
  const std::string customer = Obj().Customer->AsString();
  ARCustomerObject& c = fCustomerTable->Obj();
  // Setting fForceGetCustomerObj makes the next call search even for the same number, which is how
  // a changed customer record gets read again; it counts for one call only.
  if (fForceGetCustomerObj || StringMin(c.Number->AsString(), customer) != 0) {
    fCustomerTable->SetIndexNumber(_TTableARCustomer::kByNumber);
    fCustomerTable->Findkey({Variant(customer)});
  }
  fForceGetCustomerObj = false;
  return c;
}

// Works like GetCustomerObj but has no way to force a new search, so the record read first is kept
// for as long as the same salesperson is asked for.
GeSalesPersonObject& _TTableSoHead::GetSalesPersonObj() {
  if (!fSalesPersonTable || !fSalesPersonTable->Active())
    throw Exception("Error _TTableSoHead.GetSalesPersonObj");
  const std::string salesPerson = Obj().SalesPerson->AsString();
  GeSalesPersonObject& p = fSalesPersonTable->Obj();
  if (StringMin(p.Number->AsString(), salesPerson) != 0) {
    fSalesPersonTable->SetIndexNumber(_TTableGeSalesPerson::kByNumber);
    fSalesPersonTable->Findkey({Variant(salesPerson)});
  }
  return p;
}

int32_t _TTableSoHead::GetStatus() { return Obj().HStatus->AsInteger(); }

// Zeroing must come after the copy, which would otherwise bring the source's totals back. Ask for
// it when the new head is to build its totals from its own lines.
void _TTableSoHead::AssignObjValues(SOHeadObject& fromObj, bool doZeroTotals) {
  AssignValues(fromObj, -1);
  if (doZeroTotals) ZeroTotals();
}

}  // namespace zv
