// A received UBL order as a sales order: the order model, the units in the system's words, and the
// import, which takes only a customer's order with known items and keeps nothing of a bad one.
#include <gtest/gtest.h>

#include <string>

#include "edocs/bdoc_data_service.h"
#include "edocs/bdoc_order_model.h"
#include "edocs/bdocs_service.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/in/in_items.h"
#include "tables/in/unit_tables.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// An order of buyer `buyer` with the lines given as raw order-line XML.
std::string Order(const std::string& buyer, const std::string& lines, const std::string& address = "") {
  // Everything but the buyer, the extra address elements and the lines is fixed, so tests can
  // count on order number P-77 and the date 2026-12-01. The address text goes inside
  // PostalAddress, after the postal code. The arguments are pasted in without escaping and must be
  // valid XML themselves.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<Order xmlns="urn:oasis:names:specification:ubl:schema:xsd:Order-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:ID>P-77</cbc:ID><cbc:IssueDate>2026-12-01</cbc:IssueDate>
  <cbc:Note>Afhendist á lager.</cbc:Note><cbc:DocumentCurrencyCode>ISK</cbc:DocumentCurrencyCode>
  <cac:BuyerCustomerParty><cac:Party>
    <cac:PartyIdentification><cbc:ID>)" +
         buyer + R"(</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Vörðuhús hf.</cbc:Name></cac:PartyName>
    <cac:PostalAddress><cbc:StreetName>Höfn 1</cbc:StreetName><cbc:PostalZone>220</cbc:PostalZone>)" +
         address + R"(</cac:PostalAddress>
  </cac:Party></cac:BuyerCustomerParty>
  <cac:SellerSupplierParty><cac:Party>
    <cac:PartyIdentification><cbc:ID>550101-2039</cbc:ID></cac:PartyIdentification>
    <cac:PartyName><cbc:Name>Seljandi ehf.</cbc:Name></cac:PartyName></cac:Party></cac:SellerSupplierParty>
)" + lines + "</Order>\n";
}

std::string OrderLine(const std::string& id, const std::string& item, const std::string& unit, double quantity,
                 const std::string& barCode = "") {
  // The quantity is written with six decimals (3 becomes 3.000000) and the line amount is 500
  // whatever the quantity. The id is text, so a test can give one that isn't a number, and an
  // empty bar code leaves its element out altogether.
  return "<cac:OrderLine><cac:LineItem><cbc:ID>" + id + "</cbc:ID><cbc:Quantity unitCode=\"" + unit + "\">" +
         std::to_string(quantity) + "</cbc:Quantity><cbc:LineExtensionAmount currencyID=\"ISK\">500</cbc:LineExtensionAmount>" +
         "<cac:Item><cbc:Name>Vara " + item + "</cbc:Name><cac:SellersItemIdentification><cbc:ID>" + item +
         "</cbc:ID></cac:SellersItemIdentification>" +
         (barCode.empty() ? "" : "<cac:StandardItemIdentification><cbc:ID>" + barCode + "</cbc:ID></cac:StandardItemIdentification>") +
         "</cac:Item></cac:LineItem></cac:OrderLine>\n";
}

