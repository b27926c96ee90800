#include "tables/so/so_head.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_line.h"

namespace zv {

namespace {

// Company settings read at field set-up.
constexpr int32_t kGlSveitBehaviourActiveInCompany = 16400;  // "GL-SVEITBEHAVIOURACTIVEINCOMPANY"
constexpr int32_t kGlSveitMultiCustLedgerCodes = 16408;      // "GL-SVEITMULTICUSTLEDGERCODES"

constexpr TzvFieldDecl kSOHeadFields[] = {ZV_SOHEAD_FIELDS(ZV_FIELD_DECL)};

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
struct ViewIdRow {
  const char* Field;
  int32_t Viewid;
};
constexpr ViewIdRow kSOHeadViewIds[] = {
    {"Reference", 10257},   {"SalesPerson", 10251},   {"Warehouse", 9221},    {"Customer", 8448},
    {"CZipCode", 12032},    {"CCountryCode", 12033},  {"CSSNumber", 12049},   {"CContact", 8462},
    {"ItemReceiver", 8461}, {"IRZipCode", 12032},     {"IRCountryCode", 12033}, {"Deliverer", 8451},
    {"TermOfDelivery", 8452}, {"DeliveryMode", 8453}, {"PaymentTerm", 8454},  {"PaymentMode", 8455},
    {"Dim1", 10242},        {"Dim2", 10243},          {"Dim3", 10244},        {"CurrencyCode", 12046},
    {"ProjectNumber", 9728}, {"SalesTaxGroupCode", 10241},
};

}  // namespace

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

ZV_TABLE_CLASS(_TTableSoHead, k_BaseHeadTableClass);

// ==== open heads

_TTableSoHead::_TTableSoHead(TzvDatabase* database) : _BaseHeadTable(database) {
  UseLayout(kSOHeadLayout);
  ChangeLogEntryIDField = "RecordId";
  ChangeLogEntryNameField = "Customer";
  ChangeLogSkipUpdate = true;
}

_TTableSoHead::~_TTableSoHead() = default;

SOHeadObject& _TTableSoHead::Obj() {
  if (!fObj) throw Exception("Record object not bound in table \"" + TableName() + "\"");
  return *fObj;
}

TzvTableClass _TTableSoHead::DetailTableClass() const { return &k_TTableSoLineClass; }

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
  o.InvoiceNumber->FieldOptions = foSumKindCount;
  o.DiscountPercent->FieldOptions = foSumKindAVG;
  o.Exchange->FieldOptions = foSumKindAVG;

  for (const ViewIdRow& row : kSOHeadViewIds) FieldByNameZv(row.Field)->Viewid = row.Viewid;
  o.RecurringOrderGroup->Viewid = 10336;
  o.RecurringOrderGroup->SubViewid = 10;  // head groups
  o.ReasonCodeId->Viewid = 10336;
  o.ReasonCodeId->SubViewid = 28;  // reason codes
  // Contacts and receivers are listed only for the document's customer.
  for (TzvField* f : {o.CContact, o.ItemReceiver}) {
    f->LinkToField = o.Customer;
    f->LinkToFieldRangeIndex = 1;
  }
  o.CurTaxRoundOff->Decimals = 2;

  HideField(o.CreatedDate);
  // Customer ledger codes per document exist only where municipal accounting keeps several of
  // them per customer.
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  if (db.GetGeCtrlNumber(kGlSveitBehaviourActiveInCompany) == 1 &&
      db.GetGeCtrlNumber(kGlSveitMultiCustLedgerCodes) == 1)
    o.CustLedgerCode->Viewid = 8450;
  else
    HideField(o.CustLedgerCode);

  o.Reference->SetDisplayLabel(zvFormatString("Tjónsnúmer", {}, 3040398));
  o.ProjectNumber->SetDisplayLabel(zvFormatString("Bílnúmer", {}, 3040399));
}

}  // namespace zv
