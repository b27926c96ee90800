/*
 * Sets up price proposals for receipts and imports two received documents. Settings, margin
 * bounds, rounding rule and unit codes are written first, so they are in place when the documents
 * come in. The documents are built as UBL text around the number of the local purchase order,
 * converted by the reader and handed to the data service, invoice before credit note. Without that
 * order the settings stay and no document is imported.
 */
#include "tools/install/demo/po/receipt_prices.h"

#include <span>
#include <string>
#include <utility>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdocs_service.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/in/in_items.h"
#include "tables/in/item_groups.h"
#include "tables/in/item_layouts.h"
#include "tables/in/unit_tables.h"
#include "tables/po/po_head.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/ip/price_rules.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// Selection of each price (0 the present price, 1 the calculated one, 2 the calculated one when
// it moves more than the threshold, in hundredths of a percent), markups without purchase VAT,
// decimals of the proposals.
constexpr std::pair<int32_t, int32_t> kPriceSettings[] = {
    {17158, 1}, {17159, 0}, {17160, 2}, {17161, 500}, {17162, 0}, {17163, 0}, {17164, 0}, {17165, 0},
};

// The UN/ECE codes the vendor writes for a box and a piece.
constexpr std::pair<const char*, const char*> kUblUnits[] = {{"ks", "BX"}, {"stk", "H87"}};

struct DocLine {
  const char* VendorItem;
  const char* Unit;
  double Quantity, ListPrice, Discount;  // discount as a fraction of the list price
};

// Writes a number without needless decimals. std::to_string gives six decimals, so the trailing
// zeros go first and then a bare point: 288 passes through "288.000000" and "288." to "288", and
// 0.1 becomes "0.1". The point stops the trimming, so 320 keeps its own zero.
std::string Amount(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// The bounds go on one item group, found by its code; a company without the group is left as it
// is.
void MarginBounds(TzvDefaultDatabase& db) {
  _TTableInGroup groups(&db);
  groups.Open();
  groups.SetIndexNumber(1);
  if (!groups.Findkey({Variant(std::string("JÁRN"))})) return;
  groups.Edit();
  groups.Obj().MinProfitRatio->SetAsFloat(kDemoGroupMinMargin);
  groups.Obj().MaxProfitRatio->SetAsFloat(kDemoGroupMaxMargin);
  groups.Post();
}

void RoundBoxItem(TzvDefaultDatabase& db) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (!items.Findkey({Variant(std::string(kDemoBoxItem))})) return;
  items.Edit();
  // The item holds just the rule's code. The step list runs this step after the one for price
  // rules.
  items.Obj().PriceRoundingRule1->SetAsString(kDemoPriceRoundingRule);
  items.Post();
}

void NameUblUnits(TzvDefaultDatabase& db) {
  _TTableInUnits units(&db);
  units.Open();
  units.SetIndexNumber(1);
  for (const auto& [code, ubl] : kUblUnits) {
    // A unit that is missing, or already has a UBL code, is passed over, so existing codes are
    // kept. The test for a found record comes first because the second one reads the current
    // record.
    if (!units.Findkey({Variant(std::string(code))}) || !units.Obj().UBLUnit->AsString().empty()) continue;
    units.Edit();
    units.Obj().UBLUnit->SetAsString(ubl);
    units.Post();
  }
}

// The number of the vendor's local demo order, empty without one.
std::string LocalOrderNumber(TzvDefaultDatabase& db) {
  _TTablePOHead orders(&db);
  orders.Open();
  // References are compared record by record and the first match wins.
  for (orders.First(); !orders.Eof(); orders.Next())
    if (orders.Obj().Reference->AsString() == kDemoLocalOrderReference)
      return std::to_string(orders.Obj().PurchaseOrderNumber->AsInteger());
  return {};
}

}  // namespace