// Builds the little an order import looks up: a customer with a receiver, a warehouse, a unit and
// two items. The orders in the tests succeed or fail by what they name outside this set.
class ReceivedOrder : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    service_ = std::make_unique<TBDOCzvDataService>(*db_);
    Write<_TTableARCustomer>([](ARCustomerObject& o) {
      o.Number->SetAsString("6901012980");
      o.UseItemReceiver->SetAsBoolean(true);
    });
    // Belongs to the customer above and is found through AccountingCost: the order's department
    // text deild 7 has to lead to receiver R2 although the case differs.
    Write<_TTableARItemReceiver>([](ARItemReceiverObject& o) {
      o.Customer->SetAsString("6901012980");
      o.Number->SetAsString("R2");
      o.Name->SetAsString("Lager norður");
      o.AccountingCost->SetAsString("Deild 7");
      o.AccountingCostType->SetAsInteger(1);
    });
    Write<_TTableInWarehouse>([](InWarehouseObject& o) { o.Code->SetAsString("BG1"); });
    // STK carries the UBL code EA, while the items below have KAS as their own unit. The unit on
    // an imported line thus shows whether it came from the code or from the item.
    Write<_TTableInUnits>([](InUnitsObject& o) {
      o.Code->SetAsString("STK");
      o.UBLUnit->SetAsString("EA");
    });
    for (const char* code : {"A1", "B2"})
      Write<_TTableINItems>([&](InItemObject& o) {
        o.ItemCode->SetAsString(code);
        o.Description->SetAsString(std::string("Lýsing ") + code);
        o.UnitCode->SetAsString("KAS");
      });
  }
  void TearDown() override {
    // Released before the base TearDown, as the service was built on the database of the
    // installation.
    service_.reset();
    InstallationTest::TearDown();
  }
  template <class T, class Fill>
  void Write(Fill fill) {
    // Writes one record: fill runs between Insert and Post, while the new record can be edited,
    // and so it must not post by itself.
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t.Obj());
    t.Post();
  }
  // Takes a temporary table and opens it here, so the count always comes from a fresh reading and
  // not from a cursor opened before the import.
  int Count(TzvTable&& t) {
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }
  // A received message in the ledger: the document an import makes of it names it as its origin.
  int32_t Message() {
    _TTableGeUBLHead messages(db_.get());
    messages.Open();
    messages.Insert();
    // The counter gives each message in a test an id of its own. The record id is read after Post,
    // when the record is stored.
    messages.Obj().MessageId->SetAsString("msg-" + std::to_string(++messageCount_));
    messages.Post();
    return messages.Obj().RecordId->AsInteger();
  }
  int messageCount_ = 0;
  // The import's error, empty when it stored the order (of the message `message`, else of a new one).
  std::string Import(const std::string& xml, int32_t message = 0) {
    try {
      // Kept before the import runs, so that a test can compare the stored order's origin with it.
      // A record id of 0 stands for no message given and makes a new one.
      lastMessage_ = message != 0 ? message : Message();
      service_->InsertBDocOrder(TBDocsService().ConvertOrderToRmIObj(xml), lastMessage_);
      return {};
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  std::unique_ptr<TBDOCzvDataService> service_;
  int32_t lastMessage_ = 0;
};

// Reads an order into the model and compares it with the XML field by field, then tries the helper
// that the import uses for units and amounts.
TEST_F(ReceivedOrder, TheModelHoldsWhatTheOrderSays) {
  const auto order = TBDocsService().ConvertOrderToRmObj(Order("6901012980", OrderLine("1", "A1", "EA", 3, "569")));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->ID.Value, "P-77");
  EXPECT_EQ(order->UBLVersionID.Value, "2.1");
  EXPECT_EQ(order->DocumentCurrencyCode.Value, "ISK");
  EXPECT_EQ(order->NoteList, std::vector<std::string>{"Afhendist á lager."});
  EXPECT_EQ(order->SellerSupplierParty.Party.PartyNameList, std::vector<std::string>{"Seljandi ehf."});
  ASSERT_EQ(order->BuyerCustomerParty.Party.PartyIdentificationList.size(), 1u);
  EXPECT_EQ(order->BuyerCustomerParty.Party.PartyIdentificationList[0].Value, "6901012980");
  EXPECT_EQ(order->BuyerCustomerParty.Party.PostalAddress.PostalZone, "220");
  ASSERT_EQ(order->OrderLineList.size(), 1u);
  const TLineItem& line = order->OrderLineList[0].LineItem;
  EXPECT_EQ(line.ID.Value, "1");
  EXPECT_EQ(line.Quantity.UnitCode, "EA");
  EXPECT_EQ(line.Quantity.Value, 3);
  EXPECT_EQ(line.LineExtensionAmount.Value, 500);
  EXPECT_EQ(line.Item.SellersItemIdentification.ID.Value, "A1");
  EXPECT_EQ(line.Item.StandardItemIdentification.ID.Value, "569");
  // An order object with nothing behind it gives no model, so callers have to check for null
  // before using the result.
  EXPECT_EQ(TBDocOrderRowMapper().MapRowBDocs(IzvBDocsOrder()), nullptr);
  // Units: the unit carrying the UBL code, else the item's own unit, else none.
  TBDocsOrderHelper helper(*db_);
  // The three steps in turn: EA is found on unit STK, XX is on no unit and falls back to the
  // item's KAS, and with the unknown item ZZ there is nothing left to fall back to.
  EXPECT_EQ(helper.GetUnitCodeFromUBLUnitCode("EA", "A1"), "STK");
  EXPECT_EQ(helper.GetUnitCodeFromUBLUnitCode("XX", "A1"), "KAS");
  EXPECT_EQ(helper.GetUnitCodeFromUBLUnitCode("XX", "ZZ"), "");
  // Two lines of 500 make 1000. The quantities 3 and 1 play no part, since the line amount already
  // covers the whole line, and the order states no tax.
  EXPECT_EQ(helper.GetLineNettoAmountWithTax(TBDocsService().ConvertOrderToRmIObj(
                Order("6901012980", OrderLine("1", "A1", "EA", 3) + OrderLine("2", "B2", "EA", 1)))),
            1000);
}

