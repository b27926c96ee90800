// Records that rows of other registers name, deleted by one user while another writes such a row,
// both at once: the delete and the write take turns, so that the later one is refused in words
// (the delete while rows name the record, the row when the record is gone) and no row is left
// naming a record that is gone. One case a register and its rows: a ledger account and its ledger
// rows, a vendor and his ledger entries, a grant and its applications, an application and its
// payment lines, a grant rule and its rule lines and accumulated rights.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "tables/base/higher_modules.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv::testing {
namespace held_rows {

// A stored value without the padding of a right-justified field.
std::string Unpadded(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A register's record and the rows that name it.
struct THeldCase {
  const char* Name;
  int32_t RecordTable;
  int RecordIndex;
  // The record's key on RecordIndex, of the round.
  std::function<std::vector<Variant>(int round)> Key;
  // Each field of the record's key set to its value (the record's key of the round), the rest
  // left as the table makes them: written without its validation.
  std::vector<const char*> KeyFields;
  int32_t RowTable;
  // Fills a row naming the round's record: the naming fields set, with the record's key (and,
  // for a line, its head's record id).
  std::function<void(TzvTable& row, const std::vector<Variant>& key, int32_t recordId)> FillRow;
  // Whether a stored row names the round's record.
  std::function<bool(TzvTable& row, const std::vector<Variant>& key, int32_t recordId)> Names;
  bool Validated;      // the row is validated before its post, as its screen does
  const char* InUse;   // the delete's words while rows name the record; none: it takes them
};

bool Is(TzvTable& row, const char* field, const Variant& value) {
  return Unpadded(row.FieldByNameZv(field)->AsString()) == Unpadded(value.ToString());
}

std::function<std::vector<Variant>(int)> Code(const char* prefix) {
  return [prefix](int round) { return std::vector<Variant>{Variant(prefix + std::to_string(round))}; };
}

// A line of the record whose record id it names in HeadId.
std::function<void(TzvTable&, const std::vector<Variant>&, int32_t)> LineOf(const char* sequence) {
  return [sequence](TzvTable& row, const std::vector<Variant>&, int32_t recordId) {
    row.FieldByNameZv("HeadId")->SetAsInteger(recordId);
    if (sequence != nullptr) row.FieldByNameZv(sequence)->SetAsInteger(1);
  };
}

bool NamesHead(TzvTable& row, const std::vector<Variant>&, int32_t recordId) {
  return row.FieldByNameZv("HeadId")->AsInteger() == recordId;
}

const std::vector<THeldCase>& Cases() {
  static const std::vector<THeldCase> cases = {
      {"ledger account and ledger row", IDTABLEGLCHARTOFACCOUNTS, 1, Code("77"), {"Number"}, IDTABLEGLTRANSACTIONS,
       [](TzvTable& row, const std::vector<Variant>& key, int32_t) {
         row.FieldByNameZv("Account")->SetAsString(key[0].ToString());
         row.FieldByNameZv("PeriodId")->SetAsInteger(0);
         row.FieldByNameZv("Amount")->SetAsFloat(-1000);
       },
       [](TzvTable& row, const std::vector<Variant>& key, int32_t) { return Is(row, "Account", key[0]); }, false,
       "á sér hreyfingar"},
      {"vendor and vendor ledger entry", IDTABLEAPVENDORS, 1, Code("V"), {"Number"}, IDTABLEAPTRANSACTIONS,
       [](TzvTable& row, const std::vector<Variant>& key, int32_t) {
         row.FieldByNameZv("Vendor")->SetAsString(key[0].ToString());
         row.FieldByNameZv("Amount")->SetAsFloat(-1000);
       },
       [](TzvTable& row, const std::vector<Variant>& key, int32_t) { return Is(row, "Vendor", key[0]); }, false,
       "á sér hreyfingar"},
      {"grant and application", IDTABLEORGRANT, 1,
       [](int round) { return std::vector<Variant>{Variant("SJ"), Variant("G" + std::to_string(round))}; },
       {"FundCode", "Grant"}, IDTABLEORAPPLICATIONHEAD,
       [](TzvTable& row, const std::vector<Variant>& key, int32_t) {
         row.FieldByNameZv("FundCode")->SetAsString(key[0].ToString());
         row.FieldByNameZv("Grant")->SetAsString(key[1].ToString());
       },
       [](TzvTable& row, const std::vector<Variant>& key, int32_t) { return Is(row, "Grant", key[1]); }, false,
       "tengist umsóknum"},
      {"application and payment line", IDTABLEORAPPLICATIONHEAD, 0, nullptr, {}, IDTABLEORAPPLICATIONLINE,
       [](TzvTable& row, const std::vector<Variant>& key, int32_t recordId) {
         LineOf("SequenceNumber")(row, key, recordId);
         row.FieldByNameZv("PaymentDate")->SetAsDate(PackDayMounthYear(1, 3, 2026));
         row.FieldByNameZv("FundCode")->SetAsString("SJ");
         row.FieldByNameZv("Grant")->SetAsString("GL");
       },
       NamesHead, true, ""},
      {"grant rule and rule line", IDTABLEORGRANTRULEHEAD, 0, nullptr, {}, IDTABLEORGRANTRULELINE,
       LineOf("SequenceNumber"), NamesHead, true, ""},
      {"grant rule and accumulated right", IDTABLEORGRANTRULEHEAD, 0, nullptr, {}, IDTABLEORGRANTRULEACCUMULATEDRIGHT,
       LineOf("SequenceNumber"), NamesHead, true, ""},
  };
  return cases;
}

class RowsNamingARecord : public test::InstallationTest {};

// The record of the round: by its key, or (a head known by its record id) the round's record id.
int32_t MakeRecord(TzvDefaultDatabase& db, const THeldCase& c, int round) {
  std::unique_ptr<TzvTable> t = OpenHigherTable(&db, c.RecordTable, "test");
  t->Insert();
  if (c.Key) {
    const std::vector<Variant> key = c.Key(round);
    for (size_t i = 0; i < c.KeyFields.size(); ++i) t->FieldByNameZv(c.KeyFields[i])->SetAsString(key[i].ToString());
  } else {
    t->FieldByNameZv("RecordId")->SetAsInteger(9000 + round);
  }
  t->Post();
  return t->FieldByNameZv("RecordId")->AsInteger();
}

std::vector<Variant> KeyOf(const THeldCase& c, int round) {
  return c.Key ? c.Key(round) : std::vector<Variant>{Variant(9000 + round)};
}

// The fund SJ and its grant GL that a payment line is of.
void Ground(TzvDefaultDatabase& db) {
  std::unique_ptr<TzvTable> funds = OpenHigherTable(&db, IDTABLEGEDIMENSION3, "test");
  funds->Insert();
  funds->FieldByNameZv("FundCode")->SetAsString("SJ");
  funds->Post();
  std::unique_ptr<TzvTable> grants = OpenHigherTable(&db, IDTABLEORGRANT, "test");
  grants->Insert();
  grants->FieldByNameZv("FundCode")->SetAsString("SJ");
  grants->FieldByNameZv("Grant")->SetAsString("GL");
  grants->Post();
}

TEST_F(RowsNamingARecord, ARecordDeletedWhileAnotherUserWritesARowNamingItLeavesNoRowNamingIt) {
  Ground(*db_);
  for (const THeldCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    std::vector<int32_t> recordIds(static_cast<size_t>(TwoUserRounds(3)));
    const TTwoUserRounds rounds = RunTwoUserRounds(
        dir_ / c.Name, TwoUserRounds(3),
        {.Prepare = [&](int round) { recordIds[static_cast<size_t>(round)] = MakeRecord(*db_, c, round); },
         .Station =
             [&](int round, int station, const std::function<void()>& together) {
               auto db = Connect(station == 0 ? "anna" : "bjorn");
               const std::vector<Variant> key = KeyOf(c, round);
               try {
                 if (station == 0) {
                   std::unique_ptr<TzvTable> records = OpenHigherTable(db.get(), c.RecordTable, "test");
                   records->SetIndexNumber(c.RecordIndex);
                   if (!records->Findkey(key)) return 4;
                   together();
                   records->Delete();
                   return 0;
                 }
                 std::unique_ptr<TzvTable> row = OpenHigherTable(db.get(), c.RowTable, "test");
                 row->Insert();
                 c.FillRow(*row, key, recordIds[static_cast<size_t>(round)]);
                 together();
                 if (c.Validated) row->Validate(nullptr);
                 row->Post();
                 return 0;
               } catch (const std::exception& e) {
                 return StationRefusal(*db, e, station == 1 ? "eytt af öðrum notanda" : c.InUse, station, round,
                                       c.Name);
               }
             },
         .Check = [&](int round, int first, int second) -> std::string {
           std::unique_ptr<TzvTable> records = OpenHigherTable(db_.get(), c.RecordTable, "test");
           records->SetIndexNumber(c.RecordIndex);
           const bool there = records->Findkey(KeyOf(c, round));
           std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), c.RowTable, "test");
           int left = 0;
           for (rows->First(); !rows->Eof(); rows->Next())
             left += c.Names(*rows, KeyOf(c, round), recordIds[static_cast<size_t>(round)]) ? 1 : 0;
           if ((first == 0 || first == 1) && (second == 0 || second == 1) && (there || left == 0)) return "";
           return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                  std::to_string(left) + " rows left naming " + (there ? "the record" : "a record that is gone");
         }});
    EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
  }
}

