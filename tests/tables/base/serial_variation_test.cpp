// Serial numbers and variations of document lines on real record files: the rows follow their
// line, the register keeps the latest sale, and everything goes with the line's delete.
#include <gtest/gtest.h>

#include "document_fixture.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "tables/in/item_layouts.h"
#include "tables/in/serial_tables.h"
#include "tables/in/stock_services.h"
#include "tables/in/variation_layouts.h"
#include "tables/in/warehouse_stock_layouts.h"

namespace zv::testing {
namespace {

// Gives each test a posted head A1, an attached line table and three items that differ in what
// they carry: S1 takes serial numbers, P1 takes neither serials nor variations, and V1 has a
// variation group. Tests pick the item to choose the behaviour, so a changed flag here shifts what
// they prove.
class SerialTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    std::unique_ptr<TzvTable> items;
    std::unique_ptr<TFieldsBaseObject> obj;
    // The row object is tied to the open table: fields set through `item` between Insert and Post
    // land in the record being inserted, so one object serves all three items.
    CreateOpenTable(db_.get(), items, IDTABLEINITEMS, obj, [] { return std::make_unique<InItemObject>(); });
    auto& item = static_cast<InItemObject&>(*obj);
    for (auto [code, serials] : {std::pair{"S1", true}, std::pair{"P1", false}, std::pair{"V1", false}}) {
      items->Insert();
      item.ItemCode->SetAsString(code);
      item.Description->SetAsString(std::string("Vara ") + code);
      item.UseSerialNumbers->SetAsBoolean(serials);
      // `code` is a character pointer, so it is made a string first; a bare == would compare
      // addresses rather than letters.
      if (std::string(code) == "V1") item.Variation->SetAsString("STÆRÐ");
      items->Post();
    }
    head_ = &NewHead("A1");
    line_ = &Open<TestLine>();
    // This link is what gives later lines their head. No test sets a line's HeadId, yet the serial
    // transactions come back carrying the head's RecordId.
    head_->ActiveDetail(line_);
    head_->SetDetailRange(false);
  }

  // Posts a new line of item S1 with the serial numbers, invoice and direction given.
  void PostLine(std::vector<std::string> serials, int32_t invoice, TINJLineTransferStatus direction,
                uint32_t date = 20240105) {
    line_->Insert();
    // The item goes in before the serial numbers, because a change of item on a new line empties
    // its list (see PlaceholdersAndForeignSerialNumbers). In the other order the numbers would be
    // gone before the post.
    line_->F("ItemCode").SetAsString("S1");
    // The quantity follows the list, so {"A1", "A2"} posts a quantity of 2 and the two agree.
    line_->F("Quantity").SetAsFloat(static_cast<double>(serials.size()));
    line_->F("InvoiceNumber").SetAsInteger(invoice);
    line_->F("Date").SetAsDate(date);
    line_->SetIntransStatus(direction);
    TSerialNumberCollection c;
    for (const auto& s : serials) c.AddSerialNumberItem("", s, "lýsing", 0);
    line_->SetSerialNumbers(c);
    line_->Post();
  }

  // The register: serial number -> invoice number.
  std::map<std::string, int32_t> Register() {
    // Opens its own table on every call, so the answer comes from the stored records and not from
    // anything `line_` still holds in memory.
    _TTableInSerialNumber t(db_.get());
    t.Open();
    std::map<std::string, int32_t> out;
    for (t.First(); !t.Eof(); t.Next()) out[t.Obj().SerialNumber->AsString()] = t.Obj().InvoiceNumber->AsInteger();
    return out;
  }
  // Serial transactions: (serial number, link record id, link line id).
  std::vector<std::tuple<std::string, int32_t, int32_t>> Transactions() {
    _TTableInSerialTransAction t(db_.get());
    t.Open();
    // A list in reading order rather than a map: the comparisons in the tests therefore also cover
    // the order of the rows and any row written twice.
    std::vector<std::tuple<std::string, int32_t, int32_t>> out;
    for (t.First(); !t.Eof(); t.Next())
      out.emplace_back(t.Obj().SerialNumber->AsString(), t.Obj().LinkToRecordId->AsInteger(),
                       t.Obj().LinkToLineId->AsInteger());
    return out;
  }

  // Plain pointers, null until SetUp has run and not owned through these members. Helpers such as
  // PostLine use them unchecked, so a derived fixture must call this SetUp before its own work.
  TestHead* head_ = nullptr;
  TestLine* line_ = nullptr;
};

