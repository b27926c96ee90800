// The serial-number register and serial transactions: their rules and calculated fields, and the
// database's operations that write a record's serial numbers, delete and move register links.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "foundation/date_calendar.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/variations.h"
#include "stock_world.h"
#include "tables/in/serial_services.h"
#include "tables/in/serial_tables.h"
#include "tables/in/stock_services.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace {

// Exercises the serial-number register together with the serial transactions that form each line's
// history. The fixture writes register rows directly, or InsertInSerialTrans makes them as it
// writes a line's history, and the tests read the result back through tables of their own. A
// history is addressed by table, head and line, a register row by item and serial number. Several
// tests build on their own earlier steps, so the order of calls within them matters. Validation
// messages are compared by their tail only, which leaves open what stands before it.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class SerialWorld : public StockWorld {
protected:
  // Each link is origin, head and line in that order and is indexed without a check, so a caller
  // must pass three numbers. The row is posted without ValidatePost, which keeps the validation
  // rules out of the setup.
  void Register(const std::string& item, const std::string& serial, int32_t invoice = 0,
                std::vector<int32_t> registerLink = {0, 0, 0}, std::vector<int32_t> saleLink = {0, 0, 0}) {
    _TTableInSerialNumber t(db_.get());
    t.Open();
    t.Insert();
    InSerialNumberObject& o = t.Obj();
    o.ItemCode->SetAsString(item);
    o.SerialNumber->SetAsString(serial);
    o.InvoiceNumber->SetAsInteger(invoice);
    o.RegisterOrigin->SetAsInteger(registerLink[0]);
    o.RegisterHeadId->SetAsInteger(registerLink[1]);
    o.RegisterSequenceNumber->SetAsInteger(registerLink[2]);
    o.SaleOrigin->SetAsInteger(saleLink[0]);
    o.SaleHeadId->SetAsInteger(saleLink[1]);
    o.SaleLineIdentifier->SetAsInteger(saleLink[2]);
    t.Post();
  }
  // Builds the list a line would carry. The numbers go in the order given, which lets a test
  // compare the whole history as one text.
  static TSerialNumberCollection Serials(const std::string& item, std::vector<std::string> numbers) {
    TSerialNumberCollection c;
    for (const std::string& n : numbers) c.AddSerialNumberItem(item, n, "Lýsing " + n, Day(2030, 1, 1));
    return c;
  }
  // Joins the numbers of one line's history with semicolons, such as "A;B;C". An empty text means
  // the line has no history.
  std::string Loaded(int32_t table, int32_t head, int32_t line) {
    TSerialNumberCollection c;
    LoadInSerialTrans(*db_, table, head, line, c);
    std::string text;
    for (int i = 0; i < c.Count(); ++i) text += (i ? ";" : "") + c.GetSerialNumberItem(i)->SerialNumber();
    return text;
  }
  // The register row's field, -1 when the serial number is not registered.
  int32_t RegisterField(const std::string& item, const std::string& serial, const char* field) {
    _TTableInSerialNumber t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    // Because -1 stands for a missing row, asking for RecordId doubles as a test of existence:
    // above 0 the number is registered.
    if (!t.Findkey({Variant(item), Variant(serial)})) return -1;
    return t.FieldByNameZv(field)->AsInteger();
  }
};

