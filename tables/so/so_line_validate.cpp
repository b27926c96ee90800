// The sales line's rules before it is stored: item, VAT code and unit, price group and customer
// item code, warehouse, salesperson, batch, bill of materials, dimensions, the customer's
// permitted items, e-invoice units, the fee item and the minimum margin.
#include <functional>
#include <string>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/employee_lookups.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/public_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/gl/gl_vat_rates.h"
#include "tables/in/in_items.h"
#include "tables/in/item_queries.h"
#include "tables/in/stock_services.h"
#include "tables/ip/price_search.h"
#include "tables/so/so_head.h"
#include "tables/so/so_document_closed.h"
#include "tables/so/so_line.h"
#include "tables/so/so_settings.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0300_0399.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

namespace {

constexpr int32_t kSettingEnterDim1 = 24;             // "SO-ENTERDIM1"
constexpr int32_t kSettingEnterDim2 = 48;             // "SO-ENTERDIM2"
constexpr int32_t kSettingUBLUploadMethod = 24904;    // "UBLINVOICEUPLOADMETHOD"
// A line whose batch number is exactly this text leaves SoLineCheckBatch early, so its batch is
// neither looked up nor given a warehouse row.
constexpr const char* kDontCheckBatch = "<DONT_CHECK>";

// One validation of a sales line: the line, what its head gives it, and where its errors and
// warnings go.
struct SoLineCheck {
  TzvDefaultDatabase& Db;
  SOLineObject& O;
  // Refers to a local string of Validate, so the struct must not outlive that call.
  const std::string& Item;
  int32_t SalesType;
  uint32_t InvoiceDate;
  // Takes the field at fault and the text. It may throw at once or only collect, so the code after
  // a call must also be right when the call returns.
  std::function<void(TzvField*, const std::string&)> Error;
  std::function<void(const std::string&)> Warning;
};

// The item's sales VAT code: given, existing, and valid on the invoice date (warnings).
void SoLineCheckTaxCode(SoLineCheck& c, InItemObject& it) {
  TzvDefaultDatabase& db = c.Db;
  // Each step needs the one before it: only a code that is given and exists has dates worth
  // comparing.
  const std::string taxCode = BOff(it.SalesTaxCode->AsString());
  if (taxCode.empty()) {
    c.Error(c.O.ItemCode, zvFormatString("Sölu VSK flokkur vörunúmers vantar", {}, 3000833));
  } else if (!TaxCodeExists(db, taxCode, false)) {
    c.Error(c.O.ItemCode, zvFormatString("Sölu VSK flokkur vörunúmers er ekki til", {}, 3000834));
  } else {
    // Nothing is searched here. The dates come from the row the shared table stands on, which
    // relies on TaxCodeExists having just found this code, so put no other lookup in between.
    TzvTable& codes = db.SharedTable(IDTABLEGETAXCODES);
    const uint32_t from = static_cast<uint32_t>(codes.FieldByNameZv("ValidFromDate")->AsInteger());
    const uint32_t to = static_cast<uint32_t>(codes.FieldByNameZv("ValidToDate")->AsInteger());
    // A zero date means no limit. A code that starts after the invoice date gives a warning only
    // if GetVatPercent also finds no percent for that date; with a percent found, the line passes
    // silently.
    if (from != 0 && c.InvoiceDate < from && IsZero(GetVatPercent(db, taxCode, c.InvoiceDate)))
      c.Warning(zvFormatString("Gildir frá dagsetning á VSK flokki er yngri en innslegin dagsetning", {}, 3020773));
    // The last day still counts: a code valid to the invoice date itself gives no warning, one
    // that ended the day before does.
    if (to != 0 && to < c.InvoiceDate)
      c.Warning(zvFormatString("Gildir til dagsetning á VSK flokki er eldri en innslegin dagsetning", {}, 3020774));
  }
}

// The batch of a stock line where batches are kept in sales: existing, open and not expired; its
// row for the warehouse is made when it has none.
void SoLineCheckBatch(SoLineCheck& c, InItemObject& found, const std::string& warehouse) {
  TzvDefaultDatabase& db = c.Db;
  SOLineObject& o = c.O;
  const std::string batch = o.BatchNumber->AsString();
  const int32_t salesType = c.SalesType;
  // One failing condition is enough to skip the batch entirely. A line of another sales type, or
  // of an item without batch stock, therefore passes with whatever batch number it holds, even
  // none.
  if (db.GetGeCtrlNumber(setting::kInUseBatchInCompany) == 0 ||
      (salesType != _cbSOSalesOrder && salesType != _cbSOUndispatchedSalesOrder && salesType != _cbSOPrescription) ||
      !found.UseBatchStock->AsBoolean() || db.GetGeCtrlNumber(setting::kInBatchUseOnlyInPurchasingGoods) != 0 ||
      batch == kDontCheckBatch)
    return;
  // Leaves at once, since the shared table would have no row of this batch to read below.
  if (!BatchExists(db, batch, c.Item, false)) {
    c.Error(o.BatchNumber, zvFormatString("Lota finnst ekki", {}, 3011891));
    return;
  }
  TzvTable& batches = db.SharedTable(IDTABLEINBATCHNUMBERS);
  const uint32_t expiry = static_cast<uint32_t>(batches.FieldByNameZv("ExpiryDate")->AsInteger());
  // At most one branch applies, so a closed batch that has also expired is reported only as
  // closed. A batch expiring on the invoice date still passes. The last branch writes to the
  // database, and is reached only by a batch that is open and not expired.
  if (DocumentRecordClosed(batches))
    c.Error(o.BatchNumber, zvFormatString("Lota er lokuð", {}, 3011892));
  // A batch without an expiry date does not expire.
  else if (expiry != 0 && expiry < c.InvoiceDate)
    c.Error(o.BatchNumber, zvFormatString("Lota er komin fram yfir fyrningardag", {}, 3011893));
  else if (!BatchWarehouseExists(db, c.Item, batch, warehouse, false))
    CreateItemBatchWareHouse(db, c.Item, batch, warehouse, 0);
}

// The warehouse: required where the company keeps warehouses; for a stock item or bill of
// materials, one the item is in and the salesperson may take from, and the batch. Returns whether
// the line was checked as a stock line.
bool SoLineCheckWarehouse(SoLineCheck& c, InItemObject* found) {
  TzvDefaultDatabase& db = c.Db;
  SOLineObject& o = c.O;
  const bool warehouses = db.GetGeCtrlNumber(setting::kInWarehouses) != 0;
  const std::string warehouse = o.Warehouse->AsString();
  // Leaving here also skips the salesperson and batch checks, which need a warehouse to compare
  // with, and the false keeps Validate from looking for a bill of materials.
  if (warehouses && warehouse.empty()) {
    c.Error(o.Warehouse, zvFormatString("Birgðageymslu má ekki vanta", {}, 3000841));
    return false;
  }
  // The item is null when the line's code is empty or unknown; Validate has reported that already.
  if (found == nullptr ||
      (found->ItemClass->AsInteger() != _cbStockItem && found->ItemClass->AsInteger() != _cbBOMItem))
    return false;
  if (warehouses && !ItemExistsInWarehouse(db, c.Item, warehouse))
    c.Error(o.Warehouse, zvFormatString("Vörunúmer er ekki til í birgðageymslu", {}, 3000837));
  // A line without a salesperson has no salesperson's warehouse to keep to.
  const std::string salesPerson = o.SalesPerson->AsString();
  // An unknown salesperson gets no message here; the rule is just passed over, as it is for a
  // point-of-sale invoice.
  if (!salesPerson.empty() && c.SalesType != _cbSOzvPosInvoice && SalesPersonExists(db, salesPerson, false)) {
    TzvTable& persons = db.SharedTable(IDTABLEGESALESPERSONS);
    const std::string own = persons.FieldByNameZv("Warehouse")->AsString();
    // The restriction binds only a salesperson who has a warehouse of their own and lacks the
    // right to change it.
    if (!own.empty() && StringMin(own, warehouse) != 0 && !persons.FieldByNameZv("CanChangeWarehouse")->AsBoolean())
      c.Error(o.Warehouse, zvFormatString("Sölumaður má ekki taka út úr þessari birgðageymslu", {}, 3011898));
  }
  SoLineCheckBatch(c, *found, warehouse);
  // True says that the item is of a stock kind and the checks ran, not that they passed; failures
  // go only through c.Error.
  return true;
}

// The department and project, where the company enters them on sales: existing and open.
void SoLineCheckDimensions(SoLineCheck& c) {
  TzvDefaultDatabase& db = c.Db;
  SOLineObject& o = c.O;
  // The department is looked up even when empty, whereas an empty project below is accepted
  // without a lookup.
  if (db.GetGeCtrlNumber(kSettingEnterDim1) != 0) {
    const std::string dim1 = o.Dim1->AsString();
    if (!Dim1Exists(db, dim1, false))
      c.Error(o.Dim1, zvFormatString("Deild er ekki til", {}, 3000873));
    else if (DocumentDimensionClosed(db, 1, dim1))
      c.Error(o.Dim1, zvFormatString("Deild er lokuð og því má ekki bóka á deildina", {}, 3000996));
  }
  if (db.GetGeCtrlNumber(kSettingEnterDim2) != 0) {
    const std::string dim2 = o.Dim2->AsString();
    if (!BOff(dim2).empty()) {
      if (!Dim2Exists(db, dim2, false))
        c.Error(o.Dim2, zvFormatString("Verkefni er ekki til í verkefnaskrá", {}, 3000995));
      else if (DocumentDimensionClosed(db, 2, dim2))
        c.Error(o.Dim2, zvFormatString("Verkefni er lokað og því má ekki bóka á verkefnið", {}, 3000997));
    }
  }
}

// The line's margin against the least the salesperson and item allow: an error or a warning, as
// the rule found says.
void SoLineCheckMargin(SoLineCheck& c) {
  SOLineObject& o = c.O;
  // Starts as false, so a shortfall is only a warning unless the rule search turns this on.
  bool showError = false;
  const double margin = o.MarginRatioPercent->AsFloat();
  const double least = SOGetMinMarginRatio(c.Db, o.SalesPerson->AsString(), c.Item, c.InvoiceDate, margin, showError);
  // A margin equal to the minimum passes: 20 against 20 gives 0 and returns, while 18.5 against 20
  // gives -1.5 and is reported.
  if (margin - least >= 0) return;
  const std::string format = "Framlegð sölulínu %s%% er komin niður fyrir leyfilega lágmarksframlegð %s%% vöru %s.";
  const std::vector<FormatArg> args{BOff(FormattedNumber(margin, 10, 2, false)),
                                    BOff(FormattedNumber(least, 10, 2, false)), c.Item};
  if (showError)
    c.Error(o.ItemCode, zvFormatString(format, args, 3039076));
  else
    c.Warning(zvFormatString(format, args, 3039077));
}

}  // namespace