// One post must reach two places: a transaction for each number, linked to head and line, and a
// register row for each number with the invoice it was sold on.
TEST_F(SerialTest, ALinesSerialNumbersAreWrittenRegisteredAndReadBack) {
  PostLine({"A1", "A2"}, 120, _cbINJLineOut);
  const int32_t headId = head_->F("RecordId").AsInteger();
  // The line's sequence number is read as a float, while the transactions keep the link as an
  // integer; the cast lets the two be compared.
  const int32_t seq = static_cast<int32_t>(line_->F("SequenceNumber").AsFloat());
  using T = std::tuple<std::string, int32_t, int32_t>;
  EXPECT_EQ(Transactions(), (std::vector<T>{{"A1", headId, seq}, {"A2", headId, seq}}));
  EXPECT_EQ(Register(), (std::map<std::string, int32_t>{{"A1", 120}, {"A2", 120}}));

  // Posting again replaces the transactions and never duplicates the register.
  line_->Edit();
  // Edit has loaded the stored numbers back into the line. The second post writes from this list,
  // so an edit that loaded nothing would lose the line's numbers.
  EXPECT_EQ(line_->SerialNumbers().Count(), 2);
  // Now the quantity is 3 against two numbers, and the post still goes through. The comparison of
  // the two belongs to VariationValidateMessage, which this test does not call.
  line_->F("Quantity").SetAsFloat(3);
  line_->Post();
  // Two rows, not four: the second post takes the place of the first one's rows instead of adding
  // to them.
  EXPECT_EQ(Transactions().size(), 2u);
  EXPECT_EQ(Register().size(), 2u);
}

TEST_F(SerialTest, TakingEveryNumberOffALineClearsItsHistory) {
  // The register's write keeps a line's history for an empty list; the line clears it first, so
  // numbers taken off a sale are neither carried by the line nor left sold on its invoice.
  PostLine({"A1", "A2"}, 120, _cbINJLineOut);
  PostLine({"B1"}, 121, _cbINJLineOut);
  // PostLine left the table on the line of B1, so the test goes back to the first line before
  // editing.
  line_->First();
  line_->Edit();
  line_->ClearSerialNumbers();
  line_->Post();
  using T = std::tuple<std::string, int32_t, int32_t>;
  const int32_t headId = head_->F("RecordId").AsInteger();
  line_->Last();
  const int32_t seq = static_cast<int32_t>(line_->F("SequenceNumber").AsFloat());
  EXPECT_EQ(Transactions(), (std::vector<T>{{"B1", headId, seq}}));
  // Clearing a sale does not remove the numbers from the register. A1 and A2 stay with invoice 0
  // in place of 120, while B1 on the other line keeps 121.
  EXPECT_EQ(Register(), (std::map<std::string, int32_t>{{"A1", 0}, {"A2", 0}, {"B1", 121}}));
  // A new edit reads the stored state again, which shows that the emptied list was kept by the
  // post and was not just empty in memory.
  line_->First();
  line_->Edit();
  EXPECT_EQ(line_->SerialNumbers().Count(), 0);
  line_->Cancel();
}

TEST_F(SerialTest, TheRegisterKeepsTheLatestSaleAndAReturnClearsIt) {
  PostLine({"A1"}, 120, _cbINJLineOut);
  // Posted later but with a lower invoice number. Both sales have the default date 20240105, so
  // the order of posting alone must not decide: the register stays at 120 and does not drop to
  // 100.
  PostLine({"A1"}, 100, _cbINJLineOut);
  EXPECT_EQ(Register()["A1"], 120);
  // The same number coming in again is no longer sold, so its invoice goes to 0 and not to the 130
  // of the returning line.
  PostLine({"A1"}, 130, _cbINJLineIn);
  EXPECT_EQ(Register()["A1"], 0);
}

// Deleting the first line removes its two transactions of three. The register keeps all three
// numbers, with the invoice of A1 and A2 set back to 0 and B1 untouched at 90.
TEST_F(SerialTest, DeletingASaleTakesItsSerialNumbersBack) {
  PostLine({"A1", "A2"}, 120, _cbINJLineOut);
  PostLine({"B1"}, 90, _cbINJLineOut);
  line_->First();
  line_->Delete();
  EXPECT_EQ(Transactions().size(), 1u);
  EXPECT_EQ(Register(), (std::map<std::string, int32_t>{{"A1", 0}, {"A2", 0}, {"B1", 90}}));
}