// Two users selling one serial number new to the register at once, each in its line's
// transaction: the register row is made once, the later sale finds it and the invoice rule marks
// it, and both sales keep their history.
TEST_F(SerialWorld, TwoUsersSellingOneNewSerialNumberAtOnceRegisterItOnce) {
  // A number of its own for each round means that every round starts with a serial number the
  // register has not seen.
  auto number = [](int round) { return "NYTT" + std::to_string(round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "serials", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station works on its own connection under its own user name, so the two
             // transactions really compete.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               db->SharedTable(&k_TTableInSerialNumberClass);  // open before the two start
               together();
               db->StartTransaction();
               // Heads 100 and 101 keep the two histories apart, and invoices 2000 and 2001 tell
               // which sale marked the register.
               InsertInSerialTrans(*db, IDTABLESOLINE, 100 + station, 1, Serials("V1", {number(round)}),
                                   Day(2024, 5, 1), _cbINJLineOut, 2000 + station);
               db->Commit();
               return 0;
             } catch (const std::exception& e) {
               // A failure becomes the station's answer, so it is Check that judges it along with
               // the stored rows.
               return StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             _TTableInSerialNumber reg(db_.get());
             // Counted through the fixture's own connection, so what is seen is what the stations
             // stored and not what they hold in memory.
             const int made = CountStored(reg, [&](auto& t) { return t.Obj().SerialNumber->AsString() == number(round); });
             _TTableInSerialTransAction trans(db_.get());
             const int sold =
                 CountStored(trans, [&](auto& t) { return t.Obj().SerialNumber->AsString() == number(round); });
             const int32_t invoice = RegisterField("V1", number(round), "InvoiceNumber");
             // A round holds when both stations answered 0, one register row was made and two
             // sales are stored. Either invoice is accepted, since which station comes last is
             // left to chance. The empty text means success, anything else describes the failure.
             if (first == 0 && second == 0 && made == 1 && sold == 2 && (invoice == 2000 || invoice == 2001)) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(made) + " registered, " + std::to_string(sold) + " sold";
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

// An invoice and a transaction each block deletion on their own, and when both apply the two
// reasons are joined by a line break.
TEST_F(SerialWorld, RegisterDeleteRefusals) {
  Register("V1", "x", 7);
  Register("V1", "A1", 7);
  Register("V1", "A2");
  Register("V1", "A3", 9);
  Register("V1", "A4");
  // Gives x, A1 and A2 a transaction, while A3 and A4 stay without. Passing invoice 0 leaves the
  // invoice numbers registered above as they are.
  InsertInSerialTrans(*db_, IDTABLEINJOURNALLINE, 1, 1, Serials("V1", {"x", "A1", "A2"}), Day(2024, 1, 1),
                      _cbINJLineIn, 0);
  struct Case {
    const char* Serial;
    bool Allowed;
    const char* Text;
  };
  // The number x has both an invoice and a transaction, exactly like A1, yet is expected to be
  // deletable: it is the exception to both rules.
  const Case cases[] = {
      {"x", true, ""},
      {"A1", false, "Er tengt reikningi.\nEr tengt hreyfingum."},
      {"A2", false, "Er tengt hreyfingum."},
      {"A3", false, "Er tengt reikningi."},
      {"A4", true, ""},
  };
  _TTableInSerialNumber t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Serial);
    t.SetRange({Variant("V1"), Variant(c.Serial)});
    t.First();
    ASSERT_FALSE(t.Eof());
    // Starts with leftover text so that the allowed cases prove CanDelete empties it.
    std::string text = "old";
    EXPECT_EQ(t.CanDelete(text), c.Allowed);
    EXPECT_EQ(text, c.Text);
  }
}

// Covers two layers: Post itself refuses an empty item or serial number, while ValidatePost also
// looks for duplicates and unknown items.
TEST_F(SerialWorld, RegisterPostAndValidation) {
  _TTableInSerialNumber t(db_.get());
  t.Open();
  struct Case {
    const char* Item;
    const char* Serial;
    const char* Message;  // of the raw post
  };
  for (const Case& c : {Case{"V1", "", "Serialnúmer má ekki vera tómt!"}, Case{"", "S1", "Vörunúmer má ekki vera tómt!"}}) {
    t.Insert();
    t.Obj().ItemCode->SetAsString(c.Item);
    t.Obj().SerialNumber->SetAsString(c.Serial);
    try {
      t.Post();
      ADD_FAILURE() << "posted";
    } catch (const EzvDatabaseError& e) {
      EXPECT_EQ(e.ErrorNumber, dberr::FieldValueInvalid);
      EXPECT_NE(e.Message.find(c.Message), std::string::npos) << e.Message;
    }
    // The refused row is still being inserted, so it has to be dropped before the next round
    // inserts again.
    t.Cancel();
  }
  // Makes sure V1 with S1 is still free before it is registered for the duplicate check below.
  EXPECT_EQ(RegisterField("V1", "S1", "RecordId"), -1);

  Register("V1", "S1");
  // Fills the current row and validates it without posting. A refusal cancels the row and returns
  // the message; on success the row stays pending and the answer is empty. The caller must have
  // called Insert or Edit first.
  auto validated = [&](const std::string& item, const std::string& serial) -> std::string {
    try {
      t.Obj().ItemCode->SetAsString(item);
      t.Obj().SerialNumber->SetAsString(serial);
      t.ValidatePost();
      return "";
    } catch (const Exception& e) {
      t.Cancel();
      return e.Message;
    }
  };
  t.Insert();
  EXPECT_TRUE(EndsWith(validated("V1", "S1"), "Þetta seríalnúmer S1 er þegar til."));
  t.Insert();
  EXPECT_TRUE(EndsWith(validated("NONE", "S9"), "Vörunúmerið \"NONE\" er ekki til"));
  t.Insert();
  // The same serial number under another item is accepted, so uniqueness holds for the pair of
  // item and number.
  EXPECT_EQ(validated("V2", "S1"), "");
  // Editing a row without changing its number is no duplicate of itself.
  t.SetIndexNumber(1);
  ASSERT_TRUE(t.Findkey({Variant("V1"), Variant("S1")}));
  t.Edit();
  t.Obj().Description->SetAsString("Ný lýsing");
  EXPECT_EQ(validated("V1", "S1"), "");
}

// Each write for a line replaces that line's earlier history and leaves other lines alone, while
// the register only gains rows.
TEST_F(SerialWorld, HistoryOfALineIsRewrittenWhole) {
  constexpr int32_t kLine = IDTABLEINJOURNALLINE;
  InsertInSerialTrans(*db_, kLine, 4, 1, Serials("V1", {"A", "B", "C"}), Day(2024, 2, 1), _cbINJLineIn, 0);
  EXPECT_EQ(Loaded(kLine, 4, 1), "A;B;C");
  EXPECT_EQ(CountInSerialTrans(*db_, kLine, 4, 1), 3);
  EXPECT_EQ(CountInSerialTrans(*db_, kLine, 4, 2), 0);
  // The number was never registered by hand; writing the history did it.
  EXPECT_GT(RegisterField("V1", "B", "RecordId"), 0);

  // From A, B, C to C, D: A and B leave the history, C stays and D is new.
  InsertInSerialTrans(*db_, kLine, 4, 1, Serials("V1", {"C", "D"}), Day(2024, 2, 2), _cbINJLineIn, 0);
  EXPECT_EQ(Loaded(kLine, 4, 1), "C;D");
  // The register keeps numbers a line no longer carries; an empty list leaves the history as it was.
  EXPECT_GT(RegisterField("V1", "A", "RecordId"), 0);
  InsertInSerialTrans(*db_, kLine, 4, 1, TSerialNumberCollection(), Day(2024, 2, 3), _cbINJLineIn, 0);
  EXPECT_EQ(Loaded(kLine, 4, 1), "C;D");

  // A sale marks the register; a later write without an invoice leaves the mark.
  InsertInSerialTrans(*db_, IDTABLESOPOSTEDLINE, 8, 1, Serials("V1", {"C"}), Day(2024, 3, 1), _cbINJLineOut, 1001);
  EXPECT_EQ(RegisterField("V1", "C", "InvoiceNumber"), 1001);
  InsertInSerialTrans(*db_, kLine, 5, 1, Serials("V1", {"C"}), Day(2024, 3, 2), _cbINJLineIn, 0);
  EXPECT_EQ(RegisterField("V1", "C", "InvoiceNumber"), 1001);
  // The sale date stays at 1 March although the later write is dated 2 March. The date is read as
  // its packed integer, hence the cast.
  EXPECT_EQ(RegisterField("V1", "C", "DateOfSale"), static_cast<int32_t>(Day(2024, 3, 1)));

  // Removes the history of this one line only; C remains on the posted sales line.
  DeleteInSerialTrans(*db_, kLine, 4, 1);
  EXPECT_EQ(Loaded(kLine, 4, 1), "");
  EXPECT_EQ(Loaded(IDTABLESOPOSTEDLINE, 8, 1), "C");
}

TEST_F(SerialWorld, OnOpenInvoiceSkipsItsOwnLineAndOtherTables) {
  // A lies on an open sales line and B on a posted one, so only A can count as being on an open
  // invoice.
  InsertInSerialTrans(*db_, IDTABLESOLINE, 3, 1, Serials("V1", {"A"}), Day(2024, 1, 1), _cbINJLineOut, 0);
  InsertInSerialTrans(*db_, IDTABLESOPOSTEDLINE, 4, 1, Serials("V1", {"B"}), Day(2024, 1, 1), _cbINJLineOut, 0);
  _TTableInSerialTransAction trans(db_.get());
  trans.Open();
  EXPECT_FALSE(_TTableInSerialNumber::OnOpenInvoice(trans, 3, 1, "V1", "A"));
  EXPECT_TRUE(_TTableInSerialNumber::OnOpenInvoice(trans, 3, 2, "V1", "A"));
  EXPECT_TRUE(_TTableInSerialNumber::OnOpenInvoice(trans, 9, 1, "V1", "A"));
  EXPECT_FALSE(_TTableInSerialNumber::OnOpenInvoice(trans, 9, 1, "V1", "B"));
  // The answer follows from the invoice number alone here, so a null first argument will do.
  EXPECT_TRUE(_TTableInSerialNumber::IsInVoiced(nullptr, 1));
  EXPECT_FALSE(_TTableInSerialNumber::IsInVoiced(nullptr, 0));
}

// Checks the calculated fields that describe a transaction's source and find its invoice, with one
// case for each kind of source table.
TEST_F(SerialWorld, HistoryTellsWhereEachNumberWent) {
  // A posted sales head with its invoice, and a stock transaction of one of its lines.
  std::unique_ptr<TzvTable> heads;
  CreateOpenTable(db_.get(), heads, IDTABLESOPOSTEDHEAD);
  heads->Insert();
  heads->FieldByNameZv("InvoiceNumber")->SetAsInteger(5501);
  // This type is what InvoiceNumberType has to show later for the rows that lead to this head.
  heads->FieldByNameZv("TypeOfSalesOrder")->SetAsInteger(1);
  heads->Post();
  const int32_t headId = heads->FieldByNameZv("RecordId")->AsInteger();
  Post({.Origin = 3, .Seq = 1, .Quantity = -1});
  Post({.Origin = 5, .Seq = 2, .Quantity = 1});
  _TTableINTrans stock(db_.get());
  stock.Open();
  stock.SetIndexNumber(1);
  ASSERT_TRUE(stock.Findkey({Variant(3), Variant(1), Variant(1)}));
  // The transaction is looked up under head 1 and only then pointed at the posted sales head. The
  // second transaction keeps its head and so leads to no invoice.
  stock.Edit();
  stock.Obj().HeadId->SetAsInteger(headId);
  stock.Post();
  const int32_t saleTrans = stock.Obj().RecordId->AsInteger();
  ASSERT_TRUE(stock.Findkey({Variant(5), Variant(1), Variant(2)}));
  const int32_t plainTrans = stock.Obj().RecordId->AsInteger();

  struct Case {
    int32_t Table, Record;
    const char* Serial;
    const char* Desc;
    int32_t Invoice;
  };
  // Invoice 5501 is reached in two ways: A goes from the stock transaction to its head, C names
  // the head directly. Table 1234 is not one the description knows, so it gives an empty text and
  // no invoice.
  const Case cases[] = {
      {IDTABLEINTRANSACTIONS, saleTrans, "A", "Sölureikning/birgðahr.", 5501},
      {IDTABLEINTRANSACTIONS, plainTrans, "B", "Birgðahreyfingu", 0},
      {IDTABLESOPOSTEDLINE, headId, "C", "Sölureikningi", 5501},
      {IDTABLESOLINE, 2, "D", "Opnum sölureikningi", 0},
      {IDTABLEINJOURNALLINE, 2, "E", "Opinni birgðadagbók", 0},
      {IDTABLEINPOSTEDJOURNALLINE, 2, "F", "Birgðadagbók", 0},
      {IDTABLEPOJLINE, 2, "G", "Opinn vörumóttöku", 0},
      {IDTABLEPOPOSTEDJLINE, 2, "H", "Vörumóttöku", 0},
      {1234, 2, "I", "", 0},
  };
  // Written with invoice 0 throughout, so a number that shows up below must have been looked up
  // through the link.
  for (const Case& c : cases)
    InsertInSerialTrans(*db_, c.Table, c.Record, 1, Serials("V1", {c.Serial}), Day(2024, 1, 1), _cbINJLineNone, 0);
  _TTableInSerialTransAction t(db_.get());
  t.Open();
  // Switched on before the rows are read, so that the field is worked out for each of them.
  t.InvoiceNumber()->SetActive(true);
  t.SetIndexNumber(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Serial);
    t.SetRange({Variant("V1"), Variant(c.Serial)});
    t.First();
    ASSERT_FALSE(t.Eof());
    EXPECT_EQ(t.LinkToTableDesc()->AsString(), c.Desc);
    EXPECT_EQ(t.InvoiceNumber()->AsInteger(), c.Invoice);
    EXPECT_EQ(t.InvoiceNumberType()->AsInteger(), c.Invoice ? 1 : 0);
  }
}

