// The general ledger under random use. Journals: made, lines added on accounts with and without
// VAT and with or without an offset account, their amount, account and offset edited, lines and
// whole journals deleted, each step followed by the journals' invariants: a head's line counter
// and debit and credit totals equal its lines, its next line number stands past every line, every
// line finds its journal, every VAT line the line it belongs to and every offset line its own.
// Ledger rows: posted, edited in every field that chooses a balance bucket, and deleted, each step
// followed by the balance file equalling its rows. Two stations writing lines into the same
// journals and rows onto the same accounts at once leave the same totals and balances.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/exception.h"
#include "tables/gl/gl_periods.h"
#include "tests/support/random_sequence.h"
#include "tests/support/random_stations.h"
#include "tests/support/station_refusals.h"
#include "tests/tables/gl/gl_journal_fixture.h"

namespace zv::testing {
namespace gl_random {

constexpr const char* kRandomAccounts[] = {"4000", "4100", "7000"};  // VAT 24 %, VAT 0 %, none
constexpr const char* kRandomOffsets[] = {"", "", "7000", "4000"};
constexpr const char* kRandomDims[] = {"", "01", "02"};

// Line types a line writes beside itself.
constexpr int32_t kVatLine = 1;
constexpr int32_t kOffsetLine = 5;
constexpr int32_t kOffsetVatLine = 6;

template <class T>
const T* PickOne(std::mt19937& random, const std::vector<T>& from) {
  if (from.empty()) return nullptr;
  return &from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
}
double RandomAmount(std::mt19937& random) { return 100.0 * std::uniform_int_distribution<int>(-30, 30)(random); }
// A date of 2024 or 2025 (the two periods) or, now and then, of 2026, which no period holds.
uint32_t RandomDate(std::mt19937& random) {
  const int year = random() % 10 == 0 ? 2026 : 2024 + static_cast<int>(random() % 2);
  return D(1 + random() % 28, 1 + random() % 12, year);
}

std::vector<int32_t> RecordIds(TzvTable& t) {
  std::vector<int32_t> ids;
  t.SetIndexNumber(0);
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByNameZv("RecordId")->AsInteger());
  return ids;
}

// The tables one user keeps journals with: the heads, and the lines following them.
struct TJournalDesk {
  explicit TJournalDesk(TzvDefaultDatabase* db) : Heads(db), Lines(db) {
    Heads.Open();
    Lines.Open();
    Lines.ActivateAllCalcFields(false, true);
    Lines.ActiveMaster(&Heads);
  }
  _TTableGLJournalHead Heads;
  _TTableGLJournalLine Lines;
};

void LeaveEdits(TJournalDesk& desk) {
  for (TzvTable* t : std::initializer_list<TzvTable*>{&desk.Lines, &desk.Heads})
    if (t->State() == dsEdit || t->State() == dsInsert) t->Cancel();
}

bool OnJournal(TJournalDesk& desk, std::mt19937& random) {
  LeaveEdits(desk);
  const auto ids = RecordIds(desk.Heads);
  const int32_t* id = PickOne(random, ids);
  if (id == nullptr) return false;
  desk.Heads.SetIndexNumber(0);
  return desk.Heads.Findkey({Variant(*id)});
}

// On a random line a user typed (no VAT or offset line: those follow their line).
bool OnTypedLine(TJournalDesk& desk, std::mt19937& random) {
  if (!OnJournal(desk, random)) return false;
  std::vector<int32_t> seqs;
  for (desk.Lines.First(); !desk.Lines.Eof(); desk.Lines.Next())
    if (desk.Lines.Obj().LineType->AsInteger() == 0) seqs.push_back(desk.Lines.Obj().SequenceNumber->AsInteger());
  const int32_t* seq = PickOne(random, seqs);
  if (seq == nullptr) return false;
  desk.Lines.SetIndexNumber(0);
  return desk.Lines.Findkey({desk.Heads.Obj().RecordId->AsVariant(), Variant(*seq)});
}

std::vector<TRandomOperation> JournalOperations(TJournalDesk& desk) {
  auto fill = [&desk](std::mt19937& random, bool everything) {
    GLJournalLineObject& o = desk.Lines.Obj();
    if (everything || random() % 2 == 0) {
      o.Account->SetAsString(kRandomAccounts[random() % 3]);
      o.TaxCode->SetAsString("");
    }
    if (everything || random() % 2 == 0) desk.Lines.FieldByNameZv("OffsetAccount")->SetAsString(kRandomOffsets[random() % 4]);
    o.CurAmount->SetAsFloat(RandomAmount(random));
  };
  return {
      {"new journal",
       [&desk](std::mt19937& random) {
         LeaveEdits(desk);
         desk.Heads.Insert();
         desk.Heads.Obj().Description->SetAsString("Dagbók " + std::to_string(random() % 100));
         desk.Heads.Obj().AccountPeriod->SetAsString("2024");
         desk.Heads.Post();
       }},
      {"edit journal",
       [&desk](std::mt19937& random) {
         if (!OnJournal(desk, random)) return;
         desk.Heads.Edit();
         desk.Heads.Obj().Text->SetAsString("Texti " + std::to_string(random() % 100));
         desk.Heads.Post();
       }},
      {"add line",
       [&desk, fill](std::mt19937& random) {
         if (!OnJournal(desk, random)) return;
         desk.Lines.Insert();
         desk.Lines.Obj().JournalDate->SetAsDate(D(1 + random() % 28, 1 + random() % 12, 2024));
         desk.Lines.Obj().Text->SetAsString("Sala");
         fill(random, true);
         desk.Lines.Post();
       },
       4},
      {"edit line",
       [&desk, fill](std::mt19937& random) {
         if (!OnTypedLine(desk, random)) return;
         desk.Lines.Edit();
         fill(random, false);
         desk.Lines.Post();
       },
       3},
      {"delete line",
       [&desk](std::mt19937& random) {
         if (!OnTypedLine(desk, random)) return;
         desk.Lines.Delete();
       },
       2},
      {"delete journal",
       [&desk](std::mt19937& random) {
         if (!OnJournal(desk, random)) return;
         desk.Heads.Delete();
       }},
  };
}

bool OnRow(_TTableGlTGrans& t, std::mt19937& random) {
  if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
  const auto ids = RecordIds(t);
  const int32_t* id = PickOne(random, ids);
  return id != nullptr && t.Findkey({Variant(*id)});
}

void SetAmount(GLTransObject& o, double amount) {
  o.Amount->SetAsFloat(amount);
  o.DebCred->SetAsInteger(amount < 0 ? 1 : 0);
}

std::vector<TRandomOperation> LedgerOperations(_TTableGlTGrans& t) {
  auto date = RandomDate;
  return {
      {"post row",
       [&t, date](std::mt19937& random) {
         if (t.State() == dsEdit || t.State() == dsInsert) t.Cancel();
         t.Insert();
         GLTransObject& o = t.Obj();
         o.Account->SetAsString(kRandomAccounts[random() % 3]);
         o.JournalDate->SetAsDate(date(random));
         SetAmount(o, RandomAmount(random));
         o.Code->SetAsInteger(random() % 4 == 0 ? 3 : 0);
         o.Dim1->SetAsString(kRandomDims[random() % 3]);
         o.Dim2->SetAsString(kRandomDims[random() % 3]);
         t.Post();
       },
       4},
      {"edit row",
       [&t, date](std::mt19937& random) {
         if (!OnRow(t, random)) return;
         t.Edit();
         GLTransObject& o = t.Obj();
         switch (random() % 8) {
           case 0: SetAmount(o, RandomAmount(random)); break;
           case 1: o.JournalDate->SetAsDate(date(random)); break;
           case 2: o.Account->SetAsString(kRandomAccounts[random() % 3]); break;
           case 3: o.Dim1->SetAsString(kRandomDims[random() % 3]); break;
           case 4: o.Dim2->SetAsString(kRandomDims[random() % 3]); break;
           case 5: o.Code->SetAsInteger(random() % 2 == 0 ? 3 : 0); break;
           case 6: o.DebCred->SetAsInteger(1 - o.DebCred->AsInteger()); break;
           default: o.Text->SetAsString("Texti " + std::to_string(random() % 100)); break;
         }
         t.Post();
       },
       4},
      {"delete row",
       [&t](std::mt19937& random) {
         if (!OnRow(t, random)) return;
         t.Delete();
       },
       2},
  };
}

class GlRandom : public GlJournalTest {
protected:
  // What is broken in the journals as stored; empty when everything holds.
  std::string JournalInvariants() {
    _TTableGLJournalHead heads(db_.get());
    _TTableGLJournalLine lines(db_.get());
    heads.Open();
    lines.Open();
    struct Summed {
      int Count = 0;
      double Debet = 0, Credit = 0;
      int32_t LastSeq = 0;
    };
    std::map<int32_t, Summed> byHead;
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> kinds;  // (head, seq) -> (type, code)
    std::set<std::pair<int32_t, int32_t>> zero;                                 // lines of no amount
    lines.SetIndexNumber(0);
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const GLJournalLineObject& o = lines.Obj();
      Summed& s = byHead[o.HeadId->AsInteger()];
      ++s.Count;
      const double amount = o.Amount->AsFloat();
      (amount < 0 ? s.Credit : s.Debet) += std::fabs(amount);
      s.LastSeq = std::max(s.LastSeq, static_cast<int32_t>(lines.LineFixedSeqNumber()));
      kinds[{o.HeadId->AsInteger(), o.SequenceNumber->AsInteger()}] = {o.LineType->AsInteger(), o.Code->AsInteger()};
      if (std::fabs(o.CurAmount->AsFloat()) < 0.005) zero.insert({o.HeadId->AsInteger(), o.SequenceNumber->AsInteger()});
    }
    for (const auto& [key, kind] : kinds) {
      const auto [head, seq] = key;
      const std::string line = "journal " + std::to_string(head) + " line " + std::to_string(seq);
      auto at = [&](int32_t s) { return kinds.find({head, s}); };
      const bool vat = kind.first == kVatLine || kind.first == kOffsetVatLine;
      if (kind.second == 1 && !vat) {
        // A line of no amount keeps code 1 but no VAT line: a VAT line of nothing is not kept.
        auto next = at(seq + 1);
        const bool vatFollows =
            next != kinds.end() && (next->second.first == kVatLine || next->second.first == kOffsetVatLine);
        if (!zero.contains(key) && !vatFollows) return line + " has lost its VAT line";
        if (zero.contains(key) && vatFollows) return line + " has no amount but keeps a VAT line";
      }
      if (vat) {
        auto before = at(seq - 1);
        if (before == kinds.end() || before->second.second != 1) return line + " is a VAT line of no line";
        if ((kind.first == kOffsetVatLine) != (before->second.first == kOffsetLine))
          return line + " is the wrong kind of VAT line";
      }
      if (kind.first == kOffsetLine) {
        auto owner = at(seq - 2);
        if (owner == kinds.end() || owner->second.first != 0) return line + " is an offset line of no line";
      }
    }
    heads.SetIndexNumber(0);
    for (heads.First(); !heads.Eof(); heads.Next()) {
      const GLJournalHeadObject& h = heads.Obj();
      const int32_t id = h.RecordId->AsInteger();
      const Summed s = byHead[id];
      byHead.erase(id);
      const std::string head = "journal " + std::to_string(id);
      if (h.LineCounter->AsInteger() != s.Count)
        return head + " counts " + h.LineCounter->AsString() + " lines of " + std::to_string(s.Count);
      if (std::fabs(h.TotalDebet->AsFloat() - s.Debet) > 0.005 || std::fabs(h.TotalKredit->AsFloat() - s.Credit) > 0.005)
        return head + " totals " + h.TotalDebet->AsString() + "/" + h.TotalKredit->AsString() + ", its lines " +
               std::to_string(s.Debet) + "/" + std::to_string(s.Credit);
      if (s.LastSeq != 0 && static_cast<int32_t>(heads.LineNextSeqNumber()) <= s.LastSeq)
        return head + " would number its next line " + std::to_string(heads.LineNextSeqNumber()) + ", not past " +
               std::to_string(s.LastSeq);
    }
    if (!byHead.empty()) return "line of journal " + std::to_string(byHead.begin()->first) + ", which is gone";
    return "";
  }

