// Four posters into one company without the company-wide lock (two sales, a goods receipt and a
// project journal), each document one transaction that draws its number and moves the stock of
// items typed in any order, and makes the document again when it is refused, as such programs are
// told to. Their waits form circles (one holds an item and waits for the series, another the
// reverse): every document must get in, each refusal must be a conflict or words, never a freeze,
// and the figures must equal their rows. ZV_POSTER_DOCUMENTS sets the documents per poster (a few
// in CI; 100 for the long run, which prints the refusals).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "foundation/exception.h"
#include "stock_world.h"
#include "tables/base/base_transaction.h"
#include "tables/ge/number_series.h"
#include "tests/facade/company_processes.h"
#include "tests/tables/in/stock_invariants.h"

namespace zv::testing {
namespace stock_posters {
namespace {

int DocumentsEach() {
  if (const char* text = std::getenv("ZV_POSTER_DOCUMENTS")) {
    const int n = std::atoi(text);
    if (n > 0) return n;
  }
  return 4;
}

// A kind of poster: its stock origin, its number series, and whether its number is drawn before
// its lines or, at random, after them.
struct TPoster {
  const char* User;
  int32_t Origin;
  const char* Series;
  bool NumberFirst;
  double Sign;
};

constexpr TPoster kPosters[] = {
    {"anna", 5, "POSTERS-SALE", false, -1},
    {"bjorn", 5, "POSTERS-SALE", false, -1},
    {"gudrun", 26, "POSTERS-RECEIPT", true, 1},
    {"dagur", 44, "POSTERS-PROJECT", false, -1},
};

// How a poster's tries ended, for the report.
struct TTries {
  int Documents = 0;
  int Conflicts = 0;  // 80 or 84 from a write: the post is made again from fresh reads
  int Circles = 0;    // a wait refused in words because it closed a circle (78)
  int RanOut = 0;     // a wait refused in words because it ran out (84)
};

// True when the refusal is one a poster without the company-wide lock makes its document again
// for; `tries` counts it.
bool TryAgain(const std::exception& e, TTries& tries) {
  const auto* db = dynamic_cast<const EzvDatabaseError*>(&e);
  if (db == nullptr) return false;
  const std::string words = "Annar notandi er að bóka skjalið.";
  if (std::string(e.what()).find(words) != std::string::npos) {
    ++(db->ErrorNumber == rmstatus::DeadLock ? tries.Circles : tries.RanOut);
    return true;
  }
  if (db->ErrorNumber == rmstatus::Conflict || db->ErrorNumber == rmstatus::RecordInUse) {
    ++tries.Conflicts;
    return true;
  }
  return false;
}

class StockPosters : public StockWorld {
protected:
  // One document: its number and two or three stock rows of items picked at random, in the order
  // picked, in one transaction.
  static void PostDocument(TzvDefaultDatabase& db, const TPoster& poster, std::mt19937& random, int32_t firstSeq) {
    static const std::vector<std::string> kItems{"V1", "V2", "S1"};
    static const std::vector<std::string> kWarehouses{"BG1", "BG2"};
    const bool numberFirst = poster.NumberFirst || random() % 2 == 0;
    const int lines = 2 + static_cast<int>(random() % 2);
    RunInTransaction(&db, [&] {
      if (numberFirst) (void)GetNextGeNumbersByKey(db, poster.Series, "Posters");
      _TTableINTrans rows(&db);
      rows.Open();
      for (int i = 0; i < lines; ++i) {
        rows.Insert();
        Fill(rows, {.Origin = poster.Origin,
                    .Seq = firstSeq + i,
                    .Item = kItems[random() % kItems.size()],
                    .Warehouse = kWarehouses[random() % kWarehouses.size()],
                    .Quantity = poster.Sign * static_cast<double>(1 + random() % 4),
                    .CostPrice = 2});
        rows.Post();
      }
      if (!numberFirst) (void)GetNextGeNumbersByKey(db, poster.Series, "Posters");
    });
  }
};

TEST_F(StockPosters, FourPostersWithoutTheCompanyLockGetEveryDocumentInAndNeverFreeze) {
  const int documents = DocumentsEach();
  constexpr int kTriesEach = 500;
  auto reportOf = [this](size_t i) { return dir_ / ("poster" + std::to_string(i) + ".tries"); };
  // The series' rows are there before the posters start: two making one at once is another story.
  for (const char* series : {"POSTERS-SALE", "POSTERS-RECEIPT", "POSTERS-PROJECT"})
    ASSERT_EQ(GetNextGeNumbersByKey(*db_, series, "Posters"), 1);
  std::vector<pid_t> children;
  for (size_t i = 0; i < std::size(kPosters); ++i) {
    children.push_back(testing_company::RunChild([&, i] {
      const TPoster& poster = kPosters[i];
      const std::unique_ptr<TzvDefaultDatabase> db = Connect(poster.User);
      if (db->UsesTransactionLock()) return 3;
      std::mt19937 random(static_cast<uint32_t>(17 + i));
      TTries tries;
      for (int d = 0; d < documents; ++d) {
        const int32_t firstSeq = static_cast<int32_t>(1000000 * (i + 1) + 10 * d);
        for (int attempt = 0;; ++attempt) {
          if (attempt == kTriesEach) return 4;
          try {
            PostDocument(*db, poster, random, firstSeq);
            break;
          } catch (const std::exception& e) {
            if (!TryAgain(e, tries)) {
              std::fprintf(stderr, "poster %zu refused: %s\n", i, e.what());
              return 5;
            }
          }
        }
        ++tries.Documents;
      }
      std::ofstream(reportOf(i)) << tries.Documents << ' ' << tries.Conflicts << ' ' << tries.Circles << ' '
                                 << tries.RanOut;
      return 0;
    }));
  }
  for (size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(testing_company::WaitChild(children[i], std::chrono::minutes(30)), 0) << kPosters[i].User;
  for (size_t i = 0; i < children.size(); ++i) {
    TTries tries;
    std::ifstream(reportOf(i)) >> tries.Documents >> tries.Conflicts >> tries.Circles >> tries.RanOut;
    EXPECT_EQ(tries.Documents, documents) << kPosters[i].User;
    std::printf("poster %s: %d documents, %d conflicts, %d circles and %d waits run out refused in words\n",
                kPosters[i].User, tries.Documents, tries.Conflicts, tries.Circles, tries.RanOut);
  }
  // Every document drew one number of its series and kept its rows; every figure equals its rows.
  EXPECT_EQ(GetNextGeNumbersByKey(*db_, "POSTERS-SALE", "Posters"), 2 * documents + 2);
  EXPECT_EQ(GetNextGeNumbersByKey(*db_, "POSTERS-RECEIPT", "Posters"), documents + 2);
  EXPECT_EQ(GetNextGeNumbersByKey(*db_, "POSTERS-PROJECT", "Posters"), documents + 2);
  EXPECT_EQ(TStockInvariants(*db_)(), "");
}

}  // namespace
}  // namespace stock_posters
}  // namespace zv::testing
