// The change log: for the tables that keep one, every edit writes the old values of the fields
// that changed and every delete the values the record held, as one XML text in line pieces under
// a head record. Writing an entry never stops the business record's own post or delete.
#include "tables/ge/change_log_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/field_support.h"
#include "engine/table_state.h"
#include "engine/zip_memo_list.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "foundation/date_format.h"
#include "foundation/date_time.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "foundation/user_texts.h"
#include "foundation/xml_writing.h"
#include "tables/ge/change_log.h"
#include "tables/ge/ge_shared_tables.h"
#include "vocabulary/combo_types_0990_9999.h"

namespace zv {

namespace {

using G = TzvDataGroup;

bool IsDateGroup(G g) { return g == G::PD || g == G::DT || g == G::TS || g == G::PT; }
bool IsTextGroup(G g) { return g == G::ZS || g == G::PS || g == G::CH || g == G::MEMO; }
bool IsIntegerGroup(G g) {
  return g == G::I1 || g == G::I8 || g == G::I16 || g == G::I32 || g == G::I64 || g == G::U8 ||
         g == G::U16 || g == G::U32;
}

// The text of a field's value when the table has the field (names without regard to case).
std::string FieldText(TzvTable& table, const std::string& name, bool* found = nullptr) {
  TzvField* f = table.FieldByNameZv(name);
  if (found) *found = f != nullptr;
  return f ? f->AsString() : std::string();
}

std::string EntryKey(TzvTable& table) {
  TzvField* head = table.FieldByNameZv("HeadId");
  TzvField* sequence = table.FieldByNameZv("SequenceNumber");
  if (head && sequence)
    return std::to_string(head->AsInteger()) + ":" + std::to_string(sequence->AsInteger());
  if (!table.ChangeLogEntryIDField.empty()) return FieldText(table, table.ChangeLogEntryIDField);
  for (const char* name : {"ItemCode", "Number", "IdNumber", "FundCode", "RecordId"}) {
    bool found = false;
    std::string key = FieldText(table, name, &found);
    if (!found) continue;
    if (key.empty()) break;
    return key;
  }
  throw Exception(zvFormatString("Finn ekki auðkenni fyrir færslu.", {}, 3028822));
}

std::string EntryName(TzvTable& table) {
  if (!table.ChangeLogEntryNameField.empty())
    return FieldText(table, table.ChangeLogEntryNameField);
  bool found = false;
  std::string name = FieldText(table, "Name", &found);
  return found ? name : FieldText(table, "Description");
}

// A date-time as XML Schema writes it, with the local offset from UTC.
std::string XmlDateTime(double value) {
  std::string text = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss.zzz", value);
  const int offset = static_cast<int>(std::lround((LocalNow() - UtcNow()) * 1440.0));
  if (offset == 0) return text + "Z";
  const int minutes = std::abs(offset);
  return text + (offset < 0 ? "-" : "+") + ZeroFilled(minutes / 60, 2) + ":" +
         ZeroFilled(minutes % 60, 2);
}

// A value as the XML text takes it: floats with a full stop and no grouping, Booleans in small
// letters, dates in the Icelandic day.month.year form, everything else as the variant's text.
std::string ValueText(const Variant& value) {
  switch (value.VarType()) {
    case varBoolean:
      return value.ToBool() ? "true" : "false";
    case varDate: {
      double d = value.ToDouble();
      return FormatDateTime(d == std::floor(d) ? "dd.mm.yyyy" : "dd.mm.yyyy hh:nn:ss", d);
    }
    default:
      return value.ToString();
  }
}

// A date, time, date-time or time stamp of a field as the log writes it: stamps and date-times
// as XML Schema writes them, a date as day.month.year, a time of day as hours:minutes:seconds,
// an empty one as nothing.
std::string WhenText(G g, double when) {
  if (when == 0) return {};
  if (g == G::TS || g == G::DT) return XmlDateTime(when);
  return FormatDateTime(g == G::PT ? "hh:nn:ss" : "dd.mm.yyyy", when);
}

// A field's value as the log writes it, each kind in its own form.
std::string LogText(TzvField& field) {
  const G g = field.Group();
  return IsDateGroup(g) ? WhenText(g, field.AsDateTime()) : ValueText(field.AsVariant());
}

// The date-time of a date kind's old value: the old-value state reads a field's stored form (the
// bytes of a stamp as a float, a packed date or time as an integer).
double OldWhen(G g, const Variant& stored) {
  if (stored.IsNull()) return 0;
  switch (g) {
    case G::TS: {
      const double bytes = stored.ToDouble();
      TzvTimeStamp stamp{};
      static_assert(sizeof stamp == sizeof bytes);
      std::memcpy(&stamp, &bytes, sizeof stamp);
      if (stamp.Time == 0 && stamp.Date == 0) return 0;
      try {
        return StampToDateTime(stamp);
      } catch (const Exception&) {
        return 0;
      }
    }
    case G::PD: {
      const auto packed = static_cast<uint32_t>(stored.ToInt64());
      return packed == 0 ? 0 : PackedDateToDateTime(packed);
    }
    case G::PT: {
      const auto packed = static_cast<uint32_t>(stored.ToInt64());
      return packed == 0 ? 0 : PackedTimeToDateTime(packed);
    }
    default:
      return stored.ToDouble();
  }
}

bool HoldsNothing(TzvField& field) {
  const G g = field.Group();
  if (IsTextGroup(g)) return field.AsString().empty();
  if (g == G::F32 || g == G::F64) return std::fabs(field.AsFloat()) <= 1e-12;
  if (IsIntegerGroup(g)) return field.AsLargeInt() == 0;
  if (g == G::B1 || g == G::B4) return !field.AsBoolean();
  if (g == G::PD || g == G::DT || g == G::TS || g == G::PT) return field.AsFloat() == 0;
  return false;
}

// Secrets never reach the log: the log is read by whoever may read the table's history.
bool IsSecret(const TzvField& field) { return field.IsSecret(); }

bool SameValue(TzvField& field, const Variant& oldValue, const Variant& newValue) {
  if (field.StringRJust && IsTextGroup(field.Group()))
    return _BOff(oldValue.ToString()) == _BOff(newValue.ToString());
  return oldValue == newValue;
}

// A field's value as an element of the entry. A character no XML document carries (a control
// character other than tab and line breaks) refuses the entry, naming the field, before any of it
// is written: as "&#1;" no reader of XML 1.0 would take the entry back.
void AppendValue(pugi::xml_node& root, TzvField& field, const std::string& text) {
  RequireXmlText(text, field.FieldName());
  root.append_child(field.FieldName().c_str()).text().set(text.c_str());
}

}  // namespace

void WriteChangeLogEntry(TzvDefaultDatabase& db, TzvTable& table, TComboBox_DatabaseAction action) {
  const bool isDelete = action == _cbDBADelete;
  if (isDelete ? table.ChangeLogSkipDelete : table.ChangeLogSkipUpdate) return;
  const std::string key = EntryKey(table);
  const std::string name = EntryName(table);
  TzvField* recordId = table.FieldByNameZv("RecordID");
  const int32_t entryRecordId = recordId ? recordId->AsInteger() : 0;

  pugi::xml_document document;
  pugi::xml_node root = document.append_child(table.TableName().c_str());
  bool hasContent = isDelete;
  TzvFieldList& fields = table.zvFieldList();
  if (isDelete) {
    for (int i = 0; i < fields.Count(); ++i) {
      TzvField& f = *fields.Fields(i);
      if (IsSecret(f) || HoldsNothing(f)) continue;
      AppendValue(root, f, LogText(f));
    }
  } else {
    const std::vector<Variant> oldValues = table.OldFieldValues();
    for (int i = 0; i < fields.Count(); ++i) {
      TzvField& f = *fields.Fields(i);
      if (IsSecret(f)) continue;
      Variant current = f.AsVariant();
      const Variant& old = oldValues[static_cast<size_t>(i)];
      if (current.IsNull()) continue;
      std::string text;
      const G g = f.Group();
      if (IsDateGroup(g)) {
        const double when = OldWhen(g, old);
        if (when == f.AsDateTime()) continue;
        text = WhenText(g, when);
      } else {
        if (SameValue(f, old, current)) continue;
        text = ValueText(old);
      }
      AppendValue(root, f, text);
      hasContent = true;
    }
  }
  if (!hasContent) return;

  // In the memo's code page: a character it lacks as a reference, a carriage return as "&#13;".
  TZipMemoList pieces;
  pieces.Add(Win1252XmlText(SaveXmlDocument(document, "", pugi::format_raw | pugi::format_no_declaration,
                                            TXmlCharset::Utf8)) +
             "\r\n");

  _TTableGeChangeHead* head = GetGeChangeHeadTable(db);
  head->Insert();
  TzvTableState undo;
  undo.OnExit([&] { if (head->State() == dsInsert) head->Cancel(); });
  GEChangeHeadObject& h = head->Obj();
  h.TableId->SetAsInteger(table.TableID());
  h.EntryID->SetAsString(key);
  h.EntryName->SetAsString(name);
  h.Method->SetAsInteger(isDelete ? 1 : 0);
  h.EntryRecordID->SetAsInteger(entryRecordId);
  head->Post();
  undo.KeepChanges();
  const int32_t headId = head->Obj().RecordId->AsInteger();
  _TTableGeChangeLine* lines = GetGeChangeLineTable(db);
  for (int i = 0; i < pieces.Count(); ++i) {
    lines->Insert();
    TzvTableState giveBack;
    giveBack.OnExit([&] { if (lines->State() == dsInsert) lines->Cancel(); });
    lines->Obj().HeadId->SetAsInteger(headId);
    lines->Obj().TheMemo->SetAsString(pieces.Items(i));
    lines->Post();
    giveBack.KeepChanges();
  }
}

}  // namespace zv
