// Remittance journals under random use: open journals made and edited, lines added with or without
// a memo, their member and amounts changed, moved to another journal and deleted, whole journals
// deleted, and posted journals numbered and deleted, each step followed by the journals'
// invariants: no line without its journal, a line's memo found by its journal and line, line ids
// unique, and posted journal numbers unique and never ahead of their counter.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ge/memo_services.h"
#include "tables/ge/number_series.h"
#include "tables/or/or_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/random_heads.h"
#include "tests/support/random_sequence.h"
#include "tests/support/two_stations.h"

namespace zv::testing {
namespace {

// Works on remittance journals through two sets of tables: heads_, lines_ and posted_ make the
// changes, while three plain tables over the same layouts read back what was stored. Random steps
// from Operations place the cursors with OnHead or OnLine, and Invariants then scans the stored
// rows and names the first rule it finds broken. The memo keys gathered in memos_ tie the two
// together, since they outlast the lines they came from. Two further tests replay a line's move
// between journals and let two connections insert into one journal, both calling Invariants as
// well.
constexpr int32_t kPostedJournalCounter = 39;  // the number series of posted journals
constexpr int32_t kLineMemoPage = 101;         // the page of a line's memo

// The stored tables have cursors of their own, so a scan in Invariants does not move heads_,
// lines_ or posted_ off the row or range a step left them on.
class RemittanceRandom : public test::InstallationTest {
protected:
  void SetUp() override {
    InstallationTest::SetUp();
    heads_ = std::make_unique<_TTableORJournalHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableORJournalLine>(db_.get());
    lines_->Open();
    lines_->LinkMaster(heads_.get());
    // Fill writes this field and NoteMemo reads it, so it is switched on once here, before the
    // first step runs.
    lines_->FieldByNameZv("MemoText")->SetActive(true);
    posted_ = std::make_unique<_TTableORPostedJournalHead>(db_.get());
    posted_->Open();
    // Each pair holds the address of a member and the layout it is to read, so one loop makes all
    // three; a plain TzvTable is told its layout before it is opened.
    for (auto [table, layout] : {std::pair{&storedHeads_, &kORJournalHeadLayout},
                                 std::pair{&storedLines_, &kORJournalLineLayout},
                                 std::pair{&storedPosted_, &kORPostedJournalHeadLayout}}) {
      *table = std::make_unique<TzvTable>(db_.get());
      (*table)->UseLayout(*layout);
      (*table)->Open();
    }
  }
  // The tables were built on the raw pointer db_.get(), so they are released before the base class
  // tears down; lines_ goes before heads_, which it is linked to as its master.
  void TearDown() override {
    storedPosted_.reset();
    storedLines_.reset();
    storedHeads_.reset();
    posted_.reset();
    lines_.reset();
    heads_.reset();
    InstallationTest::TearDown();
  }

  // Out of any edit a refused step left, on a random open journal with its lines; false when none.
  bool OnHead(std::mt19937& random) {
    if (!OnRandomHead(random, *heads_, *lines_, *storedHeads_)) return false;
    const int32_t id = heads_->Obj().RecordId->AsInteger();
    // With the journal's id as both lower and upper bound on index 0, lines_ holds just that
    // journal's lines, which is what the line steps pick from.
    lines_->SetIndexNumber(0);
    lines_->SetRange({Variant(id)}, {Variant(id)});
    return true;
  }
  // The && matters: a line is picked only once OnHead has found a journal and set the range on its
  // lines.
  bool OnLine(std::mt19937& random) { return OnHead(random) && OnRandomLine(random, *heads_, *lines_); }
  // Both callers pass lines_->Obj() in insert or edit state, because the memo is set through
  // lines_ and not through o. Amounts run from 0 to 5000 in hundreds and from 0 to 500 in tens.
  // The memo is set about one time in three and otherwise left alone, so an edited line can keep
  // an earlier one.
  void Fill(std::mt19937& random, ORJournalLineObject& o) {
    o.Supporter->SetAsString(random() % 2 == 0 ? "0101302129" : "1010102459");
    o.Fund1Amount->SetAsFloat(100 * std::uniform_int_distribution<int>(0, 50)(random));
    o.Fund2Amount->SetAsFloat(10 * std::uniform_int_distribution<int>(0, 50)(random));
    o.JobRatio->SetAsFloat(random() % 2 == 0 ? 100 : 50);
    if (random() % 3 == 0) lines_->FieldByNameZv("MemoText")->SetAsString("Athugasemd " + std::to_string(random() % 100));
  }
  // The memo a line was given, by its journal and line id at the time.
  void NoteMemo() {
    // Runs after Post, when the line's id can be read. Keys are not taken out again when a line
    // moves or goes, so Invariants can look for a memo left behind at an old place; the set
    // swallows repeats.
    if (!BOff(lines_->FieldByNameZv("MemoText")->AsString()).empty())
      memos_.insert({lines_->Obj().HeadId->AsInteger(), lines_->Obj().LineId->AsInteger()});
  }

