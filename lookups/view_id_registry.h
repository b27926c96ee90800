// The view-id table of the field-driven lookups: which lookup answers for a field whose view id
// points at a table. Each module declares its rows beside its lookups, in a list of its own, and
// names that list once in view_id_modules.cpp; the dispatchers (lookup_dispatch.h) find a row by
// view id and know no module.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "dataset/variant.h"

namespace zv {

class TzvDefaultDatabase;
class TzvField;
class TzvTable;

// What a row is asked about: the facade, the dataset of the field (may be null), the field, the
// field's value as text and the record id of the row shown (Null when unknown).
struct TzvViewIdRequest {
  TzvDefaultDatabase& Db;
  TzvTable* Table;
  TzvField& Field;
  const std::string& Value;
  const Variant& RecordId;
};

// One row. Describe answers the name shown beside the value ('' when unknown); it may raise, the
// dispatcher drops what it raises. Exists, when set, replaces the plain seek of ViewIdExists for
// the view id (an item found by its bar code, say). Color, when set, answers a colour for the
// value (536870911 for none).
struct TzvViewIdLookup {
  int32_t ViewId;
  std::string (*Describe)(const TzvViewIdRequest& request);
  bool (*Exists)(TzvDefaultDatabase& db, TzvField& field, const std::string& value) = nullptr;
  int32_t (*Color)(TzvDefaultDatabase& db, TzvField& field, const std::string& value) = nullptr;
};

// A row's Describe that names the value by a module lookup of (database, value).
#define ZV_DESCRIBE(Name) \
  [](const TzvViewIdRequest& r) { return Name(r.Db, r.Value); }

// A module's rows, constant data with static storage.
struct TzvViewIdLookupList {
  const char* Module;
  std::span<const TzvViewIdLookup> Rows;
};

// The row of the view id from every module's list, or null. The rows are indexed once, on first
// use; two rows of one view id raise std::logic_error then (a fault of the lists). Safe from any
// thread.
const TzvViewIdLookup* FindViewIdLookup(int32_t viewId);

// Every module's list, in the order view_id_modules.cpp names them.
std::span<const TzvViewIdLookupList* const> ViewIdLookupLists();

}  // namespace zv
