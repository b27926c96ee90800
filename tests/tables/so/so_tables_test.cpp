// The sales document tables: their record layouts, keys, table classes and field set-up, on an
// installation made by the installation maker.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_layout.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/pj/pj_employee_tables.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_deposits.h"
#include "tables/so/so_journal.h"
#include "tables/so/so_payment_plan.h"
#include "tables/so/so_payments.h"
#include "tables/so/so_line_extended.h"
#include "tables/so/so_totals.h"
#include "tables/modules.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// Two case lists drive the checks. The first finds a field by name and pins its byte offset and
// size; the second pins a file's name, table id, field count, record length and number of keys. An
// offset moves when the size of a field before it changes, so one widened field shows up in the
// later offsets and in the record length together.
TEST(SoLayouts, FieldOffsetsSizesAndRecordLengths) {
  struct Case {
    const TzvTableLayout* Layout;
    const char* Field;
    // Counted in bytes from 0 at the start of the record.
    int Offset;
    int Size;
  };
  // The rows chain, so they can be checked against each other: in SOHEAD RecordModified at 94 with
  // 8 bytes ends where Origin starts, at 102. The last field gives the record length listed
  // further down: SOHEAD 1246 + 1 = 1247, SOLINE 842 + 1 = 843, SOLINEX 161 + 112 = 273 and SOBAL
  // 1320 + 300 = 1620.
  const Case cases[] = {
      {&kSOHeadLayout, "LineCounter", 4, 4},
      {&kSOHeadLayout, "FixedFiller", 30, 14},
      {&kSOHeadLayout, "RecordModified", 94, 8},
      {&kSOHeadLayout, "Origin", 102, 4},
      {&kSOHeadLayout, "LedgerVoucher", 150, 11},
      {&kSOHeadLayout, "Customer", 224, 13},
      {&kSOHeadLayout, "CustLedgerCode", 821, 5},
      {&kSOHeadLayout, "CreatedDate", 830, 8},
      {&kSOHeadLayout, "PostedDate", 841, 8},
      {&kSOHeadLayout, "RecurringOrderGroup", 906, 11},
      {&kSOHeadLayout, "HeadOriginType", 1006, 1},
      {&kSOHeadLayout, "CustomerOrderNo", 1011, 21},
      {&kSOHeadLayout, "OriginRecordId", 1242, 4},
      {&kSOHeadLayout, "DoNotUseEndField", 1246, 1},
      {&kSOLineLayout, "SequenceNumber", 4, 4},
      {&kSOLineLayout, "LineType", 8, 1},
      {&kSOLineLayout, "SumLineIdTo", 13, 4},
      {&kSOLineLayout, "FixedFiller", 17, 27},
      {&kSOLineLayout, "RecordCreator", 44, 21},
      {&kSOLineLayout, "SalesType", 102, 4},
      {&kSOLineLayout, "OrderedQuantity", 159, 4},
      {&kSOLineLayout, "Origin", 163, 1},
      {&kSOLineLayout, "NOT_USED_FILLER3", 448, 5},
      {&kSOLineLayout, "CurTaxRoundOff", 453, 4},
      {&kSOLineLayout, "LineIdentifier", 697, 4},
      {&kSOLineLayout, "RegistrationTimeFrom", 754, 4},
      {&kSOLineLayout, "TaxDisabled", 840, 1},
      {&kSOLineLayout, "DoNotUseEndField", 842, 1},
      {&kSOLineExtendedLayout, "CustItemCode", 102, 21},
      {&kSOLineExtendedLayout, "TheriakDoctor", 155, 6},
      {&kSOLineExtendedLayout, "DoNotUseEndField", 161, 112},
      {&kSOBalanceLayout, "KeyId", 111, 21},
      {&kSOBalanceLayout, "Filler12", 1269, 51},
      {&kSOBalanceLayout, "Filler", 1320, 300},
  };
  for (const Case& c : cases) {
    int i = LayoutFieldIndex(*c.Layout, c.Field);
    // Stops the test on an unknown name, because the next two checks use i as an index and a
    // negative value cast to size_t would read far outside Fields.
    ASSERT_GE(i, 0) << c.Field;
    EXPECT_EQ(LayoutFieldOffset(*c.Layout, i), c.Offset) << c.Layout->PhysicalName << "." << c.Field;
    EXPECT_EQ(c.Layout->Fields[static_cast<size_t>(i)].Size, c.Size) << c.Layout->PhysicalName << "." << c.Field;
  }

  struct Table {
    const TzvTableLayout* Layout;
    const char* Stem;
    int32_t TableId;
    size_t Fields;
    int32_t Length;
    int Keys;
  };
  // The copies must keep the shape of their original: the head files all have 138 fields, 1247
  // bytes and 30 keys, the line files 115 fields, 843 bytes and 12 keys. A field added to one of
  // them therefore changes several rows here. SOBAL's field count is written as a sum, 9 + 12 * 7
  // + 1 = 94.
  const Table tables[] = {
      {&kSOHeadLayout, "SOHEAD", 8960, 138, 1247, 30},
      {&kSOPostedHeadLayout, "SOPHEAD", 8962, 138, 1247, 30},
      {&kSOLineLayout, "SOLINE", 8961, 115, 843, 12},
      {&kSOPostedLineLayout, "SOPLINE", 8963, 115, 843, 12},
      {&kSOPostedHeadBQLayout, "SOPHBQ", 8983, 138, 1247, 30},
      {&kSOPostedLineBQLayout, "SOPLBQ", 8984, 115, 843, 12},
      {&kSOHeadDBLayout, "SOHEADDB", 8995, 138, 1247, 30},
      {&kSOLineDBLayout, "SOLINEDB", 8996, 115, 843, 12},
      {&kSOLineExtendedLayout, "SOLINEX", 8985, 16, 273, 1},
      {&kSOPostedLineExtendedLayout, "SOPLINEX", 8992, 16, 273, 1},
      {&kSOPostedLineBQExLayout, "SOPLBQEX", 9003, 16, 273, 1},
      {&kSOBalanceLayout, "SOBAL", 8974, 9 + 12 * 7 + 1, 1620, 2},
      {&kSOPostedHeadPrescriptionLayout, "SOPHPRS", 9000, 138, 1247, 30},
      {&kSOPostedLinePrescriptionLayout, "SOPLPRS", 9001, 115, 843, 12},
      {&kSORUPaymentLayout, "SORUPAY", 8972, 17, 168, 3},
      {&kSOPostedRUPaymentLayout, "SORUPPAY", 8973, 17, 168, 3},
      {&kSOPaymentPlanLineLayout, "SOPPLANL", 9007, 14, 282, 2},
      {&kSOJournalHeadLayout, "SOJHEAD", 8964, 28, 353, 6},
      {&kSODepositsLayout, "SODEPOS", 8999, 29, 534, 9},
      {&kSOPostedJournalHeadLayout, "SOPJHEAD", 8967, 28, 353, 6},
      {&kSOJournalLineLayout, "SOJLINE", 8965, 13, 240, 2},
      {&kSOPostedJournalLineLayout, "SOPJLINE", 8968, 13, 240, 2},
      {&kSOBatchLayout, "SOBATCH", 8966, 19, 333, 2},
  };
  for (const Table& t : tables) {
    // Compares the characters, not the pointers; the stem has no file extension.
    EXPECT_STREQ(t.Layout->PhysicalName, t.Stem);
    EXPECT_EQ(t.Layout->TableId, t.TableId) << t.Stem;
    EXPECT_EQ(t.Layout->Fields.size(), t.Fields) << t.Stem;
    EXPECT_EQ(LayoutRecordLength(*t.Layout), t.Length) << t.Stem;
    EXPECT_EQ(static_cast<int>(t.Layout->Keys.size()), t.Keys) << t.Stem;
  }
}

