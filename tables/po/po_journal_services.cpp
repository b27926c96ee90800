/*
 * Answers company-wide questions on goods receipts from the shared receipt head and line tables,
 * narrowed by an index and a key range. The delete check scans the lines first and looks up the
 * head just for its error text, while the open check needs no more than the first head in range.
 */
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_journal_services.h"

#include <string>

#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/user_texts.h"
#include "foundation/date_calendar.h"
#include "tables/ge/number_series.h"

namespace zv {

namespace {

constexpr int32_t kJournalFixedNumber = 24628;  // "POJOURNALFIXEDNUMBER"

}  // namespace

int32_t PojGetPOJournalFixedNumber(TzvDefaultDatabase& db) { return GetNextGeCtrlNumberLocked(db, kJournalFixedNumber); }

void PojCanDelete(TzvDefaultDatabase& db, int32_t recordId) {
  TzvTable& lines = db.SharedTable(IDTABLEPOJLINE);
  bool booked = false;
  {
    TzvTableState state(lines);
    state.Index(_TTablePOrderJournalLine::kByHeadSequence);
    const std::vector<Variant> key{Variant(recordId)};
    state.Range(key, key);
    // The scan stops at the first booked line, since one is enough to refuse; a receipt without
    // lines passes.
    for (lines.First(); !lines.Eof() && !booked; lines.Next())
      booked = lines.FieldByNameZv("BookedToIntrans")->AsBoolean();
  }
  if (!booked) return;
  TzvTable& heads = db.SharedTable(IDTABLEPOJHEAD);
  TzvTableState state(heads);
  state.Index(_TTablePOrderJournalHead::kByRecordId);
  // An unknown record id leaves the number empty, so the refusal is still raised.
  const std::string number =
      heads.Findkey({Variant(recordId)}) ? heads.FieldByNameZv("POJournalFixedNumber")->AsString() : std::string();
  throw Exception(zvFormatString(
      "Vörumóttaka með auðkenni \"%s\" inniheldur línur skráðar inn á lager. Ekki má fella hana.", {number}, 3019346));
}

bool HasOpenPoJournals(TzvDefaultDatabase& db, uint32_t beforeDate) {
  TzvTable& heads = db.SharedTable(IDTABLEPOJHEAD);
  TzvTableState state(heads);
  state.Index(_TTablePOrderJournalHead::kByInvoiceDateVendor);
  // The range ends one day early: for a limit of 10 March, 9 March counts and 10 March does not.
  if (beforeDate != 0)
    state.Range({Variant(0)}, {Variant(static_cast<int32_t>(DecDay(beforeDate, 1)))});
  heads.First();
  return !heads.Eof();
}

int32_t PojPoJournalFixedNumber(TzvDefaultDatabase&, int32_t) { return 0; }

}  // namespace zv
