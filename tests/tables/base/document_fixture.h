// A connected facade on company VH of a fresh installation, with a small document of our own (head
// ZVTHEAD, lines ZVTLINE) whose record files are made from layouts declared here, and a few item
// cards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

// Each field is listed once as name, type and length, and the macro passed as F decides what the
// list becomes. The record header comes first, so the document's own fields follow those of the
// base table.
#define ZV_TEST_HEAD_FIELDS(F) ZV_HEAD_RECORD_HEADER(F) F(Number, idtZString, 11) F(Total, idtDouble, 8)
#define ZV_TEST_LINE_FIELDS(F)  \
  ZV_LINE_RECORD_HEADER(F)      \
  F(HeadNumber, idtZString, 11) \
  F(ItemCode, idtZString, 21)   \
  F(Quantity, idtDouble, 8)     \
  F(InvoiceNumber, idtLongInt, 4) \
  F(Date, idtDate, 4)           \
  F(Warehouse, idtZString, 5)

inline constexpr TzvFieldDecl kTestHeadFields[] = {ZV_TEST_HEAD_FIELDS(ZV_FIELD_DECL)};
// A key's position here is the index number that callers pass. Key 1 allows duplicates, so two
// heads may both be numbered A1 and be deleted together through index 1.
inline constexpr TzvKeyDecl kTestHeadKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Number")}},
};
inline constexpr TzvFieldDecl kTestLineFields[] = {ZV_TEST_LINE_FIELDS(ZV_FIELD_DECL)};
// Key 0 has no duplicates flag: a second line with the same HeadId and SequenceNumber fails on
// post, which the failed-post test relies on. Both keys are modifiable, so an item code can be
// edited later.
inline constexpr TzvKeyDecl kTestLineKeys[] = {
    {kdModifiable, {"HeadId", "SequenceNumber"}},
    {kdDuplicates | kdModifiable, {AltCollate("ItemCode")}},
};
inline constexpr int32_t kTestHeadId = 8960;
inline constexpr int32_t kTestLineId = 8970;
inline const TzvTableLayout kTestHeadLayout{
    .PhysicalName = "ZVTHEAD", .TableId = kTestHeadId, .DisplayName = "Prufuhausar",
    .Fields = kTestHeadFields, .Keys = kTestHeadKeys};
inline const TzvTableLayout kTestLineLayout{
    .PhysicalName = "ZVTLINE", .TableId = kTestLineId, .DisplayName = "Prufulínur",
    .Fields = kTestLineFields, .Keys = kTestLineKeys};

// The document head: adds the line quantities to its total.
class TestHead : public _BaseHeadTable {
public:
  // The file name and table id repeat those of kTestHeadLayout and must be changed together with
  // it.
  explicit TestHead(TzvDatabase* database = nullptr) : _BaseHeadTable(database) {
    SetTableName("ZVTHEAD.DAT");
    SetDatapath("COMPANY");
    UseCompany = true;
    SetTableID(kTestHeadId);
  }
  TzvTableClass TableClass() const override;
  // Only inserts and deletes move the total; posting an edited line leaves it alone. Quantities 1,
  // 2 and 4 give 7, and deleting the 2 gives 5. The insert branch needs the line to be still in
  // dsInsert when this is called.
  void RefresHeadFields(_BaseLineTable& line, bool deleting) override {
    _BaseHeadTable::RefresHeadFields(line, deleting);
    if (deleting) F("Total").SetAsFloat(F("Total").AsFloat() - line.FieldByNameZv("Quantity")->AsFloat());
    else if (line.State() == dsInsert)
      F("Total").SetAsFloat(F("Total").AsFloat() + line.FieldByNameZv("Quantity")->AsFloat());
  }
  TzvField& F(const char* name) { return *FieldByNameZv(name); }
};

