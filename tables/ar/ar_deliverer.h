// The company's carriers ("Flutningsaðili"): who delivers the parcels of sales, and whether a web
// service of theirs takes the shipments (their barcodes and transport references are then drawn
// from company settings kept per carrier).
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARDELIVERER_FIELDS(F)       \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Number, idtZString, 13)            \
  F(Name, idtZString, 31)              \
  F(Address1, idtZString, 31)          \
  F(Address2, idtZString, 31)          \
  F(Address3, idtZString, 31)          \
  F(ZipCode, idtZString, 11)           \
  F(City, idtZString, 31)              \
  F(CountryCode, idtZString, 3)        \
  F(Phone, idtZString, 21)             \
  F(Fax, idtZString, 21)               \
  F(Email, idtZString, 101)            \
  F(URL, idtZString, 101)              \
  F(DelPort, idtZString, 31)           \
  F(Contact, idtZString, 31)           \
  F(isWebservice, idtLongInt, 4)       \
  F(GenerateBarcode, idtBoolean, 1)    \
  F(Symbol, idtZString, 2)             \
  F(Filler, idtByte, 31)

extern const TzvTableLayout kARDelivererLayout;  // ARDLVRER, table id 8451, 628 bytes

class ARDelivererObject : public TFieldsBaseObject {
public:
  ARDelivererObject() : TFieldsBaseObject(kARDelivererLayout) {}
  ZV_RECORD_SLOTS(ZV_ARDELIVERER_FIELDS)
};

extern const TzvTableClassInfo k_TTableARDelivererClass;

// "ARDLVRER.DAT" in the company's folder. Index 1 is Number, index 2 Name. Keeps default records.
class _TTableARDeliverer : public TzvRecordTable<ARDelivererObject> {
public:
  static constexpr int kByNumber = 1;

  explicit _TTableARDeliverer(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