// A sales line finds the project rows it billed by their invoice, head and line.
TEST(SoLayouts, ProjectRowsAreFoundByTheSalesLineThatBilledThem) {
  const TzvKeyDecl& key = kPJTransLayout.Keys[_TTablePJTrans::kByInvoiceLine];
  // Asserted, not just expected, since the loop below reads segments 0 to 2.
  ASSERT_EQ(key.Segments().size(), 3u);
  const char* names[] = {"InvoiceNumber", "InvoiceHeadId", "InvoiceLineId"};
  for (size_t i = 0; i < 3; ++i) EXPECT_STREQ(key.Segments()[i].Field, names[i]);
  // Several project rows can carry the same invoice, head and line, so the key has to accept equal
  // values.
  EXPECT_TRUE(key.Flags & kdDuplicates);
}

// Goes full circle for a file: the name gives the class, the class creates a table, and the table
// names its class again. The created tables get no database and are never opened, so what is
// checked here comes from the class alone.
TEST(SoLayouts, ClassesFoundByFileNameAndPairedWithTheirHeadsAndLines) {
  // This is a plain TEST without the installation fixture, so it registers the classes itself
  // before it looks them up by name.
  RegisterDataLayerTableClasses();
  struct Case {
    const char* File;
    TzvTableClass Class;
    TzvTableClass Pair;  // the head's line class or the line's head class
    bool Posted;
    const char* Definition;
  };
  // The spelling varies on purpose of the lookup: "SOLINE.DAT" carries an extension and "sophead"
  // is in lower case, and both must find their class. Definition is the file whose field
  // definitions a copy shares; it is empty where the table names no other file.
  const Case cases[] = {
      {"SOHEAD", &k_TTableSoHeadClass, &k_TTableSoLineClass, false, ""},
      {"SOLINE.DAT", &k_TTableSoLineClass, &k_TTableSoHeadClass, false, ""},
      {"sophead", &k_TTableSoPostedHeadClass, &k_TTableSoPostedLineClass, true, "SOHEAD"},
      {"SOPLINE", &k_TTableSoPostedLineClass, &k_TTableSoPostedHeadClass, true, "SOLINE"},
      {"SOPHBQ", &k_TTableSoPostedHeadBQClass, &k_TTableSOPostedLineBQClass, true, "SOHEAD"},
      {"SOPLBQ", &k_TTableSOPostedLineBQClass, &k_TTableSoPostedHeadBQClass, true, "SOLINE"},
      {"SOHEADDB", &k_TTableSoHeadDBClass, &k_TTableSOLineDBClass, false, "SOHEAD"},
      {"SOLINEDB", &k_TTableSOLineDBClass, &k_TTableSoHeadDBClass, false, "SOLINE"},
      {"SOLINEX", &k_TTableSoLineExtendedClass, nullptr, false, ""},
      {"SOPLINEX", &k_TTableSoPostedLineExtendedClass, nullptr, true, ""},
      {"SOPLBQEX", &k_TTableSOPostedLineBQExClass, nullptr, true, ""},
      {"SOBAL", &k_TTableSOBalanceClass, nullptr, false, ""},
      {"SOPHPRS", &k_TTableSOPostedHeadPrescriptionClass, &k_TTableSOPostedLinePrescriptionClass, true, "SOHEAD"},
      {"SOPLPRS", &k_TTableSOPostedLinePrescriptionClass, &k_TTableSOPostedHeadPrescriptionClass, true, "SOLINE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReturnzvTableClass(c.File), c.Class) << c.File;
    std::unique_ptr<TzvTable> t = c.Class->Create();
    EXPECT_EQ(t->TableClass(), c.Class) << c.File;
    EXPECT_EQ(t->IsPostedTable, c.Posted) << c.File;
    EXPECT_EQ(t->TableDefFileName(), c.Definition) << c.File;
    // The posted, BQ and DB copies derive from _TTableSoHead or _TTableSoLine, so these casts
    // catch them as well as the two originals. A table that is neither skips both checks.
    if (auto* head = dynamic_cast<_TTableSoHead*>(t.get())) {
      EXPECT_EQ(head->DetailTableClass(), c.Pair) << c.File;
    }
    if (auto* line = dynamic_cast<_TTableSoLine*>(t.get())) {
      EXPECT_EQ(line->HeadTableClass(), c.Pair) << c.File;
      // Variations are filed under the table id of the line's own head.
      EXPECT_EQ(line->MasterVariationTableId(), t->TableID() - 1) << c.File;
    }
  }
  // Posted lines keep their prices and may take stock below zero.
  struct Switches {
    // Owning pointers cannot be copied, which is why the loop below takes its cases by reference.
    std::unique_ptr<_TTableSoLine> Line;
    bool CreateExtraLine, FindNewPrices;
    int32_t InTransOrigin;
    bool AllowNegativeInventory;
  };
  // The BQ copy stands between the other two kinds: like the posted line it makes no extra line
  // and finds no new prices, but it keeps origin 7 and the ban on negative stock of the plain
  // line.
  const Switches switches[] = {
      {std::make_unique<_TTableSoLine>(), true, true, 7, false},
      {std::make_unique<_TTableSoPostedLine>(), false, false, 3, true},
      {std::make_unique<_TTableSOPostedLineBQ>(), false, false, 7, false},
      {std::make_unique<_TTableSOLineDB>(), true, true, 7, false},
  };
  for (const Switches& s : switches) {
    EXPECT_EQ(s.Line->fCreateExtraLine, s.CreateExtraLine) << s.Line->TableName();
    EXPECT_EQ(s.Line->fFindNewPrices, s.FindNewPrices) << s.Line->TableName();
    EXPECT_EQ(s.Line->fInTransOrigin, s.InTransOrigin) << s.Line->TableName();
    EXPECT_EQ(s.Line->fAllowNegativeInventory, s.AllowNegativeInventory) << s.Line->TableName();
  }
}

// A facade on company VH of a fresh installation.
class SoTables : public test::InstallationTest {
protected:
  // Writes a head of the class with the customer and name and `lines` lines; answers its id.
  template <class THead, class TLine>
  int32_t AddDocument(const std::string& customer, const std::string& name, int lines) {
    THead head(db_.get());
    TLine line(db_.get());
    head.Open();
    line.Open();
    // Links the lines to the head before the first one is inserted. Nothing below sets HeadId,
    // SequenceNumber or the head's LineCounter, yet the test that reads the documents back expects
    // all three to be filled in.
    head.ActiveDetail(&line);
    // Quotes of customers and items the installation lacks: they move no stock and ask for no
    // customer record.
    head.OKToCreateEmptyRecord = true;
    head.Insert();
    head.Obj().SalesType->SetAsInteger(2);
    head.Obj().Customer->SetAsString(customer);
    head.Obj().CName->SetAsString(name);
    // The head is posted first, so that it is a stored record when the lines that refer to it are
    // written.
    head.Post();
    for (int i = 0; i < lines; ++i) {
      line.Insert();
      // Item and quantity follow from the position: the first line is V0 with quantity 1, the
      // second V1 with 2. The reading test works out the same values from its own counter.
      line.Obj().ItemCode->SetAsString("V" + std::to_string(i));
      line.Obj().Quantity->SetAsFloat(i + 1);
      line.Post();
    }
    return head.Obj().RecordId->AsInteger();
  }
};

// Writes one document through each of four head and line class pairs, then reads them with other
// table objects, so the values come from the files and not from the writers' buffers.
TEST_F(SoTables, DocumentsWrittenThroughTheClassesReadBack) {
  struct Case {
    std::unique_ptr<_TTableSoHead> Head;
    std::unique_ptr<_TTableSoLine> Line;
    int32_t Id;
    const char* Customer;
    int Lines;
  };
  // The whole list is built before the loop starts, so all four documents are on file when the
  // first table is opened. A copy that wrote to another's file would then give a record count
  // other than 1.
  Case cases[] = {
      {std::make_unique<_TTableSoHead>(db_.get()), std::make_unique<_TTableSoLine>(db_.get()),
       AddDocument<_TTableSoHead, _TTableSoLine>("100", "Jón", 2), "100", 2},
      {std::make_unique<_TTableSoPostedHead>(db_.get()), std::make_unique<_TTableSoPostedLine>(db_.get()),
       AddDocument<_TTableSoPostedHead, _TTableSoPostedLine>("200", "Gunna", 3), "200", 3},
      {std::make_unique<_TTableSoPostedHeadBQ>(db_.get()), std::make_unique<_TTableSOPostedLineBQ>(db_.get()),
       AddDocument<_TTableSoPostedHeadBQ, _TTableSOPostedLineBQ>("300", "Sigga", 1), "300", 1},
      {std::make_unique<_TTableSoHeadDB>(db_.get()), std::make_unique<_TTableSOLineDB>(db_.get()),
       AddDocument<_TTableSoHeadDB, _TTableSOLineDB>("400", "Dísa", 4), "400", 4},
  };
  for (Case& c : cases) {
    _TTableSoHead& h = *c.Head;
    _TTableSoLine& l = *c.Line;
    h.Open();
    l.Open();
    // Each file holds its own document only.
    EXPECT_EQ(h.RecordCount(), 1) << h.TableName();
    // The checks below read the record found here, so a miss ends the test.
    ASSERT_TRUE(h.Findkey({Variant(c.Id)})) << h.TableName();
    // Right-justified: the number ends at the field's last character.
    EXPECT_EQ(h.Obj().Customer->AsString(), std::string(12 - std::strlen(c.Customer), ' ') + c.Customer);
    // AddDocument never sets the counter on the head; posting the lines has brought it up to date.
    EXPECT_EQ(h.Obj().LineCounter->AsInteger(), c.Lines);
    EXPECT_EQ(h.Obj().RecordCreator->AsString(), "jon");
    int n = 0;
    int32_t previous = 0;
    // Walks the file without a range on the head, which works because the file holds a single
    // document.
    for (l.First(); !l.Eof(); l.Next(), ++n) {
      EXPECT_EQ(l.Obj().HeadId->AsInteger(), c.Id);
      EXPECT_EQ(l.Obj().ItemCode->AsString(), "V" + std::to_string(n));
      EXPECT_EQ(l.Obj().Quantity->AsFloat(), n + 1);
      // Lines are numbered on index 0 and keep that number as their identifier.
      const int32_t seq = l.Obj().SequenceNumber->AsInteger();
      // With previous starting at 0 the first number must be positive and the rest must rise; gaps
      // between them are allowed.
      EXPECT_GT(seq, previous) << l.TableName();
      EXPECT_EQ(l.Obj().LineIdentifier->AsInteger(), seq) << l.TableName();
      previous = seq;
    }
    EXPECT_EQ(n, c.Lines) << l.TableName();
  }
}

TEST_F(SoTables, RightJustifiedAndCollatedKeysSortAsNumbersAndIcelandicText) {
  struct Doc {
    const char* Customer;
    const char* Name;
  };
  // The entry order matches neither of the two expected orders, so a walk in record order would
  // fail.
  const Doc docs[] = {{"100", "Örn"}, {"9", "Anna"}, {"10", "Þórður"}, {"1000", "Álfheiður"},
                      {"20", "Bjarni"}, {"99", "Ýr"}, {"5", "Æsa"}};
  for (const Doc& d : docs) AddDocument<_TTableSoHead, _TTableSoLine>(d.Customer, d.Name, 0);

  struct Case {
    int Index;
    const char* Field;
    std::vector<std::string> Order;
  };
  // Customer numbers are padded with blanks on the left, so 9 comes before 10; unpadded text would
  // put 1000 before 9. The names follow the Icelandic alphabet: Á directly after A, and Þ, Æ, Ö at
  // the end, where plain character codes would put Æ and Ö before Ý.
  const Case cases[] = {
      {1, "Customer", {"5", "9", "10", "20", "99", "100", "1000"}},
      {5, "CName", {"Anna", "Álfheiður", "Bjarni", "Ýr", "Þórður", "Æsa", "Örn"}},
  };
  _TTableSoHead h(db_.get());
  h.Open();
  for (const Case& c : cases) {
    h.SetIndexNumber(c.Index);
    std::vector<std::string> order;
    for (h.First(); !h.Eof(); h.Next()) {
      std::string value = h.FieldByNameZv(c.Field)->AsString();
      // Cuts off the padding of the customer number. A blank value would make substr throw, so
      // each document needs both a customer and a name.
      order.push_back(value.substr(value.find_first_not_of(' ')));
    }
    EXPECT_EQ(order, c.Order) << c.Field;
  }
}

TEST_F(SoTables, LineFieldsShownOrHiddenByCompanySettings) {
  struct Case {
    int32_t Setting;
    int32_t Value;
    const char* Field;
    bool Visible;
  };
  // The cases share one database and the settings are not put back, so the order counts.
  // BatchNumber is hidden by 24645 while 24805 from the case before is still 1, which shows that
  // the first outranks the second.
  const Case cases[] = {
      {5, 0, "CurrencyCode", false},           {5, 1, "CurrencyCode", true},
      {10, 0, "Warehouse", false},             {10, 1, "Warehouse", true},
      {25738, 0, "INItemUNCUnitPrice", false}, {25738, 0, "UnitPriceWithDiscount", true},
      {25738, 1, "INItemUNCUnitPrice", true},  {25738, 1, "UnitPriceWithDiscount", false},
      {24805, 1, "BatchNumber", true},         {24645, 1, "BatchNumber", false},
      {24579, 1, "QuantityDelivered", false},  {24633, 0, "DeliveryStatus", false},
      {24633, 1, "DeliveryStatus", true},      {24579, 1, "SalesLedgerCode", true},
  };
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(c.Setting, c.Value);
    // A new table for each case, so that its fields are set up under the setting just written.
    _TTableSoLine l(db_.get());
    l.Open();
    EXPECT_EQ(l.FieldByNameZv(c.Field)->VisibleSystemState(), c.Visible)
        << c.Field << " with setting " << c.Setting << " = " << c.Value;
  }
  // The head's customer ledger code only with several codes per customer.
  for (int32_t multi : {0, 1}) {
    // Stays at 1 in both rounds; 16408 alone makes the difference.
    db_->SetGeCtrlNumber(16400, 1);
    db_->SetGeCtrlNumber(16408, multi);
    _TTableSoHead h(db_.get());
    h.Open();
    EXPECT_EQ(h.Obj().CustLedgerCode->VisibleSystemState(), multi == 1);
    // The lookup view goes with the visibility: a hidden field has view id 0.
    EXPECT_EQ(h.Obj().CustLedgerCode->Viewid, multi == 1 ? 8450 : 0);
    EXPECT_FALSE(h.Obj().CreatedDate->VisibleSystemState());
  }
}

}  // namespace
}  // namespace zv
