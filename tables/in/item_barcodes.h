// The barcodes of items ("INBARCOD.DAT"): an item may carry several, a barcode belongs to one item
// only, and it may stand for a pack, a variation or a unit of the item.
#pragma once

#include <functional>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_INBARCOD_FIELDS(F)                   \
  ZV_SIMPLE_RECORD_HEADER(F)                    \
  F(ItemCode, idtZString, 21)                   \
  F(BarCode, idtZString, 31)                    \
  F(IsExtraBarcode, idtBoolean, 1)              \
  F(ItemsPerUOM, idtDouble, 8)                  \
  F(SubGroup1, idtZString, 11)                  \
  F(SubGroup2, idtZString, 11)                  \
  F(SubGroup3, idtZString, 11)                  \
  F(SubGroup4, idtZString, 11)                  \
  F(Comment, idtZString, 51)                    \
  F(UnitCode, idtZString, 11)                   \
  F(INWhLocationRecId, idtLongInt, 4)           \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInBarCodeLayout;  // INBARCOD, table id 9225

ZV_LAYOUT_OBJECT(InBarCodeObject, kInBarCodeLayout, ZV_INBARCOD_FIELDS)

extern const TzvTableClassInfo k_TTableInBarCodeClass;

class TzvDefaultDatabase;
class Variant;

// What the barcodes need of the customer-warehouse locations, which live with the bin lists:
// installed at start-up by the code that keeps those lists; while unset no location exists.
struct TzvBarcodeLocationHooks {
  // Clears the barcode from every location head and line that carries it. Answers false, with the
  // code of the head another user holds locked in lockedHead, when it could not (nothing changed).
  std::function<bool(TzvDefaultDatabase& db, const std::string& barCode, std::string& lockedHead)> ClearBarcode;
  // The Code of the location head of that record id; '' when there is none.
  std::function<std::string(TzvDefaultDatabase& db, int32_t locationRecId)> LocationCode;
};
// The hooks live in a function-local object: the owner fills them while the program starts, before
// a namespace-scope object of this unit would be constructed (and emptied).
TzvBarcodeLocationHooks& BarcodeLocationHooks();

// Index 1 is (ItemCode, BarCode), 2 BarCode. Validation refuses a barcode another row carries,
// whatever its item, also when another user gave it to another item since (asked again at the
// write, under a lock on the barcode); a row may be saved again with its own barcode. Deleting a row first clears
// the barcode from the customer-warehouse locations that carry it; when a location held by
// another user keeps it, the delete raises EzvDatabaseError naming that location and the row stays.
class _TTableInBarCode : public TzvRecordTable<InBarCodeObject> {
public:
  static constexpr int kByItemCodeBarCode = 1;
  static constexpr int kByBarCode = 2;

  explicit _TTableInBarCode(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  // The validation's words when another row carries this row's barcode now, else empty.
  std::string TakenBarcodeRefusal();
};

// Replaces a value typed into an item-number field by the item of the barcode it is, searched on
// index 2 of `barcodes` (an open barcode table, left on index 2 and on the row found). An empty
// value, and one no barcode carries (a plain item number among them), stays as it is.
void MapBarcodeToItemCode(TzvTable& barcodes, Variant& value);

}  // namespace zv