// The document line: copies the head's number, carries serial numbers and, when asked, variations.
// A line whose quantity equals FailDeleteQuantity refuses to be deleted (a failure in the middle of
// a cascade).
class TestLine : public _BaseLineTable {
public:
  explicit TestLine(TzvDatabase* database = nullptr) : _BaseLineTable(database) {
    SetTableName("ZVTLINE.DAT");
    SetDatapath("COMPANY");
    UseCompany = true;
    SetTableID(kTestLineId);
    // Index 0 is the HeadId and SequenceNumber key of kTestLineKeys, so reordering those keys
    // means changing this number.
    SetSeqNumberIndexNumer(0);
    SetMasterVariationTableId(kTestHeadId);
  }
  TzvTableClass TableClass() const override;
  bool TableIsBasedOnVariations() override { return UseVariations; }
  bool IsCountingTable() override { return Counting; }
  void RefreshLineFields(_BaseHeadTable& head) override {
    _BaseLineTable::RefreshLineFields(head);
    F("HeadNumber").SetAsString(head.FieldByNameZv("Number")->AsString());
  }
  TzvField& F(const char* name) { return *FieldByNameZv(name); }

  bool UseVariations = false;
  bool Counting = false;
  // No line in these tests has quantity -1, so by default nothing is refused.
  double FailDeleteQuantity = -1;

protected:
  void DoCreateFields() override {
    // The base call comes first because the lookups by name below need the fields to exist.
    _BaseLineTable::DoCreateFields();
    SetItemCodeField(FieldByNameZv("ItemCode"));
    SetDateField(FieldByNameZv("Date"));
    SetInvoiceNumberField(FieldByNameZv("InvoiceNumber"));
    SetQuantityField(FieldByNameZv("Quantity"));
    SetWareHouseField(FieldByNameZv("Warehouse"));
  }
  void InternalDelete() override {
    if (F("Quantity").AsFloat() == FailDeleteQuantity) throw Exception("refused line");
    _BaseLineTable::InternalDelete();
  }
};

// Holds the class name, the parent's class info and a factory that makes the table without a
// database. Being inline, it has one address in the whole program, so pointers to it can be
// compared across source files.
inline const TzvTableClassInfo kTestHeadClass{
    "TestHead", &k_BaseHeadTableClass, []() -> std::unique_ptr<TzvTable> { return std::make_unique<TestHead>(); }};
inline const TzvTableClassInfo kTestLineClass{
    "TestLine", &k_BaseLineTableClass, []() -> std::unique_ptr<TzvTable> { return std::make_unique<TestLine>(); }};
// Defined down here because the class info it returns needs the complete class for its factory.
inline TzvTableClass TestHead::TableClass() const { return &kTestHeadClass; }
inline TzvTableClass TestLine::TableClass() const { return &kTestLineClass; }

class DocumentTest : public test::InstallationTest {
protected:
  DocumentTest()
      : InstallationTest(test::InstallationShape{
            test::CompanyVH(), false, 1, {{&kTestHeadLayout, "COMPANY/VH/"}, {&kTestLineLayout, "COMPANY/VH/"}}}) {}
  void TearDown() override {
    // The tables were built on db_, so they go before the base class tears the installation down.
    tables_.clear();
    InstallationTest::TearDown();
  }

  // The returned reference stays valid until TearDown: the vector owns the tables through
  // pointers, so its growth does not move them.
  template <class T>
  T& Open() {
    auto t = std::make_unique<T>(db_.get());
    t->Open();
    T& r = *t;
    tables_.push_back(std::move(t));
    return r;
  }

  // A new head with the number, posted.
  TestHead& NewHead(const std::string& number) {
    // Each call opens another table object, so an earlier head keeps its own position and state.
    TestHead& h = Open<TestHead>();
    h.Insert();
    h.F("Number").SetAsString(number);
    h.Post();
    return h;
  }
  // The line table needs a linked head, or SkipRefreshHead set, or the insert is refused. The
  // quantity is set before Post because the head's total is updated from it during the post.
  static void AddLine(TestLine& l, const std::string& item, double quantity) {
    l.Insert();
    l.F("ItemCode").SetAsString(item);
    l.F("Quantity").SetAsFloat(quantity);
    l.Post();
  }
  // Committed rows of a table as a fresh object reads them.
  template <class T>
  int Count() {
    // The object is linked to no head, so lines of all heads are counted: three under one head and
    // one under another give 4.
    T t(db_.get());
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  }

  std::vector<std::unique_ptr<TzvTable>> tables_;
};

}  // namespace zv::testing
