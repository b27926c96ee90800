// Bases of record layouts that exist twice (installation-wide and per company, or for sales and
// for purchasing): default records and their heads, customs rates, company customs codes,
// permits, report definitions and stored report files. Each base binds its record
// object and carries the behaviour both copies share; the working classes fix file, folder and id
// and declare their layout from the field lists here. Also the phone-call log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

// The stored bytes of a default record: a piece of at most 2000 bytes of a larger block, or a
// table's whole default record, so the field holds the largest record of any table that keeps
// defaults (record_defaults_test checks that every such table fits). BlobSize says how many of
// its bytes are the block's. Kinds are callers' numbers beyond a byte (budgets use 20484).
constexpr int16_t kDefaultRecContentSize = 4096;

#define ZV_GEDEFAULT_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)   \
  F(RecordType, idtLongInt, 4) \
  F(ItemId, idtLongInt, 4)     \
  F(SequenceNumber, idtLongInt, 4) \
  F(RecordSize, idtLongInt, 4) \
  F(UserId, idtZString, 21)    \
  F(BlobSize, idtLongInt, 4)   \
  F(BlobOffset, idtLongInt, 4) \
  F(UpdateCounter, idtLongInt, 4) \
  F(DefHeadID, idtLongInt, 4)  \
  F(TheMemo, idtMemo, kDefaultRecContentSize, 0, true)

#define ZV_GEDEFAULTHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(RecordType, idtLongInt, 4)     \
  F(Description, idtZString, 61)   \
  F(ItemId, idtLongInt, 4)         \
  F(UserId, idtZString, 21)

#define ZV_CUSTMISC_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)  \
  F(MiscType, idtCombo, 1)    \
  F(CustNumber, idtZString, 21) \
  F(CustCode, idtZString, 11) \
  F(RatePercent, idtDouble, 8) \
  F(RateAmount, idtDouble, 8)

#define ZV_POCUSTCODE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)    \
  F(CustNumber, idtZString, 21) \
  F(Description, idtZString, 51) \
  F(MiscInfoText, idtZString, 61)

#define ZV_LEYFI_FIELDS(F)    \
  ZV_SIMPLE_RECORD_HEADER(F)  \
  F(Code, idtZString, 21)     \
  F(Description, idtZString, 81)

#define ZV_GEREPORTS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)   \
  F(Number, idtLongInt, 4)     \
  F(Name, idtZString, 101)     \
  F(Description, idtZString, 81) \
  F(FormType, idtLongInt, 4)   \
  F(NumberOfCopies, idtLongInt, 4) \
  F(IsFastReport, idtBoolean, 1)

// The stored report file is the record's variable part (TheMemo).
#define ZV_GEREPORTSBLOB_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(ReportNumber, idtLongInt, 4)   \
  F(RecCounter, idtLongInt, 4)     \
  F(BlobSize, idtLongInt, 4)       \
  F(BlobOffset, idtLongInt, 4)

#define ZV_TTPHONELOG_FIELDS(F) \
  F(RecordId, idtLongInt, 4)    \
  F(Filler1, idtByte, 1)        \
  F(Date, idtDate, 4)           \
  F(Filler2, idtByte, 1)        \
  F(Time, idtZString, 9)        \
  F(Filler3, idtByte, 1)        \
  F(Extension, idtZString, 11)  \
  F(Filler4, idtByte, 1)        \
  F(Duration, idtLongInt, 4)    \
  F(Filler5, idtByte, 1)        \
  F(Number, idtZString, 31)     \
  F(Filler6, idtByte, 1)        \
  F(TypeChar, idtZString, 2)    \
  F(Filler7, idtByte, 1)        \
  F(u5, idtZString, 11)         \
  F(Filler8, idtByte, 1)        \
  F(CallerAlias, idtZString, 41)

#define ZV_SLOT_NAME(name, ...) #name,

