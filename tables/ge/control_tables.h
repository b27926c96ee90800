// A company's settings and running numbers: control numbers, control strings, number series and
// per-user control values, one row per key in the company's folder. The tables carry no rules;
// the facade reads, caches, writes and advances their rows.
#pragma once

#include "tables/ge/control_layouts.h"
#include "tables/record_table.h"

namespace zv {

extern const TzvTableClassInfo k_TBaseTableGeControlNumbersClass;
extern const TzvTableClassInfo k_TTableGeControlNumbersClass;
extern const TzvTableClassInfo k_TBaseTableGeControlStringsClass;
extern const TzvTableClassInfo k_TTableGeControlStringsClass;
extern const TzvTableClassInfo k_TBaseTableGeNumbersClass;
extern const TzvTableClassInfo k_TTableGeNumbersClass;
extern const TzvTableClassInfo k_TTableGeUsersControlValuesClass;

// "GECTRLN.DAT", table id 10245. Index 1 is Key.
class _TBaseTableGeControlNumbers : public TzvRecordTable<GeControlNumbersObject> {
public:
  explicit _TBaseTableGeControlNumbers(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeControlNumbersClass); }
};
class _TTableGeControlNumbers : public _TBaseTableGeControlNumbers {
public:
  static constexpr int kByKey = 1;

  using _TBaseTableGeControlNumbers::_TBaseTableGeControlNumbers;
};

// "GECTRLS.DAT", table id 10246. Index 1 is Key.
class _TBaseTableGeControlStrings : public TzvRecordTable<GeControlStringsObject> {
public:
  explicit _TBaseTableGeControlStrings(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeControlStringsClass); }
};
class _TTableGeControlStrings : public _TBaseTableGeControlStrings {
public:
  static constexpr int kByKey = 1;

  using _TBaseTableGeControlStrings::_TBaseTableGeControlStrings;
};

// "GENUMBER.DAT", table id 10247. Index 1 is Key; Number is the last number handed out.
class _TBaseTableGeNumbers : public TzvRecordTable<GeNumbersObject> {
public:
  explicit _TBaseTableGeNumbers(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGeNumbersClass); }
};
class _TTableGeNumbers : public _TBaseTableGeNumbers {
public:
  using _TBaseTableGeNumbers::_TBaseTableGeNumbers;
};

// "GECTRLU.DAT", table id 10423. Index 1 is (Key, UserId).
class _TTableGeUsersControlValues : public TzvRecordTable<GeUsersControlValuesObject> {
public:
  static constexpr int kByKeyAndUser = 1;

  explicit _TTableGeUsersControlValues(TzvDatabase* database = nullptr);
};

}  // namespace zv
