// The fixed-asset register: the assets, their groups and their posting groups (which carry the
// ledger accounts of acquisition, depreciation, revaluation and disposal), with their checks. No
// depreciation is calculated here; the tables store what their users enter.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_FAASSETS_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(Number, idtZString, 21)                     \
  F(Description, idtZString, 51)                \
  F(NotUsed_SerialNumber, idtZString, 21)       \
  F(Group, idtZString, 11)                      \
  F(Status, idtCombo, 1)                        \
  F(AssetsLedgerCode, idtZString, 11)           \
  F(Location, idtZString, 11)                   \
  F(Supervisor, idtZString, 13)                 \
  F(Dim1, idtZString, 11)                       \
  F(Dim2, idtZString, 11)                       \
  F(Dim3, idtZString, 11)                       \
  F(RSK104DepreciationGroup, idtZString, 11)    \
  F(RSK104AssetsType, idtZString, 11)           \
  F(RSK104AssetsNumber, idtZString, 21)         \
  F(Vendor, idtZString, 13)                     \
  F(MaintenanceVendor, idtZString, 13)          \
  F(MaintenanceStatus, idtCombo, 1)             \
  F(NextServiceDate, idtDate, 4)                \
  F(DateIn, idtDate, 4)                         \
  F(DateOut, idtDate, 4)                        \
  F(PriceBought, idtDouble, 8)                  \
  F(PriceSold, idtDouble, 8)                    \
  F(TotalDepreciation, idtDouble, 8)            \
  F(FullyDepreciated, idtBoolean, 1)            \
  F(PriceBooked, idtDouble, 8)                  \
  F(OnFasteignaMat, idtBoolean, 1)              \
  F(Tag, idtZString, 21)                        \
  F(Size, idtZString, 21)                       \
  F(Author, idtZString, 51)                     \
  F(PublishDate, idtDate, 4)                    \
  F(Comment, idtZString, 81)                    \
  F(Condition, idtZString, 21)                  \
  F(SerialNumber, idtZString, 41)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_FAGROUPS_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(GroupId, idtZString, 11)                    \
  F(Description, idtZString, 51)                \
  F(Filler, idtByte, 1)

#define ZV_FALCODES_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(AssetsLedgerCode, idtZString, 11)           \
  F(Description, idtZString, 51)                \
  F(LedgerDim1, idtZString, 11)                 \
  F(AcqCostAccount, idtZString, 21)             \
  F(AccumRevaluationAccount, idtZString, 21)    \
  F(InvestmentAccount, idtZString, 21)          \
  F(SalesAccount, idtZString, 21)               \
  F(AccumDepreciationAccount, idtZString, 21)   \
  F(DepreciationExpensesAccount, idtZString, 21) \
  F(RevaluationEquityAccount, idtZString, 21)   \
  F(DepreciationAccountOnDisposal, idtZString, 21) \
  F(GainsAccountOnDisposal, idtZString, 21)     \
  F(LossesAccountOnDisposal, idtZString, 21)    \
  F(MaintenanceExpensesAccount, idtZString, 21) \
  F(AfrAccount, idtZString, 21)                 \
  F(Filler, idtByte, 1)

extern const TzvTableLayout kFAAssetsLayout;       // FAASSETS, table id 8205
extern const TzvTableLayout kFAGroupsLayout;       // FAGROUPS, table id 8206
extern const TzvTableLayout kFALedgerCodesLayout;  // FALCODES, table id 8207

ZV_LAYOUT_OBJECT(FAAssetsObject, kFAAssetsLayout, ZV_FAASSETS_FIELDS)
ZV_LAYOUT_OBJECT(FAGroupObject, kFAGroupsLayout, ZV_FAGROUPS_FIELDS)
ZV_LAYOUT_OBJECT(FALedgerCodesObject, kFALedgerCodesLayout, ZV_FALCODES_FIELDS)

extern const TzvTableClassInfo k_TTableFAAssetsClass;
extern const TzvTableClassInfo k_TTableFAGroupsClass;
extern const TzvTableClassInfo k_TTableFALedgerCodesClass;

// "FAASSETS.DAT": index 1 Number, 2 Description. The calculated Memo shows and edits the
// asset's memo, written with the asset in one transaction.
class _TTableFAAssets : public TzvRecordTable<FAAssetsObject> {
public:
  explicit _TTableFAAssets(TzvDatabase* database = nullptr);
  // Every code given must exist; all messages are raised together, the first field marked.
  void Validate(std::vector<std::string>* warningMessage) override;
  // In Iceland always allowed; elsewhere refused (with its text) for an asset with transactions.
  bool CanDelete(std::string& errorText) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
};

// "FAGROUPS.DAT": index 1 GroupId.
class _TTableFAGroups : public TzvRecordTable<FAGroupObject> {
public:
  explicit _TTableFAGroups(TzvDatabase* database = nullptr);
  // A group needs its code.
  void Validate(std::vector<std::string>* warningMessage) override;
};

// "FALCODES.DAT": index 1 AssetsLedgerCode.
class _TTableFALedgerCodes : public TzvRecordTable<FALedgerCodesObject> {
public:
  explicit _TTableFALedgerCodes(TzvDatabase* database = nullptr);
  // A code, the department where departments are in use, and existing ledger accounts.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

}  // namespace zv