// Record objects of the bases: slots named as the field lists, the variable part TheMemo where
// the record has one, then DoNotUseEndField.
class GEDefaultObject : public TFieldsBaseObject {
public:
  GEDefaultObject()
      : TFieldsBaseObject({ZV_GEDEFAULT_FIELDS(ZV_SLOT_NAME) "DoNotUseEndField"}, "GEDEFREC", 0) {}
  ZV_RECORD_SLOTS(ZV_GEDEFAULT_FIELDS)
};

#define ZV_DECLARE_BASE_OBJECT(Class, FIELDS, Physical)                                       \
  class Class : public TFieldsBaseObject {                                                    \
  public:                                                                                     \
    Class() : TFieldsBaseObject({FIELDS(ZV_SLOT_NAME) "DoNotUseEndField"}, Physical, 0) {} \
    ZV_RECORD_SLOTS(FIELDS)                                                                   \
  };

ZV_DECLARE_BASE_OBJECT(GeDefaultHeadObject, ZV_GEDEFAULTHEAD_FIELDS, "GEDEFHEA")
ZV_DECLARE_BASE_OBJECT(CustMiscObject, ZV_CUSTMISC_FIELDS, "CUSTMISC")
ZV_DECLARE_BASE_OBJECT(POCustCodeObject, ZV_POCUSTCODE_FIELDS, "POCUSTC")

// The file of a company's customs codes (imports and exports alike): its fields and keys. Index 1
// is CustNumber, 2 Description, 3 MiscInfoText.
#define ZV_COMPANYCUSTCODE_LAYOUT_FIELDS(F) \
  ZV_POCUSTCODE_FIELDS(F)                  \
  F(DoNotUseEndField, idtByte, 50)
inline constexpr TzvFieldDecl kCompanyCustCodeFields[] = {ZV_COMPANYCUSTCODE_LAYOUT_FIELDS(ZV_FIELD_DECL)};
inline constexpr TzvKeyDecl kCompanyCustCodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("CustNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {AltCollate("MiscInfoText")}},
};
constexpr int32_t kCompanyCustCodeRecordLength = 285;
ZV_DECLARE_BASE_OBJECT(LeyfiObject, ZV_LEYFI_FIELDS, "LEYFI")
ZV_DECLARE_BASE_OBJECT(GeReportsObject, ZV_GEREPORTS_FIELDS, "GEREPORT")

class GeReportsBlobObject : public TFieldsBaseObject {
public:
  GeReportsBlobObject()
      : TFieldsBaseObject({ZV_GEREPORTSBLOB_FIELDS(ZV_SLOT_NAME) "TheMemo", "DoNotUseEndField"},
                          "GEREBLOB", 0) {}
  ZV_RECORD_SLOTS(ZV_GEREPORTSBLOB_FIELDS)
  TzvField*& TheMemo = SlotRef("TheMemo");
};

extern const TzvTableClassInfo k_TTableBaseDefRecClass;
extern const TzvTableClassInfo k_TTableBaseDefRecHeadClass;
extern const TzvTableClassInfo k_TTableBaseCustMiscClass;
extern const TzvTableClassInfo k_TTableBaseCompanyCustCodeClass;
extern const TzvTableClassInfo k_TTableBaseLeyfiClass;
extern const TzvTableClassInfo k_TTableBaseReportsClass;
extern const TzvTableClassInfo k_TTableBaseReportsBlobClass;
extern const TzvTableClassInfo k_TTableTTPhoneLogClass;

// Default records (record defaults, grid layouts, settings) and their heads: binding only.
class _TTableBaseDefRec : public TzvRecordTable<GEDefaultObject> {
public:
  static constexpr int kByRecordTypeUserIdItemId = 1;  // RecordType, UserId, ItemId, SequenceNumber, DefHeadID
  static constexpr int kByDefHeadIDSequenceNumber = 2;

  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseDefRecClass); }
};
class _TTableBaseDefRecHead : public TzvRecordTable<GeDefaultHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByItemIdRecordTypeDescription = 4;

  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseDefRecHeadClass); }
};

