// The installation-wide control values (SYSTEM folder), read and written by the facade's
// installation settings.
#pragma once

#include "tables/record_table.h"
#include "tables/system/control_values_layouts.h"

namespace zv {

extern const TzvTableClassInfo k_TBaseTableControlValuesClass;
extern const TzvTableClassInfo k_TTableControlValuesClass;

// "CTRLVALU.DAT" in the SYSTEM folder, table id 16131. Index 1 is (Key, UserId, ComputerName,
// CompanyId).
class _TBaseTableControlValues : public TzvRecordTable<ControlValuesObject> {
public:
  explicit _TBaseTableControlValues(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableControlValuesClass); }
};

class _TTableControlValues : public _TBaseTableControlValues {
public:
  static constexpr int kByKeyUserComputerCompany = 1;

  using _TBaseTableControlValues::_TBaseTableControlValues;
};

}  // namespace zv