  std::vector<TRandomOperation> Operations() {
    return {
        {"new journal",
         [this](std::mt19937& random) {
           // The result is ignored because an insert needs no journal to stand on; the call still
           // ends an edit left open by a refused step.
           OnHead(random);
           heads_->Insert();
           // The remainder runs from 0 to 11, so adding 1 gives a real month: 23 % 12 is 11, which
           // makes 1 December 2024.
           heads_->Obj().DateFrom->SetAsInteger(PackDate(2024, 1 + random() % 12, 1));
           heads_->Obj().Customer->SetAsString("5501012340");
           heads_->Post();
         }},
        {"edit journal",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           heads_->Edit();
           heads_->Obj().Reference->SetAsString("T-" + std::to_string(random() % 100));
           heads_->Obj().TotalAmount->SetAsFloat(1000 * (random() % 10));
           heads_->Post();
         }},
        {"add line",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           lines_->Insert();
           Fill(random, lines_->Obj());
           lines_->Post();
           NoteMemo();
         },
         4},
        {"edit line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Edit();
           Fill(random, lines_->Obj());
           lines_->Post();
           NoteMemo();
         },
         3},
        {"move line",
         [this](std::mt19937& random) {
           const auto ids = FieldValues(*storedHeads_, "RecordId");
           // The target is drawn from all stored journals and may be the line's own, in which case
           // the post changes nothing in HeadId. It is null when there are no journals.
           const int32_t* to = PickRandom(random, ids);
           if (to == nullptr || !OnLine(random)) return;
           lines_->Edit();
           lines_->Obj().HeadId->SetAsInteger(*to);
           // NoteMemo is not called after a move: the key noted under the old journal stays in
           // memos_, and that is the one that shows a memo left behind.
           lines_->Post();
         }},
        {"delete line",
         [this](std::mt19937& random) {
           if (!OnLine(random)) return;
           lines_->Delete();
         },
         2},
        {"delete journal",
         [this](std::mt19937& random) {
           if (!OnHead(random)) return;
           // The step deletes the head alone; should a line of it survive, Invariants reports a
           // line whose journal is gone.
           heads_->Delete();
         }},
        {"new posted journal",
         [this](std::mt19937& random) {
           // BatchId is not set here, so the number that Invariants compares with the counter is
           // the one the table gives on its own.
           posted_->Insert();
           posted_->Obj().DateFrom->SetAsInteger(PackDate(2024, 1 + random() % 12, 1));
           posted_->Post();
         }},
        {"delete posted journal",
         [this](std::mt19937& random) {
           const auto ids = FieldValues(*storedPosted_, "RecordId");
           const int32_t* id = PickRandom(random, ids);
           if (id == nullptr) return;
           // Findkey gets a RecordId, so the table is first put on index 0.
           posted_->SetIndexNumber(0);
           EXPECT_TRUE(posted_->Findkey({Variant(*id)}));
           posted_->Delete();
         }},
    };
  }

  // What broke, '' when every invariant holds.
  std::string Invariants() {
    std::set<int32_t> heads;
    for (const int32_t id : FieldValues(*storedHeads_, "RecordId")) heads.insert(id);
    // Filled by the line scan and used by the memo check below, so the two loops must keep this
    // order.
    std::map<int32_t, int32_t> lineHeads;  // line id -> journal
    TzvTable& l = *storedLines_;
    for (l.First(); !l.Eof(); l.Next()) {
      const int32_t headId = l.FieldByNameZv("HeadId")->AsInteger(), lineId = l.FieldByNameZv("LineId")->AsInteger();
      if (heads.count(headId) == 0) return "a line of journal " + std::to_string(headId) + ", which is gone";
      if (!lineHeads.emplace(lineId, headId).second) return "line id " + std::to_string(lineId) + " twice";
    }
    for (const auto& [headId, lineId] : memos_) {
      if (!HasGeMemo(*db_, IDTABLEORJOURNALLINE, headId, lineId, kLineMemoPage)) continue;
      const auto line = lineHeads.find(lineId);
      if (line == lineHeads.end() || line->second != headId)
        return "the memo of line " + std::to_string(lineId) + " under journal " + std::to_string(headId) +
               ", where the line is not";
    }
    std::set<int32_t> numbers;
    int32_t highest = 0;
    for (const int32_t number : FieldValues(*storedPosted_, "BatchId")) {
      if (!numbers.insert(number).second) return "posted journal number " + std::to_string(number) + " twice";
      highest = std::max(highest, number);
    }
    // The counter may run ahead, as it does once the highest journal is deleted, but not behind:
    // with numbers 1, 2 and 5 a counter of 5 or 8 passes and 4 fails. With no posted journals,
    // highest stays 0.
    if (const int32_t counter = GetGeNumbers(*db_, kPostedJournalCounter); counter < highest)
      return "the posted journals' counter stands at " + std::to_string(counter) + ", behind " + std::to_string(highest);
    return {};
  }

  std::unique_ptr<_TTableORJournalHead> heads_;
  std::unique_ptr<_TTableORJournalLine> lines_;
  std::unique_ptr<_TTableORPostedJournalHead> posted_;
  std::unique_ptr<TzvTable> storedHeads_, storedLines_, storedPosted_;
  std::set<std::pair<int32_t, int32_t>> memos_;
};

