// The contacts of an employee (next of kin, references): the company's "GEEMPLCT.DAT". They go
// with the employee when he is deleted.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEEMPLOYEECONTACT_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Employee, idtZString, 11)          \
  F(Number, idtZString, 11)            \
  F(Name, idtZString, 41)              \
  F(Title, idtZString, 31)             \
  F(Address1, idtZString, 41)          \
  F(Address2, idtZString, 41)          \
  F(Address3, idtZString, 41)          \
  F(ZipCode, idtZString, 11)           \
  F(City, idtZString, 31)              \
  F(CountryCode, idtZString, 3)        \
  F(Department, idtZString, 31)        \
  F(SSNumber, idtZStringIdNumber, 11)  \
  F(Phone, idtZString, 21)             \
  F(PhoneLocal, idtZString, 21)        \
  F(PhoneMobile, idtZString, 21)       \
  F(Fax, idtZString, 21)               \
  F(Email, idtZString, 81)             \
  F(URL, idtZString, 81)               \
  F(Telex, idtZString, 21)             \
  F(JobTitleCode, idtZString, 11)

extern const TzvTableLayout kGeEmployeeContactLayout;  // GEEMPLCT, table id 10419

class GeEmployeeContactObject : public TFieldsBaseObject {
public:
  GeEmployeeContactObject() : TFieldsBaseObject(kGeEmployeeContactLayout) {}
  ZV_RECORD_SLOTS(ZV_GEEMPLOYEECONTACT_FIELDS)
};

extern const TzvTableClassInfo k_TTableGeEmployeeContactClass;

// Index 1 is (Employee, Number). A new row starts from the table's default record. Used on the
// thread of its database, which must be the facade.
class _TTableGeEmployeeContact : public TzvRecordTable<GeEmployeeContactObject> {
public:
  explicit _TTableGeEmployeeContact(TzvDatabase* database = nullptr);
  // Gathers every broken rule and raises them together (the engine's validation error).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
