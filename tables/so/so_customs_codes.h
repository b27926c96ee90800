// The company's own customs tariff codes for exports ("SOCUSTC.DAT"): a plain list, read by the
// export declarations.
#pragma once

#include "engine/table_layout.h"
#include "tables/base/small_bases.h"

namespace zv {

extern const TzvTableLayout kSOCompanyCustCodeLayout;  // SOCUSTC, table id 9013, 285 bytes

extern const TzvTableClassInfo k_TTableSOCompanyCustCodeClass;

// Index 1 is CustNumber, 2 Description, 3 MiscInfoText. CustNumber points to the customs export
// codes.
class _TTableSOCompanyCustCode : public _TTableBaseCompanyCustCode {
public:
  static constexpr int kByCustNumber = 1;

  explicit _TTableSOCompanyCustCode(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableSOCompanyCustCodeClass); }

protected:
  void DoCreateFields() override;
};

}  // namespace zv
