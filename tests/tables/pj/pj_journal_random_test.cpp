// Project journals under random use: lines added, edited (quantities, item, kind of item), moved
// between nothing and stock, deleted, and whole journals deleted, each step followed by the
// module's invariants: a head's totals and counter equal its lines, no line without its journal,
// and the stock on hand equals the project's stock rows and the item lines behind them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/amounts.h"
#include "foundation/text_helpers.h"
#include "tests/support/random_sequence.h"
#include "tests/tables/pj/pj_journal_world.h"

namespace zv::testing {
namespace {

// Hands a list of random operations and one check to RunRandomSeeds. Each operation reads the
// heads, and where needed their lines, afresh, picks one with the generator it is given and works
// through table objects of its own, so the database is the only state carried from one step to the
// next. An operation that finds nothing to work on returns without a change, which makes any order
// of operations valid. The check sums the lines by journal, compares the sums with the heads and
// then with the stock, and returns the first mismatch as text.
class PjJournalRandom : public PjJournalWorld {
protected:
  struct Summed {
    const char* Line;
    const char* Head;
  };
  // Invariants keeps its sums by position in this table, so a pair added here is summed and
  // compared with no other change.
  static constexpr Summed kSummed[] = {
      {"QuantityDayTime", "TotalDayTime"}, {"QuantityOverTime", "TotalOverTime"},
      {"QuantityDriveTime", "TotalDriveTime"}, {"Price", "TotalPrice"},
      {"CostPrice", "TotalCostPrice"}, {"Amount", "TotalAmount"},
      {"CostAmount", "TotalCostAmount"},
  };

  // Every journal head's record id and code (0 time, 1 cost).
  std::vector<std::pair<int32_t, int32_t>> Heads() {
    _TTablePjJournalHead heads(db_.get());
    heads.Open();
    std::vector<std::pair<int32_t, int32_t>> ids;
    for (heads.First(); !heads.Eof(); heads.Next())
      ids.emplace_back(heads.Obj().RecordId->AsInteger(), heads.Obj().JournalCode->AsInteger());
    return ids;
  }
  // The head's lines, by sequence number.
  std::vector<int32_t> Lines(int32_t headId) {
    _TTablePjJournalLine lines(db_.get());
    lines.Open();
    // The same key as both ends of the range keeps the walk to the lines whose key begins with
    // this head id.
    lines.SetRange({Variant(headId)}, {Variant(headId)});
    std::vector<int32_t> seqs;
    for (lines.First(); !lines.Eof(); lines.Next()) seqs.push_back(lines.Obj().SequenceNumber->AsInteger());
    return seqs;
  }
  // Returns a pointer into the caller's vector, so the vector must be a named variable that
  // outlives the use of the pointer. An empty vector gives null before size() - 1 could wrap round
  // to a huge upper bound.
  template <class T>
  static const T* Pick(std::mt19937& random, const std::vector<T>& from) {
    if (from.empty()) return nullptr;
    return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  }
  // Whole numbers from 0 to `most`, both included. Whole quantities add up exactly in a double, so
  // hours and item counts bring no rounding of their own into the sums.
  static double Quantity(std::mt19937& random, int most) {
    return std::uniform_int_distribution<int>(0, most)(random);
  }
  void FillLine(std::mt19937& random, PjJournalLineObject& o, int32_t code) {
    if (code == 0) {
      o.QuantityDayTime->SetAsFloat(Quantity(random, 8));
      o.QuantityOverTime->SetAsFloat(Quantity(random, 3));
      o.QuantityDriveTime->SetAsFloat(Quantity(random, 20));
      o.DriveUnit->SetAsInteger(std::uniform_int_distribution<int>(0, 3)(random));
    } else {
      // An edit may turn VARA into THJ or back, which takes the line out of the quantity
      // Invariants compares with the stock, or puts it in.
      o.ItemNumber->SetAsString(random() % 2 == 0 ? "VARA" : "THJ");
      o.Warehouse->SetAsString("BG1");
      // 1 to 5, so an item line does not get a quantity of zero.
      o.QuantityItem->SetAsFloat(1 + Quantity(random, 4));
    }
  }

  // Runs `work` on a random line of a random journal, found through its head as a user finds it;
  // nothing when there is none. `work` gets the line and the journal's code.
  void OnRandomLine(std::mt19937& random, const std::function<void(_TTablePjJournalLine&, int32_t)>& work) {
    const auto heads = Heads();
    const auto* h = Pick(random, heads);
    if (h == nullptr) return;
    // A journal without lines ends the step here, even when other journals have some.
    const auto seqs = Lines(h->first);
    const int32_t* seq = Pick(random, seqs);
    if (seq == nullptr) return;
    _TTablePjJournalHead head(db_.get());
    _TTablePjJournalLine line(db_.get());
    head.Open();
    line.Open();
    ASSERT_TRUE(head.Findkey({Variant(h->first)}));
    head.ActiveDetail(&line);
    // The key is the head id and the sequence number together. A failed assertion leaves this
    // method before `work` runs on a wrong record.
    ASSERT_TRUE(line.Findkey({Variant(h->first), Variant(*seq)}));
    work(line, h->second);
  }