TEST_F(SerialTest, PlaceholdersAndForeignSerialNumbers) {
  line_->Insert();
  line_->F("ItemCode").SetAsString("S1");
  TSerialNumberCollection one;
  one.AddSerialNumberItem("", "Z9", "", 0);
  line_->SetSerialNumbers(one);
  // Fills the list up to the size of the quantity, whatever its sign. With Z9 already there, -3
  // asks for three entries, so two placeholders are added and the one at index 2 is an "X".
  line_->CreateXSerials(-3);
  ASSERT_EQ(line_->SerialNumbers().Count(), 3);
  EXPECT_EQ(line_->SerialNumbers().GetSerialNumberItem(2)->SerialNumber(), "X");
  // Asking for fewer than are listed removes nothing: the three entries stay.
  line_->CreateXSerials(1);
  EXPECT_EQ(line_->SerialNumbers().Count(), 3);
  line_->F("ItemCode").SetAsString("P1");  // a new line's item change drops its serial numbers
  EXPECT_EQ(line_->SerialNumbers().Count(), 0);
  line_->CreateXSerials(2);  // an item without serial numbers gets no placeholders
  EXPECT_EQ(line_->SerialNumbers().Count(), 0);

  TSerialNumberCollection foreign;
  // The entry names item S1 while the line now has P1. That disagreement is what the post must
  // refuse.
  foreign.AddSerialNumberItem("S1", "Q1", "", 0);
  line_->SetSerialNumbers(foreign);
  try {
    line_->Post();
    ADD_FAILURE() << "a serial number of another item was written";
  } catch (Exception& e) {
    EXPECT_NE(e.Message.find("Hey something wrong in _TTableBaseSerial.InternalUpdateSerial!"), std::string::npos);
  }
  // A refused post must leave nothing half done: no open transaction, no stored line, and the
  // head's counter back at 0. A counter of 1 here would mean the head was written without its
  // line.
  EXPECT_FALSE(db_->TransactionActive());
  EXPECT_EQ(Count<TestLine>(), 0);
  EXPECT_EQ(head_->F("LineCounter").AsInteger(), 0);
}

TEST_F(SerialTest, RegisterAnswersForTheCurrentSerialNumbers) {
  // Lines of an open sales invoice: their serial transactions mark the serial number as taken.
  line_->SetTableID(IDTABLESOLINE);
  // Invoice 0 leaves A1 on a line that is not yet invoiced, while A2 below is sold on invoice 55.
  // The two numbers give the checks one case of each kind.
  PostLine({"A1"}, 0, _cbINJLineOut);
  PostLine({"A2"}, 55, _cbINJLineOut);
  line_->First();
  line_->Edit();
  // The argument is a position in the line's own list, not a serial number. A1 has a transaction,
  // but it belongs to this very line, and a line must not report itself as the conflict.
  EXPECT_FALSE(line_->SerialNumberOnOpenInvoice(0));  // only this line holds A1
  EXPECT_FALSE(line_->SerialNumberInvoiced(0));
  line_->Cancel();
  line_->Insert();
  line_->F("ItemCode").SetAsString("S1");
  TSerialNumberCollection c;
  c.AddSerialNumberItem("", "A1", "", 0);
  c.AddSerialNumberItem("", "A2", "", 0);
  c.AddSerialNumberItem("", "A3", "", 0);
  line_->SetSerialNumbers(c);
  // The same A1 now sits on a second, unposted line, so the first line's transaction does count
  // against it. At position 1, A2 is found invoiced because of invoice 55.
  EXPECT_TRUE(line_->SerialNumberOnOpenInvoice(0));
  EXPECT_TRUE(line_->SerialNumberInvoiced(1));
  ASSERT_NE(line_->SerialNumberObj(1), nullptr);
  EXPECT_EQ(line_->SerialNumberObj(2), nullptr);  // not in the register
  EXPECT_EQ(line_->SerialNumberObj(3), nullptr);  // outside the list
  line_->Cancel();
}