  // What is broken in the balance file as stored: every row must be its ledger rows' sums.
  std::string BalanceInvariants() {
    using Key = std::tuple<std::string, std::string, int32_t, std::string>;  // period, account, level, dim
    struct Sums {
      double Debet[13] = {}, Credit[13] = {};
    };
    std::map<Key, Sums> want;
    _TTableGlTGrans rows(db_.get());
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const GLTransObject& o = rows.Obj();
      const double amount = o.Amount->AsFloat();
      if (std::fabs(amount) < 0.0001) continue;
      const uint32_t date = o.JournalDate->AsDate();
      const std::string period = std::to_string(AccountPeriodIdForDate(*db_, date, false));
      const int bucket = o.Code->AsInteger() == 3 ? 0 : DateMonth(date);
      const bool debit = o.DebCred->AsInteger() == 0;
      auto add = [&](int32_t level, const std::string& dim) {
        Sums& s = want[{period, o.Account->AsString(), level, dim}];
        if (debit)
          s.Debet[bucket] += amount;
        else
          s.Credit[bucket] -= amount;
      };
      add(0, "");
      const std::string dims[] = {o.Dim1->AsString(), o.Dim2->AsString(), o.Dim3->AsString()};
      for (int32_t level = 1; level <= 3; ++level)
        if (!dims[level - 1].empty()) add(level, dims[level - 1]);
    }
    _TTableGLAccBalance balance(db_.get());
    balance.Open();
    balance.SetIndexNumber(3);
    std::set<Key> seen;
    for (balance.First(); !balance.Eof(); balance.Next()) {
      const GLAccBalanceObject& b = balance.Obj();
      const Key key{b.AccountPeriod->AsString(), b.AccountNumber->AsString(), b.RecordType->AsInteger(),
                    b.Dim->AsString()};
      const std::string row = "balance row " + std::get<0>(key) + "/" + std::get<1>(key) + "/" +
                              std::to_string(std::get<2>(key)) + "/" + std::get<3>(key);
      if (!seen.insert(key).second) return row + " twice";
      const Sums s = want.count(key) != 0 ? want[key] : Sums{};
      for (int i = 0; i <= 12; ++i) {
        if (std::fabs(balance.GetDebet(i)->AsFloat() - s.Debet[i]) > 0.005)
          return row + " debit " + std::to_string(i) + " " + balance.GetDebet(i)->AsString() + ", its rows " +
                 std::to_string(s.Debet[i]);
        if (std::fabs(balance.GetCredit(i)->AsFloat() - s.Credit[i]) > 0.005)
          return row + " credit " + std::to_string(i) + " " + balance.GetCredit(i)->AsString() + ", its rows " +
                 std::to_string(s.Credit[i]);
      }
    }
    for (const auto& [key, sums] : want) {
      if (seen.count(key) != 0) continue;
      for (int i = 0; i <= 12; ++i)
        if (std::fabs(sums.Debet[i]) > 0.005 || std::fabs(sums.Credit[i]) > 0.005)
          return "balance row " + std::get<0>(key) + "/" + std::get<1>(key) + "/" + std::to_string(std::get<2>(key)) +
                 "/" + std::get<3>(key) + " is missing";
    }
    return "";
  }

  static bool Refused(const std::exception& e) { return dynamic_cast<const Exception*>(&e) != nullptr; }
};

