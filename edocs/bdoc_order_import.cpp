// Received orders: the order model filled from the reader's order object, the units of an order
// in the system's words, and the import of an order as a sales order.
#include <cmath>

#include "edocs/ap_invoice_line_merger.h"
#include "edocs/bdoc_data_service.h"
#include "edocs/bdoc_order_model.h"
#include "edocs/received_texts.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/convert.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/utf8.h"
#include "lookups/general_lookups.h"
#include "lookups/item_lookups.h"
#include "lookups/receivable_lookups.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/in/bin_barcodes.h"
#include "tables/in/in_items.h"
#include "tables/in/stock_services.h"
#include "tables/in/unit_tables.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

namespace {

// Counted in characters, not bytes. A buyer ID of up to 10 characters is taken as the customer
// number itself, a longer one is looked up as a custom ID.
constexpr int kCustomerIdMaxLength = 10;
// Last resort for the order head, used when its warehouse is still empty just before posting.
constexpr const char* kDefaultWarehouse = "BG1";

// Trimmed and in one case, for comparing without regard to either.
std::string Folded(const std::string& s) { return ISLUppercaseString(_BOff_(s)); }

// Fills the value only; the scheme and agency attributes stay empty.
TIdentifier IdentifierOf(const std::string& value) {
  TIdentifier id;
  id.Value = value;
  return id;
}

}  // namespace

// Day 25569 is 1 January 1970 in date-times counted from 30 December 1899, and 86400 is the
// seconds of a day, so "129600" gives 25569 + 1.5 = 25570.5, noon on 2 January. The whole text
// must be a number: empty text or trailing characters give 0, while "0" is a real date and gives
// 25569.
double BDocsSecondsToDateTime(const std::string& seconds) {
  char* end = nullptr;
  const long long value = std::strtoll(seconds.c_str(), &end, 10);
  if (seconds.empty() || end == nullptr || *end != '\0') return 0;
  return 25569.0 + static_cast<double>(value) / 86400.0;
}

// Received orders come to the model from the reader's object only: the interface's other forms
// give no order, and no XML or JSON is written back.
std::unique_ptr<TBDOCOrder> TBDocOrderRowMapper::MapRow(TzvTable& /*row*/) const { return nullptr; }
void TBDocOrderRowMapper::MapRowToJson(const TBDOCOrder& /*obj*/, std::string& /*json*/) const {}
std::unique_ptr<TBDOCOrder> TBDocOrderRowMapper::MapJsonToRmObj(const std::string& /*json*/) const { return nullptr; }
void TBDocOrderRowMapper::MapRowToXML(const TBDOCOrder& /*obj*/, std::string& xml) const { xml.clear(); }
std::unique_ptr<TBDOCOrder> TBDocOrderRowMapper::MapXMLToRmObj(const std::string& /*xml*/) const { return nullptr; }

