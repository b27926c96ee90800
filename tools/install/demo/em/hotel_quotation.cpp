/*
 * Builds a weekend package item with its bill of materials and then a quotation that sells it
 * beside plain room-nights. FillHotelQuotationCompany checks that the hotel and items are there,
 * writes the package in a transaction of its own and then calls AddHotelQuotation, whose line
 * names the package by its code. AddHotelQuotation takes its lines and due date from the caller,
 * so it serves other offers too. In both halves the head is inserted first and its lines are
 * posted while they are linked to it as the active detail.
 */
#include "tools/install/demo/em/hotel_quotation.h"

#include <cmath>

#include "dataset/variant.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/date_time.h"
#include "foundation/packed_dates.h"
#include "lookups/event_lookups.h"
#include "lookups/item_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "tables/in/in_items.h"
#include "tables/so/sales_line_calc.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tools/install/demo/ar/terms_and_customers.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr uint8_t kHotelQuotationKind = 2;  // _cbSOQuotation
constexpr int32_t kPackageItemClass = 4;
constexpr int32_t kBillMadeAtSale = 1;
constexpr const char* kHotelQuotationSalesPerson = "S1";  // the users demo's salesperson

// The package item and its bill: sold as one, its components taken at sale.
void AddRoomPackage(TzvDefaultDatabase& db) {
  _TTableINItems items(&db);
  items.Open();
  items.Insert();
  InItemObject& o = items.Obj();
  o.ItemCode->SetAsString(kDemoRoomPackageItem);
  o.Description->SetAsString("Helgarpakki með morgunverði");
  o.UnitCode->SetAsString("stk");
  o.ItemClass->SetAsInteger(kPackageItemClass);
  o.SalesTaxCode->SetAsString("S11");  // the rooms' lower VAT rate
  o.BillOfMaterial->SetAsBoolean(true);
  o.UnitPrice1->SetAsFloat(39000);
  items.Post();

  _TTableInBOMHead head(&db);
  _TTableInBOMLine lines(&db);
  head.Open();
  lines.Open();
  // Links the lines to the head before either gets a row, so that the lines posted below belong to
  // this bill.
  head.ActiveDetail(&lines);
  head.Insert();
  head.Obj().Number->SetAsString(kDemoRoomPackageBill);
  head.Obj().Description->SetAsString("Helgarpakki");
  head.Obj().ItemCode->SetAsString(kDemoRoomPackageItem);
  head.Obj().BOMType->SetAsInteger(kBillMadeAtSale);
  head.Obj().AmountProduced->SetAsFloat(1);
  head.Obj().Warehouse->SetAsString("BG1");
  head.ValidatePost();
  // Quantities are for one package, as AmountProduced is 1: two nights and two breakfasts. The
  // first pair is spelled out so that the list's type can be deduced.
  for (const auto& [item, quantity] : {std::pair{"DBL-NOTT", 2.0}, {"7003", 2.0}}) {
    lines.Insert();
    lines.Obj().ItemCode->SetAsString(item);
    lines.Obj().Quantity->SetAsFloat(quantity);
    lines.ValidatePost();
  }
  // The link goes while both tables still live: lines is declared after head and so is destroyed
  // before it.
  head.ActiveDetail(nullptr);
  // Comes after the loop because the totals rest on the posted lines.
  head.UpdateTotals(kDemoRoomPackageBill);
}

}  // namespace

int32_t AddHotelQuotation(TzvDefaultDatabase& db, const std::string& reference,
                          std::initializer_list<std::pair<const char*, double>> lines, uint32_t dueDate) {
  int32_t id = 0;
  // The id is set inside the two lambdas, which capture it by reference and have run by the time
  // it is returned.
  WithoutCashRegisters(db, [&] {
    RunInTransaction(&db, [&] {
      _TTableSoHead heads(&db);
      _TTableSoLine rows(&db);
      heads.SetWorkingSalesType(kHotelQuotationKind);
      heads.Open();
      // No stay-fee lines: the stay fee is billed with the booking's nights, not on the offer.
      rows.fCreateExtraLine = false;
      rows.Open();
      heads.ActiveDetail(&rows);
      heads.Insert();
      SOHeadObject& h = heads.Obj();
      h.Customer->SetAsString(kDemoCustomerAndMember);
      h.CName->SetAsString("Verkfræðistofan Brú");
      h.Reference->SetAsString(reference);
      h.SalesPerson->SetAsString(kHotelQuotationSalesPerson);
      h.Warehouse->SetAsString("BG1");
      // As given: the customer's payment term would set the quotation's valid-until date.
      heads.AssignValueNoChangeEvent(h.InvoiceDueDate, Variant(static_cast<int32_t>(dueDate)));
      // The head is posted before its first line is inserted, and h stays in use below as the head
      // that the lines are priced against.
      heads.Post();
      SOLineObject& o = rows.Obj();
      for (const auto& [item, quantity] : lines) {
        rows.Insert();
        o.ItemCode->SetAsString(item);
        // Each line is calculated twice, with the field just set passed as the changed one: first
        // the item code, then the quantity. The order matters, as the quantity is worked out on a
        // line that already has its item.
        CalculateSalesLine(db, h, o, rows.GetInitemsobj(), o.ItemCode, true, _cltBasic, true);
        o.Quantity->SetAsFloat(quantity);
        CalculateSalesLine(db, h, o, rows.GetInitemsobj(), o.Quantity, false, _cltBasic, true);
        rows.Post();
      }
      id = h.RecordId->AsInteger();
      heads.ActiveDetail(nullptr);
    });
  });
  return id;
}

void FillHotelQuotationCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  // The steps that add 7001 and DBL-NOTT must have run before this one, or nothing is written. A
  // package item already in place also ends the step, so a repeated run adds no second quotation.
  if (EMResourceGroupOwnerRecId(db, "HOT1", false) == 0 || !ItemExists(db, "7001", false) ||
      !ItemExists(db, "DBL-NOTT", false) || ItemExists(db, kDemoRoomPackageItem, false))
    return;
  // The package goes in first, as the quotation's second line sells it. The first line's quantity
  // is 2 rooms times 2 nights, so 4, while the package is sold once because its bill already holds
  // both nights.
  RunInTransaction(&db, [&] { AddRoomPackage(db); });
  // Two double rooms and one package for two nights, the offer valid for a month.
  AddHotelQuotation(db, kDemoHotelQuotationReference,
                    {{"7001", 2.0 * kDemoHotelQuotationNights}, {kDemoRoomPackageItem, 1}},
                    DateTimeToLongIntDate(std::trunc(LocalNow()) + kDemoHotelQuotationValidDays));
}

}  // namespace zv
