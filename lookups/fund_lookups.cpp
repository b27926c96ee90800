/*
 * Answers questions about funds, fund groups, grants and their journals by searching the tables
 * that the database facade shares out by table id. An exists function selects an index and seeks,
 * and the text functions run that search with raising switched off and then read a field from the
 * row it stopped on. The table position is therefore the state that ties the functions together: a
 * later lookup on the same table can change both its index and its current row, so a caller must
 * read what it needs first.
 */
#include "lookups/fund_lookups.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "lookups/donation_lookups.h"
#include "lookups/ledger_lookups.h"
#include "lookups/lookup_family.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_values.h"

namespace zv {

namespace {

// Index numbers, not field numbers. The member index is used on both the open and the posted
// journal lines, so index 7 has to start with the member in both tables.
constexpr int kById = 0, kFundLookupsByCode = 1;
constexpr int kLineByHeadMember = 2, kLineByMember = 7;
constexpr TzvLookupCaption kJournalHead{"Skilagrein/Auðkenni", 3022726};

// The fund file the ledger's third dimension, the donations and the unions share.
TzvTable& Funds(TzvDefaultDatabase& db) { return db.SharedTable(IDTABLEGEDIMENSION3); }

}  // namespace

bool ORFundExists(TzvDefaultDatabase& db, int32_t fundRecordId, bool raiseIfNot) {
  TzvTable& funds = Funds(db);
  funds.SetIndexNumber(kById);
  if (funds.Findkey({Variant(fundRecordId)})) return true;
  if (raiseIfNot)
    throw Exception(zvFormatString("Sjóður með auðkennið %s er ekki til", {std::to_string(fundRecordId)}, 3030348));
  return false;
}

// Walks the fund table row by row, comparing XMLFundID with the numeric value of the type. The
// first match in record-id order wins and stays current; after a miss the table stands at its end.
bool ORFundExists(TzvDefaultDatabase& db, TComboBox_PrFundSALTypeType fundSALType, bool raiseIfNot) {
  TzvTable& funds = Funds(db);
  // The table is shared, so a range left set by another user would hide funds from the scan.
  funds.CancelRange();
  funds.SetIndexNumber(kById);
  for (funds.First(); !funds.Eof(); funds.Next())
    if (funds.FieldByNameZv("XMLFundID")->AsInteger() == static_cast<int32_t>(fundSALType)) return true;
  if (raiseIfNot)
    throw Exception(zvFormatString("Sjóður af tegundinni %s er ekki til",
                                   {GetComboValuesByKey(kComboKeyPrFundSALTypeType, static_cast<int32_t>(fundSALType))},
                                   3037262));
  return false;
}

bool ORFundGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEDOFUNDGROUPS), kFundLookupsByCode, number, raiseIfNot, {"Sjóðsflokkur", 3022731});
}

std::string OrFundName(TzvDefaultDatabase& db, const std::string& number) { return DoFundName(db, number); }

double OrFundPercent(TzvDefaultDatabase& db, const std::string& number) { return DoFundPercent(db, number); }

// The search has finished before LookupText is entered, so the table already stands on the fund
// when the field is read.
std::string ORFundCompany(TzvDefaultDatabase& db, const std::string& fundCode) {
  return LookupText(ORFundExists(db, fundCode, false), Funds(db), "FundzvCompany");
}

std::string GetORFundCode(TzvDefaultDatabase& db, int32_t fundRecordId) {
  return LookupText(ORFundExists(db, fundRecordId, false), Funds(db), "FundCode");
}

std::string ORFundGroupName(TzvDefaultDatabase& db, const std::string& number) {
  return LookupText(ORFundGroupExists(db, number, false), db.SharedTable(IDTABLEDOFUNDGROUPS), "Description");
}

// Both key parts are needed to find a grant. The message quotes them joined, so fund "F1" with
// grant "G2" is reported as "F1/G2".
bool ORGrantExists(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& grant, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORGRANT), kFundLookupsByCode, {Variant(fundCode), Variant(grant)}, raiseIfNot,
                      {"Sjóður/Styrkur", 3022730}, fundCode + "/" + grant);
}

