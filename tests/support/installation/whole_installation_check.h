// One check of a whole installation's company after random or two-user work: what the rules of
// two users keep, read back from the rows as they are stored. Every random and two-station run of
// a test on an installation ends with it (installation_fixture.h sets it as the running test's
// check, random_sequence.h asks it).
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table_layout.h"

namespace zv {
class TzvDefaultDatabase;
}

namespace zv::testing {

// The references of `layout` the check resolves: its declared references (the layouts' own list
// for now; the engine's list derived from the field views takes its place here once it is made).
std::span<const TzvReferenceDecl> CheckedReferences(const TzvTableLayout& layout);

// How a line counts in one figure its head keeps: as one row, by its value, by its value when
// above nought (a debit), or by its value less than nought, as a positive amount (a credit).
enum class TSumOf { Rows, Values, Debits, Credits };

struct TStoredFigure {
  const char* HeadField;
  TSumOf Of;
  const char* LineField;  // none for Rows
};

// Figures a head keeps of its lines: the head's RecordId is what `LineHeadField` of its lines names.
struct TStoredTotals {
  const char* Rule;
  int32_t HeadTable;
  int32_t LineTable;
  const char* LineHeadField;
  std::vector<TStoredFigure> Figures;
  bool OnlyHeadsWithLines = false;  // a head with no lines keeps what it keeps by other means
};

// The stored totals the check asks: a payment batch's count and total, a sales document's (open and
// posted) net amount and discount in the company's and the document's currency, a journal's debits
// and credits, a room-type booking's rooms against its selection rows.
const std::vector<TStoredTotals>& StoredTotalsChecked();
// The stored total of StoredTotalsChecked() named `rule` (its Rule); raises when there is none.
const TStoredTotals& StoredTotalChecked(std::string_view rule);

// The faults of one stored total, as CheckWholeInstallation finds them, at most `limit`: the heads
// it checks, and also each head of `alsoChecked` when it has no lines (a head known to keep its
// figure by its lines, which then make nought). A register the company lacks is passed by.
std::vector<std::string> CheckStoredTotal(TzvDefaultDatabase& db, const TStoredTotals& t,
                                          const std::set<int32_t>& alsoChecked = {}, size_t limit = 20);

// Checks the company `db` is connected to, reading every register it names once, in key order:
// - no row is left of a record that is gone: each row's owning record (a line's head, a declared
//   reference marked Owned) is there, so no document is left half made or half deleted;
// - every one-per rule holds: no two rows of a group code of a type, a notification of a type, a
//   user's subscription to a notification, a serial number of an item, an item's unit link, an
//   item group, a prospect's id number, a customs declaration's misc entry of a type and code;
// - every stored total of StoredTotalsChecked() equals its lines;
// - the ledger's balance rows (of an account, and of each of its dimensions) equal, over all their
//   periods and months, the ledger rows that move them.
// A register whose file the company does not have is passed by. Answers one text a fault found, at
// most `limit`, empty when all hold. Leaves the database's shared tables alone.
std::vector<std::string> CheckWholeInstallation(TzvDefaultDatabase& db, size_t limit = 20);

}  // namespace zv::testing
