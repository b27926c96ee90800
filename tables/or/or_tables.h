// The least of the membership and remittance tables the general module and the table-open hooks
// meet: the member group links (an employee may be a group member) and the remittance journal
// head and line, which a company linked to a booking centre keeps in the centre's folder. Their
// rules and posting come with the membership and remittance work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"

namespace zv {

extern const TzvTableLayout kORGroupLinkLayout;     // ORGRLINK, table id 10578
extern const TzvTableLayout kORJournalHeadLayout;   // ORJHEAD, table id 10583
extern const TzvTableLayout kORJournalLineLayout;   // ORJLINE, table id 10584

extern const TzvTableClassInfo k_TTableORGrouplinkClass;
extern const TzvTableClassInfo k_TTableORJournalHeadClass;
extern const TzvTableClassInfo k_TTableORJournalLineClass;

// Links of members to groups: index 0 (LineId, SequenceNumber), 1 RecordId, 2 (HeadId, LineId,
// Member), 3 (HeadId, Member), 5 Member (the member's key alone; 4 leads with it too).
class _TTableORGrouplink : public TzvTable {
public:
  explicit _TTableORGrouplink(TzvDatabase* database = nullptr);
};

// Remittance journal heads (BatchId the journal number) and their lines.
class _TTableORJournalHead : public TzvTable {
public:
  explicit _TTableORJournalHead(TzvDatabase* database = nullptr);
};

class _TTableORJournalLine : public TzvTable {
public:
  explicit _TTableORJournalLine(TzvDatabase* database = nullptr);
};

}  // namespace zv