TEST_F(GlRandom, JournalTotalsCountersVatAndOffsetLinesFollowTheLines) {
  const int steps = RandomSteps(50);
  TJournalDesk desk(db_.get());
  int refused = 0;
  auto refusals = [&refused](const std::exception& e) {
    if (!Refused(e)) return false;
    ++refused;
    return true;
  };
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, JournalOperations(desk), [this] { return JournalInvariants(); }, refusals);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
  EXPECT_LT(refused, steps) << "most steps must be taken, not refused";
}

// Seed 1 at 161 steps: a line typed with no amount on an account with VAT takes code 1 but, as a
// VAT line of nothing is not kept, no VAT line; given an amount it gets one, and loses it at none.
TEST_F(GlRandom, ALineOfNoAmountKeepsNoVatLineUntilItHasOne) {
  const int32_t seq = AddLine("4000", 0);
  auto kinds = [this] {
    std::vector<std::pair<int32_t, int32_t>> kinds;
    for (const StoredLine& l : Lines()) kinds.push_back({l.LineType, l.Code});
    return kinds;
  };
  using Kinds = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(kinds(), (Kinds{{0, 1}}));
  EXPECT_EQ(JournalInvariants(), "");
  for (const double amount : {1240.0, 0.0}) {
    SCOPED_TRACE(amount);
    Find(seq);
    line_->Edit();
    line_->Obj().CurAmount->SetAsFloat(amount);
    line_->Post();
    EXPECT_EQ(kinds(), amount == 0 ? (Kinds{{0, 1}}) : (Kinds{{0, 1}, {kVatLine, 2}}));
    EXPECT_EQ(JournalInvariants(), "");
  }
}

