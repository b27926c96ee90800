/*
 * Writes customs data around one demo tariff number. FillCustomsTariffInstallation adds the
 * country, the tariff number and its rates; FillCustomsDeclarationsCompany writes a company's
 * settings and then, in one transaction, marks two items with that number, turns the euro purchase
 * order into an import declaration, enters an export declaration by hand, and adds replies and a
 * purchase proposal. The replies are tied to a declaration by its report number alone, which is
 * why the import declaration has to be written before them.
 */
#include "tools/install/demo/po/customs_declarations.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/customs_lists.h"
#include "tables/in/in_items.h"
#include "tables/po/po_customs_head.h"
#include "tables/po/po_customs_replies.h"
#include "tables/po/po_head.h"
#include "tables/po/po_line.h"
#include "tables/po/po_proposals.h"
#include "tables/system/public_lists.h"
#include "tools/install/demo/in/items.h"
#include "tools/install/demo/po/purchase_orders.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

// One row of kStrings, written by SetGeCtrlString under its index.
struct StringSetting {
  int32_t Index;
  const char* Value;
};
// Kept apart from the string settings because an index can be used in both: 17152 holds a text in
// kStrings and the number 1 in kNumbers.
struct NumberSetting {
  int32_t Index;
  int32_t Value;
};

// Import: cash controller, clearance mode, VY key, country, delivery term and payment mode, then
// line weights, description from the item, united tariff numbers, printed units, insurance 0.5 %
// and FOB lines. Export likewise, under its own settings.
constexpr StringSetting kStrings[] = {
    {17152, "Tollstjóri"}, {17153, "IM"}, {17154, "1"}, {17155, "DE"}, {17156, "FOB"}, {17157, "1"},
    {25925, "Tollstjóri"}, {25926, "EX"}, {25927, "1"}, {25928, "DE"}, {25929, "FOB"}, {25930, "1"},
};
// The insurance of 0.5 % is stored as 50, in hundredths of a percent, once for import and once for
// export.
constexpr NumberSetting kNumbers[] = {
    {17152, 1}, {17153, 1}, {17154, 1}, {17155, 1}, {17156, 50}, {17157, 0}, {17167, 2}, {17168, 2},
    {25918, 50}, {25920, 1}, {25922, 1}, {25923, 2}, {25924, 2}, {25926, 1}, {25927, 1},
};

// Gives an existing item the fields a customs line needs: tariff number, origin and net weight. An
// item that is not found is left out without an error.
void SetItemCustoms(TzvDefaultDatabase& db, const char* item) {
  _TTableINItems items(&db);
  items.Open();
  items.SetIndexNumber(1);
  if (!items.Findkey({Variant(std::string(item))})) return;
  items.Edit();
  items.Obj().ImportCode->SetAsString(kDemoTariffNumber);
  items.Obj().OriginCountry->SetAsString("DE");
  items.Obj().NetWeight->SetAsFloat(0.05);
  items.Obj().CustomPPCode->SetAsInteger(2);
  items.Post();
}

// Copies the purchase order that bears the euro reference into a new declaration, head first and
// then line by line. Without such an order nothing is written, and the caller has to cope with
// there being no declaration.
void AddImportDeclaration(TzvDefaultDatabase& db) {
  _TTablePOHead orders(&db);
  _TTablePOLine orderLines(&db);
  orders.Open();
  orderLines.Open();
  orders.ActiveDetail(&orderLines);
  bool found = false;
  for (orders.First(); !orders.Eof(); orders.Next())
    if (orders.Obj().Reference->AsString() == kDemoEuroOrderReference) {
      found = true;
      break;
    }
  if (!found) return;
  _TTableCustomHead heads(&db);
  _TTableCustomLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  // AssignTo fills the new head from the order, so the sets that follow must stay after it: they
  // replace what it may have copied, and the delivery number is left empty.
  orders.AssignTo(heads.Obj());
  heads.SetEuroString("EUR.1");
  heads.Obj().CurrencyCode->SetAsString(orders.Obj().CurrencyCode->AsString());
  heads.Obj().DeliveryNumber->SetAsString("");
  heads.Post();
  // Limits the order lines to the order found above. It has to come after the search, and the loop
  // below relies on it, having no test of its own for the order.
  orders.SetDetailRange(true);
  // The goods are declared as the invoice shows them: all that was ordered, at the vendor's price
  // per purchase unit. The order itself stays as it is (the edits are cancelled).
  for (orderLines.First(); !orderLines.Eof(); orderLines.Next()) {
    orderLines.Edit();
    PurchaseOrderLineObject& o = orderLines.Obj();
    // A line without a foreign price gets 24, so that no line is declared with a price of zero; a
    // price already there is kept.
    if (o.ForeignPrice->AsFloat() == 0) o.ForeignPrice->SetAsFloat(24);
    // Ordered quantities stand in for delivered ones: a line of 10 with nothing received is
    // declared as 10.
    o.PUnitQuantityDelivered->SetAsFloat(o.PUnitQuantity->AsFloat());
    o.QuantityDelivered->SetAsFloat(o.Quantity->AsFloat());
    lines.Insert();
    // Must stand between the edits and the Cancel, since it reads the changed values from the line
    // being edited.
    orderLines.AssignTo(lines.Obj(), heads.Obj());
    lines.Post();
    orderLines.Cancel();
  }
}

