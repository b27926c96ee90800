// The warehouse, workstation, item-in-warehouse and batch tables: their rules, the default
// warehouse, the copy of a stock row, the pharmacy stock message file, and the batch operations
// of the facade (creation, validity, the batches that cover a sale).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "foundation/variations.h"
#include "tables/in/variation_layouts.h"
#include "foundation/ascii_text.h"
#include "foundation/exception.h"
#include "foundation/machine_identity.h"
#include "foundation/paths.h"
#include "foundation/packed_dates.h"
#include "lookups/stock_lookups.h"
#include "stock_world.h"
#include "tables/in/item_groups.h"
#include "tables/in/variation_tables.h"
#include "tables/in/stock_services.h"

namespace zv::testing {
namespace {

// Numbers of control settings that the tests write into the fixture's database, kMainWarehouse as
// a string and the others as numbers, where 1 turns a setting on and 0 turns it off.
constexpr int32_t kStockWarehouses = 10;
constexpr int32_t kMainWarehouse = 58;
constexpr int32_t kStockUseBatch = 24805;
constexpr int32_t kBatchAuto = 24595;

// Posts a validated row and answers the message it was refused with ('' when it was taken).
template <class T, class F>
std::string StockRefusal(T& table, F&& fill) {
  // The caller must have the table in Insert or Edit already. The fill runs inside the try as
  // well, so an Exception raised while a field is being set counts as a refusal just like one from
  // ValidatePost.
  try {
    fill(table.Obj());
    table.ValidatePost();
    return "";
  } catch (const Exception& e) {
    // Drops the refused row, so a loop can go straight on to its next Insert.
    table.Cancel();
    return e.Message;
  }
}

// An empty part is found in any text, so a case that expects no refusal can't be tested with this;
// the loops below compare such cases with an empty string instead.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(StockWorld, WarehouseAndWorkstationRules) {
  _TTableInWarehouse w(db_.get());
  w.Open();
  struct Case {
    const char* Code;
    const char* Ean;
    const char* Message;
  };
  // All cases run against the same table and an accepted row stays in it, so the order matters.
  // The first two EANs fail for different reasons: one has 12 digits, the other has 13 characters
  // but ends in a letter. BG3 is then accepted, and BG4 is refused only because BG3 already holds
  // that EAN.
  const Case cases[] = {
      {"", "", "Slá verður inn birgðageymslu."},
      {"BG3", "569000000001", "EAN kennitala skal innihalda 13 tölustafi."},
      {"BG3", "569000000000A", "EAN kennitala skal innihalda 13 tölustafi."},
      {"BG3", "5690000000001", ""},
      {"BG4", "5690000000001", "Önnur birðageymsla er með sömu EAN kennitölu."},
  };
  for (const Case& c : cases) {
    w.Insert();
    const std::string refused = StockRefusal(w, [&](InWarehouseObject& o) {
      o.Code->SetAsString(c.Code);
      o.EANumber->SetAsString(c.Ean);
    });
    // An empty Message means the row must be taken. Otherwise a part of the text is enough,
    // because one refusal can carry several messages at once.
    EXPECT_TRUE(c.Message[0] == 0 ? refused.empty() : Contains(refused, c.Message)) << c.Code << ": " << refused;
  }
  // Saving a warehouse without changing its EAN does not test it against itself.
  w.SetIndexNumber(1);
  // Findkey searches the index chosen just before, here by warehouse code, and puts the table on
  // the row that Edit then opens.
  ASSERT_TRUE(w.Findkey({Variant("BG3")}));
  w.Edit();
  EXPECT_EQ(StockRefusal(w, [](InWarehouseObject& o) { o.Name->SetAsString("Þriðji"); }), "");
  // With false as the last argument, an EAN that no warehouse has answers an empty code instead of
  // raising.
  EXPECT_EQ(WarehouseFromEAN(*db_, "5690000000001", false), "BG3");
  EXPECT_EQ(WarehouseFromEAN(*db_, "5690000000009", false), "");

