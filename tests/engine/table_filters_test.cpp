// Filters of TzvTable over real record files: user and system conditions in the extended get,
// filter texts and record events applied to the batches, filtered counts, and the term encoding
// of unsigned and collated fields.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "recman/btrcallid.h"
#include "tests/engine/zv_table_fixture.h"

namespace zv::testing {
namespace {

using V = std::vector<Variant>;

class TableFilterTest : public TableTest {
protected:
  // Ten lines: ids 1-10, heads 1 (ids 1-5) and 2 (ids 6-10), names a..j, amounts 100 * id.
  TzvTable& Filled() {
    TzvTable& t = OpenTable();
    const char* names[] = {"a", "b", "c", "d", "e", "a", "b", "c", "d", "e"};
    for (int id = 1; id <= 10; ++id) AddLine(t, id, id <= 5 ? 1 : 2, names[id - 1], 100.0 * id);
    return t;
  }
  static std::vector<int> Forwards(TzvTable& t) {
    t.First();
    return IdsToEnd(t);
  }
  static std::vector<int> Backwards(TzvTable& t) {
    t.Last();
    return IdsToStart(t);
  }
};

TEST_F(TableFilterTest, UserConditionsReadForwardsAndBackwardsInBatches) {
  TzvTable& t = Filled();
  t.SetMaxReadRecordCount(2);  // several extended gets per walk
  EXPECT_EQ(t.Filter(&F(t, "Amount"), 300.0, _GeEq, false), 0);
  EXPECT_EQ(t.Filter(&F(t, "Amount"), 800.0, _LeEq, false), 1);
  EXPECT_EQ(t.FilterCount(), 2);
  EXPECT_EQ(Forwards(t).size(), 10u) << "conditions act only while filtered";
  t.SetFiltered(true);
  EXPECT_TRUE(t.Filtered());
  EXPECT_TRUE(t.UsingExtOperation());
  EXPECT_EQ(Forwards(t), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Backwards(t), (std::vector<int>{8, 7, 6, 5, 4, 3}));
  EXPECT_EQ(t.RecordCount(), 6);

  t.ChangeFilterValue(1, Variant(500.0));
  t.Refresh();
  EXPECT_EQ(Forwards(t), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(t.RecordCount(), 3);
  t.DeleteFilter(0);
  t.DeleteFilter(7);  // out of range: nothing
  t.Refresh();
  EXPECT_EQ(Forwards(t), (std::vector<int>{1, 2, 3, 4, 5}));

  t.ClearFilter();
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(t.FilterCount(), 0);
  t.SetFiltered(true);  // no conditions and no text: stays unfiltered
  EXPECT_FALSE(t.Filtered());
}

TEST_F(TableFilterTest, RangeTermsStayBindingWithOredConditions) {
  TzvTable& t = Filled();
  t.SetIndexNumber(1);
  t.SetRange(V{1}, V{1});
  // Names a and b exist in both heads; only head 1's may come back.
  t.Filter(&F(t, "Name"), Variant("a"), _Eq, true);
  t.Filter(&F(t, "Name"), Variant("b"), _Eq, false);
  t.SetFiltered(true);
  EXPECT_EQ(Forwards(t), (std::vector<int>{1, 2}));
  EXPECT_EQ(Backwards(t), (std::vector<int>{2, 1}));
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(TableFilterTest, SystemConditions) {
  TzvTable& t = Filled();
  t.SystemFilter(&F(t, "HeadId"), Variant(2), _Eq, false);
  t.SetSystemFiltered(true);
  EXPECT_TRUE(t.SystemFiltered());
  EXPECT_EQ(Forwards(t), (std::vector<int>{6, 7, 8, 9, 10}));
  t.Filter(&F(t, "Amount"), 900.0, _Less, false);
  t.SetFiltered(true);
  EXPECT_EQ(Forwards(t), (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(t.RecordCount(), 3);
  t.SystemDeleteFilter(0);
  t.SetSystemFiltered(true);  // no conditions left: stays as it is
  t.ClearSystemFilter();
  EXPECT_FALSE(t.SystemFiltered());
  t.Refresh();
  EXPECT_EQ(Forwards(t), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TableFilterTest, FilterTextAndEvents) {
  TzvTable& t = Filled();
  t.SetMaxReadRecordCount(2);
  t.SetFilterText("(name LIKE 'D*') OR (Amount >= 1000)");
  ASSERT_NE(t.FilterExpression(), nullptr);
  t.SetFiltered(true);
  // Whole batches fail the text: reading goes on until records pass or the file ends.
  EXPECT_EQ(Forwards(t), (std::vector<int>{4, 9, 10}));
  EXPECT_EQ(Backwards(t), (std::vector<int>{10, 9, 4}));
  EXPECT_EQ(t.RecordCount(), 3);

  // The record event joins the text; it sees the table the record is read into.
  t.SetOnFilterRecord([](TDataSet& ds, bool& accept) {
    accept = static_cast<TzvTable&>(ds).FieldByNameZv("HeadId")->AsInteger() == 2;
  });
  t.Refresh();
  EXPECT_EQ(Forwards(t), (std::vector<int>{9, 10}));
  EXPECT_EQ(t.RecordCount(), 2);
  t.SetOnFilterRecord(nullptr);

  t.OnFilterCalcRecord = [](TDataSet& ds, bool& accept) {
    accept = static_cast<TzvTable&>(ds).FieldByNameZv("RecordId")->AsInteger() != 4;
  };
  t.Refresh();
  EXPECT_EQ(Forwards(t), (std::vector<int>{9, 10}));
  t.OnFilterCalcRecord = nullptr;

  // A text that does not parse leaves the filter as it was.
  EXPECT_THROW(t.SetFilterText("name = 'x'"), EzvParserError);
  EXPECT_EQ(t.FilterText(), "(name LIKE 'D*') OR (Amount >= 1000)");
  t.SetFilterText("");
  EXPECT_EQ(t.FilterExpression(), nullptr);
  t.SetFiltered(true);  // the changed text counts as a change
  EXPECT_FALSE(t.Filtered()) << "no conditions and no text";

  // OnRecordRead answering false ends the read as the end of the file.
  t.OnRecordRead = [](TzvTable&, int32_t) { return false; };
  t.First();
  EXPECT_TRUE(t.Eof());
}

TEST_F(TableFilterTest, FilterTextSetBeforeOpen) {
  {
    TzvTable& t = Filled();
    (void)t;
  }
  TzvTable& t = NewTable();
  t.SetFilterText("(Name = 'c')");
  t.SetFiltered(true);
  t.Open();
  EXPECT_EQ(Forwards(t), (std::vector<int>{3, 8}));
  // Conditions and text outlive the fields a close frees.
  t.Filter(&F(t, "Amount"), 500.0, _Gr, false);
  t.Refresh();
  EXPECT_EQ(Forwards(t), (std::vector<int>{8}));
  t.Close();
  t.Open();
  EXPECT_EQ(Forwards(t), (std::vector<int>{8}));
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(t.FilterList().Fields(0)->CompareField, &F(t, "Amount"));
}

TEST_F(TableFilterTest, BadConditions) {
  TzvTable& t = Filled();
  TzvTable& other = OpenTable();
  try {
    t.Filter(&F(other, "Name"), Variant("a"), _Eq, false);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "Field Name not found in table ZVLINES.DAT when setting up filter!");
  }
  try {
    t.Filter(&F(t, "Name"), Variant("a*"), _Like, false);
    ADD_FAILURE();
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::ExtendedType);
  }
  EXPECT_EQ(t.FilterCount(), 0);
}

TEST_F(TableFilterTest, AssignRangeAndFilterGivesTheCloneTheSameRead) {
  TzvTable& t = Filled();
  t.SetIndexNumber(1);
  t.SetRange(V{2}, V{2});
  t.Filter(&F(t, "Amount"), 700.0, _Gr, false);
  t.SystemFilter(&F(t, "Name"), Variant("e"), _NotEq, false);
  t.SetSystemFiltered(true);
  t.SetFiltered(true);
  TzvTable& clone = OpenTable();
  t.AssignRangeAndFilter(clone);
  EXPECT_EQ(clone.IndexNumber(), 1);
  EXPECT_EQ(clone.FilterCount(), 1);
  clone.Refresh();
  EXPECT_EQ(Forwards(clone), Forwards(t));
  EXPECT_EQ(Forwards(t), (std::vector<int>{8, 9}));
}

// The first extended-get request that reaches the record manager, which still answers it.
std::vector<uint8_t>& TappedRequest() {
  static std::vector<uint8_t> request;
  return request;
}
int16_t TapEntry(uint16_t operation, void* block, void* data, uint32_t* length, void* key,
                 uint8_t keyLength, int8_t keyNumber, const void* clientId) {
  if (operation == 36 && TappedRequest().empty()) {
    const auto* b = static_cast<const uint8_t*>(data);
    uint16_t total;
    std::memcpy(&total, b, 2);
    TappedRequest().assign(b, b + total);
  }
  return recman::BTRCALLID(operation, block, data, length, key, keyLength, keyNumber, clientId);
}

struct Term {
  int type, length, offset, comparison, connector;
};
std::vector<Term> TermsOf(const std::vector<uint8_t>& r) {
  std::vector<Term> terms;
  if (r.size() < 8) return terms;
  const int count = r[6] | (r[7] << 8);
  size_t at = 8;
  for (int i = 0; i < count && at + 7 <= r.size(); ++i) {
    Term t{r[at], r[at + 1] | (r[at + 2] << 8), r[at + 3] | (r[at + 4] << 8), r[at + 5], r[at + 6]};
    terms.push_back(t);
    at += 7 + static_cast<size_t>(t.length);
  }
  return terms;
}

TEST_F(TableFilterTest, RequestCarriesRangeTermsThenTheFilter) {
  TzvTable& t = Filled();
  t.SetIndexNumber(1);  // HeadId, Name (collated)
  t.SetRange(V{1, "a"}, V{1, "c"});
  t.Filter(&F(t, "Amount"), 100.0, _Gr, false);
  t.SetFiltered(true);
  TappedRequest().clear();
  SetRecordManagerEntry(&TapEntry);
  t.First();
  SetRecordManagerEntry(nullptr);
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3}));
  const std::vector<Term> terms = TermsOf(TappedRequest());
  ASSERT_EQ(terms.size(), 5u);
  // Range end (less or equal), range start (greater or equal), the collated name segment with the
  // collating-sequence flag; the filter last, the only one that ends the chain.
  const int expected[5][3] = {{6, 1, 1}, {6 + 32, 11, 1}, {5, 1, 1}, {5 + 32, 11, 1}, {2, 2, 0}};
  for (size_t i = 0; i < terms.size(); ++i) {
    EXPECT_EQ(terms[i].comparison, expected[i][0]) << i;
    EXPECT_EQ(terms[i].type, expected[i][1]) << i;
    EXPECT_EQ(terms[i].connector, expected[i][2]) << i;
  }
}

// ---- term encoding ------------------------------------------------------------------------------

inline constexpr TzvFieldDecl kCodeFields[] = {
    {"RecordId", idtInteger, 4},
    {"Small", idtInteger, 1},  // stored unsigned
    {"Big", idtLongWord, 4},    // up to 2^32 - 1
    {"Code", idtLString, 11},  // length-prefixed text
};
inline constexpr TzvKeyDecl kCodeKeys[] = {
    {0, {"RecordId"}},
    {kdDuplicates | kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {"Small"}},
};
inline const TzvTableLayout kCodeLayout{
    .PhysicalName = "ZVCODES", .TableId = 0, .DisplayName = "Kóðar", .Fields = kCodeFields,
    .RecordLength = 24, .Keys = kCodeKeys};

class TermEncodingTest : public TableTest {
protected:
  TzvTable& Codes() {
    WriteLayoutDefFiles(kCodeLayout, dir_.string() + "/");
    CreateLayoutRecordFile(kCodeLayout, (dir_ / "ZVCODES.DAT").string(), db_.ClientID(), true);
    TzvTable& t = NewTable();
    t.SetTableName("ZVCODES.DAT");
    t.Open();
    struct Row {
      int small;
      int64_t big;
      const char* code;
    };
    const Row rows[] = {{5, 7, "a"}, {127, 2147483647LL, "B"}, {128, 2147483648LL, "c"},
                        {200, 3000000000LL, "D"}, {255, 4294967295LL, "e"}};
    int id = 0;
    for (const Row& r : rows) {
      t.Insert();
      F(t, "RecordId").SetAsInteger(++id);
      F(t, "Small").SetAsInteger(r.small);
      F(t, "Big").SetAsLargeInt(r.big);
      F(t, "Code").SetAsString(r.code);
      t.Post();
    }
    return t;
  }
};

TEST_F(TermEncodingTest, UnsignedFieldsFilterAndRangeByTheirValue) {
  TzvTable& t = Codes();
  t.Filter(&F(t, "Small"), 100, _Gr, false);
  t.SetFiltered(true);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3, 4, 5}));
  t.ClearFilter();
  t.Filter(&F(t, "Big"), Variant(int64_t{2147483648LL}), _GeEq, false);
  t.SetFiltered(true);
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{3, 4, 5}));
  t.ClearFilter();
  t.SetIndexNumber(2);
  t.SetRange(V{128}, V{255});
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{3, 4, 5}));
  t.Last();
  EXPECT_EQ(IdsToStart(t), (std::vector<int>{5, 4, 3}));
}