// Miscellaneous customs rates and company customs codes: binding only.
class _TTableBaseCustMisc : public TzvRecordTable<CustMiscObject> {
public:
  static constexpr int kByMiscTypeCustNumber = 1;
  // A row's MiscType: a tariff number's rate, or one of its fees.
  static constexpr int32_t kRateRow = 1;
  static constexpr int32_t kFeeRow = 2;

  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseCustMiscClass); }
};
class _TTableBaseCompanyCustCode : public TzvRecordTable<POCustCodeObject> {
public:
  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseCompanyCustCodeClass); }
};

// Permits (COMMON folder, country dependent). Their long text, the calculated MemoText, is memo
// page 1 of misc id 100 of the record, written in the post's transaction when it was changed.
class _TTableBaseLeyfi : public TzvRecordTable<LeyfiObject> {
public:
  explicit _TTableBaseLeyfi(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseLeyfiClass); }
  int32_t MiscId() const { return fMiscId; }
  int32_t PageId() const { return fPageId; }
  // The calculated long text ("Ítartexti", 2000 characters) of the open table; changing it marks
  // the record modified. Null while the table is closed.
  TzvField* MemoText() const { return fMemoText; }
  // "Slá verður inn auðkenni leyfis." for a Code of blanks, "Slá verður inn lýsingu" for a
  // Description of blanks (on the Code field when the Code failed first).
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void InternalEdit() override;
  void InternalInsert() override;
  void InternalCancel() override;
  // The record, then a changed MemoText as its memo page, in one transaction.
  void InternalPost() override;

private:
  int32_t fMiscId = 100;
  int32_t fPageId = 1;
  TzvField* fMemoText = nullptr;
};

// Report definitions. The view filter keeps the records of one form type (-1: no filter); a
// name given with a folder keeps its file-name part; new reports print one copy.
class _TTableBaseReports : public TzvRecordTable<GeReportsObject> {
public:
  // The view filter's form type that keeps every record.
  static constexpr int32_t kAnyFormType = -1;

  explicit _TTableBaseReports(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseReportsClass); }
  void ActivateViewFilter(int32_t formType);
  int32_t ViewFilterFormType() const { return fViewFilterFormType; }
  // "Gefa þarf skýrslunni númer." for Number 0.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoFieldChange(TzvField& field) override;
  void DoOnNewRecord() override;

private:
  int32_t fViewFilterFormType = kAnyFormType;
};

// Stored report files: binding only.
class _TTableBaseReportsBlob : public TzvRecordTable<GeReportsBlobObject> {
public:
  static constexpr int kByReportNumberRecCounter = 2;

  using TzvRecordTable::TzvRecordTable;
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TTableBaseReportsBlobClass); }
};

// The phone-call log "IDTTPL.DAT" in the company folder (registered under id 11810). The fields
// at the even positions of the layout are bound in order; the odd ones are not.
class _TTableTTPhoneLog : public TzvTable {
public:
  explicit _TTableTTPhoneLog(TzvDatabase* database = nullptr);
  TzvField* RecordId() const { return fFields[0]; }
  TzvField* Date() const { return fFields[1]; }
  TzvField* Time() const { return fFields[2]; }
  TzvField* Extension() const { return fFields[3]; }
  TzvField* Duration() const { return fFields[4]; }
  TzvField* Number() const { return fFields[5]; }
  TzvField* TypeChar() const { return fFields[6]; }
  TzvField* u5() const { return fFields[7]; }
  TzvField* CallerAlias() const { return fFields[8]; }

protected:
  void DoCreateFields() override;

private:
  TzvField* fFields[9] = {};
};

extern const TzvTableLayout kTTPhoneLogLayout;  // IDTTPL, table id 11810

}  // namespace zv