  _TTableInComputersInWarehouse s(db_.get());
  s.Open();
  s.Insert();
  // The row breaks two rules at once, with no computer name and a warehouse that is not
  // registered. Both messages must be in the one refusal, so validation may not stop at the first
  // error.
  const std::string refused = StockRefusal(s, [](InComputersInWarehouseObject& o) { o.Warehouse->SetAsString("BG9"); });
  EXPECT_TRUE(Contains(refused, "Slá verður inn heiti útstöðvar (tölvu).")) << refused;
  EXPECT_TRUE(Contains(refused, "Innslegin birgðageymsla er ekki til.")) << refused;
}

// The steps build on each other. With nothing set the default is BG1, the main warehouse setting
// then makes it BG2, and a row for this workstation finally overrides the setting and gives BG1
// again.
TEST_F(StockWorld, DefaultWarehouseOfTheWorkstationCompanyAndItem) {
  EXPECT_EQ(GetDefaultWareHouse(*db_), "BG1");
  db_->SetGeCtrlNumber(kStockWarehouses, 1);
  db_->SetGeCtrlString(kMainWarehouse, "BG2");
  EXPECT_EQ(GetDefaultWareHouse(*db_), "BG2");
  // Stops the test here if the hook is not set, before the next line calls it. The hook must give
  // the same answer as GetDefaultWareHouse.
  ASSERT_TRUE(db_->OnGetDefaultWarehouse);
  EXPECT_EQ(db_->OnGetDefaultWarehouse(), "BG2");
  _TTableInComputersInWarehouse s(db_.get());
  s.Open();
  s.Insert();
  EXPECT_EQ(StockRefusal(s, [](InComputersInWarehouseObject& o) {
              // The row is registered under the name of the machine the test runs on, so the
              // lookup finds it on any machine.
              o.ComputerName->SetAsString(GetTerminalName());
              o.Warehouse->SetAsString("BG1");
            }),
            "");
  EXPECT_EQ(GetDefaultWareHouse(*db_), "BG1");
  // An item kept in one warehouse has that one; in two, the database's.
  AddStockRow("S1", "BG2", "");
  _TTableInItemWarehouse t(db_.get());
  t.Open();
  EXPECT_EQ(t.Default("S1"), "BG2");
  // V1 has rows in both warehouses, so the general default decides. That is BG1 from the
  // workstation row above, not BG2 from the main warehouse setting.
  EXPECT_EQ(t.Default("V1"), "BG1");
  EXPECT_EQ(ItemExistsInOneWarehouse(*db_, "S1"), "BG2");
  // The empty answer has two meanings: V1 is in more than one warehouse, while ZZ is in none. A
  // caller can't tell them apart from the result.
  EXPECT_EQ(ItemExistsInOneWarehouse(*db_, "V1"), "");
  EXPECT_EQ(ItemExistsInOneWarehouse(*db_, "ZZ"), "");
}

// Makes ClearFixedFieldsBeforeInsert public, so that a test can run this one step of copying a row
// without making a whole copy. It adds no state or behaviour of its own.
class CopyableStockRows : public _TTableInItemWarehouse {
public:
  using _TTableInItemWarehouse::_TTableInItemWarehouse;
  using _TTableInItemWarehouse::ClearFixedFieldsBeforeInsert;
};

TEST_F(StockWorld, StockRowRulesAndCopy) {
  _TTableInItemWarehouse t(db_.get());
  t.Open();
  struct Case {
    const char* Item;
    const char* Warehouse;
    const char* Message;
  };
  // The first warehouse is a single space, so a code of nothing but spaces counts as missing. The
  // V1 case needs the fixture's own row for V1 in BG1. S1 in BG1 is the only row accepted, and it
  // is the one edited below.
  const Case cases[] = {
      {"S1", " ", "Slá verður inn birgðageymslu."},
      {"S1", "BG7", "Tiltekin birgðageymsla finnst ekki."},
      {"V1", "BG1", "Færsla fyrir þessa vöru er þegar til fyrir valda birgðageymslu"},
      {"S1", "BG1", ""},
  };
  for (const Case& c : cases) {
    t.Insert();
    const std::string refused = StockRefusal(t, [&](InItemWarehouseObject& o) {
      o.ItemCode->SetAsString(c.Item);
      o.Warehouse->SetAsString(c.Warehouse);
    });
    EXPECT_TRUE(c.Message[0] == 0 ? refused.empty() : Contains(refused, c.Message)) << c.Item << ": " << refused;
  }
  // Posting the existing row again is no duplicate of itself.
  t.SetIndexNumber(1);
  // The key is item and warehouse together, the same pair the duplicate rule looks at.
  ASSERT_TRUE(t.Findkey({Variant("S1"), Variant("BG1")}));
  t.Edit();
  EXPECT_EQ(StockRefusal(t, [](InItemWarehouseObject& o) { o.MinInventOnHand->SetAsFloat(2); }), "");

  // A copy starts without any stock figure, undispatched sales orders included.
  CopyableStockRows copy(db_.get());
  copy.Open();
  copy.Insert();
  InItemWarehouseObject& o = copy.Obj();
  // Every field gets 7, so a field that was cleared can be told from one that was zero all along.
  for (TzvField* f : {o.Quantity, o.NetWeight, o.QuantityOnBackOrders, o.QuantityUndispatchedSalesOrder,
                      o.QuantityBookedInPoJournals, o.DefaultPurchaseQuantity})
    f->SetAsFloat(7);
  o.ItemLocationInWarehouse->SetAsString("A-12");
  // Works on the row being inserted, in memory; nothing has been posted at this point.
  copy.ClearFixedFieldsBeforeInsert(false);
  for (TzvField* f : {o.Quantity, o.NetWeight, o.QuantityOnBackOrders, o.QuantityUndispatchedSalesOrder,
                      o.QuantityBookedInPoJournals})
    EXPECT_EQ(f->AsFloat(), 0) << f->FieldName();
  // The default purchase quantity is a choice made for the item, not a stock figure, so it
  // survives the copy. The shelf location belongs to the old row and is blanked.
  EXPECT_EQ(o.DefaultPurchaseQuantity->AsFloat(), 7);
  EXPECT_EQ(o.ItemLocationInWarehouse->AsString(), "");
  // The row has no item or warehouse and was only needed for the clearing step, so it is thrown
  // away instead of posted.
  copy.Cancel();
}

TEST_F(StockWorld, PharmacyStockFileLinesAndNames) {
  struct Line {
    double OnHand, Purchase, WithTax;
    bool WithPurchase;
    const char* Text;
  };
  // The parts are the quantity on hand, the purchase price when asked for, and the price with tax,
  // each with one decimal and split by '|'. So 99.95 comes out as 100.0, and the purchase price of
  // the first line is left out. A quantity as large as 1e15 is written as a plain 0.
  for (const Line& l : {Line{12.5, 0, 149.9, false, "12.5|149.9"}, Line{-3, 80, 99.95, true, "-3.0|80.0|100.0"},
                        Line{1e15, 0, 5, false, "0|5.0"}})
    EXPECT_EQ(PharmacyStockLine(l.OnHand, l.Purchase, l.WithTax, l.WithPurchase), l.Text);
  struct Code {
    const char* Text;
    bool Safe;
  };
  // Decides whether a code may be used as a file or folder name. Both kinds of slash are refused,
  // so is a blank code, and two dots in a row are refused even in the middle, as in "x..y".
  for (const Code& c : {Code{"BG1", true}, Code{"..", false}, Code{"a/b", false}, Code{"a\\b", false},
                        Code{" ", false}, Code{"x..y", false}})
    EXPECT_EQ(PharmacyFileCodeSafe(c.Text), c.Safe) << c.Text;

  _TTableINItems items(db_.get());
  items.Open();
  // The two items have the same group and price, so only the code can decide which of them gets a
  // message file.
  for (const char* code : {"LYF1", "../../x"}) {
    items.Insert();
    items.Obj().ItemCode->SetAsString(code);
    items.Obj().Group->SetAsString("lyf");
    items.AssignValueNoChangeEvent(items.Obj().UnitPrice1WithTax, Variant(149.9));  // not rounded as a typed price
    items.Post();
  }
  _TTableInWarehouse w(db_.get());
  w.Open();
  w.Insert();
  // Used as a folder name, this code would lead from Out up to Medicor. The row is stored all the
  // same; only the message file has to be held back.
  w.Obj().Code->SetAsString("..");
  w.Post();
  _TTableInItemWarehouse t(db_.get());
  t.Open();
  t.SetIndexNumber(1);
  // Needs index 1, chosen just above, since it looks for the row by item and warehouse. Inserting
  // blindly would make a second row for a pair that already exists.
  auto add = [&](const char* item, const char* wh, double q) {
    // The item's default row from its post is the one written.
    if (t.Findkey({Variant(item), Variant(wh)})) {
      t.Edit();
    } else {
      t.Insert();
      t.Obj().ItemCode->SetAsString(item);
      t.Obj().Warehouse->SetAsString(wh);
    }
    t.Obj().Quantity->SetAsFloat(q);
    t.Post();  // the message file never fails the post
  };
  // Three posts, but only the first may write a file. The second has an item code that can't be a
  // file name and the third a warehouse code that can't be a folder name, yet both rows must still
  // post.
  add("LYF1", "BG1", 12.5);
  add("../../x", "BG1", 1);
  add("LYF1", "..", 1);
  namespace fs = std::filesystem;
  // The data folder as settings give it ends in a backslash: the files lie inside it all the same.
  const fs::path data = FileInFolder(db_->Directory(), "");
  // They lie in the company's one folder, where its record files are, in the spelling it has on disk.
  ASSERT_TRUE(fs::exists(data / "COMPANY" / db_->Company() / "INITEMS.DAT"));
  const fs::path root = data / "COMPANY" / db_->Company() / "Messages" / "Medicor" / "Out";
  // Where file names are case sensitive, a writer that spelled the folder differently would create
  // a second one beside the first. Comparing in lower case catches that.
  int companyFolders = 0;
  for (const auto& e : fs::directory_iterator(data))
    if (AsciiLower(e.path().filename().string()) == "company") ++companyFolders;
  EXPECT_EQ(companyFolders, 1);
  // If the file is missing, getline leaves the line empty and the comparison below fails with a
  // readable message.
  std::ifstream in(root / "BG1" / "LYF1.zv");
  std::string line;
  std::getline(in, line);
  // getline stops at the line feed and may leave a carriage return, which is cut off here. When
  // there is none, find gives npos and substr keeps the whole line.
  EXPECT_EQ(line.substr(0, line.find('\r')), "12.5|149.9");
  // Nothing was written outside the warehouse folders.
  int files = 0;
  // The walk starts at the data folder, not at Out, because a file that strayed would lie higher
  // up. For example Out/BG1/../../x.zv is Medicor/x.zv, which is outside Out but still counted
  // here.
  for (const auto& e : fs::recursive_directory_iterator(data))
    if (e.path().extension() == ".zv") ++files;
  EXPECT_EQ(files, 1);
}

TEST_F(StockWorld, BatchRegisterRules) {
  _TTableInBatchNumber b(db_.get());
  b.Open();
  struct Case {
    const char* Item;
    const char* Batch;
    uint32_t Expiry;
    const char* Message;
  };
  // Each refused row lacks one thing: batch number, item, a known item, or expiry date, where 0
  // means no date. The last case depends on the accepted one before it: "a1" equals "A1"
  // regardless of case, and a different expiry date does not make it another batch.
  const Case cases[] = {
      {"L1", "  ", Day(2030, 1, 1), "Slá verður inn lotunúmer."},
      {"", "A1", Day(2030, 1, 1), "Slá verður inn vörunúmer."},
      {"QQ", "A1", Day(2030, 1, 1), "Innslegið vörunúmer er ekki til."},
      {"L1", "A1", 0, "Fylla þarf inn fyringardag."},
      {"L1", "A1", Day(2030, 1, 1), ""},
      {"L1", "a1", Day(2031, 1, 1), "Þegar er til færsla fyrir tiltekið vörunúmer fyrir tiltekið lotunúmer"},
  };
  for (const Case& c : cases) {
    b.Insert();
    const std::string refused = StockRefusal(b, [&](InBatchNumberObject& o) {
      o.ItemCode->SetAsString(c.Item);
      o.BatchNumber->SetAsString(c.Batch);
      o.ExpiryDate->SetAsDate(c.Expiry);
    });
    EXPECT_TRUE(c.Message[0] == 0 ? refused.empty() : Contains(refused, c.Message)) << c.Batch << ": " << refused;
  }
  b.SetIndexNumber(1);
  ASSERT_TRUE(b.Findkey({Variant("L1"), Variant("A1")}));
  b.Edit();
  // A description may be changed after the batch is registered, which shows that the refusal
  // further down is about the expiry date and not about editing as such.
  b.Obj().Description->SetAsString("Fyrsta lota");
  b.Post();
  b.Edit();
  b.Obj().ExpiryDate->SetAsDate(Day(2031, 1, 1));
  try {
    // The refusal must come from Post itself, without a call to ValidatePost, and the message
    // quotes the stored date, 2030, not the one just typed.
    b.Post();
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(Contains(e.Message, "Ekki má breyta fyrningardegi \"" + FormattedDate(Day(2030, 1, 1)))) << e.Message;
    b.Cancel();
  }
}

TEST_F(StockWorld, CreatedBatchesAndTheirNumbers) {
  // Automatic numbers off: the marker asks for a number there is none of, and nothing is made.
  EXPECT_EQ(CreateBatch(*db_, "L1", "_JUST_RETURN_NEXT_BATCH_", Day(2030, 1, 1), false), "");
  EXPECT_FALSE(INBatchNumberExists(*db_, "L1", "_JUST_RETURN_NEXT_BATCH_"));
  EXPECT_EQ(CreateBatch(*db_, "L1", "K7", Day(2030, 1, 1), true), "K7");
  // This lookup also leaves the shared batch table on the row it found, and the next line reads
  // the description from there. Another lookup in between could move it to another row.
  ASSERT_TRUE(INBatchNumberExists(*db_, "L1", "K7"));
  EXPECT_EQ(db_->SharedTable(IDTABLEINBATCHNUMBERS).FieldByNameZv("Description")->AsString(), "Stofnuð við sölu.");
  // A batch needs both an item and an expiry date. When either is missing the answer is an empty
  // number, not an exception.
  EXPECT_EQ(CreateBatch(*db_, "", "K8", Day(2030, 1, 1), false), "");
  EXPECT_EQ(CreateBatch(*db_, "L1", "K8", 0, false), "");
  // Automatic numbers on: an empty number takes the next free one, the marker only answers it.
  db_->SetGeCtrlNumber(kBatchAuto, 1);
  const std::string next = CreateBatch(*db_, "L1", "_JUST_RETURN_NEXT_BATCH_", Day(2030, 1, 1), false);
  ASSERT_FALSE(next.empty());
  EXPECT_FALSE(INBatchNumberExists(*db_, "L1", next));
  // Takes the number after the announced one by hand. If next is 1, batch 2 now exists and the
  // automatic number must be 3: it has to step past 2, and it does not go back to 1. The stoi
  // calls need automatic numbers to consist of digits.
  AddBatch("L1", std::to_string(std::stoi(next) + 1), Day(2030, 1, 1));
  const std::string made = CreateBatch(*db_, "L1", "", Day(2030, 1, 1), false);
  EXPECT_EQ(made, std::to_string(std::stoi(next) + 2));
  EXPECT_TRUE(INBatchNumberExists(*db_, "L1", made));
}

TEST_F(StockWorld, BatchValidityAndSearches) {
  // BatchValid is given no day to compare with, so the dates lie far apart: 2020 is well past,
  // 2098 and 2099 well ahead. The closed batch has not expired, so only its being closed can make
  // it invalid.
  const uint32_t past = Day(2020, 5, 1), future = Day(2099, 5, 1), closedDay = Day(2098, 1, 1);
  AddBatch("L1", "OLD", past);
  AddBatch("L1", "NEW", future);
  AddBatch("L1", "SHUT", closedDay, true);
  struct Case {
    uint32_t Expiry;
    bool Valid;
    const char* Message;
  };
  // BatchValid finds the batch by its expiry date. The three batches have different dates, so each
  // date points to one of them, and 2050 points to none.
  const Case cases[] = {
      {future, true, ""},
      {past, false, "er útrunnin."},
      {closedDay, false, "er lokuð."},
      {Day(2050, 1, 1), false, "Lota með fyrningardag"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BatchValid(*db_, c.Expiry, "L1", false), c.Valid) << c.Expiry;
    // A valid batch has no message to test. For the others the same call is made again with true,
    // which turns the false answer into an exception giving the reason.
    if (c.Valid) continue;
    try {
      BatchValid(*db_, c.Expiry, "L1", true);
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_TRUE(Contains(e.Message, c.Message)) << e.Message;
    }
  }
  // The batch number is written only when a batch is found; otherwise the caller's text stays as
  // it was.
  std::string batch = "unchanged";
  EXPECT_FALSE(BatchExists(*db_, Day(2050, 1, 1), "L1", batch, false));
  EXPECT_EQ(batch, "unchanged");
  EXPECT_TRUE(BatchExists(*db_, future, "L1", batch, false));
  EXPECT_EQ(batch, "NEW");
  EXPECT_TRUE(AnyBatchExists(*db_, "L1", false));
  EXPECT_FALSE(AnyBatchExists(*db_, "L2", false));
  EXPECT_FALSE(HasAnyBatch(*db_, "ZZ"));
  try {
    // This overload takes the batch before the item, while CreateBatch and INBatchNumberExists
    // take the item first. The expected text shows it: L7 is the batch and 1001 the item. Both are
    // strings, so the compiler won't notice a swap.
    BatchExists(*db_, "L7", "1001", Day(2025, 6, 30), true);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_TRUE(Contains(e.Message, "Lota \"L7\" með fyriningardag \"" + FormattedDate(Day(2025, 6, 30)) +
                                        "\" fyrir vörunúmer \"1001\" er ekki til."))
        << e.Message;
  }
}

// Sales take batches in the register's order; the oldest-first choice is FindBatchNumber's.
TEST_F(StockWorld, BatchesThatCoverASale) {
  db_->SetGeCtrlNumber(kStockUseBatch, 1);
  AddBatch("L1", "B1", Day(2030, 3, 10));
  AddBatch("L1", "B2", Day(2030, 3, 5));
  // B3 is closed. It expires first and has 4 in stock, so it would show up in the results below if
  // closed batches were counted.
  AddBatch("L1", "B3", Day(2030, 3, 1), true);
  Post({.Item = "L1", .Quantity = 5, .Batch = "B1"});
  Post({.Seq = 2, .Item = "L1", .Quantity = 10, .Batch = "B2"});
  Post({.Seq = 3, .Item = "L1", .Quantity = 4, .Batch = "B3"});
  const uint32_t sale = Day(2030, 1, 1);
  // The 12 are filled batch by batch: B1 gives all its 5, and B2 gives the remaining 7 of its 10.
  auto list = GetBatchNumbers(*db_, "L1", "BG1", sale, 12);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetBatchBreakDownItem(0).BatchNumber, "B1");
  EXPECT_EQ(list->GetBatchBreakDownItem(0).Quantity, 5);
  EXPECT_EQ(list->GetBatchBreakDownItem(1).Quantity, 7);
  try {
    // The open batches hold 5 + 10 = 15. Without enough for 20 the call raises, and gives no
    // partial list. The decimal sign in the message may be a comma or a point, so both are
    // accepted.
    GetBatchNumbers(*db_, "L1", "BG1", sale, 20);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_TRUE(Contains(e.Message, "Magn til í lotum 15,00, þörf á magni 20,00.") ||
                Contains(e.Message, "Magn til í lotum 15.00, þörf á magni 20.00."))
        << e.Message;
  }
  // A negative quantity, as for a return, is not spread over batches; one entry takes all of it.
  auto back = GetBatchNumbers(*db_, "L1", "BG1", sale, -3);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(back->GetBatchBreakDownItem(0).Quantity, -3);
  // V1 has no batches, and the answer is then no list at all, so callers must test the result
  // before using it.
  EXPECT_FALSE(GetBatchNumbers(*db_, "V1", "BG1", sale, 1));
  double left = 0;
  // On the day of sale B2 is the open batch that expires first, and left receives its 10. On 6
  // March B2 has expired the day before, so the choice moves to B1.
  EXPECT_EQ(FindBatchNumber(*db_, "L1", "BG1", sale, left), "B2");
  EXPECT_EQ(left, 10);
  EXPECT_EQ(FindBatchNumber(*db_, "L1", "BG1", Day(2030, 3, 6), left), "B1");
  _TTableInBatchNumber b(db_.get());
  b.Open();
  // Asked on 5 March, the very day B2 expires: a batch is still valid on its last day.
  ASSERT_TRUE(b.OldestValidBatchNumberExists("L1", "BG1", Day(2030, 3, 5), 0, false));
  EXPECT_EQ(b.Obj().BatchNumber->AsString(), "B2");
  ASSERT_TRUE(b.OldestValidBatchNumberExists("L1", "BG1", sale, 6, true));
  EXPECT_EQ(b.Obj().BatchNumber->AsString(), "B2");
  // One batch must cover the quantity alone. B2 has enough for 6, but 11 is more than either 5 or
  // 10, even though the two hold 15 together.
  EXPECT_FALSE(b.OldestValidBatchNumberExists("L1", "BG1", sale, 11, true));
  // This only asks whether the batch is in the warehouse, so the closed B3 counts.
  EXPECT_TRUE(b.BatchNumberExistsInWarehouse("L1", "B3", "BG1"));
  EXPECT_FALSE(b.BatchNumberExistsInWarehouse("L1", "B3", "BG2"));
  TBatchBreakDownList l;
  l.AddBatchBreakDownItem("L1", "B1", 5, 2);
  // Entries are joined when item, batch and the third argument agree, ignoring case: 2 + 3 = 5.
  // The next line has 6 as its third argument and gets its own entry. The joined entry keeps the
  // spelling added last, "b1".
  l.AddBatchBreakDownItem("l1", "b1", 5, 3);
  l.AddBatchBreakDownItem("L1", "B1", 6, 1);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.GetBatchBreakDownItem(0).Quantity, 5);
  EXPECT_EQ(l.GetBatchBreakDownItem(0).BatchNumber, "b1");
}

