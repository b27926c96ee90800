/*
 * Enters purchase orders, customs codes and one partial delivery through the table objects. The
 * vendor's currency and the item's purchase unit are posted first, because the orders are entered
 * on top of them. ActiveDetail ties the line table to the head table, and AddOrder leaves both on
 * their last record, which the delivery step depends on. The first company also gets a
 * quality-controlled order, entered after its setting and vendor row are in place.
 */
#include "tools/install/demo/po/purchase_orders.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/ap/ap_vendor.h"
#include "tables/in/in_items.h"
#include "tables/in/item_layouts.h"
#include "tables/po/po_customs_codes.h"
#include "tables/po/po_delivery.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/so/so_misc.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr int32_t kQualityControl = 25765;  // "INQUALITYCONTROL"
constexpr const char* kPlainItem = "1002";

// Finds the vendor by number through index 1 and leaves without a change when there is none. It
// must run before that vendor's order, since AddOrder sets no currency itself.
void EditVendor(TzvDefaultDatabase& db, const char* number, const char* currency) {
  _TTableAPVendor vendors(&db);
  vendors.Open();
  vendors.SetIndexNumber(1);
  if (!vendors.Findkey({Variant(std::string(number))})) return;
  vendors.Edit();
  vendors.Obj().CurrencyCode->SetAsString(currency);
  vendors.Post();
}

// Sets 12 as the quantity of one purchase unit. Order lines are entered in purchase units, so this
// has to be posted before the first order with the box item.
void BuyByTheBox(TzvDefaultDatabase& db) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (!items.Findkey({Variant(std::string(kDemoBoxItem))})) return;
  items.Edit();
  items.Obj().PurchaseUnitCode->SetAsString("ks");
  items.Obj().PurchaseUnitQuantity->SetAsFloat(12);
  items.Post();
}

struct DemoLine {
  const char* Item;
  // The base count of purchase units; AddOrder adds a drawn number to it, so tests can't expect
  // this exact figure.
  double Boxes;
  const char* Text;
};

// An order of the vendor with its lines; the table stays on it, its line table on the last line.
void AddOrder(TzvDemoContext& context, _TTablePOHead& heads, _TTablePOLine& lines, const char* vendor,
              const char* reference, std::initializer_list<DemoLine> orderLines) {
  // The head is posted before its lines, which carry no order number of their own and rely on the
  // link to the head table.
  heads.Insert();
  PurchaseOrderHeadObject& h = heads.Obj();
  h.Vendor->SetAsString(vendor);
  h.Warehouse->SetAsString(kDemoOrderWarehouse);
  h.Reference->SetAsString(reference);
  heads.FieldByNameZv("Text1")->SetAsString("Vinsamlegast staðfestið afhendingardag.");
  heads.Post();
  for (const DemoLine& l : orderLines) {
    lines.Insert();
    PurchaseOrderLineObject& o = lines.Obj();
    o.Warehouse->SetAsString(kDemoOrderWarehouse);
    o.ItemCode->SetAsString(l.Item);
    // Only the count of purchase units is entered. The delivery step later reads Quantity from the
    // line, so it relies on the table to fill that in.
    o.PUnitQuantity->SetAsFloat(l.Boxes + context.Draw(3));
    if (l.Text != nullptr) lines.FieldByNameZv("MemoText")->SetAsString(l.Text);
    lines.Post();
  }
}

void AddCustomsCodes(TzvDefaultDatabase& db) {
  _TTablePOCompanyCustCode codes(&db);
  codes.Open();
  const std::pair<const char*, const char*> rows[] = {{"73181500", "Skrúfur og boltar úr járni"},
                                                      {"82054000", "Skrúfjárn"}};
  for (const auto& [number, description] : rows) {
    codes.Insert();
    codes.Obj().CustNumber->SetAsString(number);
    codes.Obj().Description->SetAsString(description);
    codes.Post();
  }
  _TTablePOCustomCodeMapping mapping(&db);
  mapping.Open();
  mapping.Insert();
  // This repeats the first company code above; change both together or the mapping points to a
  // code that isn't there.
  mapping.Obj().CustCode->SetAsString("73181500");
  mapping.Obj().ForeignCustCodeNumber->SetAsString("7318150090");
  mapping.Post();
}

// The vendor's quality row: inspection and papers with the goods.
void AskForQualityChecks(TzvDefaultDatabase& db, const char* vendor) {
  _TTableAPVendor vendors(&db);
  vendors.Open();
  vendors.SetIndexNumber(1);
  if (!vendors.Findkey({Variant(std::string(vendor))})) return;
  _TTableSOMisc misc(&db);
  misc.Open();
  misc.Insert();
  SOMiscObject& o = misc.Obj();
  // The row belongs to the vendor through table id and record id together, and the sequence number
  // marks it as the quality row.
  o.TableId->SetAsInteger(IDTABLEAPVENDORS);
  o.HeadRecordId->SetAsInteger(vendors.Obj().RecordId->AsInteger());
  o.SequenceNumber->SetAsInteger(_TTableSOMisc::kQualityRow);
  o.QualityCheckBox1->SetAsBoolean(true);
  o.QualityCheckBox4->SetAsBoolean(true);
  misc.Post();
}

}  // namespace

void FillPurchaseOrdersCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  EditVendor(db, kDemoVendor2, "EUR");
  BuyByTheBox(db);
  {
    _TTablePOHead heads(&db);
    _TTablePOLine lines(&db);
    heads.Open();
    lines.Open();
    heads.ActiveDetail(&lines);
    AddOrder(context, heads, lines, kDemoVendor2, kDemoEuroOrderReference,
             {{kDemoBoxItem, 2, nullptr}, {kDemoEuroItem, 4, "Í upprunalegum umbúðum."}});
    AddOrder(context, heads, lines, kDemoVendor1, kDemoLocalOrderReference,
             {{kPlainItem, 10, nullptr}, {kDemoBoxItem, 3, "Afhendist á bretti."}});
    // One box of the last line has come: the rest stays on order.
    PurchaseOrderLineObject& o = lines.Obj();
    // The quantity of one box, taken from the line itself: with 12 to a box, 5 boxes give 60 / 5 =
    // 12.
    const double perBox = o.Quantity->AsFloat() / o.PUnitQuantity->AsFloat();
    lines.Edit();
    o.PUnitQuantityDelivered->SetAsFloat(1);
    o.QuantityDelivered->SetAsFloat(perBox);
    CreateDeliveryPoLine(db, o, nullptr, 0);
    // The delivered figures were set only for CreateDeliveryPoLine to read from the line object;
    // cancelling drops this pending edit instead of posting it.
    lines.Cancel();
  }
  AddCustomsCodes(db);
  if (context.CompanyIndex != 0) return;
  // Switched on after the two ordinary orders and their delivery are entered, so this function's
  // switch doesn't touch them.
  db.SetGeCtrlNumber(kQualityControl, 1);
  AskForQualityChecks(db, kDemoVendor1);
  _TTablePOHead heads(&db);
  _TTablePOLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  AddOrder(context, heads, lines, kDemoVendor1, kDemoQualityOrderReference, {{kPlainItem, 20, nullptr}});
}

}  // namespace zv
