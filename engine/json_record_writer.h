// The JSON text of a table's records, written straight into the caller's text: one object per
// record, its fields in the table's order, a field that holds nothing left out by its data type.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv {

class TzvField;
class TzvTable;

// Writes the current record of an open table as a JSON object. Integers, floating values,
// Booleans, plain texts, dates and time stamps of the record are read from the record bytes
// once and written directly; every other field goes through its typed accessors. The text is
// the same either way: floating values in the shortest form that reads back to the stored value
// (NaN and infinities as null), texts as their display text, dates and time stamps as ISO 8601
// universal time. The field set and each field's settings are taken when the writer is made;
// the table must stay open while it is used. Used on the thread of its table.
class TzvJsonRecordWriter {
public:
  explicit TzvJsonRecordWriter(TzvTable& table);
  ~TzvJsonRecordWriter();
  TzvJsonRecordWriter(const TzvJsonRecordWriter&) = delete;
  TzvJsonRecordWriter& operator=(const TzvJsonRecordWriter&) = delete;

  // Appends the current record's object ("{...}") to `out`. Raises the engine's error for a
  // field it cannot convert (as the field's accessors do); `out` then holds a partial object.
  void AppendRecord(std::string& out);

  // True when a field it writes is calculated or looked up: its value comes from the table's
  // calculation of the record. A writer of stored fields only needs no calculation.
  bool WritesCalculatedFields() const { return fWritesCalculated; }

  // Appends one field's "name":value pair through the field's accessors, preceded by a comma
  // unless `first`; answers false (appending nothing) when the field holds nothing.
  static bool AppendFieldByAccessors(TzvField& field, bool first, std::string& out);

private:
  struct Plan;
  static bool AppendDateTime(Plan& plan, double dateTime, std::string& out);
  TzvTable& fTable;
  std::vector<Plan> fPlans;
  bool fWritesCalculated = false;
};

}  // namespace zv