// Copies the reader's values one by one without checking or looking up any of them. Model members
// not named here keep their empty defaults, and the caller owns the result.
std::unique_ptr<TBDOCOrder> TBDocOrderRowMapper::MapRowBDocs(const IzvBDocsOrder& intObj) const {
  if (!intObj) return nullptr;
  auto order = std::make_unique<TBDOCOrder>();
  order->ID = IdentifierOf(intObj.GetID());
  order->UBLVersionID = IdentifierOf(intObj.GetUBLVersionID());
  order->CustomizationID = IdentifierOf(intObj.GetCustomizationID());
  order->IssueDateTime = BDocsSecondsToDateTime(intObj.GetIssueDate());
  order->DocumentCurrencyCode.Value = intObj.GetDocumentCurrencyCode();
  // Added even when the note is empty, so a mapped order has exactly one entry in its note list.
  order->NoteList.push_back(intObj.GetNote());
  const IBDocsOrderSellerParty seller = intObj.GetSellerParty();
  TParty& sellerParty = order->SellerSupplierParty.Party;
  sellerParty.PartyIdentificationList.push_back(IdentifierOf(seller.GetID()));
  sellerParty.PartyNameList.push_back(seller.GetName());
  sellerParty.PersonFirstName = seller.GetPersonName();
  // Without a buyer the party keeps empty identification and name lists, so code that reads the
  // model must check them before taking the first entry.
  if (const IBDocsOrderBuyerParty buyer = intObj.GetBuyerParty()) {
    TParty& party = order->BuyerCustomerParty.Party;
    party.PartyIdentificationList.push_back(IdentifierOf(buyer.GetID()));
    party.PartyNameList.push_back(buyer.GetName());
    party.PostalAddress.StreetName = buyer.GetStreetName();
    party.PostalAddress.CityName = buyer.GetCityName();
    party.PostalAddress.PostalZone = buyer.GetPostalZone();
    party.PostalAddress.Country.IdentificationCode.Value = buyer.GetCountryCode();
  }
  for (int i = 0; i < intObj.GetLineCount(); ++i) {
    const IzvBDocsOrderLine line = intObj.GetLine(i);
    // The line is built in place in the list. The reference stays valid through this pass because
    // the list grows again only on the next one.
    TBDOCOrderLine& row = order->OrderLineList.emplace_back();
    TLineItem& item = row.LineItem;
    item.ID.Value = line.GetID();
    row.Note = line.GetNote();
    item.Quantity.UnitCode = line.GetUnitCode();
    item.Quantity.Value = line.GetQuantity();
    item.LineExtensionAmount.Value = line.GetLineExtensionAmount();
    item.TotalTaxAmount.Value = line.GetTotalTaxAmount();
    item.AccountingCost = line.GetAccountingCost();
    item.AccountingCostCode.Value = line.GetCostAccountCode();
    item.Price.PriceAmount.Value = line.GetPriceAmount();
    item.Price.BaseQuantity.Value = line.GetBaseQuantity();
    item.Price.BaseQuantity.UnitCode = line.GetBaseQuantityUnitCode();
    item.Item.Name = line.GetItemName();
    item.Item.DescriptionList.push_back(line.GetNote());
    item.Item.SellersItemIdentification.ID.Value = line.GetSellersItemID();
    item.Item.StandardItemIdentification.ID.Value = line.GetStandardItemID();
  }
  return order;
}

// ---- units

TBDocsOrderHelper::TBDocsOrderHelper(TzvDefaultDatabase& db) : fDb(db) {}
// Defined here, where the table classes are complete; the header only declares them, and the
// owning pointers need the full types to delete them.
TBDocsOrderHelper::~TBDocsOrderHelper() = default;

void TBDocsOrderHelper::Open() {
  if (fUnits) return;
  fUnits = std::make_unique<_TTableInUnits>(&fDb);
  fUnits->SetOpenMode(omREADONLY);
  fUnits->Open();
  fItems = std::make_unique<_TTableINItems>(&fDb);
  fItems->SetOpenMode(omREADONLY);
  fItems->Open();
}

std::string TBDocsOrderHelper::GetUnitCodeFromUBLUnitCode(const std::string& theUBLUnitCode,
                                                          const std::string& itemCode) {
  // The first unit in table order with a matching UBL unit wins. An empty code skips the scan, so
  // that it can't match units without a UBL unit, and goes straight to the item's own unit.
  Open();
  // The units table is small and keeps no key on the UBL unit.
  if (!theUBLUnitCode.empty())
    for (fUnits->First(); !fUnits->Eof(); fUnits->Next())
      if (StringMin(fUnits->Obj().UBLUnit->AsString(), theUBLUnitCode) == 0) return fUnits->Obj().Code->AsString();
  // Findkey searches by the index in force, so the item code index must be chosen first.
  fItems->SetIndexNumber(_TTableINItems::kByItemCode);
  if (fItems->Findkey({Variant(itemCode)})) return fItems->Obj().UnitCode->AsString();
  return {};
}

// Adds up the line extension amounts alone and doesn't read the lines' tax amounts: lines of 100
// and 50 give 150.
double TBDocsOrderHelper::GetLineNettoAmountWithTax(const IzvBDocsOrder& theBDocOrder) const {
  double sum = 0;
  if (!theBDocOrder) return sum;
  for (int i = 0; i < theBDocOrder.GetLineCount(); ++i) sum += theBDocOrder.GetLine(i).GetLineExtensionAmount();
  return sum;
}

// ---- the import

