// Links between keys of the system's units (a cash register's invoice and its ledger journal, a
// journal line and its transaction): one row per link, from a key of one unit to a key of
// another, and the services that clear the links of a key.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_GELINKS_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(SystemUnit, idtCombo, 1, 282)      \
  F(KeyFrom, idtZString, 41)           \
  F(KeyTo, idtZString, 41)             \
  F(FromTag, idtLongInt, 4)            \
  F(ToTag, idtLongInt, 4)              \
  F(StringTag, idtZString, 41)         \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGeLinksLayout;  // GELINKS, table id 10304

class GeLinksObject : public TFieldsBaseObject {
public:
  GeLinksObject() : TFieldsBaseObject(kGeLinksLayout) {}
  ZV_RECORD_SLOTS(ZV_GELINKS_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeLinksClass;

// "GELINKS.DAT" in the company's folder. Index 4 is (SystemUnit, KeyFrom), index 6 KeyFrom.
class _TTableGeLinks : public TzvRecordTable<GeLinksObject> {
public:
  static constexpr int kBySystemUnitKeyTo = 3;
  static constexpr int kBySystemUnitKeyFrom = 4;

  explicit _TTableGeLinks(TzvDatabase* database = nullptr);
};

// Deletes every link from the key (of any unit, or of that unit), in one transaction on the
// database; a failure rolls all of them back and is raised again.
void ClearGeLinks(TzvDefaultDatabase& db, const std::string& keyFrom);
void ClearGeLinks(TzvDefaultDatabase& db, int32_t systemUnit, const std::string& keyFrom);

}  // namespace zv