// Has no order behind it: head, line and container link are typed in here, so it is written even
// when the import declaration is not.
void AddExportDeclaration(TzvDefaultDatabase& db) {
  _TTableExportHead heads(&db);
  _TTableExportLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  heads.Obj().ImporterAgentNumber->SetAsString("1001");
  heads.Obj().TransporterNationality->SetAsString("IS");
  heads.Post();
  lines.Insert();
  lines.Obj().CustItemCode->SetAsString(kDemoTariffNumber);
  lines.Obj().ItemCode->SetAsString(kDemoBoxItem);
  lines.Obj().UnitNumber->SetAsFloat(120);
  lines.Obj().CurrencyFOBPrice->SetAsFloat(900);
  lines.Post();
  _TTableExportLineConnection connections(&db);
  connections.Open();
  connections.Insert();
  // The link has no tie of its own to the table of lines; it repeats the line's head id and
  // sequence number, read after the line was posted and has both.
  connections.Obj().HeadId->SetAsInteger(lines.Obj().HeadId->AsInteger());
  connections.Obj().SequenceNumber->SetAsInteger(lines.Obj().SequenceNumber->AsInteger());
  connections.Obj().ConnectionType->SetAsInteger(kConnectionContainer);
  connections.Obj().ExtraInfo->SetAsString(kDemoContainer);
  connections.Post();
}

// Writes one reply of each kind under the same report number: charges and errors as a head with a
// line, the notice and the document request as single rows. They are samples side by side, not
// stages of one case, so an error and a clearance can stand together.
void AddReplies(TzvDefaultDatabase& db, int32_t reportNumber) {
  _TTableCustarHead charges(&db);
  _TTableCustarLine chargeLines(&db);
  charges.Open();
  chargeLines.Open();
  charges.ActiveDetail(&chargeLines);
  charges.Insert();
  charges.Obj().ReportFixedNumber->SetAsInteger(reportNumber);
  // Equals the amount of the single charge line below; change the two together.
  charges.Obj().TotalCustomAmount->SetAsFloat(18450);
  charges.Obj().TAX7Code->SetAsString("A1");
  charges.Post();
  chargeLines.Insert();
  chargeLines.Obj().LineNumber->SetAsInteger(1);
  chargeLines.Obj().CustItemCode->SetAsString(kDemoTariffNumber);
  chargeLines.Obj().TAX7Amount->SetAsFloat(18450);
  chargeLines.Post();

  _TTableCUSERRHead errors(&db);
  _TTableCUSERRLine errorLines(&db);
  errors.Open();
  errorLines.Open();
  errors.ActiveDetail(&errorLines);
  errors.Insert();
  errors.Obj().ReportFixedNumber->SetAsInteger(reportNumber);
  errors.Obj().FTXText01->SetAsString("Vantar vörureikning.");
  errors.Post();
  errorLines.Insert();
  errorLines.Obj().SequenceNumber->SetAsInteger(1);
  errorLines.Obj().LineNumber->SetAsInteger(1);
  errorLines.Obj().ErrorCode->SetAsString("E01");
  errorLines.Post();

  _TTableCUSGER notices(&db);
  notices.Open();
  notices.Insert();
  notices.Obj().ReportFixedNumber->SetAsInteger(reportNumber);
  notices.Obj().FTXText01->SetAsString("Sending hefur verið tollafgreidd.");
  notices.Post();

  _TTableCUSDOR requests(&db);
  requests.Open();
  requests.Insert();
  requests.Obj().ReportFixedNumber->SetAsInteger(reportNumber);
  requests.Obj().DocumentCode01->SetAsString("380");  // a commercial invoice
  requests.Post();
}

