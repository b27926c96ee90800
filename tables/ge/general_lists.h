// Small company lists of the general module: input-tax ratios of a department per period,
// references (named parties, some of the wage-statement kind), stored e-mail messages with their
// body lines, card types and reason codes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/memo_line_header.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GEDIM1RATIO_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Dim1, idtZString, 11)                   \
  F(AccountPeriod, idtZString, 7)           \
  F(MixedBuisnessTaxRatio, idtDouble, 8)

#define ZV_GEREFERENCE_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(Number, idtZString, 21)                 \
  F(Description, idtZString, 51)            \
  F(RSK201, idtBoolean, 1)                  \
  F(Name, idtZString, 51)                   \
  F(Address1, idtZString, 41)               \
  F(Address2, idtZString, 41)               \
  F(ZipCode, idtZString, 11)                \
  F(City, idtZString, 31)                   \
  F(CountryCode, idtZString, 3)             \
  F(SSNumber, idtZStringIdNumber, 11)       \
  F(AtvgrCode, idtZString, 7)

#define ZV_GEEMAILHEAD_FIELDS(F)            \
  ZV_HEAD_RECORD_HEADER(F)                  \
  F(FromAddress, idtZString, 81)            \
  F(ToAddress, idtZString, 255)             \
  F(Subject, idtZString, 255)               \
  F(Received, idtDateTime, 8)               \
  F(Sent, idtDateTime, 8)                   \
  F(HasAttachments, idtBoolean, 1)          \
  F(HasBeenRead, idtBoolean, 1)             \
  F(MarkedForDeletion, idtBoolean, 1)       \
  F(Customer, idtZString, 13)               \
  F(FolderLevel, idtLongInt, 4)

#define ZV_GEEMAILLINE_FIELDS(F)            \
  ZV_MEMO_LINE_HEADER(F)                    \
  F(TheMemo, idtMemo, 2000)

#define ZV_GECARDTYPE_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(CardTypeShortName, idtZString, 11)      \
  F(CardTypeName, idtZString, 41)           \
  F(CardType, idtLongInt, 4)

#define ZV_GEREASONCODE_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(CodeId, idtZString, 11)                 \
  F(Description, idtZString, 51)            \
  F(ForcbSOSalesOrder, idtBoolean, 1)       \
  F(ForcbSOBackOrder, idtBoolean, 1)        \
  F(ForcbSOQuotation, idtBoolean, 1)        \
  F(ForcbSORecurringOrder, idtBoolean, 1)   \
  F(ForcbSOProject, idtBoolean, 1)          \
  F(ForcbSOzvPosInvoice, idtBoolean, 1)     \
  F(ForHStatus, idtBoolean, 1)              \
  F(ForPurchaseOrder, idtBoolean, 1)        \
  F(ForPurchaseOrderStatus, idtBoolean, 1)  \
  F(ForARSubscriptions, idtBoolean, 1)      \
  F(ForTimeClock, idtBoolean, 1)

extern const TzvTableLayout kGeDim1RatioLayout;   // GEDIMRAT, table id 10254
extern const TzvTableLayout kGeReferenceLayout;   // GEREFR, table id 10257
extern const TzvTableLayout kGeEmailHeadLayout;   // GEEMAILH, table id 10312
extern const TzvTableLayout kGeEmailLineLayout;   // GEEMAILL, table id 10313
extern const TzvTableLayout kGeCardTypesLayout;   // GECARDTY, table id 10337
extern const TzvTableLayout kGeReasonCodeLayout;  // GERECODE, table id 10311

#define ZV_DECLARE_OBJECT(NAME, LAYOUT, FIELDS)                  \
  class NAME : public TFieldsBaseObject {                        \
  public:                                                        \
    NAME() : TFieldsBaseObject(LAYOUT) {}                        \
    ZV_RECORD_SLOTS(FIELDS)                                      \
  };
ZV_DECLARE_OBJECT(GeDim1RatioObject, kGeDim1RatioLayout, ZV_GEDIM1RATIO_FIELDS)
ZV_DECLARE_OBJECT(GeReferenceObject, kGeReferenceLayout, ZV_GEREFERENCE_FIELDS)
ZV_DECLARE_OBJECT(GeEmailHeadObject, kGeEmailHeadLayout, ZV_GEEMAILHEAD_FIELDS)
ZV_DECLARE_OBJECT(GeEmailLineObject, kGeEmailLineLayout, ZV_GEEMAILLINE_FIELDS)
ZV_DECLARE_OBJECT(GECardTypeObject, kGeCardTypesLayout, ZV_GECARDTYPE_FIELDS)
ZV_DECLARE_OBJECT(GeReasonCodeObject, kGeReasonCodeLayout, ZV_GEREASONCODE_FIELDS)
#undef ZV_DECLARE_OBJECT

extern const TzvTableClassInfo k_TTableGeDim1RatioClass;
extern const TzvTableClassInfo k_TTableGeReferenceClass;
extern const TzvTableClassInfo k_TTableGeEmailHeadClass;
extern const TzvTableClassInfo k_TTableGeEmailLineClass;
extern const TzvTableClassInfo k_TTableGeCardTypesClass;
extern const TzvTableClassInfo k_TTableGeReasonCodeClass;

// One row per department and period: the share of input tax deductible (above 0, at most 100).
// Index 1 is (Dim1, AccountPeriod).
class _TTableGeDim1Ratio : public TzvRecordTable<GeDim1RatioObject> {
public:
  static constexpr int kByDim1AccountPeriod = 1;

  explicit _TTableGeDim1Ratio(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalPost() override;

private:
  // The validation's words when another row has this department and period now, else empty.
  std::string TakenPeriodRefusal();
};

// References: index 1 is Number. Typing a number of the national register fills the party.
class _TTableGeReference : public TzvRecordTable<GeReferenceObject> {
public:
  explicit _TTableGeReference(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
};

// A message's body lines: index 0 (HeadId, SequenceNumber).
class _TTableGeEmailLine : public TzvRecordTable<GeEmailLineObject> {
public:
  static constexpr int kByHeadIdSequenceNumber = 0;

  explicit _TTableGeEmailLine(TzvDatabase* database = nullptr);
};

// Stored messages; the head keeps a private line table, made on first need.
class _TTableGeEmailHead : public TzvRecordTable<GeEmailHeadObject> {
public:
  explicit _TTableGeEmailHead(TzvDatabase* database = nullptr);
  // Makes and opens the private line table on the head's database when needed.
  void CreateEmailLineTable();
  // The whole body: the memo text of every line of the head in order; empty for a head not
  // yet written.
  std::string GetEmailBOdyString();

private:
  std::unique_ptr<_TTableGeEmailLine> fTableGeEmailLine;
};

// Card types: both names are needed.
class _TTableGeCardTypes : public TzvRecordTable<GECardTypeObject> {
public:
  explicit _TTableGeCardTypes(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
};

// Reason codes and where each may be chosen. Index 1 is CodeId.
class _TTableGeReasonCode : public TzvRecordTable<GeReasonCodeObject> {
public:
  explicit _TTableGeReasonCode(TzvDatabase* database = nullptr);
};

}  // namespace zv