TEST_F(StockWorld, OnHandNowAndAtPastDates) {
  db_->SetGeCtrlNumber(kStockWarehouses, 1);
  _TTableInWarehouse w(db_.get());
  w.Open();
  w.SetIndexNumber(1);
  ASSERT_TRUE(w.Findkey({Variant("BG2")}));
  w.Edit();
  // Takes BG2 out of the sum that InVentOnHand makes over all warehouses. The calls below show
  // which functions heed this and which do not.
  w.Obj().DisableInTotalSum->SetAsBoolean(true);
  w.Post();
  const uint32_t yesterday = Day(2024, 3, 14), today = Day(2024, 3, 15);
  Post({.Quantity = 10, .Date = Day(2024, 3, 1)});
  Post({.Seq = 2, .Warehouse = "BG2", .Quantity = 5, .Date = Day(2024, 3, 1)});
  Post({.Seq = 3, .Quantity = -3, .Date = today});
  // BG1 holds 10 - 3 = 7 and BG2 holds 5. InVentOnHand leaves BG2 out and gives 7, while
  // InVentOnHandTotal counts it and gives 12.
  EXPECT_EQ(InVentOnHand(*db_, "V1", "").InventOnHand, 7);
  EXPECT_EQ(InVentOnHandTotal(*db_, "V1", ""), 12);
  std::string breakDown;
  // Naming BG2 gives its own 5 despite the exclusion, and the text still lists both warehouses,
  // one to a line.
  EXPECT_EQ(InVentOnHand(*db_, "V1", "BG2", breakDown), 5);
  EXPECT_EQ(breakDown.substr(0, 4), "BG1:");
  EXPECT_NE(breakDown.find("\nBG2:"), std::string::npos);
  // The withdrawal of 3 is dated today, so yesterday's figure is still 10. Over all warehouses it
  // is 15, so BG2 is counted here.
  EXPECT_EQ(InVentOnHandForItem(*db_, "V1", yesterday, "BG1"), 10);
  EXPECT_EQ(InVentOnHandForItem(*db_, "V1", yesterday, ""), 15);
  EXPECT_EQ(FindInventOnHand(*db_, "V1", yesterday, "BG1"), 10);
  // FindInventOnHand answers 0 both for a date of 0 and for an unknown warehouse; it does not take
  // 0 to mean "now".
  EXPECT_EQ(FindInventOnHand(*db_, "V1", 0, "BG1"), 0);
  EXPECT_EQ(FindInventOnHand(*db_, "V1", today, "BG9"), 0);
  // The mean of the stock at each of the two days: (10 + 7) / 2 = 8.5.
  EXPECT_EQ(GetAverageInventory(*db_, "V1", yesterday, today, "BG1"), 8.5);
  EXPECT_EQ(GetInventOnHand(*db_, "V1", "BG1"), 7);
  EXPECT_EQ(GetInventOnHand(*db_, "V1", ""), 12);
  EXPECT_EQ(InventOnHandForHandcomputers(*db_, "V1"), 12);
  struct Q {
    double Value;
    bool Zero;
  };
  // With this setting at 3 the limit is 0.001. Anything closer to zero counts as zero, whatever
  // its sign, but 0.001 itself does not.
  db_->SetGeCtrlNumber(24912, 3);
  for (const Q& q : {Q{0.0009, true}, Q{0.001, false}, Q{-0.0009, true}})
    EXPECT_EQ(InItemQuantityZero(*db_, q.Value), q.Zero) << q.Value;
}