TEST_F(SerialWorld, WhatShouldGoOutFirst) {
  // Warranty and expiry are judged against the current day, so the dates are counted from it;
  // fixed ones would run out in time.
  const uint32_t today = MachineDate();
  const uint32_t yesterday = DateToPervasiveDate(UtcNow() - 1.0);
  // Any negative number gives yesterday, whatever its size; the data only uses -1.
  auto day = [&](int days) { return days < 0 ? yesterday : IncDay(today, days); };
  {
    _TTableInSerialNumber t(db_.get());
    t.Open();
    // Serial number, warranty end in days from today (none for 99), invoice.
    for (auto [serial, days, invoice] : {std::tuple{"W0", 30, 0}, std::tuple{"W1", 10, 0}, std::tuple{"W2", 5, 7},
                                         std::tuple{"W3", -1, 0}, std::tuple{"W4", 10, 0}, std::tuple{"W5", 20, 0},
                                         std::tuple{"W6", 99, 0}}) {
      t.Insert();
      t.Obj().ItemCode->SetAsString("V1");
      t.Obj().SerialNumber->SetAsString(serial);
      // The marker 99 is stored as date 0, which means no warranty.
      t.Obj().WarrantyEnd->SetAsDate(days == 99 ? 0 : day(days));
      t.Obj().InvoiceNumber->SetAsInteger(invoice);
      t.Post();
    }
    // Batch, expiry in days from today, warehouse, quantity.
    _TTableInItemBatchWarehouse b(db_.get());
    b.Open();
    // B3 lies in another warehouse than B1 and is still the answer for it, so the search is not
    // bound to one warehouse.
    for (auto [batch, days, wh, quantity] : {std::tuple{"B1", 30, "BG1", 5.0}, std::tuple{"B2", 10, "BG1", 0.5},
                                             std::tuple{"B3", 20, "BG2", 2.0}, std::tuple{"B4", -1, "BG1", 3.0}}) {
      // The expiry date belongs to the batch itself; the warehouse row below holds only the
      // quantity.
      AddBatch("L1", batch, day(days));
      b.Insert();
      b.Obj().ItemCode->SetAsString("L1");
      b.Obj().BatchNumber->SetAsString(batch);
      b.Obj().Warehouse->SetAsString(wh);
      b.Obj().Quantity->SetAsFloat(quantity);
      b.Post();
    }
  }
  struct Case {
    int32_t Type;
    const char* Item;
    const char* Given;
    const char* Answer;
  };
  // For B1 with 30 days left, B2 has only half a unit and B4 has expired, so B3 with 20 days is
  // named. Type 3 answers nothing even for W0, which type 1 answers with W1.
  const Case cases[] = {
      {1, "V1", "W0", "W1"},  // sold, expired and no-warranty numbers pass; on equal dates the first
      {1, "V1", "W5", "W1"},
      {1, "V1", "W1", ""},    // an equal date is not earlier
      {1, "V1", "NONE", ""},  // not registered
      {2, "L1", "B1", "B3"},  // less than a unit and expired batches pass
      {2, "L1", "B3", ""},
      {2, "L1", "NONE", ""},
      {3, "V1", "W0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Type) + c.Given);
    EXPECT_EQ(CheckTheExpiryDateOrWarranty(*db_, c.Type, c.Item, c.Given), c.Answer);
  }
}

TEST_F(SerialWorld, RegisterLinksMoveAndDeleteByLine) {
  // Register link (2,10,1), sale link (3,20,1) on every row.
  for (const char* s : {"A", "B"}) Register("V1", s, 0, {2, 10, 1}, {3, 20, 1});
  struct Case {
    bool IsDebet;
    double Quantity;
    const char* Moved;  // "RegisterHeadId" or "SaleHeadId"
    int32_t From;
  };
  // The sign and side choose the link: debet with a positive quantity and credit with a negative
  // one move the register link, the other two cases the sale link. The cases form a chain, 10 to
  // 11 to 12 and 20 to 21 to 22, so their order must be kept.
  const Case cases[] = {
      {true, 1, "RegisterHeadId", 10},
      {true, -1, "SaleHeadId", 20},
      {false, -1, "RegisterHeadId", 11},
      {false, 0, "SaleHeadId", 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Moved + std::to_string(c.From));
    // The origin has to fit the link being moved: 2 on the register side, 3 on the sale side.
    const int32_t origin = std::string(c.Moved) == "RegisterHeadId" ? 2 : 3;
    ChangeSerialLink(*db_, c.IsDebet, c.Quantity, origin, c.From, 1, origin, c.From + 1, 1, db_.get());
    for (const char* s : {"A", "B"}) EXPECT_EQ(RegisterField("V1", s, c.Moved), c.From + 1);
  }
  // Moving a link onto itself returns and leaves the rows as they are.
  ChangeSerialLink(*db_, true, 1, 2, 12, 1, 2, 12, 1, db_.get());
  EXPECT_EQ(RegisterField("V1", "A", "RegisterHeadId"), 12);

  // Deletes by the sale link. Head 99 matches nothing and removes nothing, while 22 is where the
  // two moves above left the rows.
  DeleteCreditInSerialNumbers(*db_, 3, 99, 1, db_.get());
  EXPECT_GT(RegisterField("V1", "A", "RecordId"), 0);
  DeleteCreditInSerialNumbers(*db_, 3, 22, 1, db_.get());
  EXPECT_EQ(RegisterField("V1", "A", "RecordId"), -1);
  // C and D differ only in their line, so D's survival shows that the line is matched too.
  Register("V1", "C", 0, {2, 30, 1});
  Register("V1", "D", 0, {2, 30, 2});
  // The deletion is handed a second connection, and its effect is read back through the fixture's
  // own.
  auto other = Connect();
  DeleteInSerialNumbers(*db_, 2, 30, 1, other.get());
  EXPECT_EQ(RegisterField("V1", "C", "RecordId"), -1);
  EXPECT_GT(RegisterField("V1", "D", "RecordId"), 0);
}

}  // namespace
}  // namespace zv::testing