// Proposes two items from one vendor. The head is posted before the loop, so both lines belong to
// a stored record.
void AddProposal(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTablePoPropositionHead heads(&db);
  _TTablePoPropositionLine lines(&db);
  heads.Open();
  lines.Open();
  heads.ActiveDetail(&lines);
  heads.Insert();
  heads.Obj().Vendor->SetAsString(kDemoVendor1);
  heads.Obj().Description->SetAsString(kDemoProposalDescription);
  heads.Post();
  for (const char* item : {kDemoBoxItem, "1002"}) {
    lines.Insert();
    lines.Obj().Warehouse->SetAsString(kDemoOrderWarehouse);
    lines.Obj().ItemCode->SetAsString(item);
    // Starting at 2 keeps the quantity above zero whatever small number is drawn.
    lines.Obj().PUnitQuantity->SetAsFloat(2 + context.Draw(4));
    lines.Post();
  }
}

}  // namespace

void FillCustomsTariffInstallation(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableCountry countries(&db);
  countries.Open();
  countries.SetIndexNumber(1);
  // A country already in the list keeps its own name and currency; the row is added just when it
  // is missing. The tariff number below is treated the same way.
  if (!countries.Findkey({Variant(std::string("DE"))})) {
    countries.Insert();
    countries.Obj().ISO2->SetAsString("DE");
    countries.Obj().LocalName->SetAsString("Þýskaland");
    countries.Obj().CurrencyCode->SetAsString("EUR");
    countries.Obj().CCode2->SetAsString("DE");
    countries.Post();
  }
  _TTableCustCode codes(&db);
  codes.Open();
  codes.SetIndexNumber(1);
  if (!codes.Findkey({Variant(std::string(kDemoTariffNumber))})) {
    codes.Insert();
    codes.Obj().CustNumber->SetAsString(kDemoTariffNumber);
    codes.Obj().Description->SetAsString("Skrúfur og boltar úr járni");
    codes.Obj().PPpercent->SetAsFloat(8);
    codes.Obj().PLpercent->SetAsFloat(4);
    codes.Post();
  }
  _TTableCustMisc rates(&db);
  rates.Open();
  // Percent and Amount are the two ways a rate can be given; all four rows leave the amount at
  // zero.
  struct Rate {
    int32_t Type;
    const char* Code;
    double Percent, Amount;
  };
  // Type 1 holds the tariff rates, 10 percent under "A" and 0 under "DE", the code SetItemCustoms
  // also gives as the items' origin. Type 2 holds the packaging fees, entered at zero.
  for (const Rate& r : {Rate{1, "A", 10, 0}, Rate{1, "DE", 0, 0}, Rate{2, "BV", 0, 0}, Rate{2, "BX", 0, 0}}) {
    rates.Insert();
    rates.Obj().MiscType->SetAsInteger(r.Type);
    rates.Obj().CustNumber->SetAsString(kDemoTariffNumber);
    rates.Obj().CustCode->SetAsString(r.Code);
    rates.Obj().RatePercent->SetAsFloat(r.Percent);
    rates.Obj().RateAmount->SetAsFloat(r.Amount);
    rates.Post();
  }
}

// The settings are written first and outside the transaction, so they are in place when the
// declarations are made and are not part of its unit of work.
void FillCustomsDeclarationsCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  for (const StringSetting& s : kStrings) db.SetGeCtrlString(s.Index, s.Value);
  for (const NumberSetting& n : kNumbers) db.SetGeCtrlNumber(n.Index, n.Value);
  RunInTransaction(&db, [&] {
    // The items get their tariff number before any declaration line is made for them.
    SetItemCustoms(db, kDemoBoxItem);
    SetItemCustoms(db, kDemoEuroItem);
    AddImportDeclaration(db);
    AddExportDeclaration(db);
    _TTableCustomHead heads(&db);
    heads.Open();
    // AddImportDeclaration returns nothing, so its declaration is found again as the last head in
    // the table. With no declaration at all, the replies are written under report number 0.
    heads.Last();
    AddReplies(db, heads.IsEmpty() ? 0 : heads.Obj().ReportFixedNumber->AsInteger());
    AddProposal(context);
  });
}

}  // namespace zv