TEST_F(StockWorld, OnHandOfBatchesAndTheUnbatchedPart) {
  db_->SetGeCtrlNumber(kStockUseBatch, 1);
  AddBatch("L1", "A", Day(2030, 1, 1));
  Post({.Item = "L1", .Quantity = 7, .Date = Day(2024, 3, 1), .Batch = "A"});
  db_->SetGeCtrlNumber(kStockUseBatch, 0);  // rows without batch numbers
  Post({.Seq = 2, .Item = "L1", .Quantity = 3, .Date = Day(2024, 3, 1)});
  Post({.Seq = 3, .Item = "L1", .Quantity = 2, .Date = Day(2024, 3, 20)});
  // Here a date of 0 means no limit, so the marker for stock without a batch gives 3 + 2 = 5. At
  // 10 March the move of 20 March is not yet in, which leaves 3.
  EXPECT_EQ(InVentOnHandInBatch(*db_, "L1", "_EMPTYBATCH_", 0, ""), 5);
  EXPECT_EQ(InVentOnHandInBatch(*db_, "L1", "_EMPTYBATCH_", Day(2024, 3, 10), ""), 3);
  EXPECT_EQ(InVentOnHandInBatch(*db_, "L1", "A", 0, "BG1"), 7);
  // Without a batch named, only the stock that lies in batches is summed: 7, not the 12 that L1
  // has in all.
  EXPECT_EQ(GetInventOnHandInBatch(*db_, "L1", "BG1"), 7);
}