bool ORGrantExists(TzvDefaultDatabase& db, int32_t recordId) {
  return LookupExists(db.SharedTable(IDTABLEORGRANT), kById, recordId, false, {"", 0});
}

// The shortcut is taken only when the current row matches both fund and grant; otherwise a full
// search moves the table. Asking for "F1", "G2" twice in a row searches at most once if the first
// call found it and nothing moved the table between.
std::string OrGrantName(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& number) {
  TzvTable& grants = db.SharedTable(IDTABLEORGRANT);
  // Names are asked for row after row of the same grant: the grant found last answers at once.
  if (grants.Active() && !grants.IsEmpty() && !grants.Eof() && !grants.Bof() &&
      StringMin(grants.FieldByNameZv("FundCode")->AsString(), fundCode) == 0 &&
      StringMin(grants.FieldByNameZv("Grant")->AsString(), number) == 0)
    return grants.FieldByNameZv("Description")->AsString();
  return LookupText(ORGrantExists(db, fundCode, number, false), grants, "Description");
}

bool ORJHeadExists(TzvDefaultDatabase& db, int32_t headId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORJOURNALHEAD), kById, headId, raiseIfNot, kJournalHead);
}

bool ORPJHeadExists(TzvDefaultDatabase& db, int32_t headId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORPOSTEDJOURNALHEAD), kById, headId, raiseIfNot, kJournalHead);
}

// Searches index 1 by batch id, whereas ORPJHeadExists searches the same table by record id, so
// the two numbers are not interchangeable.
bool ORPostedJournalExists(TzvDefaultDatabase& db, int32_t batchId, bool raiseIfNot) {
  return LookupExists(db.SharedTable(IDTABLEORPOSTEDJOURNALHEAD), kFundLookupsByCode, batchId, raiseIfNot,
                      {"Skilagrein", 3025661});
}

// Returns the line's SequenceNumber rather than a flag, with 0 meaning no line. A missing head
// ends the search before the lines are touched.
double ORJLineExists(TzvDefaultDatabase& db, int32_t headId, const std::string& supporter, bool raiseIfNot) {
  if (!ORJHeadExists(db, headId, raiseIfNot)) return 0;
  TzvTable& lines = db.SharedTable(IDTABLEORJOURNALLINE);
  lines.SetIndexNumber(kLineByHeadMember);
  const double sequence =
      lines.Findkey({Variant(headId), Variant(supporter)}) ? lines.FieldByNameZv("SequenceNumber")->AsFloat() : 0;
  // A line whose sequence number is 0 counts as missing too.
  if (sequence == 0 && raiseIfNot) {
    TzvTable& heads = db.SharedTable(IDTABLEORJOURNALHEAD);
    // Built from the fields' display labels: with labels "A" and "B", head 12 gives "A:12 B". The
    // named string keeps the c_str() pointer valid during the call below.
    const std::string caption = heads.FieldByNameZv("RecordId")->DisplayLabel() + ":" + std::to_string(headId) + " " +
                                lines.FieldByNameZv("Supporter")->DisplayLabel();
    RaiseNotExists({caption.c_str(), 0}, supporter);
  }
  return sequence;
}

// Looks in the open lines first and in the posted ones only if that fails.
bool ORMemberHasJournalLine(TzvDefaultDatabase& db, const std::string& member) {
  for (int32_t id : {IDTABLEORJOURNALLINE, IDTABLEORPOSTEDJOURNALLINE}) {
    TzvTable& lines = db.SharedTable(id);
    lines.SetIndexNumber(kLineByMember);
    lines.FindNearest({Variant(member)}, true);
    // A nearest search may stop on another member's row, for example on "121" when "120" has no
    // line, so the row found must be compared with the member asked for.
    if (!lines.Eof() && _StringMin_(lines.FieldByNameZv("Supporter")->AsString(), member) == 0) return true;
  }
  return false;
}

}  // namespace zv