// A line written to a head that another user deleted since the line's screen read it is refused
// in words, whichever table writes it, and no line is left naming the head.
TEST_F(RowsNamingARecord, ALineWrittenToAHeadAnotherUserDeletedIsRefused) {
  Ground(*db_);
  int round = 100;
  for (const THeldCase& c : Cases()) {
    if (!c.Validated) continue;
    SCOPED_TRACE(c.Name);
    const int32_t head = MakeRecord(*db_, c, ++round);
    auto other = Connect("anna");
    std::unique_ptr<TzvTable> row = OpenHigherTable(other.get(), c.RowTable, "test");
    row->Insert();
    c.FillRow(*row, KeyOf(c, round), head);
    std::unique_ptr<TzvTable> records = OpenHigherTable(db_.get(), c.RecordTable, "test");
    records->SetIndexNumber(c.RecordIndex);
    ASSERT_TRUE(records->Findkey(KeyOf(c, round)));
    records->Delete();
    try {
      row->Validate(nullptr);
      row->Post();
      ADD_FAILURE() << "a line was written to a head that is gone";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("eytt af öðrum notanda"), std::string::npos) << e.what();
    }
    if (row->State() != dsBrowse) row->Cancel();
    std::unique_ptr<TzvTable> rows = OpenHigherTable(db_.get(), c.RowTable, "test");
    int left = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) left += c.Names(*rows, {}, head) ? 1 : 0;
    EXPECT_EQ(left, 0);
  }
}

}  // namespace held_rows
}  // namespace zv::testing
