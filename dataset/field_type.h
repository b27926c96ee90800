// Field types and field kinds of the dataset framework. The numbers are the platform's ordinals:
// error texts print them, so they never change.
#pragma once

namespace zv {

enum TFieldType : int {
  ftUnknown = 0,
  ftString = 1,
  ftSmallint = 2,
  ftInteger = 3,
  ftWord = 4,
  ftBoolean = 5,
  ftFloat = 6,
  ftCurrency = 7,
  ftBCD = 8,
  ftDate = 9,
  ftTime = 10,
  ftDateTime = 11,
  ftBytes = 12,
  ftVarBytes = 13,
  ftAutoInc = 14,
  ftBlob = 15,
  ftMemo = 16,
  ftGraphic = 17,
  ftFmtMemo = 18,
  ftFixedChar = 23,
  ftWideString = 24,
  ftLargeint = 25,
  ftVariant = 32,
  ftGuid = 35,
  ftTimeStamp = 36,
  ftFMTBcd = 37,
  ftWideMemo = 39,
  ftLongWord = 42,
  ftShortint = 43,
  ftByte = 44,
  ftExtended = 45,
  ftSingle = 51,
};

// Where a field's value comes from: the record, or computed by the dataset.
enum TFieldKind : int { fkData = 0, fkCalculated = 1, fkLookup = 2, fkInternalCalc = 3, fkAggregate = 4 };

// States of a dataset, in the platform's order.
enum TDataSetState : int {
  dsInactive = 0,
  dsBrowse,
  dsEdit,
  dsInsert,
  dsSetKey,
  dsCalcFields,
  dsFilter,
  dsNewValue,
  dsOldValue,
  dsCurValue,
  dsBlockRead,
  dsInternalCalc,
  dsOpening,
};

}  // namespace zv