TEST_F(GlRandom, TheBalanceFileEqualsTheRowsItSums) {
  const int steps = RandomSteps(50);
  _TTableGlTGrans t(db_.get());
  t.Open();
  const TRandomFailure failure =
      RunRandomSeeds({1u, 2u}, steps, LedgerOperations(t), [this] { return BalanceInvariants(); }, Refused);
  EXPECT_FALSE(failure.Failed()) << failure.Report();
}

TEST_F(GlRandom, TwoStationsOnTheSameJournalsAndAccountsKeepTotalsAndBalances) {
  // No balance row is made first: the stations make them, in 2024, 2025 and in no period.
  const std::vector<std::string> reports = RunRandomStations(
      dir_, 41, RandomSteps(25),
      [this](int station) {
        struct TStation {
          std::unique_ptr<TzvDefaultDatabase> Db;
          std::unique_ptr<TJournalDesk> Desk;
          std::unique_ptr<_TTableGlTGrans> Ledger;
        };
        auto own = std::make_shared<TStation>();
        own->Db = Connect(station == 0 ? "anna" : "bjorn");
        own->Desk = std::make_unique<TJournalDesk>(own->Db.get());
        own->Ledger = std::make_unique<_TTableGlTGrans>(own->Db.get());
        own->Ledger->Open();
        std::vector<TRandomOperation> ops;
        // Lines only: the fixture's journal stays, so that both stations work on it.
        for (TRandomOperation& op : JournalOperations(*own->Desk))
          if (op.Name == "add line" || op.Name == "edit line" || op.Name == "delete line") ops.push_back(std::move(op));
        for (TRandomOperation& op : LedgerOperations(*own->Ledger)) ops.push_back(std::move(op));
        return TStationOperations{std::move(ops), own};
      },
      RefusedWithoutCollision);
  for (const std::string& report : reports) EXPECT_EQ(report, "");
  EXPECT_EQ(JournalInvariants(), "");
  EXPECT_EQ(BalanceInvariants(), "");
}

