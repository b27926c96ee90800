/*
 * Ties the control tables to their record layouts and class descriptors. Control numbers, control
 * strings and number series each have a base descriptor under kTzvTableClass and a concrete class
 * below it, while the per-user values hang directly under kTzvTableClass. The constructors pass
 * the database and the layout on to TzvRecordTable and hold no other state than the change log
 * field.
 */
#include "tables/ge/control_tables.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

// The company tables of this file live in the company's own folder.
}  // namespace

const TzvTableClassInfo k_TBaseTableGeControlNumbersClass{"_TBaseTableGeControlNumbers",
                                                          &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGeControlNumbers, k_TBaseTableGeControlNumbersClass);
const TzvTableClassInfo k_TBaseTableGeControlStringsClass{"_TBaseTableGeControlStrings",
                                                          &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGeControlStrings, k_TBaseTableGeControlStringsClass);
const TzvTableClassInfo k_TBaseTableGeNumbersClass{"_TBaseTableGeNumbers", &kTzvTableClass, nullptr};
ZV_TABLE_CLASS(_TTableGeNumbers, k_TBaseTableGeNumbersClass);
ZV_TABLE_CLASS(_TTableGeUsersControlValues, kTzvTableClass);

_TBaseTableGeControlNumbers::_TBaseTableGeControlNumbers(TzvDatabase* database)
    : TzvRecordTable(database, kGeControlNumbersLayout) {
  // Set for control numbers and control strings. Number series and per-user values leave the field
  // as TzvRecordTable sets it up.
  ChangeLogEntryIDField = "KEY";
}

_TBaseTableGeControlStrings::_TBaseTableGeControlStrings(TzvDatabase* database)
    : TzvRecordTable(database, kGeControlStringsLayout) {
  ChangeLogEntryIDField = "KEY";
}

_TBaseTableGeNumbers::_TBaseTableGeNumbers(TzvDatabase* database) : TzvRecordTable(database, kGeNumbersLayout) {}

_TTableGeUsersControlValues::_TTableGeUsersControlValues(TzvDatabase* database)
    : TzvRecordTable(database, kGeUsersControlValuesLayout) {}

}  // namespace zv