// A received order reaches the model only from the reader's order object: the row mapper's other
// forms give no order and write nothing, and no model is turned back into UBL text.
TEST_F(ReceivedOrder, TheModelComesOnlyFromTheReadersOrder) {
  const std::unique_ptr<TBDOCOrder> order =
      TBDocsService().ConvertOrderToRmObj(Order("6901012980", OrderLine("1", "A1", "EA", 3, "569")));
  ASSERT_NE(order, nullptr);
  // What nothing fills stays empty, and the aggregates a new order holds are there.
  EXPECT_EQ(order->AccountingCustomerParty, nullptr);
  EXPECT_EQ(order->PaymentMeans, nullptr);
  EXPECT_TRUE(order->TaxTotalList.empty());
  EXPECT_EQ(order->OrderLineList.at(0).LineItem.Item.BuyersItemIdentification, nullptr);
  EXPECT_TRUE(order->SellerSupplierParty.Party.PostalAddress.StreetName.empty());
  EXPECT_EQ(TBDocsService().ConvertRmOrderToXml(*order, "urn:fdc:peppol.eu:poacc:trns:order:3"), "");
  const TBDocOrderRowMapper mapper;
  // The calls go through the interface, the way generic code would reach the mapper.
  const IRowMapper<TBDOCOrder>& rows = mapper;
  _TTableSoHead head(db_.get());
  head.Open();
  EXPECT_EQ(rows.MapRow(head), nullptr);
  EXPECT_EQ(rows.MapJsonToRmObj("{\"ID\":\"P-77\"}"), nullptr);
  EXPECT_EQ(rows.MapXMLToRmObj("<Order/>"), nullptr);
  // The two targets start with text because they end differently: the JSON call leaves its string
  // as it was, while the XML call empties it.
  std::string json = "kept", xml = "<Order/>";
  rows.MapRowToJson(*order, json);
  rows.MapRowToXML(*order, xml);
  EXPECT_EQ(json, "kept");
  EXPECT_EQ(xml, "");
}

TEST_F(ReceivedOrder, ACustomersOrderBecomesABackOrderWithItsLines) {
  // The first element matches no receiver and the second matches Deild 7 apart from case, so R2
  // can have been found by the department alone.
  const std::string address = "<cbc:MarkAttention>zzz</cbc:MarkAttention><cbc:Department>deild 7</cbc:Department>";
  // The buyer's id has blanks around it, which must be trimmed before the customer is looked up.
  // The second line has a unit code that no unit carries and no bar code, to show the fallback on
  // a stored line.
  ASSERT_EQ(Import(Order(" 6901012980 ", OrderLine("1", "A1", "EA", 3, "569") + OrderLine("2", "B2", "XX", 2), address)), "");
  _TTableSoHead head(db_.get());
  head.Open();
  // Relies on the imported head being last in the table's order.
  head.Last();
  SOHeadObject& h = head.Obj();
  EXPECT_EQ(h.SalesType->AsInteger(), 1);
  EXPECT_EQ(h.Origin->AsInteger(), 15);
  EXPECT_EQ(h.OriginRecordId->AsInteger(), lastMessage_);
  EXPECT_TRUE(h.UBLCreated->AsBoolean());
  EXPECT_EQ(_BOff_(h.Customer->AsString()), "6901012980");  // kept right-justified
  EXPECT_EQ(h.CustomerOrderNo->AsString(), "P-77");
  EXPECT_EQ(h.InvoiceDate->AsInteger(), static_cast<int32_t>(PackDate(2026, 12, 1)));
  EXPECT_EQ(h.CAddress1->AsString(), "Höfn 1");
  EXPECT_EQ(h.ItemReceiver->AsString(), "R2");  // the department's receiver, case and blanks aside
  EXPECT_EQ(h.IRName->AsString(), "Lager norður");
  EXPECT_FALSE(h.Warehouse->AsString().empty());
  _TTableSoLine lines(db_.get());
  lines.Open();
  // Ties the lines to the head's current record, so the loop sees the lines of this order and no
  // others.
  lines.ActiveMaster(&head);
  struct Want {
    int32_t OrderLineId;
    const char* Item;
    const char* Unit;
    const char* BarCode;
    double Quantity;
  } wanted[] = {{1, "A1", "STK", "569", 3}, {2, "B2", "KAS", "", 2}};
  int i = 0;
  for (lines.First(); !lines.Eof(); lines.Next(), ++i) {
    // Stops at a third line before wanted is read past its end; the count after the loop catches a
    // missing one.
    ASSERT_LT(i, 2);
    SOLineObject& l = lines.Obj();
    EXPECT_EQ(l.OrderLineId->AsInteger(), wanted[i].OrderLineId);
    EXPECT_EQ(l.ItemCode->AsString(), wanted[i].Item);
    EXPECT_EQ(l.UnitCode->AsString(), wanted[i].Unit);
    EXPECT_EQ(l.BarCode->AsString(), wanted[i].BarCode);
    EXPECT_EQ(l.Quantity->AsFloat(), wanted[i].Quantity);
    EXPECT_EQ(l.OrderedQuantity->AsFloat(), wanted[i].Quantity);
    // The description comes from the item register: the XML calls the item Vara A1, the line says
    // Lýsing A1.
    EXPECT_EQ(l.ItemDescription->AsString(), std::string("Lýsing ") + wanted[i].Item);
  }
  EXPECT_EQ(i, 2);
}

