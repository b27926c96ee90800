// Record layouts of the installation's company register and its group tables (SYSTEM folder):
// which companies an installation holds. Declared once here; the table classes bind their record
// objects to them and mkinstall writes their definition and record files from them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_COMPANY_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(CompanyId, 1018, 9)          \
  F(Name, 1018, 51)              \
  F(Address1, 1018, 41)          \
  F(ZipCode, 1018, 11)           \
  F(SSNumber, 1025, 11)          \
  F(VSKNumber, 1018, 11)         \
  F(Phone, 1018, 21)             \
  F(Filler, 1006, 40)

extern const TzvTableLayout kCompanyLayout;  // COMPANY, table id 12036

// A company of the register.
class CompanyObject : public TFieldsBaseObject {
public:
  CompanyObject() : TFieldsBaseObject(kCompanyLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANY_FIELDS)
};

}  // namespace zv