TEST_F(TermEncodingTest, CollatedKeyRangesFollowTheKeyOrder) {
  TzvTable& t = Codes();
  t.SetIndexNumber(1);
  t.SetRange(V{"b"}, V{"d"});
  t.First();
  EXPECT_EQ(IdsToEnd(t), (std::vector<int>{2, 3, 4}));  // B, c, D in Icelandic order
  t.Last();
  EXPECT_EQ(IdsToStart(t), (std::vector<int>{4, 3, 2}));
}

}  // namespace
}  // namespace zv::testing

namespace zv::testing {
namespace {

// A condition or range bound on an integer field that no stored value can equal (below the field's
// range, above it, or no whole number) selects as the value means, never as the value held at the
// range's end: below the range every record lies above it, above the range none does.
TEST_F(TermEncodingTest, IntegerBoundsNoFieldValueEqualsSelectAsTheyMean) {
  TzvTable& t = Codes();
  // A record at the lowest values of the fields: id -1, Small 0.
  t.Insert();
  F(t, "RecordId").SetAsInteger(-1);
  F(t, "Small").SetAsInteger(0);
  t.Post();
  const std::vector<int> all = {-1, 1, 2, 3, 4, 5}, none = {};
  struct Case {
    const char* field;
    Variant value;
    TCompareType compare;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"Small", Variant(-1), _Eq, none},      {"Small", Variant(-1), _NotEq, all},
      {"Small", Variant(-1), _Gr, all},       {"Small", Variant(-1), _GeEq, all},
      {"Small", Variant(-1), _Less, none},    {"Small", Variant(-1), _LeEq, none},
      {"Small", Variant(256), _Eq, none},     {"Small", Variant(256), _NotEq, all},
      {"Small", Variant(256), _Gr, none},     {"Small", Variant(256), _GeEq, none},
      {"Small", Variant(256), _Less, all},    {"Small", Variant(256), _LeEq, all},
      {"RecordId", Variant(int64_t{5000000000}), _Eq, none},
      {"RecordId", Variant(int64_t{5000000000}), _LeEq, all},
      {"RecordId", Variant(int64_t{-5000000000}), _Gr, all},
      {"RecordId", Variant(int64_t{-5000000000}), _LeEq, none},
      {"RecordId", Variant(1.5), _Eq, none},  {"RecordId", Variant(1.5), _GeEq, {2, 3, 4, 5}},
      {"RecordId", Variant(1.5), _NotEq, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.field << " " << c.value.ToString() << " compare " << int{c.compare});
    t.ClearFilter();
    t.Filter(&F(t, c.field), c.value, c.compare, false);
    t.SetFiltered(true);
    t.First();
    EXPECT_EQ(IdsToEnd(t), c.ids);
  }
  t.ClearFilter();
  // Ranges over the unsigned key of Small: a bound below 0 or above 255 is no record's value.
  struct RangeCase {
    int from, to;
    std::vector<int> ids;
  };
  const RangeCase ranges[] = {{-5, -1, none}, {300, 400, none}, {-1, 5, {-1, 1}}, {200, 300, {4, 5}}};
  t.SetIndexNumber(2);
  for (const RangeCase& r : ranges) {
    SCOPED_TRACE(::testing::Message() << "range " << r.from << " to " << r.to);
    t.SetRange(V{r.from}, V{r.to});
    t.First();
    EXPECT_EQ(IdsToEnd(t), r.ids);
  }
}

}  // namespace
}  // namespace zv::testing