// Two users posting the first amount of one balance row at once (its account in a month of a
// period, or of a date in no period, nobody had posted to): the first makes the rows inside its
// transaction, the second waits until that is committed and adds to them (before, both made them
// and the later commit failed on their key).
TEST_F(GlRandom, TheFirstAmountOfABalanceRowPostedByTwoUsersAtOnceCountsBoth) {
  using namespace testing_company;
  const uint32_t dates[] = {D(5, 8, 2024), D(5, 8, 2026)};
  for (const uint32_t date : dates) {
    SCOPED_TRACE(DateYear(date));
    const std::filesystem::path made = dir_ / ("first" + std::to_string(DateYear(date)) + ".made");
    auto post = [date](TzvDefaultDatabase& db, double amount) {
      _TTableGlTGrans t(&db);
      t.Open();
      t.Insert();
      t.Obj().Account->SetAsString("7000");
      t.Obj().JournalDate->SetAsDate(date);
      t.Obj().Dim1->SetAsString("01");
      SetAmount(t.Obj(), amount);
      t.Post();
    };
    const pid_t first = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("anna");
      db->StartTransaction();
      post(*db, 100);
      Touch(made);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      db->Commit();
      return 0;
    });
    const pid_t second = RunChild([&] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect("bjorn");
      if (!WaitForFile(made, std::chrono::seconds(60))) return 3;
      post(*db, -300);
      return 0;
    });
    EXPECT_EQ(WaitChild(first, std::chrono::seconds(60)), 0);
    EXPECT_EQ(WaitChild(second, std::chrono::seconds(60)), 0);
  }
  _TTableGlTGrans rows(db_.get());
  rows.Open();
  EXPECT_EQ(RecordIds(rows).size(), 4u);
  EXPECT_EQ(BalanceInvariants(), "");
}