TEST_F(SerialTest, CalculatedFieldsAreFilledOnceSwitchedOn) {
  PostLine({"A1", "A2"}, 120, _cbINJLineOut);
  PostLine({"B1"}, 121, _cbINJLineOut);
  TzvField* serials = line_->_SerialNumbersString();
  TzvField* item = line_->_ItemDescription();
  ASSERT_NE(serials, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(serials->DisplayLabel(), "Seríalnúmer");
  EXPECT_EQ(item->DisplayLabel(), "Vöruheiti");
  // Off by default: a table object that does not show them reads nothing for them.
  line_->First();
  EXPECT_EQ(serials->AsString(), "");
  // Switching a field on does not fill it for the record already read; the test moves to the first
  // record again so that the values are calculated.
  serials->SetActive(true);
  item->SetActive(true);
  // Each record shows its own stored serial numbers.
  line_->First();
  EXPECT_EQ(serials->AsString(), "A1;A2");
  EXPECT_EQ(item->AsString(), "Vara S1");
  line_->Next();
  EXPECT_EQ(serials->AsString(), "B1");
  line_->First();
  EXPECT_EQ(serials->AsString(), "A1;A2");

  // While the line is edited the pending serial numbers are shown, not the stored ones; a cancel
  // brings the stored ones back.
  line_->Edit();
  TSerialNumberCollection pending;
  pending.AddSerialNumberItem("", "B9", "", 0);
  line_->SetSerialNumbers(pending);
  // Recalculates by hand after the pending list was replaced, so that the text is built from the
  // list as it now stands.
  line_->DoCalculateFields();
  EXPECT_EQ(serials->AsString(), "B9");
  // Calculating the text must not load the stored A1 and A2 over the pending B9, or the coming
  // post would write the wrong numbers.
  EXPECT_EQ(line_->SerialNumbers().Count(), 1);
  line_->Cancel();
  EXPECT_EQ(serials->AsString(), "A1;A2");
}

// A serial-number table whose records have neither RecordId nor HeadId.
#define ZV_TEST_NOID_FIELDS(F) F(ItemCode, idtZString, 21) F(Quantity, idtDouble, 8)
// The field list is a macro that takes another macro: each F(...) becomes one ZV_FIELD_DECL, so a
// field added to the list is declared here as well.
inline constexpr TzvFieldDecl kNoIdFields[] = {ZV_TEST_NOID_FIELDS(ZV_FIELD_DECL)};
inline constexpr TzvKeyDecl kNoIdKeys[] = {
    {kdDuplicates | kdModifiable, {"ItemCode"}},
};
// The table id and physical name here must match what NoIdTable sets in its constructor (8971 and
// ZVTNOID.DAT), since the test creates the files from this layout and opens them through that
// class.
inline const TzvTableLayout kNoIdLayout{
    .PhysicalName = "ZVTNOID", .TableId = 8971, .DisplayName = "Án auðkennis", .Fields = kNoIdFields,
    .Keys = kNoIdKeys};

// A minimal serial table with only an item code and a quantity. It exercises the base class's
// calculated fields where there is no id by which serial numbers could be looked up.
class NoIdTable : public _TTableBaseSerial {
public:
  explicit NoIdTable(TzvDatabase* database) : _TTableBaseSerial(database) {
    SetTableName("ZVTNOID.DAT");
    SetDatapath("COMPANY");
    UseCompany = true;
    SetTableID(8971);
  }

protected:
  void DoCreateFields() override {
    // The base creates the fields first, because the item code field is then looked up by name and
    // handed over. The item description depends on that field.
    _TTableBaseSerial::DoCreateFields();
    SetItemCodeField(FieldByNameZv("ItemCode"));
  }
};

TEST_F(SerialTest, ATableWithoutIdsShowsNoSerialNumbersInsteadOfFailing) {
  // The definition files and an empty record file must both exist before either table object
  // opens. The path has to agree with the data path and company setting of NoIdTable.
  WriteLayoutDefFiles(kNoIdLayout, dir_.string() + "/ViewIni/Default/");
  CreateLayoutRecordFile(kNoIdLayout, dir_.string() + "/DATA/COMPANY/VH/ZVTNOID.DAT", *db_, true);
  NoIdTable writer(db_.get());
  writer.Open();
  // Serial handling is switched off for the writer, so this post only stores the plain record that
  // the reader needs.
  writer.SetSerialActive(false);
  writer.Insert();
  writer.FieldByNameZv("ItemCode")->SetAsString("S1");
  writer.Post();

  NoIdTable reader(db_.get());
  reader.Open();
  reader._SerialNumbersString()->SetActive(true);
  reader._ItemDescription()->SetActive(true);
  // Moving to the record calculates both fields. The serial text needs ids and stays empty, while
  // the description needs only the item code S1 and is still found.
  ASSERT_NO_THROW(reader.First());
  EXPECT_EQ(reader._SerialNumbersString()->AsString(), "");
  EXPECT_EQ(reader._ItemDescription()->AsString(), "Vara S1");
}

// Reuses the items, head and line of the serial tests, and adds a reader for the stored variation
// rows so that tests can check what a post or delete left on file.
class VariationTest : public SerialTest {
protected:
  // Rows of the variation transactions: (record id, line id, sub-group 1, sub-group 2, quantity).
  std::vector<std::tuple<int32_t, int32_t, std::string, std::string, double>> Rows() {
    std::unique_ptr<TzvTable> t;
    std::unique_ptr<TFieldsBaseObject> obj;
    CreateOpenTable(db_.get(), t, IDTABLEINVARIATIONITEMTRANS, obj,
                    [] { return std::make_unique<INVariationTransObject>(); });
    auto& row = static_cast<INVariationTransObject&>(*obj);
    std::vector<std::tuple<int32_t, int32_t, std::string, std::string, double>> out;
    for (t->First(); !t->Eof(); t->Next()) {
      // Each call also checks that every stored row belongs to the test head's table. CountingTest
      // seeds rows of another master table, so a test there has to read with a range instead of
      // calling Rows().
      EXPECT_EQ(row.MasterTableId->AsInteger(), kTestHeadId);
      out.emplace_back(row.MasterTableRecId->AsInteger(), row.MasterTableLineId->AsInteger(),
                       row.SubGroup1->AsString(), row.SubGroup2->AsString(), row.Quantity->AsFloat());
    }
    return out;
  }
};

TEST_F(VariationTest, VariationsFollowTheirLineByItsFixedNumber) {
  line_->UseVariations = true;
  const int32_t headId = head_->F("RecordId").AsInteger();
  for (double q : {2.0, 5.0}) {
    line_->Insert();
    line_->F("ItemCode").SetAsString("P1");
    line_->F("Quantity").SetAsFloat(q);
    line_->AddVariation("M", "Rautt", q, 0);
    line_->AddVariation("L", "Blátt", 0, 0);  // all zero: no row
    line_->Post();
  }
  using R = std::tuple<int32_t, int32_t, std::string, std::string, double>;
  // Both lines share the head's id and differ only by line number, 1 and 2. That number is what
  // keeps an edit or delete of one line away from the other's rows.
  EXPECT_EQ(Rows(), (std::vector<R>{{headId, 1, "M", "Rautt", 2}, {headId, 2, "M", "Rautt", 5}}));

  // Editing reloads the line's own variations; a re-post replaces its rows.
  line_->First();
  line_->Edit();
  // One variation comes back, not two: the all-zero L was never stored, so there is nothing to
  // reload for it.
  ASSERT_EQ(line_->Variations().Count(), 1);
  EXPECT_EQ(line_->VariationQuantity(), 2);
  line_->ClearVariation();
  line_->AddVariation("S", "", 2, 0);
  line_->Post();
  EXPECT_EQ(Rows(), (std::vector<R>{{headId, 2, "M", "Rautt", 5}, {headId, 1, "S", "", 2}}));

  // Deleting the line removes its rows in the same transaction.
  line_->First();
  line_->Delete();
  EXPECT_EQ(Rows(), (std::vector<R>{{headId, 2, "M", "Rautt", 5}}));

  // Deleting the head removes the rest with its lines.
  head_->Delete();
  EXPECT_TRUE(Rows().empty());
}

// A variation its row cannot keep (a sub-group past its field) refuses the line's post and leaves
// the line and its stored rows as they were.
TEST_F(VariationTest, ARefusedVariationLeavesTheLineAndItsRows) {
  line_->UseVariations = true;
  const int32_t headId = head_->F("RecordId").AsInteger();
  line_->Insert();
  line_->F("ItemCode").SetAsString("P1");
  line_->F("Quantity").SetAsFloat(2);
  line_->AddVariation("M", "Rautt", 2, 0);
  line_->Post();
  line_->First();
  line_->Edit();
  line_->F("Quantity").SetAsFloat(7);
  line_->ClearVariation();
  // Stays empty if nothing is thrown, and the search for the message then fails the test. The try
  // block covers both calls, so it does not matter which of them refuses the 300-letter sub-group.
  std::string refusal;
  try {
    line_->AddVariation(std::string(300, 'L'), "Blátt", 7, 0);
    line_->Post();
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  EXPECT_NE(refusal.find("Ekkert var vistað"), std::string::npos) << refusal;
  // Cancels only when the refusal left the line in edit; a line already back in browse has nothing
  // to cancel.
  if (line_->State() != dsBrowse) line_->Cancel();
  using R = std::tuple<int32_t, int32_t, std::string, std::string, double>;
  EXPECT_EQ(Rows(), (std::vector<R>{{headId, 1, "M", "Rautt", 2}}));
  // Reads the record from file again, so the check sees the stored quantity of 2 and not the 7
  // typed before the refusal.
  line_->Refresh();
  line_->First();
  EXPECT_EQ(line_->F("Quantity").AsFloat(), 2);
}

TEST_F(VariationTest, CalculatedFieldsOfVariations) {
  auto owned = std::make_unique<TestLine>(db_.get());
  TestLine& line = *owned;
  // The fixture takes over ownership. Moving the pointer does not move the table, so the reference
  // `line` stays valid.
  tables_.push_back(std::move(owned));
  // Set before Open. By contrast `line_` was opened without it and has no variation fields at all,
  // as the last check of the test shows.
  line.UseVariations = true;
  line.Open();
  // The head gives up line_ for this table; line_ must then forget the head (freed before it).
  head_->ActiveDetail(&line);
  EXPECT_FALSE(line_->MasterActive());
  ASSERT_NE(line.VariationString(), nullptr);
  EXPECT_EQ(line.VariationString()->DisplayLabel(), "Afbrigði");
  EXPECT_EQ(line.VariationTotalQuantity()->DisplayLabel(), "Magn afbrigða");
  EXPECT_EQ(line.VariationQuantityMismatch()->DisplayLabel(), "Magn afb. mismunur");
  EXPECT_EQ(line.VariationTotalQuantity()->Decimals, 2);  // the company's quantity decimals
  for (auto [group, quantity] : {std::pair{"M", 3.0}, std::pair{"L", 2.0}}) {
    line.Insert();
    line.F("ItemCode").SetAsString("V1");
    line.F("Quantity").SetAsFloat(quantity);
    // Each line gets a variation of 2 against quantities of 3 and 2, so M is off by one and shows
    // a mismatch while L agrees.
    line.AddVariation(group, "Rautt", 2, 0);
    line.Post();
  }
  for (TzvField* f : {line.VariationString(), line.VariationTotalQuantity(), line.VariationQuantityMismatch()})
    f->SetActive(true);
  struct Shown {
    std::string text;
    double total;
    bool mismatch;
  };
  for (const Shown& s : {Shown{"M:Rautt=2,0", 2, true}, Shown{"L:Rautt=2,0", 2, false}}) {
    if (s.text[0] == 'M') line.First();
    else line.Next();
    EXPECT_EQ(line.VariationString()->AsString(), s.text);
    EXPECT_EQ(line.VariationTotalQuantity()->AsFloat(), s.total);
    EXPECT_EQ(line.VariationQuantityMismatch()->AsBoolean(), s.mismatch);
  }
  // A line without variations shows none.
  EXPECT_EQ(line_->VariationString(), nullptr);
}

// Counting lines against the stock on hand of item V1 in warehouse 01: variation M has 5 on hand
// and L 3; stock transactions of document 77 brought in 4 of M before the counting date and 2
// after it.
class CountingTest : public VariationTest {
protected:
  // Lies between the two seeded transactions of 20240101 and 20240110, so that exactly one of them
  // is later than the count.
  static constexpr uint32_t kCountDate = 20240105;
  void SetUp() override {
    VariationTest::SetUp();
    std::unique_ptr<TzvTable> wh, stock, trans, rows;
    std::unique_ptr<TFieldsBaseObject> whObj, stockObj, rowObj;
    CreateOpenTable(db_.get(), wh, IDTABLEINITEMWAREHOUSE, whObj, [] { return std::make_unique<InItemWarehouseObject>(); });
    CreateOpenTable(db_.get(), stock, IDTABLEINVARIATIONITEMWAREHOUSE, stockObj,
                    [] { return std::make_unique<INVariationItemWareHouseObject>(); });
    CreateOpenTable(db_.get(), trans, IDTABLEINTRANSACTIONS);
    CreateOpenTable(db_.get(), rows, IDTABLEINVARIATIONITEMTRANS, rowObj,
                    [] { return std::make_unique<INVariationTransObject>(); });
    auto& w = static_cast<InItemWarehouseObject&>(*whObj);
    auto& v = static_cast<INVariationItemWareHouseObject&>(*stockObj);
    auto& r = static_cast<INVariationTransObject&>(*rowObj);
    wh->Insert();
    w.ItemCode->SetAsString("V1");
    w.Warehouse->SetAsString("01");
    // The warehouse total of 8 is the sum of the variations below, 5 of M and 3 of L.
    w.Quantity->SetAsFloat(8);
    wh->Post();
    for (auto [group, q] : {std::pair{"M", 5.0}, std::pair{"L", 3.0}}) {
      stock->Insert();
      // The variation stock hangs on the warehouse row's RecordId, so that row must be posted
      // first and still be the current one here.
      v.ItemWareHouseRecordId->SetAsInteger(w.RecordId->AsInteger());
      v.SubGroup1->SetAsString(group);
      v.Quantity->SetAsFloat(q);
      stock->Post();
    }
    // Stock transactions of V1 in 01: one before the count, one after it.
    for (uint32_t date : {20240101u, 20240110u}) {
      trans->Insert();
      trans->FieldByNameZv("HeadId")->SetAsInteger(77);
      trans->FieldByNameZv("ItemCode")->SetAsString("V1");
      trans->FieldByNameZv("Warehouse")->SetAsString("01");
      trans->FieldByNameZv("JournalDate")->SetAsDate(date);
      trans->Post();
      rows->Insert();
      r.MasterTableId->SetAsInteger(IDTABLEINTRANSACTIONS);
      // Links the variation row to the stock transaction just posted. The variation row has no
      // date, item or warehouse set on it here; those are on the transaction.
      r.MasterTableRecId->SetAsInteger(trans->FieldByNameZv("RecordId")->AsInteger());
      r.SubGroup1->SetAsString("M");
      r.Quantity->SetAsFloat(date == 20240110u ? 2 : 4);
      rows->Post();
    }
    auto owned = std::make_unique<TestLine>(db_.get());
    count_ = owned.get();
    tables_.push_back(std::move(owned));
    count_->UseVariations = true;
    count_->Counting = true;
    count_->Open();
    // A counting line must be told which of its fields hold the counted quantity and the date. The
    // stock it starts from is the stock at that date.
    count_->SetCountedQuantityField(&count_->F("Quantity"));
    count_->SetCountedDateField(&count_->F("Date"));
    head_->ActiveDetail(count_);
  }

  // The variations of the count as (sub-group 1, quantity, on hand).
  std::vector<std::tuple<std::string, double, double>> Counted() {
    // Lists what the line holds in memory at the moment, before or after a post; the stored rows
    // are read separately in the test.
    std::vector<std::tuple<std::string, double, double>> out;
    for (int i = 0; i < count_->Variations().Count(); ++i) {
      const TVariationItem* v = count_->Variations().GetVariationItems(i);
      out.emplace_back(v->SubGroup1(), v->Quantity(), v->InventOnHand());
    }
    return out;
  }

  TestLine* count_ = nullptr;
};

TEST_F(CountingTest, StockOnHandPerVariationAtADate) {
  using V = std::tuple<std::string, double, double>;
  auto asList = [](const TVariationCollection& c) {
    std::vector<V> out;
    for (int i = 0; i < c.Count(); ++i)
      out.emplace_back(c.GetVariationItems(i)->SubGroup1(), c.GetVariationItems(i)->Quantity(),
                       c.GetVariationItems(i)->InventOnHand());
    return out;
  };
  struct Case {
    const char* name;
    std::string warehouse;
    uint32_t date;
    int32_t skipHead;
    std::vector<V> expected;
  };
  // Stock at a date is today's stock less what came in later. For M, 5 - 2 = 3 on the counting
  // date, and 5 - 2 - 4 = -1 before both transactions, so a negative answer is possible. Leaving
  // out document 77 skips both and gives 5 again. L has no transactions and stays at 3.
  const Case cases[] = {
      {"now", "01", 0, 0, {{"L", 3, 3}, {"M", 5, 5}}},
      {"all warehouses", "", 0, 0, {{"L", 3, 3}, {"M", 5, 5}}},
      {"before a later transaction", "01", kCountDate, 0, {{"L", 3, 3}, {"M", 3, 3}}},
      {"before both", "01", 20231231, 0, {{"L", 3, 3}, {"M", -1, -1}}},
      {"own document left out", "01", kCountDate, 77, {{"L", 3, 3}, {"M", 5, 5}}},
      {"other warehouse", "02", kCountDate, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(asList(*InVentOnHandVariation(*db_, "V1", c.warehouse, c.date, c.skipHead)), c.expected) << c.name;
}

TEST_F(CountingTest, ACountStartsFromTheStockAndKeepsTheDifference) {
  count_->Insert();
  count_->F("ItemCode").SetAsString("V1");
  count_->F("Warehouse").SetAsString("01");
  count_->F("Date").SetAsDate(kCountDate);
  using V = std::tuple<std::string, double, double>;
  // Nothing was added by hand: item, warehouse and date are enough to fill the list. The count
  // starts equal to the stock, with M at 3 because the 2 received after the date are left out.
  EXPECT_EQ(Counted(), (std::vector<V>{{"L", 3, 3}, {"M", 3, 3}}));
  // The counted difference starts at 0, so a count quantity of 0 agrees with the variations.
  count_->F("Quantity").SetAsFloat(0);
  count_->SetSerialActive(false);
  EXPECT_EQ(count_->VariationValidateMessage(nullptr, false, false, false), "");
  // One more M counted: the second quantity is the stock on hand in counting mode.
  count_->AddVariation("M", "", 1, 3);
  // In counting mode the line's quantity is the difference, not the count. M goes from 3 to 4
  // against a stock of 3 and L stays even, so the variations agree with a quantity of 1.
  count_->F("Quantity").SetAsFloat(1);
  EXPECT_EQ(count_->VariationValidateMessage(nullptr, false, false, false), "");
  count_->Post();

  // Rows keep the count, the stock and their difference.
  std::vector<std::tuple<std::string, double, double, double>> rows;
  {
    std::unique_ptr<TzvTable> t;
    std::unique_ptr<TFieldsBaseObject> obj;
    CreateOpenTable(db_.get(), t, IDTABLEINVARIATIONITEMTRANS, obj,
                    [] { return std::make_unique<INVariationTransObject>(); });
    auto& r = static_cast<INVariationTransObject&>(*obj);
    // The range on the test head's table id leaves out the two rows that SetUp stored for the
    // stock transactions.
    t->SetIndexNumber(1);
    t->SetRange({Variant(kTestHeadId)});
    for (t->First(); !t->Eof(); t->Next())
      rows.emplace_back(r.SubGroup1->AsString(), r.CountedQuantity->AsFloat(), r.InventOnHand->AsFloat(),
                        r.Quantity->AsFloat());
  }
  using R = std::tuple<std::string, double, double, double>;
  EXPECT_EQ(rows, (std::vector<R>{{"L", 3, 3, 0}, {"M", 4, 3, 1}}));

  // Editing reads the count back against the stock on hand at the counting date.
  count_->Edit();
  EXPECT_EQ(Counted(), (std::vector<V>{{"L", 3, 3}, {"M", 4, 3}}));
  EXPECT_EQ(count_->VariationQuantity(), 1);
  count_->Cancel();
}

TEST_F(VariationTest, ALineWithoutVariationsWritesNone) {
  line_->Insert();
  line_->F("ItemCode").SetAsString("P1");
  // UseVariations was never switched on, so the call returns null and adds nothing. Callers cannot
  // rely on getting an entry back.
  EXPECT_EQ(line_->AddVariation("M", "", 1, 0), nullptr);
  line_->Post();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(VariationTest, Deliveries) {
  line_->UseVariations = true;
  line_->Insert();
  line_->AddVariation("M", "", 4, 0);
  TVariationCollection added;
  added.AddVariationItem("M", "", 9, 3, 0, false);
  added.AddVariationItem("L", "", 9, 1, 0, false);
  // Delivery adds the second figure of each entry, not the 9: M goes from 4 to 4 + 3 = 7, and L,
  // which the line did not have, is added with 1. The delivered quantities are left for the next
  // call.
  line_->DeliverVariation(&added);
  ASSERT_EQ(line_->Variations().Count(), 2);
  EXPECT_EQ(line_->Variations().GetVariationItem("M", "")->Quantity(), 7);
  EXPECT_EQ(line_->Variations().GetVariationItem("L", "")->Quantity(), 1);
  EXPECT_EQ(line_->Variations().GetVariationItem("L", "")->QuantityDelivered(), 0);
  line_->AfterDeliverVariation();
  EXPECT_EQ(line_->Variations().GetVariationItem("M", "")->QuantityDelivered(), 7);
  line_->Cancel();
}

TEST_F(VariationTest, ValidationTextOfSerialNumbersAndVariations) {
  struct Case {
    const char* name;
    const char* item;
    double quantity;
    std::vector<std::string> serials;
    std::vector<std::pair<std::string, double>> variations;
    bool strict, debitCredit, allowX;
    std::string text;     // expected text (exact)
    size_t warnings;      // expected number of warnings
  };
  const std::string dup = "Ekki er leyfilegt að skrá sama seríalnúmer \"A\" oftar en einu sinni";
  // Numbers are compared without regard to case, so "A" and "a" are duplicates and "x" is the
  // placeholder. The count is checked against the size of the quantity: -3 with one serial reads
  // as 3 against 1. With debit and credit allowed, -5 agrees with variations of 5.
  const std::vector<Case> cases = {
      {"all agree", "S1", 2, {"A", "B"}, {}, true, false, false, "", 0},
      {"duplicate as warning", "S1", 2, {"A", "a"}, {}, false, false, false, "", 1},
      {"duplicate as error", "S1", 2, {"A", "a"}, {}, true, false, false, dup, 0},
      {"count and placeholder", "S1", -3, {"x"}, {}, true, false, false,
       "Misræmi á fjölda [3] og fjölda seríalnúmera [1]!\n"
       "Ekki er leyfilegt að skrá á seríalnúmer \"X\" vörunúmer \"S1\"",
       0},
      {"placeholders allowed", "S1", 2, {"X", "X"}, {}, true, false, true, "", 0},
      {"variations agree", "V1", 5, {}, {{"L", 2}, {"M", 3}}, true, false, false, "", 0},
      {"debit and credit cancel", "V1", -5, {}, {{"M", 5}}, true, true, false, "", 0},
  };
  line_->UseVariations = true;
  for (const Case& c : cases) {
    // The same duplicate is an error text when strict and only a warning when not, so the setting
    // is written anew for every case.
    db_->SetGeCtrlNumber(24757, c.strict ? 1 : 0);
    line_->Insert();
    line_->F("ItemCode").SetAsString(c.item);
    line_->F("Quantity").SetAsFloat(c.quantity);
    TSerialNumberCollection serials;
    for (const auto& n : c.serials) serials.AddSerialNumberItem("", n, "", 0);
    line_->SetSerialNumbers(serials);
    for (const auto& [group, q] : c.variations) line_->AddVariation(group, "", q, 0);
    // V1 has no serial numbers, so the serial check is switched off to leave only the variations
    // to judge. It is switched on again before the cancel, as all the cases share this one line
    // table.
    if (c.serials.empty() && std::string(c.item) == "V1") line_->SetSerialActive(false);
    std::vector<std::string> warnings;
    EXPECT_EQ(line_->VariationValidateMessage(&warnings, false, c.debitCredit, c.allowX), c.text) << c.name;
    EXPECT_EQ(warnings.size(), c.warnings) << c.name;
    line_->SetSerialActive(true);
    line_->Cancel();
  }
  // A variation sum that differs from the quantity.
  line_->Insert();
  line_->F("ItemCode").SetAsString("V1");
  line_->F("Quantity").SetAsFloat(5);
  line_->SetSerialActive(false);
  line_->AddVariation("M", "", 3, 0);
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // message begins: 3 registered in variations against a quantity of 5.
  EXPECT_EQ(line_->VariationValidateMessage(nullptr, false, false, false).rfind("Mismunur á skráðum afbrigðum [3", 0), 0u);
  line_->SetSerialActive(true);
  line_->Cancel();
}

}  // namespace
}  // namespace zv::testing
