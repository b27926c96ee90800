/*
 * Keeps the layout of a grid or view as a block of 2000 bytes in the default records, found by
 * record type, user, item id, sequence number and head id. Saving, loading, testing and deleting
 * pass the user id through one translation, so they agree on whose row is meant, and loading falls
 * back to the "admin" row. Layouts are treated as expendable, so most errors are swallowed here.
 * ReadViewFields and WriteViewFields convert between the raw block and named fields.
 */
#include "tables/system/view_layouts.h"

#include <cstring>

#include "engine/db_error.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/text_helpers.h"
#include "tables/base/small_bases.h"
#include "tables/system/default_record_services.h"
#include "tables/system/default_records.h"

namespace zv {

namespace {

// Used both as the size handed over when reading and writing and as the test of a stored row in
// HasViewInfo. It also has to agree with the offsets in EachViewField, the last of which is 1999.
constexpr int32_t kLayoutSize = 2000;
constexpr int32_t kEngineRangeError = 10013;

// An empty id means "admin", and a single zero byte means the logged-on user. A single byte 1
// becomes an empty id only when loading; the other operations use it as it stands.
std::string LayoutUser(TzvDefaultDatabase& db, const std::string& userId, bool loading) {
  if (userId.empty()) return "admin";
  if (userId == std::string(1, '\0')) return db.UserId();
  if (loading && userId == std::string(1, '\1')) return std::string();
  return userId;
}

}  // namespace

void SaveViewInfo(TzvDefaultDatabase& db, int32_t id, const TSaveViewInfo& gridInfo,
                  const std::string& userId, int32_t aType, int32_t sequenceNumber,
                  int32_t defHeadId) {
  try {
    InsertUpdateDefaultRec(db, aType, id, kLayoutSize, LayoutUser(db, userId, false),
                           gridInfo.Bytes.data(), sequenceNumber, defHeadId);
  } catch (...) {
    // A layout that cannot be kept costs the user a rearranged grid, not the work.
  }
}

void SaveDefaultGridSetup(TzvDefaultDatabase& db, int32_t id, const TSaveViewInfo& gridInfo,
                          int32_t aType, int32_t sequenceNumber, int32_t defHeadId) {
  SaveViewInfo(db, id, gridInfo, "admin", aType, sequenceNumber, defHeadId);
}

TSaveViewInfo LoadViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId,
                           int32_t aType, int32_t sequenceNumber, int32_t defHeadId) {
  TSaveViewInfo info{};
  const std::string user = LayoutUser(db, userId, true);
  try {
    // The "admin" row is tried only when the user has none and is not "admin" already, which
    // spares a second identical search.
    if (!GetDefaultRec(db, aType, id, kLayoutSize, user, info.Bytes.data(), sequenceNumber,
                       defHeadId) &&
        StringMin(user, "admin") != 0)
      GetDefaultRec(db, aType, id, kLayoutSize, "admin", info.Bytes.data(), sequenceNumber,
                    defHeadId);
  } catch (const EzvDatabaseError& e) {
    // Only this error number reaches the caller. Other database errors give an all-zero layout,
    // which also discards bytes a failed read may have left, while exceptions of other types pass
    // through uncaught.
    if (e.ErrorNumber == kEngineRangeError) throw;
    info = TSaveViewInfo{};
  }
  return info;
}

bool HasViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                 int32_t sequenceNumber, int32_t defHeadId) {
  try {
    // Looks for the user's own row without the "admin" fallback, so the answer can be false where
    // LoadViewInfo still returns a layout.
    if (!HasDefaultRec(db, aType, id, LayoutUser(db, userId, false), sequenceNumber, defHeadId))
      return false;
    // HasDefaultRec leaves the shared rows on the row it found.
    auto& rows = static_cast<_TTableBaseDefRec&>(
        db.SharedTable(db.zvDefault ? &k_TTableDefaultRecClass : &k_TTableGEDefaultRecClass));
    // A row counts only if one of its two sizes is exactly 2000; a row of another size is reported
    // as no layout.
    return rows.Obj().RecordSize->AsInteger() == kLayoutSize ||
           rows.Obj().BlobSize->AsInteger() == kLayoutSize;
  } catch (...) {
    return false;
  }
}

