// The institutions and budget categories of municipal accounting (each department belongs to an
// institution, whose departments and accounts take its closing entries), and the input schemes:
// stored journal-entry templates whose lines mirror a journal line's columns.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_GLSTOFNU_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(Name, idtZString, 51)                \
  F(ClosingDim1, idtZString, 11)         \
  F(ClosingAcc, idtZString, 21)          \
  F(ClosingBalDim1, idtZString, 11)      \
  F(ClosingBalAcc, idtZString, 21)       \
  F(SSNumber, idtZString, 11)            \
  F(Address1, idtZString, 51)            \
  F(Address2, idtZString, 51)            \
  F(Address3, idtZString, 51)            \
  F(ZipCode, idtZString, 11)             \
  F(VSKNumber, idtZString, 21)           \
  F(Phone, idtZString, 21)               \
  F(Email, idtZString, 81)               \
  F(Contact, idtZString, 51)             \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_GLMALAFL_FIELDS(F)            \
  ZV_SIMPLE_RECORD_HEADER(F)             \
  F(Number, idtZString, 11)              \
  F(Name, idtZString, 51)                \
  F(RekEh, idtZString, 11)               \
  F(Stofnun, idtZString, 11)             \
  F(Closed, idtBoolean, 1)               \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_SCHSHEAD_FIELDS(F)            \
  F(RecordId, idtLongInt, 4)             \
  F(LineCounter, idtLongInt, 4)          \
  F(InUse, idtBoolean, 1)                \
  F(InUseBy, idtZString, 21)             \
  F(HeadType, idtCombo, 1)               \
  F(FixedFiller, idtMemo, 13, 0, true)   \
  F(RecordCreator, idtZString, 21)       \
  F(RecordCreated, idtTimeStamp, 8)      \
  F(RecordModifier, idtZString, 21)      \
  F(RecordModified, idtTimeStamp, 8)     \
  F(Description, idtZString, 51)         \
  F(Code, idtZString, 11)                \
  F(IsDisabled, idtBoolean, 1)           \
  F(LinkedToVoucher, idtBoolean, 1)      \
  F(IncVoucher, idtBoolean, 1)           \
  F(AutomaticPosting, idtBoolean, 1)     \
  F(StampAllDatesToDay, idtBoolean, 1)   \
  F(Voucher, idtZString, 21)             \
  F(Filler, idtByte, 1)

// A journal-line column and its companion (FF...) that says how the scheme fills it.
#define ZV_SCHSLINE_COLUMN(F, N, T, S) F(N, T, S) F(FF##N, idtZString, 81)

