// The installation's company register (SYSTEM folder): the companies the installation holds,
// which the maintenance tool walks and the facade's company services read.
#pragma once

#include "tables/record_table.h"
#include "tables/system/company_layouts.h"

namespace zv {

extern const TzvTableClassInfo k_TBaseTableCompanyClass;
extern const TzvTableClassInfo k_TTableCompanyClass;

// "COMPANY.DAT" in the SYSTEM folder, table id 12036, record CompanyObject. Index 1 is CompanyId.
class _TBaseTableCompany : public TzvRecordTable<CompanyObject> {
public:
  explicit _TBaseTableCompany(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TBaseTableCompanyClass; }
};

class _TTableCompany : public _TBaseTableCompany {
public:
  using _TBaseTableCompany::_TBaseTableCompany;
  TzvTableClass TableClass() const override { return &k_TTableCompanyClass; }
};

}  // namespace zv
