// Services on whole sales documents as the sales screens call them: a back order delivered by an
// invoice, a document copied (as a credit note too), a delivery line split off, the setters and
// the recurring-order groups.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/message_boxes.h"
#include "foundation/packed_dates.h"
#include "lookups/general_lookups.h"
#include "tables/ge/ge_groups.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/memo_tables.h"
#include "tables/in/item_warehouse.h"
#include "tables/in/warehouses.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_document_services.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ip/pricing_fixture.h"

namespace zv::testing {
namespace {

class SoDocumentServicesTest : public PricingTest {
protected:
  void SetUp() override {
    PricingTest::SetUp();
    {
      _TTableInWarehouse w(db_.get());
      w.Open();
      w.Insert();
      w.Obj().Code->SetAsString("BG1");
      w.Post();
    }
    VatCode("S", 24);
    Customer("100", "", 0);
    for (const char* code : {"A1", "B2"})
      Item(code, [](InItemObject& o) {
        o.CostPrice->SetAsFloat(40);
        o.UnitPrice1->SetAsFloat(100);
        o.NegativeInventory->SetAsBoolean(true);
      });
  }
  struct Line {
    const char* Item;
    double Quantity;
  };
  // A stored open document of the type for customer 100; answers its RecordId.
  int32_t Document(int32_t salesType, const std::vector<Line>& lines, const char* project = "") {
    if (!head_) {
      head_ = std::make_unique<_TTableSoHead>(db_.get());
      detail_ = std::make_unique<_TTableSoLine>(db_.get());
      head_->Open();
      detail_->Open();
      head_->ActiveDetail(detail_.get());
    }
    _TTableSoHead& head = *head_;
    _TTableSoLine& detail = *detail_;
    head.SetWorkingSalesType(static_cast<uint8_t>(salesType));
    head.Insert();
    head.Obj().SalesType->SetAsInteger(salesType);
    head.Obj().Customer->SetAsString("100");
    head.Obj().InvoiceDate->SetAsDate(PackDate(2024, 3, 15));
    head.Obj().ProjectNumber->SetAsString(project);
    head.Post();
    for (const Line& l : lines) {
      detail.Insert();
      SOLineObject& o = detail.Obj();
      o.ItemCode->SetAsString(l.Item);
      o.Quantity->SetAsFloat(l.Quantity);
      o.CostPrice->SetAsFloat(40);
      o.UnitPrice->SetAsFloat(100);
      o.NetAmount->SetAsFloat(100 * l.Quantity);
      detail.Post();
    }
    return head.Obj().RecordId->AsInteger();
  }
  int32_t NumberOf(int32_t headId) {
    _TTableSoHead head(db_.get());
    head.Open();
    return head.Findkey({Variant(headId)}) ? head.Obj().InvoiceNumber->AsInteger() : -1;
  }
  template <class Lines>
  std::vector<double> Quantities(int32_t headId) {
    Lines lines(db_.get());
    lines.IsStandalone = true;
    lines.Open();
    lines.SetRange({Variant(headId)});
    std::vector<double> out;
    for (lines.First(); !lines.Eof(); lines.Next()) out.push_back(lines.Obj().Quantity->AsFloat());
    return out;
  }
  // Quantities of the posted back-order lines of every posted back-order head.
  std::vector<double> PostedBackOrder() {
    _TTableSOPostedLineBQ lines(db_.get());
    lines.IsStandalone = true;
    lines.Open();
    std::vector<double> out;
    for (lines.First(); !lines.Eof(); lines.Next()) out.push_back(lines.Obj().Quantity->AsFloat());
    return out;
  }
  bool HeadExists(int32_t headId) { return NumberOf(headId) != -1; }
  void TearDown() override {
    detail_.reset();
    head_.reset();
    PricingTest::TearDown();
  }

  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> detail_;
};

// Each invoice line meets the order's lines of its item in order, each taking what is left of it:
// before, every match took the whole invoice quantity, so 7 delivered 10 of two lines of 5.
TEST_F(SoDocumentServicesTest, AnInvoiceDeliversABackOrderOnceAndAnEmptiedOrderGoes) {
  struct Case {
    std::vector<Line> Order;
    double Invoiced;
    std::vector<double> Left, Posted;
  };
  const Case cases[] = {
      {{{"A1", 10}}, 4, {6}, {4}},
      {{{"A1", 10}}, 9.995, {}, {10}},  // within 0.01 counts as all
      {{{"A1", 10}}, 12, {}, {10}},
      {{{"A1", 5}, {"B2", 3}, {"A1", 5}}, 7, {3, 3}, {5, 2}},
  };
  for (const Case& c : cases) {
    const int32_t order = Document(1, c.Order);
    const int32_t invoice = Document(0, {{"A1", c.Invoiced}});
    const size_t postedBefore = PostedBackOrder().size();
    DoSoUpdateBackorderFromSalesOrder(*db_, NumberOf(order), invoice);
    EXPECT_EQ(Quantities<_TTableSoLine>(order), c.Left) << c.Invoiced;
    std::vector<double> posted = PostedBackOrder();
    posted.erase(posted.begin(), posted.begin() + static_cast<long>(postedBefore));
    EXPECT_EQ(posted, c.Posted) << c.Invoiced;
    EXPECT_EQ(HeadExists(order), !c.Left.empty()) << c.Invoiced;
  }
  // Neither an unknown order nor a document that is not an invoice changes anything.
  const int32_t order = Document(1, {{"A1", 2}});
  DoSoUpdateBackorderFromSalesOrder(*db_, NumberOf(order), Document(2, {{"A1", 2}}));
  DoSoUpdateBackorderFromSalesOrder(*db_, 999999, Document(0, {{"A1", 2}}));
  EXPECT_EQ(Quantities<_TTableSoLine>(order), std::vector<double>{2});
}

// A failure half-way (here B2's stock row gone) undoes what was moved before it: the service runs
// in a transaction of its own, nested in the caller's.
TEST_F(SoDocumentServicesTest, ABackOrderDeliveryThatFailsHalfWayLeavesTheOrderAsItWas) {
  const int32_t order = Document(1, {{"A1", 5}, {"B2", 5}});
  const int32_t invoice = Document(0, {{"A1", 5}, {"B2", 5}});
  {
    _TTableInItemWarehouse w(db_.get());
    w.Open();
    w.SetIndexNumber(1);
    w.SetRange({Variant("B2")});
    for (w.First(); !w.Eof();) w.Delete();
  }
  EXPECT_THROW(DoSoUpdateBackorderFromSalesOrder(*db_, NumberOf(order), invoice), Exception);
  EXPECT_EQ(Quantities<_TTableSoLine>(order), (std::vector<double>{5, 5}));
  EXPECT_TRUE(PostedBackOrder().empty());
}

// Two users invoicing two lines of one back order at the same moment, each line delivered whole:
// what each delivers is written under one posted back order of the order's number, never two.
TEST_F(SoDocumentServicesTest, TwoUsersDeliveringOneBackOrderAtOnceWriteOnePostedBackOrder) {
  int32_t number = 0, invoices[2] = {};
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "back-orders", TwoUserRounds(1),
      {.Prepare =
           [&](int) {
             number = NumberOf(Document(1, {{"A1", 10}, {"B2", 10}}));
             invoices[0] = Document(0, {{"A1", 10}});
             invoices[1] = Document(0, {{"B2", 10}});
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               together();
               DoSoUpdateBackorderFromSalesOrder(*db, number, invoices[station]);
               return 0;
             } catch (const std::exception& e) {
               std::fprintf(stderr, "station %d, round %d: %s\n", station, round, e.what());
               return 3;
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             _TTableSoPostedHeadBQ heads(db_.get());
             heads.Open();
             int made = 0;
             std::vector<double> delivered;
             for (heads.First(); !heads.Eof(); heads.Next()) {
               if (heads.Obj().InvoiceNumber->AsInteger() != number) continue;
               ++made;
               std::vector<double> lines = Quantities<_TTableSOPostedLineBQ>(heads.Obj().RecordId->AsInteger());
               delivered.insert(delivered.end(), lines.begin(), lines.end());
             }
             if (first == 0 && second == 0 && made == 1 && delivered == std::vector<double>{10, 10}) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " posted back orders of " + std::to_string(delivered.size()) + " lines";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// Two users linking the recurring-order groups at once: the group a head names is made once.
TEST_F(SoDocumentServicesTest, TwoUsersLinkingRecurringOrderGroupsAtOnceMakeEachGroupOnce) {
  std::string group;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "recurring-groups", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             group = "HOPUR" + std::to_string(round);
             _TTableSoHead heads(db_.get());
             heads.Open();
             ASSERT_TRUE(heads.Findkey({Variant(Document(1, {{"A1", 1}}))}));
             heads.Edit();
             heads.Obj().RecurringOrderGroup->SetAsString(group);
             heads.Post();
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               together();
               LinkGEGroupsAndRecurringOrders(*db);
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             _TTableGeGroups groups(db_.get());
             const int made = CountStored(groups, [&](auto& t) {
               return t.Obj().GroupType->AsInteger() == 10 && t.Obj().Group->AsString() == group;
             });
             if (first == 0 && second == 0 && made == 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " groups made";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// Two users selling the last of an item at once, each line past the stock check before the other
// wrote: the check is asked again at the write, so one sale is taken and the other refused in the
// check's words, and the stock never goes below nothing.
TEST_F(SoDocumentServicesTest, TwoUsersSellingTheLastOfAnItemAtOnceSellItOnce) {
  std::string item;
  int32_t heads[2] = {};
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "last-item", TwoUserRounds(),
      {.Prepare =
           [&](int round) {
             item = "S" + std::to_string(round);
             Item(item.c_str(), [](InItemObject& o) { o.NegativeInventory->SetAsBoolean(false); });
             _TTableInItemWarehouse w(db_.get());
             w.Open();
             w.SetIndexNumber(1);
             w.SetRange({Variant(item)});
             w.First();
             if (w.Eof()) {
               w.Insert();
               w.FieldByNameZv("ItemCode")->SetAsString(item);
               w.FieldByNameZv("Warehouse")->SetAsString("BG1");
             } else {
               w.Edit();
             }
             w.FieldByNameZv("Quantity")->SetAsFloat(1);
             w.Post();
             for (int32_t& h : heads) h = Document(0, {});
           },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableSoHead head(db.get());
               _TTableSoLine line(db.get());
               head.Open();
               line.Open();
               head.ActiveDetail(&line);
               if (!head.Findkey({Variant(heads[station])})) return 3;
               line.Insert();
               line.Obj().ItemCode->SetAsString(item);
               line.Obj().Warehouse->SetAsString("BG1");
               line.Obj().Quantity->SetAsFloat(1);
               std::string message;
               bool warning = false;
               if (!line.CheckLineQuantity(message, warning, false)) return 3;
               together();
               line.Post();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "Ekki er til nægjanlegt magn á lager", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             _TTableSoLine lines(db_.get());
             lines.IsStandalone = true;
             const int sold = CountStored(lines, [&](auto& t) { return t.Obj().ItemCode->AsString() == item; });
             return OneTakenOneRefused(first, second, sold, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// A document's texts are copied on the connection that copies the document, inside its
// transaction: copied through another connection of the process they stayed when the copy was
// rolled back (and, in another company, landed there).
TEST_F(SoDocumentServicesTest, TheTextsOfACopyGoWithTheCopysConnectionAndItsRollback) {
  auto memoRows = [&] {
    _TTableGEMemo memos(db_.get());
    memos.Open();
    return memos.RecordCount();
  };
  struct Case {
    const char* Name;
    std::function<void(TzvDefaultDatabase&, int32_t order, int32_t invoice)> Copy;
  };
  const Case cases[] = {
      {"copy", [](TzvDefaultDatabase& db, int32_t, int32_t invoice) { CopySoHead(db, invoice, false, false, nullptr, -1, true); }},
      {"back order",
       [this](TzvDefaultDatabase& db, int32_t order, int32_t invoice) {
         DoSoUpdateBackorderFromSalesOrder(db, NumberOf(order), invoice);
       }},
  };
  for (const Case& c : cases) {
    const int32_t order = Document(1, {{"A1", 10}});
    const int32_t invoice = Document(0, {{"A1", 10}});
    InsertUpdateGeMemo(*db_, head_->TableID(), order, 300, 0, "Texti pöntunar", 0);
    InsertUpdateGeMemo(*db_, head_->TableID(), invoice, 300, 0, "Texti reiknings", 0);
    InsertUpdateGeMemo(*db_, detail_->TableID(), invoice, 1, 0, "Texti línu", 0);
    const int64_t before = memoRows();
    auto other = Connect("anna");
    other->StartTransaction();
    c.Copy(*other, order, invoice);
    other->Rollback();
    EXPECT_EQ(memoRows(), before) << c.Name;
  }
}

TEST_F(SoDocumentServicesTest, ACreditCopyNegatesTheSourceAndAProjectCreditNeedsAProjectInvoice) {
  const int32_t source = Document(0, {{"A1", 2}, {"B2", 1}});
  _TTableSoHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(source)}));
  const double total = heads.Obj().NetAmount->AsFloat();
  const int32_t number = heads.Obj().InvoiceNumber->AsInteger();
  heads.Edit();
  heads.Obj().RecurringOrderGroup->SetAsString("HOPUR");
  heads.Post();

  const int32_t copy = CopySoHead(*db_, source, false, true, nullptr, -1, true);
  ASSERT_NE(copy, 0);
  ASSERT_TRUE(heads.Findkey({Variant(copy)}));
  EXPECT_DOUBLE_EQ(heads.Obj().NetAmount->AsFloat(), -total);
  EXPECT_EQ(heads.Obj().RefCreditInvoiceNumber->AsInteger(), number);
  EXPECT_EQ(heads.Obj().RecurringOrderGroup->AsString(), "");
  EXPECT_EQ(heads.Obj().InvoiceDate->AsInteger(), static_cast<int32_t>(MachineDate()));
  EXPECT_EQ(Quantities<_TTableSoLine>(copy), (std::vector<double>{-2, -1}));

  // A plain copy keeps the sign; an unknown head copies nothing.
  TUpdateSoFieldClass update;
  update.InvoiceDate = PackDate(2024, 4, 1);
  const int32_t plain = CopySoHead(*db_, source, false, false, &update, -1, true);
  ASSERT_TRUE(heads.Findkey({Variant(plain)}));
  EXPECT_EQ(heads.Obj().InvoiceDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 4, 1)));
  EXPECT_EQ(Quantities<_TTableSoLine>(plain), (std::vector<double>{2, 1}));
  EXPECT_EQ(CopySoHead(*db_, 999999, false, false, nullptr, -1, true), 0);

  // The variations of a credited line come with it and turn with its quantity (before, the copy
  // had none).
  Item("C3", [](InItemObject& o) {
    o.UnitPrice1->SetAsFloat(10);
    o.NegativeInventory->SetAsBoolean(true);
    o.Variation->SetAsString("LITIR");
  });
  const int32_t coloured = Document(0, {});
  detail_->Insert();
  detail_->Obj().ItemCode->SetAsString("C3");
  detail_->Obj().Quantity->SetAsFloat(2);
  detail_->AddVariation("RAUTT", "L", 2, 0);
  detail_->Post();
  const int32_t credit = CopySoHead(*db_, coloured, false, true, nullptr, -1, true);
  {
    _TTableSoLine creditLines(db_.get());
    creditLines.IsStandalone = true;
    creditLines.Open();
    creditLines.SetRange({Variant(credit)});
    creditLines.First();
    ASSERT_FALSE(creditLines.Eof());
    EXPECT_EQ(creditLines.Obj().Quantity->AsFloat(), -2);
    creditLines.Edit();  // an edit reads the stored variations
    ASSERT_EQ(creditLines.Variations().Count(), 1);
    EXPECT_DOUBLE_EQ(creditLines.VariationQuantity(), -2);
    creditLines.Cancel();
  }

  // A credit project invoice of a head without a project is refused in an error box.
  std::vector<std::string> boxes;
  const bool wasService = IsRunInControlCenterService;
  IsRunInControlCenterService = true;
  OnRunMsgDialog = [&](const std::string& text, TMsgDlgType) { boxes.push_back(text); };
  const int32_t refused = CopySoHead(*db_, source, false, true, nullptr, 4, true);
  IsRunInControlCenterService = wasService;
  OnRunMsgDialog = nullptr;
  EXPECT_EQ(refused, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(Contains(boxes[0], "tengist engu verki")) << boxes[0];
}

// A delivery line sits right behind its order line: deleting the order line by itself, or an
// invoice moving it whole to the back order, takes only the order line's fee lines with it, never
// the delivery line (before, the three lines behind it went, whatever they were).
TEST_F(SoDocumentServicesTest, AnOrderLineGoesWithoutTheDeliveryLineBehindIt) {
  db_->SetGeCtrlNumber(24633, 1);
  for (const bool byInvoice : {false, true}) {
    const int32_t order = Document(1, {{"A1", 10}});
    _TTableSoLine lines(db_.get());
    lines.IsStandalone = true;
    lines.Open();
    lines.SetRange({Variant(order)});
    lines.First();
    lines.Edit();
    lines.Obj().QuantityDelivered->SetAsFloat(4);
    CreateDeliverySoLine(*db_, lines.Obj(), PackDate(2024, 5, 1));
    lines.Cancel();
    ASSERT_EQ(Quantities<_TTableSoLine>(order), (std::vector<double>{10, 4}));
    if (byInvoice) {
      DoSoUpdateBackorderFromSalesOrder(*db_, NumberOf(order), Document(0, {{"A1", 10}}));
    } else {
      lines.First();
      lines.Delete();
    }
    EXPECT_EQ(Quantities<_TTableSoLine>(order), std::vector<double>{4}) << byInvoice;
  }
}

TEST_F(SoDocumentServicesTest, DeliveryLinesSettersAndRecurringGroups) {
  const int32_t order = Document(1, {{"A1", 10}});
  _TTableSoLine lines(db_.get());
  lines.IsStandalone = true;
  lines.Open();
  lines.SetRange({Variant(order)});
  lines.First();
  lines.Edit();  // the caller's line as it stands before its post
  lines.Obj().QuantityDelivered->SetAsFloat(4);
  CreateDeliverySoLine(*db_, lines.Obj(), PackDate(2024, 5, 1));  // setting 24633 off: nothing
  EXPECT_EQ(Quantities<_TTableSoLine>(order).size(), 1u);
  db_->SetGeCtrlNumber(24633, 1);
  CreateDeliverySoLine(*db_, lines.Obj(), PackDate(2024, 5, 1));
  EXPECT_EQ(Quantities<_TTableSoLine>(order), (std::vector<double>{10, 4}));
  lines.Obj().QuantityDelivered->SetAsFloat(10);  // fully delivered: nothing
  CreateDeliverySoLine(*db_, lines.Obj(), PackDate(2024, 5, 1));
  EXPECT_EQ(Quantities<_TTableSoLine>(order).size(), 2u);
  lines.Cancel();
  lines.Last();
  EXPECT_EQ(lines.Obj().DeliveryStatus->AsInteger(), 1);
  EXPECT_EQ(lines.Obj().ConfirmedDeliveryDate->AsInteger(), static_cast<int32_t>(PackDate(2024, 5, 1)));

  SetSOLineQuantityDelivered(*db_, order, -1, false, 0, true);
  for (lines.First(); !lines.Eof(); lines.Next())
    EXPECT_EQ(lines.Obj().QuantityDelivered->AsFloat(), lines.Obj().Quantity->AsFloat());
  SetSOSalesOrderStatus(*db_, order, 4, false);
  SetSOHeadCustomerOrderNo(*db_, order, "PO-77", false);
  _TTableSoHead heads(db_.get());
  heads.Open();
  ASSERT_TRUE(heads.Findkey({Variant(order)}));
  EXPECT_EQ(heads.Obj().HStatus->AsInteger(), 4);
  EXPECT_EQ(heads.Obj().CustomerOrderNo->AsString(), "PO-77");

  heads.Edit();
  heads.Obj().RecurringOrderGroup->SetAsString("MANADAR");
  heads.Post();
  EXPECT_FALSE(GeGroupsExists(*db_, 10, "MANADAR"));
  LinkGEGroupsAndRecurringOrders(*db_);
  EXPECT_TRUE(GeGroupsExists(*db_, 10, "MANADAR"));
  LinkGEGroupsAndRecurringOrders(*db_);  // once only
}



// Two users splitting a delivered part off one order's line at once: each delivery line takes a
// line number of its own (before, both took the same and the second met the register's key).
TEST_F(SoDocumentServicesTest, TwoUsersSplittingDeliveriesOffOneLineAtOnceMakeALineEach) {
  db_->SetGeCtrlNumber(24633, 1);
  int32_t order = 0;
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "delivery-lines", TwoUserRounds(),
      {.Prepare = [&](int) { order = Document(1, {{"A1", 10}}); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableSoLine lines(db.get());
               lines.IsStandalone = true;
               lines.Open();
               lines.SetRange({Variant(order)});
               lines.First();
               lines.Edit();
               lines.Obj().QuantityDelivered->SetAsFloat(3 + station);
               together();
               CreateDeliverySoLine(*db, lines.Obj(), PackDate(2024, 5, 1));
               lines.Cancel();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int, int first, int second) -> std::string {
             std::vector<double> q = Quantities<_TTableSoLine>(order);
             std::sort(q.begin(), q.end());
             if (first == 0 && second == 0 && q == std::vector<double>{3, 4, 10}) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(q.size()) + " lines";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
