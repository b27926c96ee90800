// The deposit scheme's barcode register and its code tables: materials, sort codes, management
// and deposit fees, colours, volumes, ingredients, and the links of deposit fees to materials and
// of management fees to a material, colour and volume.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_REBCMAT_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(MaterialId, idtZString, 11)               \
  F(Description, idtZString, 51)              \
  F(DefaultHLZSortingCode, idtZString, 11)    \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCHLZ_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(HLZMaterialId, idtZString, 11)            \
  F(Description, idtZString, 51)              \
  F(MaterialId, idtZString, 11)               \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCMGM_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(ManagementFeeId, idtZString, 11)          \
  F(Description, idtZString, 51)              \
  F(ValidTypeOfMaterial, idtZString, 11)      \
  F(ItemCode, idtZString, 21)                 \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCDEPO_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(DepositFeeId, idtZString, 11)             \
  F(Description, idtZString, 51)              \
  F(ManageFeeId, idtZString, 11)              \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCCOL_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(ColourId, idtZString, 11)                 \
  F(Description, idtZString, 51)              \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCLNKA_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(DepositId, idtZString, 11)                \
  F(MaterialId, idtZString, 11)               \
  F(ItemCode, idtZString, 21)                 \
  F(Description, idtZString, 51)              \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCVOL_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(VolumeId, idtZString, 11)                 \
  F(Description, idtZString, 51)              \
  F(MilliLiters, idtLongInt, 4)               \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCINGR_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(IngredientId, idtZString, 11)             \
  F(Description, idtZString, 51)              \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBCLNKB_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(MaterialId, idtZString, 11)               \
  F(ColourId, idtZString, 11)                 \
  F(VolumeId, idtZString, 11)                 \
  F(ManagementFeeId, idtZString, 11)          \
  F(Description, idtZString, 51)              \
  F(DoNotUseEndField, idtByte, 50)

#define ZV_REBARCOD_FIELDS(F)                 \
  ZV_SIMPLE_RECORD_HEADER(F)                  \
  F(Barcode, idtZString, 21)                  \
  F(Description, idtZString, 51)              \
  F(Owner, idtZString, 13)                    \
  F(TypeOfMaterial, idtZString, 11)           \
  F(VolumeId, idtZString, 11)                 \
  F(ColourId, idtZString, 11)                 \
  F(IngredientId, idtZString, 11)             \
  F(BarcodeTypeId, idtZString, 11)            \
  F(DepositPriceId, idtZString, 11)           \
  F(ManagementFeeId, idtZString, 11)          \
  F(NoHLZExportCheckBox, idtBoolean, 1)       \
  F(HLZSortingStationId, idtZString, 11)      \
  F(InspectionCheckBox, idtBoolean, 1)        \
  F(InspectionText, idtZString, 31)           \
  F(FreeFieldA, idtZString, 21)               \
  F(FreeFieldB, idtZString, 21)               \
  F(Origin, idtLongInt, 4)                    \
  F(NotValid, idtBoolean, 1)                  \
  F(DoNotUseEndField, idtByte, 101)

extern const TzvTableLayout kGeReBarcodeMaterialLayout;    // REBCMAT, table id 10360
extern const TzvTableLayout kGeReBarcodeHLZSortLayout;     // REBCHLZ, table id 10361
extern const TzvTableLayout kGeReBarcodeManagementLayout;  // REBCMGM, table id 10368
extern const TzvTableLayout kGeReBarcodeDepositLayout;     // REBCDEPO, table id 10369
extern const TzvTableLayout kGeReBarcodesLayout;           // REBARCOD, table id 10370, 456 bytes
extern const TzvTableLayout kGeReBarcodeColourLayout;      // REBCCOL, table id 10371
extern const TzvTableLayout kGeReBarcodeLinkDepositLayout; // REBCLNKA, table id 10372
extern const TzvTableLayout kGeReBarcodeVolumeLayout;      // REBCVOL, table id 10373
extern const TzvTableLayout kGeReBarcodeIngredientLayout;  // REBCINGR, table id 10374
extern const TzvTableLayout kGeReBarcodeLinkManageLayout;  // REBCLNKB, table id 10375