  // The lambdas capture `this`, so the list must not outlive the fixture.
  std::vector<TRandomOperation> Operations() {
    return {
        {"new journal",
         [this](std::mt19937& random) {
           _TTablePjJournalHead head(db_.get());
           _TTablePjJournalLine line(db_.get());
           OpenJournal(head, line, static_cast<int32_t>(random() % 2));
         }},
        {"add line",
         [this](std::mt19937& random) {
           const auto heads = Heads();
           const auto* h = Pick(random, heads);
           if (h == nullptr) return;
           _TTablePjJournalHead head(db_.get());
           _TTablePjJournalLine line(db_.get());
           head.Open();
           line.Open();
           ASSERT_TRUE(head.Findkey({Variant(h->first)}));
           head.ActiveDetail(&line);
           // The fields filled follow the code of the chosen head: hours for a time journal, an
           // item for a cost journal.
           NewLine(line, [&](PjJournalLineObject& o) { FillLine(random, o, h->second); });
           line.Post();
         },
         4},
        {"edit line",
         [this](std::mt19937& random) {
           OnRandomLine(random, [&](_TTablePjJournalLine& line, int32_t code) {
             line.Edit();
             FillLine(random, line.Obj(), code);
             line.Post();
           });
         },
         3},
        {"delete line",
         [this](std::mt19937& random) {
           OnRandomLine(random, [](_TTablePjJournalLine& line, int32_t) { line.Delete(); });
         },
         2},
        {"delete journal",
         [this](std::mt19937& random) {
           const auto heads = Heads();
           const auto* h = Pick(random, heads);
           if (h == nullptr) return;
           _TTablePjJournalHead head(db_.get());
           head.Open();
           ASSERT_TRUE(head.Findkey({Variant(h->first)}));
           // No line table is linked here, so removing the lines is left to the head's own delete.
           // Lines left behind show up as orphans in Invariants.
           head.Delete();
         }},
    };
  }

  // What broke, '' when every invariant holds.
  std::string Invariants() {
    std::map<int32_t, std::vector<double>> sums;
    std::map<int32_t, int> counts;
    double itemLines = 0;
    _TTablePjJournalLine lines(db_.get());
    lines.Open();
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const int32_t headId = lines.Obj().HeadId->AsInteger();
      auto& s = sums[headId];
      // Fills a new entry with zeros and leaves one that already has its full size as it is.
      s.resize(std::size(kSummed));
      for (size_t i = 0; i < std::size(kSummed); ++i) s[i] += lines.FieldByNameZv(kSummed[i].Line)->AsFloat();
      ++counts[headId];
      if (BOff(lines.Obj().ItemNumber->AsString()) == "VARA") itemLines += lines.Obj().QuantityItem->AsFloat();
    }
    _TTablePjJournalHead heads(db_.get());
    heads.Open();
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const int32_t id = heads.Obj().RecordId->AsInteger();
      // A head without lines gets an empty entry here, so its totals and its counter are compared
      // with zero.
      auto& s = sums[id];
      s.resize(std::size(kSummed));
      for (size_t i = 0; i < std::size(kSummed); ++i)
        if (!IsEqual(heads.FieldByNameZv(kSummed[i].Head)->AsFloat(), s[i]))
          return "journal " + std::to_string(id) + " " + kSummed[i].Head + " " +
                 heads.FieldByNameZv(kSummed[i].Head)->AsString() + ", its lines " + std::to_string(s[i]);
      if (heads.Obj().LineCounter->AsInteger() != counts[id])
        return "journal " + std::to_string(id) + " counts " + heads.Obj().LineCounter->AsString() + " lines of " +
               std::to_string(counts[id]);
      // Taking out each head found leaves only the line counts of journals that no longer exist.
      sums.erase(id);
      counts.erase(id);
    }
    for (const auto& [id, n] : counts)
      if (n > 0) return std::to_string(n) + " lines of journal " + std::to_string(id) + ", which is gone";
    const auto [rows, rowSum] = ProjectStockRows();
    (void)rows;
    // Items taken by a journal count as negative stock: VARA lines of 3 and 2 give itemLines 5, so
    // the stock rows and the stock on hand must both be -5.
    if (!IsEqual(OnHand("VARA"), rowSum) || !IsEqual(rowSum, -itemLines))
      return "on hand " + std::to_string(OnHand("VARA")) + ", stock rows " + std::to_string(rowSum) +
             ", item lines " + std::to_string(itemLines);
    return {};
  }
};

TEST_F(PjJournalRandom, TotalsCountersAndStockFollowTheLines) {
  const int steps = RandomSteps(80);
  // The seeds are fixed, so a failing sequence can be run again.
  const TRandomFailure failure = RunRandomSeeds({1u, 2u}, steps, Operations(), [this] { return Invariants(); });
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

}  // namespace
}  // namespace zv::testing