TEST_F(StockWorld, RowsShowTheirItemAndGroupsSumTheirItems) {
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  for (auto [code, volume] : {std::pair{"V1", 0.5}, std::pair{"V2", 0.0}}) {
    ASSERT_TRUE(items.Findkey({Variant(code)}));
    items.Edit();
    items.Obj().Group->SetAsString("MÁL");
    items.Obj().Description2->SetAsString(std::string("Annað heiti ") + code);
    items.Obj().UnitVolume->SetAsFloat(volume);
    items.Post();
  }
  // The origin is set on this row only, and it is the row that must show a production number
  // further down.
  Post({.Origin = 16, .Quantity = 4});
  Post({.Seq = 2, .Item = "V2", .Quantity = 3});
  Post({.Seq = 3, .Item = "V2", .Warehouse = "BG2", .Quantity = 2, .Date = Day(2024, 3, 20)});
  _TTableINTrans t(db_.get());
  t.Open();
  // The test relies on the order of this index, which brings V1's row first and V2's rows after
  // it.
  t.SetIndexNumber(2);
  t.First();
  EXPECT_EQ(t.FieldByNameZv("ItemDescription2")->AsString(), "Annað heiti V1");
  // Quantity times the item's volume: 4 * 0.5 = 2.
  EXPECT_EQ(t.FieldByNameZv("QuantityInLitres")->AsFloat(), 2);
  EXPECT_EQ(t.FieldByNameZv("ProductionNumber")->AsInteger(), 1);
  t.Next();
  EXPECT_EQ(t.FieldByNameZv("QuantityInLitres")->AsFloat(), 3);  // no volume counts as one
  EXPECT_EQ(t.FieldByNameZv("ProductionNumber")->AsInteger(), 0);
  // V2 has stock in two warehouses, so the group counts it in the database's default, BG1.
  EXPECT_EQ(InventOnHandInGroup(*db_, "MÁL", 0, ""), 7);
  EXPECT_EQ(InventOnHandInGroup(*db_, "MÁL", 0, "BG2"), 2);
  EXPECT_EQ(InventOnHandInGroup(*db_, "MÁL", Day(2024, 3, 1), ""), 0);
}