std::string DemoReceivedUbl(bool creditNote, const std::string& orderNumber) {
  const std::string root = creditNote ? "CreditNote" : "Invoice";
  const std::string quantityTag = creditNote ? "cbc:CreditedQuantity" : "cbc:InvoicedQuantity";
  // The vendor's item number is the demo's own with "J-" in front. The lines below keep a plain
  // pointer into this string, so it must live as long as they do.
  const std::string box = std::string("J-") + kDemoBoxItem;
  const DocLine invoiceLines[] = {{box.c_str(), "BX", 3, 320, 0.1}, {"J-1002", "H87", 10, 15, 0}};
  const DocLine creditLines[] = {{box.c_str(), "BX", 1, 320, 0.1}};
  const std::span<const DocLine> lines = creditNote ? std::span<const DocLine>(creditLines)
                                                    : std::span<const DocLine>(invoiceLines);
  std::string body;
  double total = 0;
  int n = 0;
  for (const DocLine& l : lines) {
    // The unit price after discount: 320 less a tenth is 288, and three boxes make a line of 864.
    const double net = l.ListPrice * (1 - l.Discount);
    total += net * l.Quantity;
    std::string allowance;
    // The allowance is written only for a discounted line and explains the net price: factor 0.1,
    // amount 32, base 320. The line for J-1002 has no discount and gets none.
    if (l.Discount > 0)
      allowance = "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:MultiplierFactorNumeric>" +
                  Amount(l.Discount) + "</cbc:MultiplierFactorNumeric><cbc:Amount currencyID=\"ISK\">" +
                  Amount(l.ListPrice - net) + "</cbc:Amount><cbc:BaseAmount currencyID=\"ISK\">" + Amount(l.ListPrice) +
                  "</cbc:BaseAmount></cac:AllowanceCharge>";
    // Line numbers start at 1. A credited quantity is written as a positive number; the document
    // type and its tag tell that it is a credit.
    body += "<cac:" + root + "Line><cbc:ID>" + std::to_string(++n) + "</cbc:ID><" + quantityTag + " unitCode=\"" +
            l.Unit + "\">" + Amount(l.Quantity) + "</" + quantityTag + "><cbc:LineExtensionAmount currencyID=\"ISK\">" +
            Amount(net * l.Quantity) + "</cbc:LineExtensionAmount><cac:TaxTotal><cac:TaxSubtotal><cac:TaxCategory>"
            "<cbc:Percent>24</cbc:Percent></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal><cac:Item><cbc:Name>" +
            (l.Unit == std::string("BX") ? "Skrúfur 5 mm, 12 í kassa" : "Rær 5 mm") +
            "</cbc:Name><cac:SellersItemIdentification><cbc:ID>" + l.VendorItem +
            "</cbc:ID></cac:SellersItemIdentification></cac:Item><cac:Price><cbc:PriceAmount currencyID=\"ISK\">" +
            Amount(net) + "</cbc:PriceAmount>" + allowance + "</cac:Price></cac:" + root + "Line>";
  }
  // The root name chosen above also names the line tags and the namespace, so they change
  // together. The payable amount is the net sum plus the 24 percent stated on the lines: the
  // invoice's 864 + 150 = 1014 gives 1257.36, and the credit note's 288 gives 357.12.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root +
         " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + root +
         "-2\" xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
         "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"><cbc:ID>" +
         (creditNote ? kDemoReceivedCreditNote : kDemoReceivedInvoice) +
         "</cbc:ID><cbc:IssueDate>2026-12-01</cbc:IssueDate><cbc:Note>" +
         (creditNote ? "Einn kassi endursendur." : "Afhent á bretti.") +
         "</cbc:Note><cbc:DocumentCurrencyCode>ISK</cbc:DocumentCurrencyCode><cac:OrderReference><cbc:ID>" +
         orderNumber + "</cbc:ID></cac:OrderReference><cac:AccountingSupplierParty><cac:Party>"
         "<cac:PartyIdentification><cbc:ID>" + kDemoVendor1 + "</cbc:ID></cac:PartyIdentification></cac:Party>"
         "</cac:AccountingSupplierParty><cac:LegalMonetaryTotal><cbc:PayableAmount currencyID=\"ISK\">" +
         Amount(total * 1.24) + "</cbc:PayableAmount></cac:LegalMonetaryTotal>" + body + "</" + root + ">";
}

void FillReceiptPricesCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  for (const auto& [index, value] : kPriceSettings) db.SetGeCtrlNumber(index, value);
  MarginBounds(db);
  RoundBoxItem(db);
  NameUblUnits(db);
  const std::string order = LocalOrderNumber(db);
  // Both documents refer to the order number, so nothing is imported without one.
  if (order.empty()) return;
  TBDOCzvDataService service(db);
  const TBDocsService reader;
  service.InsertBDocPOJInvoice(reader.ConvertInvoiceToRmObj(DemoReceivedUbl(false, order)), 0);
  service.InsertBDocPOJCreditNote(reader.ConvertCreditNoteToRmObj(DemoReceivedUbl(true, order)), 0);
}

}  // namespace zv
