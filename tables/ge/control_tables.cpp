#include "tables/ge/control_tables.h"

#include "engine/table_ids.h"

namespace zv {

namespace {

template <class T>
std::unique_ptr<TzvTable> Make() {
  return std::make_unique<T>();
}

// The company tables of this file live in the company's own folder.
}  // namespace

const TzvTableClassInfo k_TBaseTableGeControlNumbersClass{"_TBaseTableGeControlNumbers",
                                                          &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableGeControlNumbersClass{
    "_TTableGeControlNumbers", &k_TBaseTableGeControlNumbersClass, Make<_TTableGeControlNumbers>};
const TzvTableClassInfo k_TBaseTableGeControlStringsClass{"_TBaseTableGeControlStrings",
                                                          &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableGeControlStringsClass{
    "_TTableGeControlStrings", &k_TBaseTableGeControlStringsClass, Make<_TTableGeControlStrings>};
const TzvTableClassInfo k_TBaseTableGeNumbersClass{"_TBaseTableGeNumbers", &kTzvTableClass, nullptr};
const TzvTableClassInfo k_TTableGeNumbersClass{"_TTableGeNumbers", &k_TBaseTableGeNumbersClass,
                                               Make<_TTableGeNumbers>};
const TzvTableClassInfo k_TTableGeUsersControlValuesClass{
    "_TTableGeUsersControlValues", &kTzvTableClass, Make<_TTableGeUsersControlValues>};

_TBaseTableGeControlNumbers::_TBaseTableGeControlNumbers(TzvDatabase* database)
    : TzvRecordTable(database) {
  UseLayout(kGeControlNumbersLayout);
  ChangeLogEntryIDField = "KEY";
}

_TBaseTableGeControlStrings::_TBaseTableGeControlStrings(TzvDatabase* database)
    : TzvRecordTable(database) {
  UseLayout(kGeControlStringsLayout);
  ChangeLogEntryIDField = "KEY";
}

_TBaseTableGeNumbers::_TBaseTableGeNumbers(TzvDatabase* database) : TzvRecordTable(database) {
  UseLayout(kGeNumbersLayout);
}

_TTableGeUsersControlValues::_TTableGeUsersControlValues(TzvDatabase* database)
    : TzvRecordTable(database) {
  UseLayout(kGeUsersControlValuesLayout);
}

}  // namespace zv
