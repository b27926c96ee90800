// Lookups of the unions' funds and fund categories, the grants of a fund and the remittance
// journals, open and posted. Each seeks through the facade's shared table of its register (by
// table id) and leaves it on the record found. The fund by its code is ORFundExists of
// lookups/ledger_lookups.h (the ledger's third dimension is the fund code).
#pragma once

#include <cstdint>
#include <string>

#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

class TzvDefaultDatabase;

// The fund of the record id (index 0); a miss raises "Sjóður með auðkennið <id> er ekki til" when
// raiseIfNot is set.
bool ORFundExists(TzvDefaultDatabase& db, int32_t fundRecordId, bool raiseIfNot);
// The first fund in record-id order whose remittance type (XMLFundID) is the given one (a walk of
// the fund file); a miss raises "Sjóður af tegundinni <the type's text> er ekki til" when asked.
bool ORFundExists(TzvDefaultDatabase& db, TComboBox_PrFundSALTypeType fundSALType, bool raiseIfNot);
// Whether the fund category exists (index 1), raising its not-exists sentence when asked.
bool ORFundGroupExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// The fund's Name and FundPercent (the donations' lookups of the same file); '' and 0 when missing.
std::string OrFundName(TzvDefaultDatabase& db, const std::string& number);
double OrFundPercent(TzvDefaultDatabase& db, const std::string& number);
// The company keeping the fund's accounts (FundzvCompany) of the code; the code of the record id;
// the category's Description. '' when missing.
std::string ORFundCompany(TzvDefaultDatabase& db, const std::string& fundCode);
std::string GetORFundCode(TzvDefaultDatabase& db, int32_t fundRecordId);
std::string ORFundGroupName(TzvDefaultDatabase& db, const std::string& number);

// The fund's grant (index 1), quoted as "<fund>/<grant>" when a miss raises; by record id (index
// 0), never raising.
bool ORGrantExists(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& grant, bool raiseIfNot);
bool ORGrantExists(TzvDefaultDatabase& db, int32_t recordId);
// The grant's Description, read without a search when the shared grant table stands on it; ''
// when missing.
std::string OrGrantName(TzvDefaultDatabase& db, const std::string& fundCode, const std::string& number);

// The open and the posted journal head of the record id (index 0), the posted journal of the
// number (index 1).
bool ORJHeadExists(TzvDefaultDatabase& db, int32_t headId, bool raiseIfNot);
bool ORPJHeadExists(TzvDefaultDatabase& db, int32_t headId, bool raiseIfNot);
bool ORPostedJournalExists(TzvDefaultDatabase& db, int32_t batchId, bool raiseIfNot);
// The SequenceNumber of the open journal's line for the member (index 2), 0 when the head or the
// line is missing (a line numbered 0 counts as missing). With raiseIfNot a missing head raises
// the head's sentence, a missing line the line's.
double ORJLineExists(TzvDefaultDatabase& db, int32_t headId, const std::string& supporter, bool raiseIfNot);
// Whether the member has a line in an open or a posted remittance journal (index 7, the member
// compared without outer blanks).
bool ORMemberHasJournalLine(TzvDefaultDatabase& db, const std::string& member);

}  // namespace zv
