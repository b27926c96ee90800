// The least of the remittance tables the table-open hooks meet: the remittance journal head and
// line, which a company linked to a booking centre keeps in the centre's folder. Their
// rules and posting come with the membership and remittance work.
#pragma once

#include "engine/table_layout.h"
#include "engine/zv_table.h"
#include "tables/or/or_groups.h"

namespace zv {

extern const TzvTableLayout kORJournalHeadLayout;   // ORJHEAD, table id 10583
extern const TzvTableLayout kORJournalLineLayout;   // ORJLINE, table id 10584

extern const TzvTableClassInfo k_TTableORJournalHeadClass;
extern const TzvTableClassInfo k_TTableORJournalLineClass;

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