// A stock-row table shows its item and warehouse beside each row, with the item card's labels;
// the tables it reads them from are its own, opened when first wanted, and the item's own fields
// are read afresh for each row's item.
TEST_F(StockWorld, StockRowsShowItemAndWarehouseNameWithTheCardsLabels) {
  _TTableINItems items(db_.get());
  items.Open();
  items.SetIndexNumber(1);
  for (auto [code, description, cost] : {std::tuple{"V1", "Skrúfur", 12.5}, std::tuple{"V2", "Boltar", 40.0}}) {
    ASSERT_TRUE(items.Findkey({Variant(code)}));
    items.Edit();
    items.Obj().Description->SetAsString(description);
    items.Obj().CostPrice->SetAsFloat(cost);
    items.Post();
  }
  struct Case {
    bool WarehousesInUse;
    const char* Name;  // shown for BG2's rows
  };
  // The same rows are read with warehouses off and on. Only the warehouse name may differ; the
  // item's fields must be shown either way.
  for (const Case& c : {Case{false, ""}, Case{true, "Lager BG2"}}) {
    SCOPED_TRACE(c.WarehousesInUse);
    db_->SetGeCtrlNumber(kStockWarehouses, c.WarehousesInUse ? 1 : 0);
    // Made anew for each case after the setting is written, so nothing looked up in the first case
    // can carry over to the second.
    _TTableInItemWarehouse rows(db_.get());
    rows.ActivateLookupFields = true;
    rows.Open();
    // Compared with the item table's own field and not with fixed text, so the test holds if the
    // card's label or decimals change.
    EXPECT_EQ(rows.FieldByNameZv("CostPrice")->DisplayLabel(), items.Obj().CostPrice->DisplayLabel());
    EXPECT_EQ(rows.FieldByNameZv("CostPrice")->Decimals, items.Obj().CostPrice->Decimals);
    rows.SetIndexNumber(1);
    for (auto [code, description, cost] : {std::tuple{"V1", "Skrúfur", 12.5}, std::tuple{"V2", "Boltar", 40.0}}) {
      // Gives the whole key, with four blank parts after item and warehouse. Going from V1 to V2
      // in the same table shows that the item's values are read again: the cost must go from 12.5
      // to 40.
      ASSERT_TRUE(rows.Findkey({Variant(code), Variant("BG2"), Variant(""), Variant(""), Variant(""), Variant("")}));
      EXPECT_EQ(rows.FieldByNameZv("ItemDescription")->AsString(), description);
      EXPECT_EQ(rows.FieldByNameZv("CostPrice")->AsFloat(), cost);
      EXPECT_EQ(rows.FieldByNameZv("WarehouseName")->AsString(), c.Name);
      EXPECT_EQ(rows.GetItemsObject().ItemCode->AsString(), code);
    }
  }
}