void TBDOCzvDataService::InsertBDocOrder(const IzvBDocsOrder& theBDocOrder, int32_t theMessageLedgerRecId) {
  // The whole import is one transaction: head and lines are stored together or not at all. The
  // rollback is set up right after the start, so an exception thrown anywhere below undoes what
  // was written.
  fDb.StartTransaction();
  TzvTableState undo;
  undo.OnExit([&] { fDb.Rollback(); });
  HoldMessageOfDocument(fDb, theMessageLedgerRecId);
  _TTableSoHead head(&fDb);
  head.SetWorkingSalesType(_cbSOBackOrder);
  head.Open();
  _TTableSoLine lines(&fDb);
  lines.Open();
  // Ties the lines to the head. Nothing further down sets an order number on a line, so the lines
  // depend on this link to belong to the new order.
  lines.ActiveMaster(&head);
  TBDocsOrderHelper helper(fDb);
  const IBDocsOrderBuyerParty buyer = theBDocOrder.GetBuyerParty();

  // Only a customer's order is taken: an unknown sender gets no sales order.
  const std::string buyerId = _BOff_(buyer.GetID());
  // The trimmed buyer ID comes first and the alternative ID only stands in for a blank one. The
  // next step replaces either when the ID is too long for a customer number: a 13-character ID is
  // looked up, a 10-character one is used as it is.
  std::string customer = !buyerId.empty() ? buyerId : _BOff_(buyer.GetAlternativeID());
  if (Utf8Length(buyer.GetID()) > static_cast<size_t>(kCustomerIdMaxLength)) customer = GetCustomerFromCustomId(buyer.GetID());
  if (customer.empty() || !zv::CustomerExists(fDb, customer, false))
    throw Exception(zvFormatString("Error inserting salesorder, customer with id : %s does not exist.",
                                   {customer.empty() ? buyer.GetAlternativeID() : customer}, 3043186));

  // Shared by head and lines: it takes the received texts together with the UBL element they came
  // from, and is asked for one notice after the last line.
  TReceivedTexts texts;
  head.Insert();
  SOHeadObject& h = head.Obj();
  h.UBLCreated->SetAsBoolean(true);
  h.SalesType->SetAsInteger(_cbSOBackOrder);
  h.Origin->SetAsInteger(_cbInvoiceOriginUBLOrder);
  h.OriginRecordId->SetAsInteger(theMessageLedgerRecId);
  // Set ahead of the currency, address and warehouse, so that the order's own values are the last
  // ones written to those fields.
  h.Customer->SetAsString(customer);
  const uint32_t issued = BDocsDateToPacked(theBDocOrder.GetIssueDate());
  // The issue date serves as both invoice date and customer order date; the created date is the
  // time of the import.
  h.InvoiceDate->SetAsInteger(static_cast<int32_t>(issued));
  h.CustomerOrderDate->SetAsInteger(static_cast<int32_t>(issued));
  h.CreatedDate->SetAsDateTime(LocalNow());
  h.CurrencyCode->SetAsString(theBDocOrder.GetDocumentCurrencyCode());
  h.CustomerOrderNo->SetAsString(theBDocOrder.GetID());
  texts.Set(*h.CAddress1, buyer.GetStreetName(), "cac:PostalAddress/cbc:StreetName");
  h.CZipCode->SetAsString(buyer.GetPostalZone());
  h.CCountryCode->SetAsString(buyer.GetCountryCode());
  h.Warehouse->SetAsString(GetDefaultWareHouse(fDb));
  texts.Set(*h.CContactName, buyer.GetContactName(), "cac:Contact/cbc:Name");
  texts.Set(*h.CAddress2, buyer.GetAdditionalStreetName(), "cac:PostalAddress/cbc:AdditionalStreetName");
  h.RequestedDeliveryDate->SetAsInteger(
      static_cast<int32_t>(BDocsDateToPacked(theBDocOrder.GetDelivery().GetRequestedDeliveryDate())));

  ARCustomerObject& c = head.GetCustomerObj();
  // An item receiver is sought only if the customer uses them and the order carries the marker,
  // compared without regard to case or outer blanks.
  if (c.UseItemReceiver->AsBoolean() && Folded(buyer.GetReceiverMarker()) == "ZZZ") {
    const std::string wanted = Folded(buyer.GetAccountingCost());
    _TTableARItemReceiver receivers(&fDb);
    receivers.SetOpenMode(omREADONLY);
    receivers.Open();
    TzvTableState state(receivers);
    // The same customer at both ends limits the loop to this customer's receivers.
    state.Index(_TTableARItemReceiver::kByCustomerNumber).Range({Variant(customer)}, {Variant(customer)});
    for (receivers.First(); !receivers.Eof(); receivers.Next()) {
      ARItemReceiverObject& r = receivers.Obj();
      // Only department receivers count, and their accounting cost must equal the order's after
      // folding, so "Sales " matches "SALES". The first match is copied and ends the search;
      // without one the receiver fields of the head aren't touched here.
      if (r.AccountingCostType->AsInteger() != _cbAccountingCostTypeDepartment ||
          Folded(r.AccountingCost->AsString()) != wanted)
        continue;
      h.ItemReceiver->SetAsString(r.Number->AsString());
      h.IRName->SetAsString(r.Name->AsString());
      h.IRAddress1->SetAsString(r.Address1->AsString());
      h.IRAddress2->SetAsString(r.Address2->AsString());
      h.IRAddress3->SetAsString(r.Address3->AsString());
      h.IRAddress4->SetAsString(r.Address4->AsString());
      h.IRZipCode->SetAsString(r.ZipCode->AsString());
      h.IRCountryCode->SetAsString(r.CountryCode->AsString());
      break;
    }
  }
  if (h.Warehouse->AsString().empty()) h.Warehouse->SetAsString(kDefaultWarehouse);
  // Posted before the first line is inserted, so that the lines have a stored head to belong to.
  head.Post();

  for (int i = 0; i < theBDocOrder.GetLineCount(); ++i) {
    const IzvBDocsOrderLine line = theBDocOrder.GetLine(i);
    const std::string itemCode = line.GetSellersItemID();
    // One unknown item rejects the whole order: if the third line fails, the exception also rolls
    // back the head and the two lines already posted.
    if (!ItemCodeExists(fDb, itemCode, false))
      throw Exception(zvFormatString("Error inserting salesorder, item with id : %s does not exist.", {itemCode}, 3043185));
    lines.Insert();
    SOLineObject& l = lines.Obj();
    l.OrderLineId->SetAsInteger(StrToInt(line.GetID()));
    l.ItemCode->SetAsString(itemCode);
    l.Quantity->SetAsFloat(line.GetQuantity());
    // The item's own description takes precedence; the name in the order is used only when the
    // item has none.
    const std::string description = ItemDescription(fDb, itemCode);
    if (description.empty())
      texts.Set(*l.ItemDescription, line.GetItemName(), "cac:Item/cbc:Name");
    else
      l.ItemDescription->SetAsString(description);
    l.OrderedQuantity->SetAsFloat(line.GetQuantity());
    std::string barCode = line.GetStandardItemID();
    // Without a bar code in the order, the item's own is used if it has exactly one. With two or
    // more nothing tells which was meant, so the field stays empty, as it does with none.
    if (_BOff_(barCode).empty()) {
      const std::vector<std::string> codes = GetBarcodeList(fDb, itemCode);
      barCode = codes.size() == 1 ? codes.front() : std::string();
    }
    // The order's own code is kept as received: a typed bar code that is not the item's would be
    // cleared by the line.
    lines.AssignValueNoChangeEvent(l.BarCode, Variant(barCode));
    // Follows the item code because that item's unit is the fallback when no unit carries the
    // received UBL code.
    l.UnitCode->SetAsString(helper.GetUnitCodeFromUBLUnitCode(line.GetUnitCode(), l.ItemCode->AsString()));
    lines.Post();
  }
  if (const std::string notice = texts.Notice(_BOff_(theBDocOrder.GetID())); !notice.empty())
    Log(notice, _cbzvAttention, theMessageLedgerRecId, "");
  // Changes are kept only after the commit has returned; if the commit throws, the rollback is
  // still in place.
  fDb.Commit();
  undo.KeepChanges();
}

}  // namespace zv
