// Three company tables of the ledger that a user interface maintains: the voucher series (the
// numbering to use per kind, period and user), the rows of the tax authority's shareholder form
// 2045, and the rules that map imported bank transactions to journal lines.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLVOUCHE_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(SeriesType, idtInteger, 4)              \
  F(Series, idtZString, 11)                 \
  F(AccountPeriod, idtZString, 7)           \
  F(User, idtZString, 21)                   \
  F(Description, idtZString, 51)            \
  F(VoucherSerie, idtZString, 21)           \
  F(CanChangeInGLJournal, idtBoolean, 1)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLRS2045_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Year, idtInteger, 4)                    \
  F(Shareholder, idtZString, 13)            \
  F(Name, idtZString, 51)                   \
  F(Address1, idtZString, 51)               \
  F(Address2, idtZString, 51)               \
  F(Address3, idtZString, 51)               \
  F(ZipCode, idtZString, 11)                \
  F(SSNumber, idtZString, 11)               \
  F(RSKField36, idtDouble, 8)               \
  F(RSKField75, idtDouble, 8)               \
  F(RSKField76, idtDouble, 8)               \
  F(RSKField77, idtDouble, 8)               \
  F(RSKField78, idtDouble, 8)               \
  F(RSKField79, idtDouble, 8)               \
  F(RSKField80, idtDouble, 8)               \
  F(RSKField81, idtDouble, 8)               \
  F(RSKField84, idtDouble, 8)               \
  F(RSKField86, idtDouble, 8)               \
  F(ResponseNumber, idtZString, 21)         \
  F(ErlendurEigandi, idtBoolean, 1)         \
  F(ErlNafn, idtZString, 51)                \
  F(ErlTin, idtZString, 31)                 \
  F(ErlGata, idtZString, 51)                \
  F(ErlBorg, idtZString, 51)                \
  F(ErlFylki, idtZString, 51)               \
  F(ErlLand, idtZString, 5)                 \
  F(Tegund, idtInteger, 4)                  \
  F(Undirtegund, idtInteger, 4)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLBTMAP_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(MappingPriority, idtInteger, 4)         \
  F(MapFromDescription, idtZString, 81)     \
  F(MapFromReference, idtZString, 41)       \
  F(MapFromSlipNumber, idtZString, 21)      \
  F(MapFromTransactionKey, idtZString, 11)  \
  F(MapFromBankCode, idtZString, 5)         \
  F(MapFromAmountSign, idtCombo, 1)         \
  F(MapToJournalType, idtCombo, 1)          \
  F(MapToAccount, idtZString, 21)           \
  F(MapToSubAccount, idtZString, 21)        \
  F(MapToText, idtZString, 51)              \
  F(MapToReference, idtZString, 21)         \
  F(MapToDim1, idtZString, 11)              \
  F(MapToDim2, idtZString, 11)              \
  F(MapToDim3, idtZString, 11)              \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLVoucherSeriesLayout;      // GLVOUCHE, table id 8253
extern const TzvTableLayout kGlRsk2045Layout;            // GLRS2045, table id 8252
extern const TzvTableLayout kGLBankTransMappingLayout;   // GLBTMAP, table id 8254

ZV_LAYOUT_OBJECT(GLVoucherSeriesObject, kGLVoucherSeriesLayout, ZV_GLVOUCHE_FIELDS)
ZV_LAYOUT_OBJECT(GLRS2045Object, kGlRsk2045Layout, ZV_GLRS2045_FIELDS)
ZV_LAYOUT_OBJECT(GLBankTransMappingObject, kGLBankTransMappingLayout, ZV_GLBTMAP_FIELDS)

extern const TzvTableClassInfo k_TTableGLVoucherSeriesClass;
extern const TzvTableClassInfo k_TTableGlRsk2045Class;
extern const TzvTableClassInfo k_TTableGLBankTransMappingClass;

// "GLVOUCHE.DAT": index 1 (Series, AccountPeriod, User), 2 (AccountPeriod, Series), 3 (User,
// Series), 4 Description, 5 (SeriesType, Series, AccountPeriod, User): the lookups seek a kind's
// series on 5.
class _TTableGLVoucherSeries : public TzvRecordTable<GLVoucherSeriesObject> {
public:
  explicit _TTableGLVoucherSeries(TzvDatabase* database = nullptr);
  // A series needs its code, an existing period and user, and a pattern ending in digits.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "GLRS2045.DAT": a shareholder's row of a year's form; index 1 (Year, Shareholder).
class _TTableGlRsk2045 : public TzvRecordTable<GLRS2045Object> {
public:
  explicit _TTableGlRsk2045(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// "GLBTMAP.DAT": the mapping rules in the order they are tried (index 1 MappingPriority).
class _TTableGLBankTransMapping : public TzvRecordTable<GLBankTransMappingObject> {
public:
  explicit _TTableGLBankTransMapping(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