ZV_LAYOUT_OBJECT(GeReBarcodeMaterialObject, kGeReBarcodeMaterialLayout, ZV_REBCMAT_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeHLZMaterialObject, kGeReBarcodeHLZSortLayout, ZV_REBCHLZ_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeManagementObject, kGeReBarcodeManagementLayout, ZV_REBCMGM_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeDepositObject, kGeReBarcodeDepositLayout, ZV_REBCDEPO_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodesObject, kGeReBarcodesLayout, ZV_REBARCOD_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeColourObject, kGeReBarcodeColourLayout, ZV_REBCCOL_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeLinkDepositObject, kGeReBarcodeLinkDepositLayout, ZV_REBCLNKA_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeVolumeObject, kGeReBarcodeVolumeLayout, ZV_REBCVOL_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeIngredientObject, kGeReBarcodeIngredientLayout, ZV_REBCINGR_FIELDS)
ZV_LAYOUT_OBJECT(GeReBarcodeLinkManageObject, kGeReBarcodeLinkManageLayout, ZV_REBCLNKB_FIELDS)

// Index 1 of every table here: its code (the barcode for the register); of the deposit links
// (DepositId, MaterialId); of the management links (MaterialId, ColourId, VolumeId). Index 2 of
// the sort codes is (MaterialId, HLZMaterialId): a material's sort codes.
constexpr int kReByCode = 1;
constexpr int kReSortCodesByMaterial = 2;

// The code tables: each new record starts from the company's default record of its table.
#define ZV_RE_CODE_TABLE(Cls, Object)                   \
  extern const TzvTableClassInfo k##Cls##Class;         \
  class Cls : public TzvRecordTable<Object> {           \
  public:                                               \
    explicit Cls(TzvDatabase* database = nullptr);      \
  };
extern const TzvTableClassInfo k_TTableGeReBarcodeMaterialClass;
// A material's default sort code looks up only the sort codes of that material.
class _TTableGeReBarcodeMaterial : public TzvRecordTable<GeReBarcodeMaterialObject> {
public:
  explicit _TTableGeReBarcodeMaterial(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};
ZV_RE_CODE_TABLE(_TTableGeReBarcodeHLZSort, GeReBarcodeHLZMaterialObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeManagement, GeReBarcodeManagementObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeDeposit, GeReBarcodeDepositObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeColour, GeReBarcodeColourObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeLinkDeposit, GeReBarcodeLinkDepositObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeVolume, GeReBarcodeVolumeObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeIngredient, GeReBarcodeIngredientObject)
ZV_RE_CODE_TABLE(_TTableGeReBarcodeLinkManage, GeReBarcodeLinkManageObject)
#undef ZV_RE_CODE_TABLE

extern const TzvTableClassInfo k_TTableGeReBarcodesClass;

// The barcode register ("REBARCOD.DAT"): per container barcode its material, volume, colour,
// ingredient, fees, sorting and owner (a customer number). Used on the thread of its database.
class _TTableGeReBarcodes : public TzvRecordTable<GeReBarcodesObject> {
public:
  explicit _TTableGeReBarcodes(TzvDatabase* database = nullptr);

  // Checks the record being edited or inserted against the code tables, one line per fault added
  // to msgList in a fixed order; "#" in the sorting or management fee is emptied, and a missing
  // management fee is generated first. True when msgList holds no line afterwards (lines it held
  // before count too). Engine errors of the code tables propagate.
  bool ValidateInput(std::vector<std::string>& msgList);
  // ManagementFeeId from the deposit fee's, else from the first management link of (material,
  // colour, volume), (material, colour), (material, volume), (material); else empty.
  void GenerateManagementFeeId();

protected:
  void DoCreateFields() override;
};

}  // namespace zv