#define ZV_SCHSLINE_FIELDS(F)                          \
  F(HeadId, idtLongInt, 4)                             \
  F(SequenceNumber, idtLongInt, 4)                     \
  F(LineType, idtByte, 1)                              \
  F(SumLineIdFrom, idtLongInt, 4)                      \
  F(SumLineIdTo, idtLongInt, 4)                        \
  F(FixedFiller, idtMemo, 27, 0, true)                 \
  F(RecordCreator, idtZString, 21)                     \
  F(RecordCreated, idtTimeStamp, 8)                    \
  F(RecordModifier, idtZString, 21)                    \
  F(RecordModified, idtTimeStamp, 8)                   \
  F(SetupLineType, idtCombo, 1)                        \
  F(SetupLineCommand, idtZString, 81)                  \
  F(SetupLineIdFrom, idtLongInt, 4)                    \
  F(SetupLineIdTo, idtLongInt, 4)                      \
  F(LinkLineId, idtLongInt, 4)                         \
  ZV_SCHSLINE_COLUMN(F, JournalDate, idtDate, 4)       \
  ZV_SCHSLINE_COLUMN(F, Voucher, idtZString, 21)       \
  ZV_SCHSLINE_COLUMN(F, JournalType, idtCombo, 1)      \
  ZV_SCHSLINE_COLUMN(F, SubAccount, idtZString, 21)    \
  ZV_SCHSLINE_COLUMN(F, Text, idtZString, 51)          \
  ZV_SCHSLINE_COLUMN(F, Reference, idtZString, 21)     \
  ZV_SCHSLINE_COLUMN(F, TaxCode, idtZString, 5)        \
  ZV_SCHSLINE_COLUMN(F, DebCred, idtCombo, 1)          \
  ZV_SCHSLINE_COLUMN(F, Amount, idtDouble, 8)          \
  ZV_SCHSLINE_COLUMN(F, Dim1, idtZString, 11)          \
  ZV_SCHSLINE_COLUMN(F, Dim2, idtZString, 11)          \
  ZV_SCHSLINE_COLUMN(F, Dim3, idtZString, 11)          \
  ZV_SCHSLINE_COLUMN(F, CurrencyCode, idtZString, 5)   \
  ZV_SCHSLINE_COLUMN(F, Exchange, idtDouble, 8)        \
  ZV_SCHSLINE_COLUMN(F, CurAmount, idtDouble, 8)       \
  ZV_SCHSLINE_COLUMN(F, Quantity, idtDouble, 8)        \
  ZV_SCHSLINE_COLUMN(F, NumberOfQuantity, idtDouble, 8) \
  ZV_SCHSLINE_COLUMN(F, QuantityUnitCode, idtZString, 11) \
  F(MultRatio, idtDouble, 8)                           \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kGLStofnunLayout;               // GLSTOFNU, table id 8244
extern const TzvTableLayout kGLMalaflLayout;                // GLMALAFL, table id 8245
extern const TzvTableLayout kGLInputSchemeSHeadsLayout;     // SCHSHEAD, table id 8217
extern const TzvTableLayout kGLInputSchemeSLinesLayout;     // SCHSLINE, table id 8224

ZV_LAYOUT_OBJECT(GLStofnunObject, kGLStofnunLayout, ZV_GLSTOFNU_FIELDS)
ZV_LAYOUT_OBJECT(GLMalaflObject, kGLMalaflLayout, ZV_GLMALAFL_FIELDS)
ZV_LAYOUT_OBJECT(InpSchemeSetupHeadObject, kGLInputSchemeSHeadsLayout, ZV_SCHSHEAD_FIELDS)
ZV_LAYOUT_OBJECT(InpSchemeSetupLineObject, kGLInputSchemeSLinesLayout, ZV_SCHSLINE_FIELDS)

extern const TzvTableClassInfo k_TTableGLStofnunClass;
extern const TzvTableClassInfo k_TTableGLMalaflClass;
extern const TzvTableClassInfo k_TTableGLInputSchemeSHeadsClass;
extern const TzvTableClassInfo k_TTableGLInputSchemeSLinesClass;

// "GLSTOFNU.DAT": the institutions; index 1 is Number (two characters in the department rule).
class _TTableGLStofnun : public TzvRecordTable<GLStofnunObject> {
public:
  explicit _TTableGLStofnun(TzvDatabase* database = nullptr);
  // Number and name are needed; an identity number, when given, must be a legal one.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "GLMALAFL.DAT": the budget categories, each of an institution (not checked); index 1 is Number.
class _TTableGLMalafl : public TzvRecordTable<GLMalaflObject> {
public:
  explicit _TTableGLMalafl(TzvDatabase* database = nullptr);
  // Number and name are needed.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
};

// "SCHSHEAD.DAT" and "SCHSLINE.DAT": an input scheme's head (index 1 Code) and its lines
// (index 0 HeadId, SequenceNumber). Stored as they are, no rules of their own.
class _TTableGLInputSchemeSHeads : public TzvRecordTable<InpSchemeSetupHeadObject> {
public:
  explicit _TTableGLInputSchemeSHeads(TzvDatabase* database = nullptr);
};

class _TTableGLInputSchemeSLines : public TzvRecordTable<InpSchemeSetupLineObject> {
public:
  explicit _TTableGLInputSchemeSLines(TzvDatabase* database = nullptr);
};

}  // namespace zv
