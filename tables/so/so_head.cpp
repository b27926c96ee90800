#include "tables/so/so_head.h"

#include "engine/table_ids.h"
#include "engine/table_utils.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/user_texts.h"
#include "tables/company_table.h"
#include "tables/so/so_line.h"

namespace zv {

namespace {

// Company settings read at field set-up.
constexpr int32_t kGlSveitBehaviourActiveInCompany = 16400;  // "GL-SVEITBEHAVIOURACTIVEINCOMPANY"
constexpr int32_t kGlSveitMultiCustLedgerCodes = 16408;      // "GL-SVEITMULTICUSTLEDGERCODES"

constexpr TzvFieldDecl kSOHeadFields[] = {ZV_SOHEAD_FIELDS(ZV_FIELD_DECL)};

constexpr uint16_t kDup = kdDuplicates | kdModifiable;
constexpr uint16_t kText = kDup | kdAltCollate;

constexpr TzvKeySegmentDecl kSOHeadKeys[] = {
    {0, "RecordId", kdAutoInc},
    {1, "SalesType", kDup}, {1, "Customer", kText}, {1, "InvoiceNumber", kDup},
    {2, "SalesType", kDup}, {2, "InvoiceNumber", kDup}, {2, "Customer", kText},
    {3, "SalesType", kDup}, {3, "InvoiceDate", kDup}, {3, "Customer", kText}, {3, "InvoiceNumber", kDup},
    {4, "SalesType", kDup}, {4, "SalesPerson", kText}, {4, "InvoiceNumber", kDup},
    {5, "SalesType", kDup}, {5, "CName", kText}, {5, "InvoiceNumber", kDup},
    {6, "SalesType", kDup}, {6, "UserName", kText}, {6, "CreatedDate", kDup},
    {7, "SalesType", kDup}, {7, "Posted", kDup}, {7, "UserName", kText}, {7, "CreatedDate", kDup},
    {8, "SalesType", kDup}, {8, "PostedToGeneralLedger", kDup},
    {9, "SalesType", kDup}, {9, "Reference", kText}, {9, "InvoiceDate", kDup},
    {10, "SalesType", kDup}, {10, "ProjectNumber", kText}, {10, "InvoiceDate", kDup},
    {11, "SalesType", kDup}, {11, "Dim1", kText}, {11, "InvoiceDate", kDup},
    {12, "SalesType", kDup}, {12, "Dim2", kText}, {12, "InvoiceDate", kDup},
    {13, "SalesType", kDup}, {13, "IRName", kText}, {13, "InvoiceDate", kDup},
    {14, "SalesType", kDup}, {14, "CContactName", kText}, {14, "InvoiceDate", kDup},
    {15, "SalesType", kDup}, {15, "CustomerOrderDate", kDup},
    {16, "SalesType", kDup}, {16, "CustomerOrderNo", kText}, {16, "InvoiceDate", kDup},
    {17, "SalesType", kDup}, {17, "TotalAmount", kDup},
    {18, "SalesType", kDup}, {18, "TotalCurAmount", kDup},
    {19, "SalesType", kDup}, {19, "HStatus", kDup},
    {20, "SalesType", kDup}, {20, "RequestedDeliveryDate", kDup},
    {21, "SalesType", kDup}, {21, "ConfirmedDeliveryDate", kDup},
    {22, "SalesType", kDup}, {22, "FinalDeliveryDate", kDup},
    {23, "SalesType", kDup}, {23, "Goodsmarking", kText}, {23, "InvoiceDate", kDup},
    {24, "SalesType", kDup}, {24, "LinkId", kDup},
    {25, "SalesType", kDup}, {25, "OrderNumber", kDup},
    {26, "SalesType", kDup}, {26, "PurchaseOrderNumber", kDup},
    {27, "RecordModified", kDup},
    {28, "SalesType", kDup}, {28, "VATReport", kDup},
    {29, "SalesType", kDup}, {29, "PosInvoiceNumber", kDup},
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

std::unique_ptr<TzvTable> MakeSoHead() { return std::make_unique<_TTableSoHead>(); }

}  // namespace

const TzvTableLayout kSOHeadLayout{"SOHEAD", IDTABLESOHEAD, "Sölureikningar, hausar", 0,
                                   kSOHeadFields, 0, kSOHeadKeys};
const TzvTableLayout kSOPostedHeadLayout{"SOPHEAD", IDTABLESOPOSTEDHEAD, "Bókaðir sölureikningar, hausar", 0,
                                         kSOHeadFields, 0, kSOHeadKeys};
const TzvTableLayout kSOPostedHeadBQLayout{"SOPHBQ", IDTABLESOPOSTEDHEADBQ, "Bókaðar sölupantanir, hausar", 0,
                                           kSOHeadFields, 0, kSOHeadKeys};
const TzvTableLayout kSOHeadDBLayout{"SOHEADDB", IDTABLESOHEADDB, "Dreifingar, hausar", 0, kSOHeadFields, 0,
                                     kSOHeadKeys};

const TzvTableClassInfo k_TTableSoHeadClass{"_TTableSoHead", &k_BaseHeadTableClass, MakeSoHead};

// ==== open heads

_TTableSoHead::_TTableSoHead(TzvDatabase* database) : _BaseHeadTable(database) {
  SetUpCompanyTable(*this, "SOHEAD.DAT", IDTABLESOHEAD);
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