// Runs the base checks, then the line's own rules, collecting errors in one text that is raised at
// the end, so the user can see several at once. Warnings go to the caller's list and do not stop
// the line. The item is resolved early because the warehouse, bill of materials and fee item rules
// depend on whether it was found.
void _TTableSoLine::Validate(std::vector<std::string>* warningMessage) {
  _BaseLineTable::Validate(warningMessage);
  std::string text;
  TzvField* lastField = nullptr;
  // During a master update only the base rules apply; none of the item, stock or margin rules
  // below run.
  if (MasterUpdating()) {
    ThrowValidateMessageIfNeeded(text, lastField);
    return;
  }
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  SOLineObject& o = Obj();
  const std::string item = o.ItemCode->AsString();
  // The first error puts a heading with the item before the messages, so item 100 described as
  // Milk starts the text with "100 Milk" in quotes. The empty text is what marks the first error,
  // so the heading must be set before the message is added.
  auto addError = [&](TzvField* field, const std::string& message) {
    if (text.empty())
      text = zvFormatString("Vörunúmer: \"%s\" ", {item + " " + o.ItemDescription->AsString()}, 3031150) + "\n";
    lastField = field;
    ThrowOrAddValidateMessage(message, field, text);
  };
  auto addWarning = [&](const std::string& message) {
    if (!warningMessage) return;
    // The item code leads the list, so two warnings on an empty list make three entries. If the
    // base or variation check has already put something there, the code is not added.
    if (warningMessage->empty()) warningMessage->push_back(item);
    warningMessage->push_back(message);
  };
  SOHeadObject* head = HeadObj();
  // The head's values win when there is one; a line without a head is judged by its own sales type
  // and dates.
  const int32_t salesType = head ? head->SalesType->AsInteger() : o.SalesType->AsInteger();
  const uint32_t invoiceDate = static_cast<uint32_t>((head ? head->InvoiceDate : o.InvoiceDate)->AsInteger());
  SoLineCheck c{db, o, item, salesType, invoiceDate, addError, addWarning};

  if (const std::string variation =
          VariationValidateMessage(warningMessage, o.SalesType->AsInteger() == _cbSOBackOrder, false, true);
      !variation.empty())
    addError(nullptr, variation);

  // Stays null unless the item exists. The warehouse and fee item rules test it before use.
  InItemObject* found = nullptr;
  if (item.empty()) {
    addError(o.ItemCode, zvFormatString("Vörunúmer má ekki vanta", {}, 3000830));
  } else {
    InItemObject& it = GetInitemsobj();
    // An item object with an empty code is how a failed lookup shows itself, so the object must
    // not be used as found before this test.
    if (it.ItemCode->AsString().empty()) {
      addError(o.ItemCode, zvFormatString("Vörunúmer er ekki til", {}, 3000831));
    } else {
      found = &it;
      SoLineCheckTaxCode(c, it);
      // Fee lines are exempt from having their unit linked to the item.
      if (o.LineType->AsInteger() != _TTableSoLine::kFeeLine && !InItemUnitCodeLinkExists(db, item, o.UnitCode->AsString(), true))
        addError(o.UnitCode, zvFormatString("Eining \"%s\" ekki tengd við vörunúmer. Sjá birgðaflettingu vörunúmer/einingar",
                                            {o.UnitCode->AsString()}, 3030674));
    }
    const std::string group = o.VarGroup->AsString();
    if (!group.empty() && !GeGroupsExists(db, _cbGroupSOReccuringPriceGroup, group))
      addError(o.VarGroup, zvFormatString("Verðflokkun \"%s\"er ekki til!", {group}, 3040466));
    if (TzvField* custItem = FieldByNameZv("CustItemCode");
        custItem != nullptr && !custItem->AsString().empty() && !ARINItemCodesExists(ictBoth))
      addError(custItem, zvFormatString("Vörunúmer \"%s\" skuldunautar \"%s\" er ekki til eða tengt \"%s\" vörunúmeri.",
                                        {custItem->GetDisplayText(), o.Customer->GetDisplayText(), o.ItemCode->GetDisplayText()},
                                        3031524));
  }

  // The warehouse check must stay first in this condition: it has to run for every line, and its
  // true result guarantees that found is not null for the tests after it.
  if (SoLineCheckWarehouse(c, found) && found->ItemClass->AsInteger() == _cbBOMItem && !ItemHasBom(item))
    addError(o.ItemCode, zvFormatString("Finn ekki uppskrift fyrir vörunúmer \"%s\".", {item}, 3004503));

  SoLineCheckDimensions(c);
  if (head != nullptr && head->Dim1->AsString().empty() && db.GetGeCtrlNumber(setting::kSoSalesOrdersPosting) == 1 &&
      db.GetGeCtrlNumber(kInSoWarningIfDimMissingInInvoiceHead) == 1)
    addWarning(zvFormatString("Vantar að skrá deild í haus á reikningi", {}, 3030167));
  const std::string customer = head ? head->Customer->AsString() : o.Customer->AsString();
  if (!INARCustomerItemsValidItem(db, customer, item))
    addError(o.ItemCode, zvFormatString("Skuldunautur má ekki versla þetta vörunúmer", {}, 3013878));

  // The units must be e-invoice units for a customer who receives e-invoices.
  const std::string unit = o.UnitCode->AsString();
  // The customer is fetched last, so the settings, an empty unit or another country settle the
  // matter without needing the customer.
  if (db.GetGeCtrlNumber(setting::kUseUblTransfer) == 1 && db.GetGeCtrlNumber(kSettingUBLUploadMethod) == 0 &&
      !unit.empty() && db.SystemCountryIsIceLand() && GetCustomerObj().UBLInvoices->AsBoolean()) {
    if (!InUnitCodeExists(db, unit, false)) {
      addError(o.UnitCode, zvFormatString("Eining finnst ekki í einingatöflu", {}, 3028264));
    } else {
      // Read from the row InUnitCodeExists has just found, hence before any further lookup.
      const std::string ublUnit = db.SharedTable(IDTABLEINUNITS).FieldByNameZv("UBLUnit")->AsString();
      // Either name is enough: a unit STK that is not itself a listed constant passes if its
      // UBLUnit, say C62, is one.
      if (!UBLConstantExists(db, _cbUBLConsCategoryUnits, unit, false) &&
          !UBLConstantExists(db, _cbUBLConsCategoryUnits, ublUnit, false))
        addError(o.UnitCode,
                 zvFormatString("Eining er ekki lögleg UBL eining. Sjá einingatöflu í birgðakerfi", {}, 3028263));
    }
  }
  if (found != nullptr) {
    const std::string feeItem = found->ExtraFeeItemCode->AsString();
    // The fee item is checked only where the company charges the extra fee, and a missing one is
    // reported on the item that refers to it.
    if (!feeItem.empty() && db.GetGeCtrlNumber(setting::kInItemExtraFee) != 0 && !ItemCodeExists(db, feeItem, false))
      addError(o.ItemCode, zvFormatString("Vörunúmer %s fyrir vörugjald er ekki til.", {feeItem}, 3030951));
  }
  SoLineCheckMargin(c);
  ThrowValidateMessageIfNeeded(text, lastField);
}

}  // namespace zv