TEST_F(ReceivedOrder, ABadOrderLeavesNothing) {
  // Counted beforehand and compared afterwards, so the test doesn't depend on the tables being
  // empty at the start.
  const int heads = Count(_TTableSoHead(db_.get()));
  const int lines = Count(_TTableSoLine(db_.get()));
  // The faults lie at different depths: an unknown customer, an unknown item on the second line,
  // and a second line id that is no whole number. In the last two the first line is good, so a
  // head or line already written has to be taken back.
  struct Case {
    std::string Xml;
    const char* Error;
  } cases[] = {
      // No sales order for a sender who is no customer.
      {Order("5501012039", OrderLine("1", "A1", "EA", 1)),
       "Error inserting salesorder, customer with id : 5501012039 does not exist."},
      {Order("6901012980", OrderLine("1", "A1", "EA", 1) + OrderLine("2", "QQ", "EA", 1)),
       "Error inserting salesorder, item with id : QQ does not exist."},
      {Order("6901012980", OrderLine("1", "A1", "EA", 1) + OrderLine("x2", "B2", "EA", 1)), "'x2' er ekki heil tala"},
  };
  for (const Case& c : cases) {
    const std::string error = Import(c.Xml);
    // Looks for the expected text within the error, which may have more around it.
    EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    EXPECT_EQ(Count(_TTableSoHead(db_.get())), heads) << c.Error;
    EXPECT_EQ(Count(_TTableSoLine(db_.get())), lines) << c.Error;
  }
  // An order without lines makes the head alone.
  EXPECT_EQ(Import(Order("6901012980", "")), "");
  // One more head than before also shows that the failed attempts didn't keep the next import from
  // working.
  EXPECT_EQ(Count(_TTableSoHead(db_.get())), heads + 1);
}

// The message an order is made of is held while the order is written: a message another user has
// deleted makes no order that names it (its delete refuses while one does).
TEST_F(ReceivedOrder, AnOrderOfAMessageThatIsGoneIsRefusedAndLeavesNothing) {
  // A real message is made and then deleted, so the import is handed an id that did exist, as when
  // another user deletes the message in the meantime. The inner block closes that table before the
  // import starts.
  const int32_t message = Message();
  {
    _TTableGeUBLHead messages(db_.get());
    messages.Open();
    ASSERT_TRUE(messages.Findkey({Variant(message)}));
    messages.Delete();
  }
  const int heads = Count(_TTableSoHead(db_.get()));
  // The order itself is good and would import with a live message, so the refusal can come just
  // from the missing one. The whole text is compared, not a part of it.
  EXPECT_EQ(Import(Order("6901012980", OrderLine("1", "A1", "EA", 3, "569")), message),
            "Skjalinu hefur verið eytt af öðrum notanda.");
  EXPECT_EQ(Count(_TTableSoHead(db_.get())), heads);
}

}  // namespace
}  // namespace zv
