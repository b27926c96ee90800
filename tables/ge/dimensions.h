// The company's first two posting dimensions: departments (dimension 1) and projects (dimension
// 2). Which of their fields show depends on the country and the company's settings; a department
// that carries ledger balances stays while departments are tied to accounts.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEDIM1_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 11)                 \
  F(Name, idtZString, 51)                   \
  F(Closed, idtBoolean, 1)                  \
  F(SkipVAT, idtBoolean, 1)                 \
  F(ISAT95, idtZString, 7)                  \
  F(SkipIncomeVAT, idtBoolean, 1)           \
  F(VSKNumber, idtZString, 21)              \
  F(IsInBuildBuisness, idtBoolean, 1)       \
  F(SiUser, idtZString, 21)                 \
  F(DimApproverer, idtZString, 13)          \
  F(GLSveitCOFOGCode, idtZString, 11)       \
  F(DimType, idtCombo, 1)                   \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GEDIM2_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 11)                 \
  F(Name, idtZString, 51)                   \
  F(Closed, idtBoolean, 1)                  \
  F(GLCompanyAccount, idtZString, 21)       \
  F(CompanyID, idtZString, 9)               \
  F(GLKIAccount, idtZString, 21)            \
  F(BankAccount, idtZString, 11)            \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGEDim1Layout;  // GEDIM1, table id 10242
extern const TzvTableLayout kGEDim2Layout;  // GEDIM2, table id 10243

class GEDim1Object : public TFieldsBaseObject {
public:
  GEDim1Object() : TFieldsBaseObject(kGEDim1Layout) {}
  ZV_RECORD_SLOTS(ZV_GEDIM1_FIELDS)
};

class GeDim2Object : public TFieldsBaseObject {
public:
  GeDim2Object() : TFieldsBaseObject(kGEDim2Layout) {}
  ZV_RECORD_SLOTS(ZV_GEDIM2_FIELDS)
};

extern const TzvTableClassInfo k_TBaseTableGEDim1Class;
extern const TzvTableClassInfo k_TTableGEDim1Class;
extern const TzvTableClassInfo k_TBaseTableGEDim2Class;
extern const TzvTableClassInfo k_TTableGEDim2Class;

// "GEDIM1.DAT", the departments; index 1 is Number.
class _TBaseTableGEDim1 : public TzvRecordTable<GEDim1Object> {
public:
  explicit _TBaseTableGEDim1(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGEDim1Class); }
};

class _TTableGEDim1 : public _TBaseTableGEDim1 {
public:
  using _TBaseTableGEDim1::_TBaseTableGEDim1;
  // Number and name are needed; an approver, user and industry code must exist.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Refused while departments are tied to accounts and the ledger holds balances of this one.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
  // Asks CanDelete again: the screen's answer may be older than the ledger's rows. Throws its text.
  void InternalDelete() override;
};

// The view of a company by its record id in the company register (the project's CompanyID).
inline constexpr int32_t kViewCompanies = 4134;

// "GEDIM2.DAT", the projects; index 1 is Number.
class _TBaseTableGEDim2 : public TzvRecordTable<GeDim2Object> {
public:
  explicit _TBaseTableGEDim2(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableGEDim2Class); }
};

class _TTableGEDim2 : public _TBaseTableGEDim2 {
public:
  using _TBaseTableGEDim2::_TBaseTableGEDim2;
  // Number and name are needed; a bank account is the RecordId of one of the company's.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalOpen() override;
};

}  // namespace zv
