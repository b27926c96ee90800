/*
 * Answers whether a dimension value or the record a table stands on is closed for posting, from
 * the Closed field or the ledger's port.
 */
#include "tables/so/so_document_closed.h"

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "engine/zv_table.h"
#include "facade/default_database.h"
#include "lookups/general_lookups.h"
#include "tables/gl/gl_ports.h"

namespace zv {

bool DocumentRecordClosed(TzvTable& table) {
  TzvField* f = table.FieldByNameZv("Closed");
  return f != nullptr && f->AsBoolean();
}

bool DocumentDimensionClosed(TzvDefaultDatabase& db, int32_t dimension, const std::string& value) {
  switch (dimension) {
    // The existence test comes first: it sets the shared table on the record whose Closed field is
    // then read.
    case 1: return Dim1Exists(db, value, false) && DocumentRecordClosed(db.SharedTable(IDTABLEGEDIMENSION1));
    case 2: return Dim2Exists(db, value, false) && DocumentRecordClosed(db.SharedTable(IDTABLEGEDIMENSION2));
    case 3: return GlFundClosed(db, value);
    default: return false;
  }
}

}  // namespace zv