// Two users whose wider transactions post ledger rows to the same two accounts in opposite orders,
// each holding its first account's rows when it asks for the second's: the circle is refused at
// once to one of them, in words, with its transaction rolled back whole; made again, its work gets
// in (before, both waited until the record manager's wait ran out after ten minutes).
TEST_F(GlRandom, TwoWiderTransactionsPostingToTwoAccountsInOppositeOrdersEndAtOnce) {
  using namespace testing_company;
  const char* accounts[2][2] = {{"7000", "4100"}, {"4100", "7000"}};
  auto holding = [this](int station) { return dir_ / ("station" + std::to_string(station) + ".holds"); };
  auto refusedOf = [this](int station) { return dir_ / ("station" + std::to_string(station) + ".refused"); };
  // The balance rows are there: the stations meet on them, not on the company's record that guards
  // a row's first amount.
  {
    _TTableGlTGrans t(db_.get());
    t.Open();
    for (const char* account : accounts[0]) {
      t.Insert();
      t.Obj().Account->SetAsString(account);
      t.Obj().JournalDate->SetAsDate(D(5, 8, 2024));
      SetAmount(t.Obj(), 10);
      t.Post();
    }
  }
  pid_t children[2];
  for (int station = 0; station < 2; ++station) {
    children[station] = RunChild([&, station] {
      const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
      _TTableGlTGrans t(db.get());
      t.Open();
      auto post = [&](const char* account) {
        t.Insert();
        t.Obj().Account->SetAsString(account);
        t.Obj().JournalDate->SetAsDate(D(5, 8, 2024));
        SetAmount(t.Obj(), 100.0 * (station + 1));
        t.Post();
      };
      for (int attempt = 0; attempt < 2; ++attempt) {
        try {
          db->StartTransaction();
          post(accounts[station][0]);
          if (attempt == 0) {
            Touch(holding(station));
            if (!WaitForFile(holding(1 - station), std::chrono::seconds(60))) return 3;
          }
          post(accounts[station][1]);
          db->Commit();
          return 0;
        } catch (const EzvDatabaseError& e) {
          if (db->TransactionActive()) db->Rollback();
          // Refused as a circle (78), not after the wait's bound.
          if (attempt != 0 || e.ErrorNumber != rmstatus::DeadLock ||
              std::string(e.what()).find("Annar notandi er að bóka skjalið.") == std::string::npos) {
            std::fprintf(stderr, "station %d: %s\n", station, e.what());
            return 4;
          }
          Touch(refusedOf(station));
        }
      }
      return 5;
    });
  }
  for (int station = 0; station < 2; ++station) EXPECT_EQ(WaitChild(children[station], std::chrono::seconds(120)), 0);
  EXPECT_NE(std::filesystem::exists(refusedOf(0)), std::filesystem::exists(refusedOf(1))) << "one of them is refused";
  _TTableGlTGrans rows(db_.get());
  rows.Open();
  EXPECT_EQ(RecordIds(rows).size(), 6u);
  EXPECT_EQ(BalanceInvariants(), "");
}

// Seed 41 of the two-station run: two users editing lines of one journal met on its head, and the
// second edit failed with the record manager's CONFLICT; two users posting to one account and
// month met on its balance row the same way.
TEST_F(GlRandom, TwoStationsEditingLinesOfOneJournalAndPostingToOneAccountKeepTotalsAndBalances) {
  const int32_t lines[] = {AddLine("7000", 100), AddLine("7000", 200)};
  Post(50, D(10, 3, 2024), [](GLTransObject& o) { o.Account->SetAsString("7000"); });
  const int32_t headId = head_->Obj().RecordId->AsInteger();
  constexpr int kEach = 4;
  const auto [first, second] = testing_company::RunTwoStations(dir_, [&](int station, const auto& together) {
    auto db = Connect(station == 0 ? "anna" : "bjorn");
    TJournalDesk desk(db.get());
    _TTableGlTGrans rows(db.get());
    rows.Open();
    desk.Heads.SetIndexNumber(0);
    if (!desk.Heads.Findkey({Variant(headId)})) return 3;
    together();
    for (int i = 0; i < kEach; ++i) {
      desk.Lines.SetIndexNumber(0);
      if (!desk.Lines.Findkey({Variant(headId), Variant(lines[station])})) return 4;
      desk.Lines.Edit();
      desk.Lines.Obj().CurAmount->SetAsFloat(100.0 * (i + 2) * (station + 1));
      desk.Lines.Post();
      rows.Insert();
      rows.Obj().Account->SetAsString("7000");
      rows.Obj().JournalDate->SetAsDate(D(10 + i, 3, 2024));
      SetAmount(rows.Obj(), station == 0 ? 100 : -1000);
      rows.Post();
    }
    return 0;
  });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(JournalInvariants(), "");
  EXPECT_EQ(BalanceInvariants(), "");
  EXPECT_DOUBLE_EQ(Difference(), 100.0 * (kEach + 1) + 200.0 * (kEach + 1));
}

}  // namespace gl_random
}  // namespace zv::testing
