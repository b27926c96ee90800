#include "tables/in/bom_helpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "engine/table_ids.h"
#include "engine/table_state.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "facade/settings_rows.h"
#include "foundation/date_calendar.h"
#include "foundation/exception.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"
#include "lookups/item_lookups.h"
#include "lookups/stock_lookups.h"
#include "tables/base/base_transaction.h"
#include "tables/base/head_line_base.h"
#include "tables/ge/ge_groups.h"
#include "tables/in/bom_head.h"
#include "tables/in/bom_line.h"
#include "vocabulary/combo_types_0100_0199.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/setting_keys.h"

namespace zv {

using settings_rows::FieldOf;
using settings_rows::FindRow;

namespace {

constexpr int32_t kBatchPrefix = 24667;   // "INFABRICATIONBATCHPREFIX"
constexpr int32_t kBatchCounter = 24668;  // "INFABRICATIONBATCHCOUNTER"
constexpr int32_t kBatchCurrent = 24669;  // "INFABRICATIONBATCHCURRENTCOUNTER"
constexpr int kBatchWidth = 20;

// The stored batch's row is what the draw locks: it is made first when missing. A row another
// process makes at the same moment counts as made.
void EnsureCurrentBatchRow(TzvDefaultDatabase& db) {
  if (db.GetGeCtrlStringExists(kBatchCurrent)) return;
  try {
    db.SetGeCtrlString_noMap(kBatchCurrent, db.GetGeCtrlString_noMap(kBatchCurrent));
  } catch (const EzvDatabaseError&) {
    if (!db.GetGeCtrlStringExists(kBatchCurrent)) throw;
  }
}

// Lets go of the draw's lock; the end of the transaction may have freed it already, and a lock
// that cannot be freed any more is gone with the transaction either way.
void ReleaseLock(TzvTable& rows, int32_t& bookmark) {
  if (bookmark == 0) return;
  try {
    rows.UnLock(bookmark);
  } catch (...) {
  }
  bookmark = 0;
}

}  // namespace

std::string ReturnNextFabricationBatch(TzvDefaultDatabase& db) { return ReturnNextFabricationBatch(db, LocalNow()); }

std::string ReturnNextFabricationBatch(TzvDefaultDatabase& db, TDateTime now) {
  EnsureCurrentBatchRow(db);
  std::string result;
  TzvTable& rows = db.SharedTable(IDTABLEGECONTROLSTRINGS);
  int32_t bookmark = 0;
  TzvTableState undo;
  undo.OnExit([&] { ReleaseLock(rows, bookmark); });
  RunInTransaction(&db, [&] {
    const std::string key = GetControlStringKey(kBatchCurrent);
    if (!FindRow(rows, {Variant(key)})) throw Exception("Stillingin fyrir núverandi lotu er ekki til.");
    bookmark = rows.Lock(lmM_WAIT_LOCK).RecPtr;
    // Read only once the lock is held: a batch another user drew meanwhile is committed by then.
    result = db.GetGeCtrlString_noMap(kBatchCurrent);
    const std::string prefix = db.GetGeCtrlString_noMap(kBatchPrefix);
    std::string counter = db.GetGeCtrlString_noMap(kBatchCounter);
    if (result != FormatFabricationBatch(prefix, counter, now)) {
      // A new period of the prefix: the counter starts again.
      counter = std::string(Utf8Length(counter), '0');
      result = FormatFabricationBatch(prefix, counter, now);
    }
    counter = IncNumberStringTail(counter, kBatchWidth - static_cast<int>(Utf8Length(result)));
    db.SetGeCtrlString_noMap(kBatchCounter, counter);
    db.SetGeCtrlString_noMap(kBatchCurrent, FormatFabricationBatch(prefix, counter, now));
  });
  undo.KeepChanges();
  // Held to the end of the transaction, so that nobody reads the stored batch before it is
  // committed.
  ReleaseLock(rows, bookmark);
  for (int32_t index : {kBatchCounter, kBatchCurrent}) db.ForgetStringStoreValue(index);
  return result;
}

bool InReasonCodeNotMoveToPoJournal(TzvDefaultDatabase& db, const std::string& code) {
  if (code.empty()) return false;
  TzvTable& groups = db.SharedTable(IDTABLEGEGROUPS);
  groups.SetIndexNumber(_TTableGeGroups::kByGroupTypeGroup);
  if (!groups.Findkey({Variant(_cbGroupReasonCode), Variant(code)})) return false;
  return FieldOf(groups, "NotMoveToPoJournal").AsBoolean();
}

int32_t MaxLineFixedSeqNumber(TzvDefaultDatabase& db, int32_t headId, TzvTableClass tableClass) {
  TzvTable& lines = db.SharedTable(tableClass);
  TzvField* filler = lines.FieldByNameZv("FixedFiller");
  if (filler == nullptr || filler->DataSize() != static_cast<int>(sizeof(TzvHeadLineFixedFillerRec))) return 0;
  const int savedIndex = lines.IndexNumber();
  uint32_t highest = 0;
  {
    TzvTableState restore;
    restore.OnExit([&] {
      lines.CancelRange();
      lines.SetIndexNumber(savedIndex);
    });
    lines.SetIndexNumber(_BaseLineTable::kByHeadIdSequenceNumber);
    lines.SetRange({Variant(headId)});
    for (lines.Last(); !lines.Bof(); lines.Prior()) {
      const std::vector<uint8_t> bytes = filler->ReadBytes();
      TzvHeadLineFixedFillerRec rec;
      std::memcpy(&rec, bytes.data(), sizeof rec);
      const uint32_t number = rec.LineFixedSeqNumber;  // a packed field: copied before it is compared
      highest = std::max(highest, number);
    }
  }
  return static_cast<int32_t>(highest) + 1;
}

bool InGetFirstBOMLineItemCode(TzvDefaultDatabase& db, const std::string& bomItemCode, int32_t itemClass,
                               std::string& itemCode, double& bomQuantity) {
  if (!InBOMItemCodeExists(db, bomItemCode, false)) return false;
  const int32_t headId = FieldOf(db.SharedTable(IDTABLEINBOMHEAD), "RecordId").AsInteger();
  TzvTable& lines = db.SharedTable(IDTABLEINBOMLINE);
  TzvTable& items = db.SharedTable(IDTABLEINITEMS);
  lines.SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(headId)});
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (!ItemCodeExists(db, FieldOf(lines, "ItemCode").AsString(), false)) continue;
    if (FieldOf(items, "ItemClass").AsInteger() != itemClass) continue;
    itemCode = FieldOf(items, "ItemCode").AsString();
    bomQuantity = FieldOf(lines, "Quantity").AsFloat();
    return true;
  }
  return false;
}