TEST_F(StockWorld, VariationAndWarehouseLookups) {
  _TTableINVariationText texts(db_.get());
  texts.Open();
  texts.Insert();
  texts.Obj().Code->SetAsString("RAUÐ");
  texts.Obj().Description->SetAsString("Rauður");
  texts.Post();
  _TTableINVariationHead heads(db_.get());
  heads.Open();
  heads.Insert();
  heads.Obj().Code->SetAsString("LITIR");
  heads.Obj().Description->SetAsString("Litir");
  heads.Post();
  // The text and the head must both be registered first. The link is made once; a repeat or an
  // unknown head answers false and raises nothing.
  EXPECT_TRUE(AddInVariationTextToInVariationHead(*db_, "LITIR", "RAUÐ"));
  EXPECT_FALSE(AddInVariationTextToInVariationHead(*db_, "LITIR", "RAUÐ"));
  EXPECT_FALSE(AddInVariationTextToInVariationHead(*db_, "STÆRÐ", "RAUÐ"));
  // The answer is a number, not a yes or no: above 0 when the line exists, 0 when it does not.
  EXPECT_GT(INVariationLineExists(*db_, "LITIR", "RAUÐ", false), 0);
  EXPECT_EQ(INVariationLineExists(*db_, "LITIR", "BLÁR", false), 0);
  EXPECT_EQ(INVariationHeadDescription(*db_, "LITIR"), "Litir");
  struct Raise {
    std::function<void()> Call;
    const char* Message;
  };
  // The calls are wrapped in lambdas so that they run inside the try below and not while the array
  // is built. WarehouseExists and InWarehouseExists word the same failure differently, so each has
  // its own text.
  const Raise raises[] = {
      {[&] { INVariationLineExists(*db_, "STÆRÐ", "RAUÐ", true); }, "Afbrigði \"STÆRÐ\" er ekki til."},
      {[&] { INVariationLineExists(*db_, "LITIR", "BLÁR", true); }, " fyrir afbrigði \"LITIR\""},
      {[&] { WarehouseExists(*db_, "09", true); }, "Birgðageymsla \"09\" er ekki til."},
      {[&] { InWarehouseExists(*db_, "09", true); }, "Vörugeymsla \"09\" er ekki til."},
      {[&] { ItemCodeInWarehouseExists(*db_, "1001", "02", true); },
       "Vörunúmer \"1001\" í birgðageymslu \"02\" er ekki til."},
  };
  for (const Raise& r : raises) {
    try {
      r.Call();
      ADD_FAILURE() << r.Message;
    } catch (const Exception& e) {
      EXPECT_TRUE(Contains(e.Message, r.Message)) << e.Message;
    }
  }
  EXPECT_EQ(WarehouseName(*db_, "BG2"), "Lager BG2");
}

