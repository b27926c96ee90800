// The table classes of the customs, fishing, land, depreciation and e-document reference lists.
// The tariff code tables own a private table of their rate records and delete those with the code
// in one transaction; the depreciation lists and eight customs code lists validate their rows; the
// others fix file, folder, id, view ids and hidden fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tables/base/small_bases.h"
#include "tables/ge/customs_code_base.h"
#include "tables/ge/customs_list_layouts.h"
#include "tables/record_table.h"
#include "tables/system/public_lists.h"

namespace zv {

#define ZV_PLAIN_LIST(Cls, Object)                     \
  extern const TzvTableClassInfo k##Cls##Class;        \
  class Cls : public TzvRecordTable<Object> {          \
  public:                                              \
    explicit Cls(TzvDatabase* database = nullptr);     \
  };

ZV_PLAIN_LIST(_TTableLandingHarbours, LandingHarboursObject)
ZV_PLAIN_LIST(_TTableLandingGroups, LandingGroupsObject)
ZV_PLAIN_LIST(_TTableFishTypes, FishTypesObject)
ZV_PLAIN_LIST(_TTableFishingMethods, FishingMethodsObject)
ZV_PLAIN_LIST(_TTableLandNumber, LandNumberObject)
ZV_PLAIN_LIST(_TTableCustomsProcedure, CustomsProcedureObject)
ZV_PLAIN_LIST(_TTableCustomsClearance, CustomsClearanceObject)
ZV_PLAIN_LIST(_TTableUBLConstant, UBLConstantObject)

// Customs code lists whose rows need their code and description.
ZV_KEY_NAME_LIST(_TTableAfgreidslumatar, AfgreidslumatarObject)
ZV_KEY_NAME_LIST(_TTableBonn, BonnObject)
ZV_KEY_NAME_LIST(_TTableVYLyklar, VYLykillObject)
ZV_KEY_NAME_LIST(_TTableGreidslumatar, GreidslumatarObject)
ZV_KEY_NAME_LIST(_TTableEDIVillukodar, EDIVillukodarObject)
ZV_KEY_NAME_LIST(_TTableSkjalakodar, SkjalakodarObject)
ZV_KEY_NAME_LIST(_TTableTollafgreidslustadir, TollafgreidslustadirObject)
ZV_KEY_NAME_LIST(_TTableTolltaxti, TolltaxtiObject)

extern const TzvTableClassInfo k_TTableCustCodeClass;
extern const TzvTableClassInfo k_TTableCustomExportCodesClass;
extern const TzvTableClassInfo k_TTableCustMiscClass;
extern const TzvTableClassInfo k_TTableCustomExportMiscClass;
extern const TzvTableClassInfo k_TTableAdflutningsgjaldClass;
extern const TzvTableClassInfo k_TTableFarmNumberClass;
extern const TzvTableClassInfo k_TTableDepreciationAssetGroupsClass;
extern const TzvTableClassInfo k_TTableDepreciationGroupsClass;
extern const TzvTableClassInfo k_TTableLeyfiClass;
extern const TzvTableClassInfo k_TTableExportLeyfiClass;
extern const TzvTableClassInfo k_TTableUBLHeadsClass;

// The rate records of import (CUSTMISC) and export (CUEXMISC) tariff codes. Index 1 is
// (MiscType, CustNumber), index 3 starts with CustNumber.
class _TTableCustMisc : public _TTableBaseCustMisc {
public:
  static constexpr int kByMiscTypeCustNumberCustCode = 2;
  static constexpr int kByCustNumberMiscType = 3;

  explicit _TTableCustMisc(TzvDatabase* database = nullptr);
};
class _TTableCustomExportMisc : public _TTableBaseCustMisc {
public:
  static constexpr int kByCustNumberMiscType = 3;

  explicit _TTableCustomExportMisc(TzvDatabase* database = nullptr);
};

// A tariff code table with its private rate table, made on this table's database when the code
// table opens and freed with it.
class TzvTariffCodeTable : public _TTableBaseCustCode {
public:
  static constexpr int kByCustNumber = 1;

  TzvTariffCodeTable(TzvDatabase* database, const TzvTableLayout& layout, TzvTableClass rateClass);
  ~TzvTariffCodeTable() override;
  // Makes and opens the private rate table, or opens it again on this table's database.
  void OpenCustMiscTable();
  // The rate table's record object; raises zv::Exception "Error _TTableCustMisc.GetCustMiscObj"
  // while there is no rate table.
  CustMiscObject& GetCustMiscObj();
  // Ranges the rate table (index 1) on the type and the current code and goes to the first rate;
  // true when there is one.
  bool GetFirstMiscRec(int32_t miscType) override;
  // The next rate within that range; true while not past its end.
  bool GetNextMiscRec() override;

protected:
  void InternalOpen() override;
  TzvTable& Rates();

private:
  TzvTableClass fRateClass;
  std::unique_ptr<TzvTable> fRates;
};

// Import tariff codes. Deleting a code deletes its rate records (index 3 by CustNumber, each
// after its own CanDelete) and the code in one transaction: all or nothing.
class _TTableCustCode : public TzvTariffCodeTable {
public:
  explicit _TTableCustCode(TzvDatabase* database = nullptr);

protected:
  void InternalDelete() override;
};

// Export tariff codes. Deleting a code walks its rates in the private table (index 3, ranged on
// the code) and deletes them and the code in one transaction; the range stays set afterwards.
class _TTableCustomExportCodes : public TzvTariffCodeTable {
public:
  explicit _TTableCustomExportCodes(TzvDatabase* database = nullptr);

protected:
  void InternalDelete() override;
};

// Import fees. Account points at ledger accounts (8192), Dim1 at departments (10242); Dim1 is
// hidden when the company does not use dimension 1.
class _TTableAdflutningsgjald : public TzvRecordTable<AdflutningsgjaldObject> {
public:
  static constexpr int kByCode = 1;

  explicit _TTableAdflutningsgjald(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Farm numbers; their land number, land status, municipality and district point at those lists.
class _TTableFarmNumber : public TzvRecordTable<FarmNumberObject> {
public:
  explicit _TTableFarmNumber(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Tax depreciation asset groups. An id is required and must not be stored on another record.
class _TTableDepreciationAssetGroups : public TzvRecordTable<DepreciationAssetGroupObject> {
public:
  explicit _TTableDepreciationAssetGroups(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Tax depreciation groups: a two-character id, a percent within 0..100 and its bounds (a bound of
// 0 sets none). DepreciationMethod is always hidden.
class _TTableDepreciationGroups : public TzvRecordTable<DepreciationGroupObject> {
public:
  explicit _TTableDepreciationGroups(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// Import and export permits.
class _TTableLeyfi : public _TTableBaseLeyfi {
public:
  explicit _TTableLeyfi(TzvDatabase* database = nullptr);
};
class _TTableExportLeyfi : public _TTableBaseLeyfi {
public:
  explicit _TTableExportLeyfi(TzvDatabase* database = nullptr);
};

// The document heads of the e-document converter (SYSTEM folder); XMLFileName carries the view id
// of file names (1039).
class _TTableUBLHeads : public TzvRecordTable<UBLHeadObject> {
public:
  explicit _TTableUBLHeads(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