std::string GetBomLineItemCodeFromSOLineItemCode(TzvDefaultDatabase& db, const std::string& itemCode) {
  _TTableInBOMHead heads(&db);
  _TTableInBOMLine lines(&db);
  heads.Open();
  lines.Open();
  heads.SetIndexNumber(_TTableInBOMHead::kByItemCode);
  heads.SetRange({Variant(itemCode)});
  bool found = false;
  for (heads.First(); !heads.Eof(); heads.Next())
    if ((found = heads.Obj().BOMType->AsInteger() == _cbInBOMHeadProduceOnHandItem)) break;
  if (!found) return {};
  lines.SetIndexNumber(_TTableInBOMLine::kByHeadIdSequenceNumber);
  lines.SetRange({Variant(heads.Obj().RecordId->AsInteger())});
  std::vector<std::string> components;
  for (lines.First(); !lines.Eof(); lines.Next()) components.push_back(lines.Obj().ItemCode->AsString());
  if (components.size() == 1) return components.front();
  // Components named like the item: the same first four characters, case aside.
  auto head4 = [](const std::string& code) { return Utf8Copy(_BOff_(code), 1, 4); };
  const std::string wanted = head4(itemCode);
  for (const std::string& c : components)
    if (StringMin(head4(c), wanted) == 0) return c;
  return {};
}

}  // namespace zv