TEST_F(RemittanceRandom, LinesMemosAndNumbersHold) {
  const int steps = RandomSteps(60);
  int refused = 0;
  // Only an Exception, or a type derived from it, counts as a refusal; the pointer cast gives null
  // for other errors, and the handler then returns false.
  auto refusals = [&refused](const std::exception& e) {
    if (dynamic_cast<const Exception*>(&e) == nullptr) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u, 3u}, steps, Operations(), [this] { return Invariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  // The count is kept by reference and not reset between seeds, so it is the total for all three
  // that must stay below steps. Without this limit a run that refused nearly everything would
  // still pass.
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}


// Found by the random sequence (seed 1): a line moved to another journal left its memo under the
// journal it came from, where the journal's delete took it, and its own delete then missed it.
TEST_F(RemittanceRandom, ALineMovedToAnotherJournalTakesItsMemoAndANumberThere) {
  // Each journal gets one line whose memo text carries the journal's id, so the text later shows
  // where a memo came from.
  int32_t journals[2];
  for (int32_t& id : journals) {
    heads_->Insert();
    heads_->Obj().Customer->SetAsString("5501012340");
    heads_->Post();
    id = heads_->Obj().RecordId->AsInteger();
    lines_->SetRange({Variant(id)}, {Variant(id)});
    lines_->Insert();
    lines_->Obj().Supporter->SetAsString("0101302129");
    lines_->FieldByNameZv("MemoText")->SetAsString("Athugasemd " + std::to_string(id));
    lines_->Post();
  }
  // The cursor still stands on the line posted last, so this is the line of journals[1], which now
  // moves to journals[0].
  const int32_t lineId = lines_->Obj().LineId->AsInteger();
  lines_->Edit();
  lines_->Obj().HeadId->SetAsInteger(journals[0]);
  lines_->Post();
  lines_->SetRange({Variant(journals[0])}, {Variant(journals[0])});
  EXPECT_EQ(FieldValues(*lines_, "SequenceNumber").size(), 2u);  // each under a number of its own
  EXPECT_FALSE(HasGeMemo(*db_, IDTABLEORJOURNALLINE, journals[1], lineId, kLineMemoPage));
  // The moved memo must be found under the new journal with its old text: if the ids were 1 and 2,
  // the memo now under journal 1 still reads "Athugasemd 2".
  EXPECT_NE(GetGeMemo(*db_, IDTABLEORJOURNALLINE, journals[0], lineId, kLineMemoPage)
                .find("Athugasemd " + std::to_string(journals[1])),
            std::string::npos);
  // NoteMemo was not used in this test, so both places are entered by hand; with an empty set
  // Invariants would skip the memo check.
  memos_ = {{journals[0], lineId}, {journals[1], lineId}};
  EXPECT_EQ(Invariants(), "");
}


// Two stations typing lines into one journal at once: every line is kept, each with an id of its own.
TEST_F(RemittanceRandom, TwoStationsTypingIntoOneJournalKeepEveryLine) {
  heads_->Insert();
  heads_->Obj().Customer->SetAsString("5501012340");
  heads_->Post();
  const int32_t id = heads_->Obj().RecordId->AsInteger();
  constexpr int kLines = 3;
  const char* members[] = {"0101302129", "1010102459"};
  // Each station opens its own connection and tables and shares only the journal's id. A return of
  // 3 means the station could not find the journal, which the checks for 0 below turn into a
  // failure.
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    _TTableORJournalHead heads(db.get());
    _TTableORJournalLine lines(db.get());
    heads.Open();
    lines.Open();
    lines.LinkMaster(&heads);
    if (!heads.Findkey({Variant(id)})) return 3;
    lines.SetRange({Variant(id)}, {Variant(id)});
    // Opening, finding and setting the range are done before this call, so only the inserts come
    // after it.
    together();
    for (int i = 0; i < kLines; ++i) {
      lines.Insert();
      lines.Obj().Supporter->SetAsString(members[station]);
      lines.Obj().Fund1Amount->SetAsFloat(1000);
      lines.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Invariants(), "");
  lines_->SetRange({Variant(id)}, {Variant(id)});
  // Two stations with three lines each must leave six rows; a smaller count means a line was lost
  // though both stations returned 0.
  EXPECT_EQ(FieldValues(*lines_, "LineId").size(), 2u * kLines);
}

}  // namespace
}  // namespace zv::testing
