// The bins of the company's warehouses: the bin locations (WHLOCAT), the stock of an item per bin
// (WHITMLOC), and the customer-warehouse bin lists (LOHEADS with their lines LOLINES): per customer
// and item receiver, the bins with their item, barcode and reorder quantities.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/head_line_base.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_WHLOCATION_FIELDS(F)  \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(Code, idtZString, 21)        \
  F(LocType, idtZString, 11)     \
  F(Active, idtBoolean, 1)       \
  F(Barcode, idtZString, 31)     \
  F(InUse, idtBoolean, 1)        \
  F(Vendor, idtZString, 13)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_WHITEMLOCATION_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)        \
  F(ItemCode, idtZString, 21)       \
  F(Code, idtZString, 21)           \
  F(Quantity, idtDouble, 8)         \
  F(UnitQuantity, idtDouble, 8)     \
  F(InTransDate, idtDate, 4)        \
  F(OutTransDate, idtDate, 4)       \
  F(Vendor, idtZString, 13)         \
  F(BatchNumber, idtZString, 21)    \
  F(BatchExpiryDate, idtDate, 4)    \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INWHLOCATIONHEAD_FIELDS(F) \
  ZV_HEAD_RECORD_HEADER(F)            \
  F(Code, idtZString, 11)             \
  F(Customer, idtZString, 13)         \
  F(ItemReceiver, idtZString, 13)     \
  F(Barcode, idtZString, 31)          \
  F(Text, idtZString, 51)             \
  F(BarcodeChanged, idtBoolean, 1)    \
  F(BarcodeMandatory, idtBoolean, 1)  \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_INWHLOCATIONLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)            \
  F(HeadCode, idtZString, 11)         \
  F(Code, idtZString, 21)             \
  F(Barcode, idtZString, 31)          \
  F(Text, idtZString, 51)             \
  F(BarcodeChanged, idtBoolean, 1)    \
  F(LineId, idtLongInt, 4)            \
  F(ItemCode, idtZString, 21)         \
  F(CustItemCode, idtZString, 21)     \
  F(MinOrderQuantity, idtDouble, 8)   \
  F(Customer, idtZString, 13)         \
  F(ItemReceiver, idtZString, 13)     \
  F(ReOrderQuantity, idtDouble, 8)    \
  F(BinQuantity, idtDouble, 8)        \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kWHLocationLayout;          // WHLOCAT, table id 9258
extern const TzvTableLayout kWHItemLocationLayout;      // WHITMLOC, table id 9260
extern const TzvTableLayout kINWHLocationHeadLayout;    // LOHEADS, table id 9269
extern const TzvTableLayout kINWHLocationLineLayout;    // LOLINES, table id 9270

ZV_LAYOUT_OBJECT(WHLocationObject, kWHLocationLayout, ZV_WHLOCATION_FIELDS)
ZV_LAYOUT_OBJECT(WHItemLocationObject, kWHItemLocationLayout, ZV_WHITEMLOCATION_FIELDS)
ZV_LAYOUT_OBJECT(INWHLocationHeadObject, kINWHLocationHeadLayout, ZV_INWHLOCATIONHEAD_FIELDS)
ZV_LAYOUT_OBJECT(INWHLocationLineObject, kINWHLocationLineLayout, ZV_INWHLOCATIONLINE_FIELDS)

extern const TzvTableClassInfo k_TTableINWHLocationClass;
extern const TzvTableClassInfo k_TTableINWHItemLocationClass;
extern const TzvTableClassInfo k_TTableInWhLocationHeadClass;
extern const TzvTableClassInfo k_TTableInWhLocationLineClass;

// Bin locations: index 1 is Code, one row each; 2 Barcode.
class _TTableINWHLocation : public TzvRecordTable<WHLocationObject> {
public:
  explicit _TTableINWHLocation(TzvDatabase* database = nullptr);
};

// The stock of an item per bin: index 1 is (Code, ItemCode); 2 (ItemCode, Code).
class _TTableINWHItemLocation : public TzvRecordTable<WHItemLocationObject> {
public:
  static constexpr int kByCodeItemCode = 1;

  explicit _TTableINWHItemLocation(TzvDatabase* database = nullptr);
};

// The keys the barcode services of the bin lists search: a list's or a line's barcode within a
// customer and item receiver, and a line's item and barcode there.
constexpr int32_t kBinListHeadByBarcode = 3;      // (Barcode, Customer, ItemReceiver)
constexpr int32_t kBinListLineByBarcode = 3;      // (Barcode, Customer, ItemReceiver)
constexpr int32_t kBinListLineByCustomerItem = 4;  // (Customer, ItemReceiver, ItemCode, Barcode)

// A customer's bin list: index 1 is Code, one row each; 2 (Customer, ItemReceiver). Customer is
// right-justified. Deleting a list deletes the barcode rows tied to it and its lines.
class _TTableInWhLocationHead : public TzvRecordTable<INWHLocationHeadObject, _BaseHeadTable> {
public:
  static constexpr int kByCustomerItemReceiver = 2;

  explicit _TTableInWhLocationHead(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void InternalDelete() override;
};

// A bin of a customer's list: index 0 is (HeadId, SequenceNumber); 1 (HeadId, Code); 2 ItemCode.
// A new line copies its list's code, customer and receiver; a changed item names the line and
// takes the first of the item's barcodes no other bin of the customer's lists carries (none: no
// barcode); a barcode typed on a line without an item brings the item that carries it. A
// change of what the customer sees marks the line BarcodeChanged, which stays set. A barcode is on
// one bin of a customer's and receiver's lists and belongs to the line's item when the barcode
// register holds it, also when two users place it at once. Validation raises EzvDatabaseError
// 10033 (or collects, with a validation display).
class _TTableInWhLocationLine : public TzvRecordTable<INWHLocationLineObject, _BaseLineTable> {
public:
  explicit _TTableInWhLocationLine(TzvDatabase* database = nullptr);

  void RefreshLineFields(_BaseHeadTable& head) override;
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalPost() override;

private:
  // The words of the rule that a barcode is on one bin of the customer's and receiver's lists when
  // another line carries the line's barcode, else empty.
  std::string TakenBarcodeRefusal();
};

}  // namespace zv