// Per variation, Quantity sums every warehouse at the date, while InventOnHand is set (not added)
// row by row: with two warehouses it holds the last warehouse's figure, and a later move of an
// earlier warehouse is lost from it.
TEST_F(StockWorld, VariationOnHandOverTwoWarehouses) {
  std::unique_ptr<TzvTable> stock, moves;
  std::unique_ptr<TFieldsBaseObject> stockObj, moveObj;
  // Creates and opens the table and fills in its field object, which the last argument makes. The
  // casts below are valid only because these lambdas return exactly those types.
  CreateOpenTable(db_.get(), stock, IDTABLEINVARIATIONITEMWAREHOUSE, stockObj,
                  [] { return std::make_unique<INVariationItemWareHouseObject>(); });
  CreateOpenTable(db_.get(), moves, IDTABLEINVARIATIONITEMTRANS, moveObj,
                  [] { return std::make_unique<INVariationTransObject>(); });
  auto& v = static_cast<INVariationItemWareHouseObject&>(*stockObj);
  auto& m = static_cast<INVariationTransObject&>(*moveObj);
  _TTableInItemWarehouse rows(db_.get());
  rows.Open();
  rows.SetIndexNumber(1);
  for (auto [wh, q] : {std::pair{"BG1", 5.0}, std::pair{"BG2", 3.0}}) {
    ASSERT_TRUE(rows.Findkey({Variant("V1"), Variant(wh)}));
    stock->Insert();
    // A variation's stock hangs on the stock row by record id, so the row for the item and
    // warehouse must be found before this is read.
    v.ItemWareHouseRecordId->SetAsInteger(rows.Obj().RecordId->AsInteger());
    v.SubGroup1->SetAsString("M");
    v.Quantity->SetAsFloat(q);
    stock->Post();
  }
  // The quantity is next to nothing: the move has to exist so that a variation can hang on it, but
  // it should hardly change the item's own stock.
  Post({.Quantity = 0.00001, .Date = Day(2024, 3, 20)});  // a later move in BG1 ...
  _TTableINTrans t(db_.get());
  t.Open();
  // Last lands on the move just posted because the test has made no other.
  t.Last();
  moves->Insert();  // ... of 2 of variation M
  m.MasterTableId->SetAsInteger(IDTABLEINTRANSACTIONS);
  m.MasterTableRecId->SetAsInteger(t.Obj().RecordId->AsInteger());
  m.SubGroup1->SetAsString("M");
  m.Quantity->SetAsFloat(2);
  moves->Post();
  auto result = InVentOnHandVariation(*db_, "V1", "", Day(2024, 3, 15), 0);
  const TVariationItem* item = result->GetVariationItem("M", "");
  ASSERT_NE(item, nullptr);
  // The date is before the move, so its 2 are taken off BG1 again: 5 - 2 = 3. With BG2's 3 that
  // makes 6.
  EXPECT_EQ(item->Quantity(), 6);
  EXPECT_EQ(item->InventOnHand(), 3);
  auto one = InVentOnHandVariation(*db_, "V1", "BG1", Day(2024, 3, 15), 0);
  // The same figure as above but from another source: this is BG1's 5 - 2, while the 3 over both
  // warehouses was BG2's stored quantity.
  EXPECT_EQ(one->GetVariationItem("M", "")->InventOnHand(), 3);
  EXPECT_TRUE(INVariationTextHasTransAction(*db_, "M"));
  EXPECT_FALSE(INVariationTextHasTransAction(*db_, "L"));
  EXPECT_FALSE(INVariationTextHasTransAction(*db_, ""));
}

}  // namespace
}  // namespace zv::testing