int32_t IndexNumberViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId,
                            int32_t aType, int32_t sequenceNumber, int32_t defHeadId) {
  try {
    // A database error that LoadViewInfo swallows gives index 0 from the zeroed layout. Only an
    // exception that gets out of it gives -1.
    return ReadViewFields(LoadViewInfo(db, id, userId, aType, sequenceNumber, defHeadId)).IndexNumber;
  } catch (...) {
    return -1;
  }
}

void DeleteViewInfo(TzvDefaultDatabase& db, int32_t id, const std::string& userId, int32_t aType,
                    int32_t sequenceNumber, int32_t defHeadId) {
  try {
    auto& rows = static_cast<_TTableBaseDefRec&>(
        db.SharedTable(db.zvDefault ? &k_TTableDefaultRecClass : &k_TTableGEDefaultRecClass));
    rows.SetIndexNumber(_TTableBaseDefRec::kByRecordTypeUserIdItemId);
    // Here an empty id means every user, not "admin" as in LayoutUser, so it has to be caught
    // before the translation.
    if (!userId.empty()) {
      if (rows.Findkey({aType, LayoutUser(db, userId, false), id, sequenceNumber, defHeadId}))
        rows.Delete();
      return;
    }
    // The user comes before the item in this index, so a range over all users can fix only the
    // record type and the item is compared row by row. Sequence number and head id are not looked
    // at, so all of the item's rows of this type go.
    rows.SetRange({aType}, {aType});
    // The loop counts on Delete leaving the table on the following row. Calling Next after it as
    // well would skip a row.
    for (rows.First(); !rows.Eof();) {
      if (rows.Obj().ItemId->AsInteger() == id)
        rows.Delete();
      else
        rows.Next();
    }
    rows.CancelRange();
  } catch (...) {
    // As when saving: a layout left behind does no harm to the data.
    try {
      // The table object is shared, so a range left on it would hide rows from its next user. This
      // has its own try because the cleanup can fail too.
      db.SharedTable(db.zvDefault ? &k_TTableDefaultRecClass : &k_TTableGEDefaultRecClass)
          .CancelRange();
    } catch (...) {
    }
  }
}

namespace {

// Copies each field between the layout's bytes and the fields, in the direction `Copy` goes.
template <class Info, class Fields, class Copy>
void EachViewField(Info& info, Fields& f, Copy copy) {
  // The offsets are the stored format, so changing one makes saved layouts unreadable. Each field
  // must fit in the gap before the next: SortColumns at 72 has 60 bytes, up to PageOrder at 132.
  copy(info, 0, f.VersionInfo);
  copy(info, 1, f.IndexNumber);
  copy(info, 5, f.Top);
  copy(info, 9, f.Left);
  copy(info, 13, f.Width);
  copy(info, 17, f.Height);
  copy(info, 21, f.Flagg);
  copy(info, 22, f.Bookmark);
  copy(info, 26, f.PageLineHeight);
  copy(info, 30, f.PanelBottomHeight);
  copy(info, 34, f.PageIndex);
  copy(info, 38, f.PreviewColumn);
  copy(info, 69, f.SortColumnsCount);
  copy(info, 70, f.SortColumnsOrder);
  copy(info, 72, f.SortColumns);
  copy(info, 132, f.PageOrder);
  copy(info, 156, f.FontScale);
  copy(info, 158, f.FillExx);
  copy(info, 162, f.AutoHeight);
  copy(info, 163, f.FieldCount);
  copy(info, 167, f.Fields);
  copy(info, 1943, f.AnyValue);
  copy(info, 1999, f.Filler);
}

}  // namespace

TSaveViewFields ReadViewFields(const TSaveViewInfo& info) {
  TSaveViewFields fields;
  EachViewField(info, fields, [](const TSaveViewInfo& from, size_t offset, auto& to) {
    // The fields lie packed, IndexNumber at offset 1 for example, so they are copied bytewise
    // instead of being read through a misaligned pointer.
    std::memcpy(&to, from.Bytes.data() + offset, sizeof to);
  });
  return fields;
}

TSaveViewInfo WriteViewFields(const TSaveViewFields& fields) {
  // Starting from zeros gives any byte that no field covers a fixed value.
  TSaveViewInfo info{};
  EachViewField(info, fields, [](TSaveViewInfo& to, size_t offset, const auto& from) {
    std::memcpy(to.Bytes.data() + offset, &from, sizeof from);
  });
  return info;
}

}  // namespace zv
