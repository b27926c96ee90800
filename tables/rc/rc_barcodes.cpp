/*
 * Declares the layouts, indexes and classes of a barcode register and its code tables, and checks
 * or completes a register record against them. A field list and a key array feed a layout, and a
 * class's constructor takes that layout. ValidateInput looks the record's codes up through Seek,
 * which relies on index 1 being the table's code, and calls GenerateManagementFeeId when the
 * record names no management fee. Both methods open tables of their own on the register's database
 * and let them go at the end of their scope, so what passes between them is the current record,
 * which both may change.
 */
#include "tables/rc/rc_barcodes.h"

#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

constexpr TzvFieldDecl kMaterialFields[] = {ZV_REBCMAT_FIELDS(ZV_FIELD_DECL)};
// The position in a key array is the index number: 0 is the automatic RecordId, 1 the code. The
// code key lacks kdDuplicates, so a material code can stand in one row only.
constexpr TzvKeyDecl kMaterialKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("MaterialId")}}};
constexpr TzvFieldDecl kRCBarcodesSortFields[] = {ZV_REBCHLZ_FIELDS(ZV_FIELD_DECL)};
// Index 2 starts with the material so that a range on MaterialId gives that material's sort codes;
// kReSortCodesByMaterial depends on this position.
constexpr TzvKeyDecl kRCBarcodesSortKeys[] = {{0, {AutoInc("RecordId")}},
                                    {kdModifiable, {AltCollate("HLZMaterialId")}},
                                    {kdModifiable, {AltCollate("MaterialId"), AltCollate("HLZMaterialId")}}};
constexpr TzvFieldDecl kManagementFields[] = {ZV_REBCMGM_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kManagementKeys[] = {{0, {AutoInc("RecordId")}},
                                          {kdModifiable, {AltCollate("ManagementFeeId")}}};
constexpr TzvFieldDecl kDepositFields[] = {ZV_REBCDEPO_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kDepositKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("DepositFeeId")}}};
constexpr TzvFieldDecl kColourFields[] = {ZV_REBCCOL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kColourKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("ColourId")}}};
constexpr TzvFieldDecl kLinkDepositFields[] = {ZV_REBCLNKA_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLinkDepositKeys[] = {{0, {AutoInc("RecordId")}},
                                           {kdModifiable, {AltCollate("DepositId"), AltCollate("MaterialId")}}};
constexpr TzvFieldDecl kVolumeFields[] = {ZV_REBCVOL_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kVolumeKeys[] = {{0, {AutoInc("RecordId")}}, {kdModifiable, {AltCollate("VolumeId")}}};
constexpr TzvFieldDecl kIngredientFields[] = {ZV_REBCINGR_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kIngredientKeys[] = {{0, {AutoInc("RecordId")}},
                                          {kdModifiable, {AltCollate("IngredientId")}}};
constexpr TzvFieldDecl kLinkManageFields[] = {ZV_REBCLNKB_FIELDS(ZV_FIELD_DECL)};
// The three parts together are unique, so a material can have one link for a colour and volume,
// and further links where the colour, the volume or both are empty. GenerateManagementFeeId uses
// those as the more general rules.
constexpr TzvKeyDecl kLinkManageKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("MaterialId"), AltCollate("ColourId"), AltCollate("VolumeId")}}};

// Each register key ends in the barcode, so rows of one value list in barcode order.
#define ZV_BY_BARCODE(field) {kdDuplicates | kdModifiable, {AltCollate(field), AltCollate("Barcode")}}
constexpr TzvFieldDecl kBarcodeFields[] = {ZV_REBARCOD_FIELDS(ZV_FIELD_DECL)};
// NotValid and Origin are written out because they are a boolean and a number, while the macro
// wraps its field in AltCollate as the text fields need. The barcode alone is unique; the other
// keys let many barcodes share a value.
constexpr TzvKeyDecl kBarcodeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Barcode")}},
    ZV_BY_BARCODE("Owner"),
    ZV_BY_BARCODE("TypeOfMaterial"),
    ZV_BY_BARCODE("DepositPriceId"),
    ZV_BY_BARCODE("ManagementFeeId"),
    ZV_BY_BARCODE("HLZSortingStationId"),
    {kdDuplicates | kdModifiable, {"NotValid", AltCollate("Barcode")}},
    ZV_BY_BARCODE("FreeFieldA"),
    ZV_BY_BARCODE("FreeFieldB"),
    {kdDuplicates | kdModifiable, {"Origin", AltCollate("Barcode")}},
    ZV_BY_BARCODE("VolumeId"),
    ZV_BY_BARCODE("ColourId"),
    ZV_BY_BARCODE("BarcodeTypeId"),
};
#undef ZV_BY_BARCODE

// A private code table, sought by its key: found or not, the row stands current.
template <class T>
bool Seek(T& table, std::initializer_list<std::string> key) {
  // The key parts must come in the order of index 1's segments, for instance deposit before
  // material for the deposit links. The table must already be open, and it is left on index 1.
  std::vector<Variant> values;
  for (const std::string& v : key) values.emplace_back(v);
  table.SetIndexNumber(kReByCode);
  return table.Findkey(values);
}

}  // namespace

// The layouts are constant-initialised, so pointers to them and their contents are good before any
// dynamic initialisation runs in another source file.
#define ZV_RE_LAYOUT(Name, Physical, Id, Display, FieldsArr, KeysArr, Cls)                               \
  constinit const TzvTableLayout Name{.PhysicalName = Physical, .TableId = Id, .DisplayName = Display,  \
                                      .Fields = FieldsArr, .Keys = KeysArr, .Folder = TzvDataFolder::Company, \
                                      .Class = &Cls}
ZV_RE_LAYOUT(kGeReBarcodeMaterialLayout, "REBCMAT", IDTABLEGEREBARCODEMATERIAL, "Efni umbúða", kMaterialFields,
             kMaterialKeys, k_TTableGeReBarcodeMaterialClass);
ZV_RE_LAYOUT(kGeReBarcodeHLZSortLayout, "REBCHLZ", IDTABLEGEREBARCODEHLZORT, "HLZ röðun", kRCBarcodesSortFields, kRCBarcodesSortKeys,
             k_TTableGeReBarcodeHLZSortClass);
ZV_RE_LAYOUT(kGeReBarcodeManagementLayout, "REBCMGM", IDTABLEGEREBARCODEMANAGEMENT, "Umsýslugjöld",
             kManagementFields, kManagementKeys, k_TTableGeReBarcodeManagementClass);
ZV_RE_LAYOUT(kGeReBarcodeDepositLayout, "REBCDEPO", IDTABLEGEREBARCODEDEPOSIT, "Skilagjöld", kDepositFields,
             kDepositKeys, k_TTableGeReBarcodeDepositClass);
ZV_RE_LAYOUT(kGeReBarcodeColourLayout, "REBCCOL", IDTABLEGEREBARCODECOLOUR, "Litir umbúða", kColourFields,
             kColourKeys, k_TTableGeReBarcodeColourClass);
ZV_RE_LAYOUT(kGeReBarcodeLinkDepositLayout, "REBCLNKA", IDTABLEGEREBARCODELINKDEPOSIT, "Skilagjöld efna",
             kLinkDepositFields, kLinkDepositKeys, k_TTableGeReBarcodeLinkDepositClass);
ZV_RE_LAYOUT(kGeReBarcodeVolumeLayout, "REBCVOL", IDTABLEGEREBARCODEVOLUME, "Rúmmál umbúða", kVolumeFields,
             kVolumeKeys, k_TTableGeReBarcodeVolumeClass);
ZV_RE_LAYOUT(kGeReBarcodeIngredientLayout, "REBCINGR", IDTABLEGEREBARCODEINGREDIENT, "Innihald umbúða",
             kIngredientFields, kIngredientKeys, k_TTableGeReBarcodeIngredientClass);
ZV_RE_LAYOUT(kGeReBarcodeLinkManageLayout, "REBCLNKB", IDTABLEGEREBARCODELINKMANGE, "Umsýslugjöld efna",
             kLinkManageFields, kLinkManageKeys, k_TTableGeReBarcodeLinkManageClass);
#undef ZV_RE_LAYOUT
// Written out because it states a record length. The fields listed after the common header add up
// to 354 bytes, which leaves 102 of the 456 for the rest; a field added or resized changes that
// sum.
constinit const TzvTableLayout kGeReBarcodesLayout{
    .PhysicalName = "REBARCOD", .TableId = IDTABLEGEREBARCODES, .DisplayName = "Strikamerki skilagjaldsumbúða",
    .Fields = kBarcodeFields, .RecordLength = 456, .Keys = kBarcodeKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableGeReBarcodesClass};

#define ZV_RE_CODE_CLASS(Cls, Layout)                                        \
  ZV_TABLE_CLASS(Cls, kTzvTableClass);                                       \
  Cls::Cls(TzvDatabase* database) : TzvRecordTable(database, Layout) { UseDefaultRec = true; }
// The material table and the register are declared by hand in the header for their DoCreateFields,
// but their constructors do the same as the others, so the macro serves them too.
ZV_RE_CODE_CLASS(_TTableGeReBarcodeMaterial, kGeReBarcodeMaterialLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeHLZSort, kGeReBarcodeHLZSortLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeManagement, kGeReBarcodeManagementLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeDeposit, kGeReBarcodeDepositLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeColour, kGeReBarcodeColourLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeLinkDeposit, kGeReBarcodeLinkDepositLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeVolume, kGeReBarcodeVolumeLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeIngredient, kGeReBarcodeIngredientLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodeLinkManage, kGeReBarcodeLinkManageLayout)
ZV_RE_CODE_CLASS(_TTableGeReBarcodes, kGeReBarcodesLayout)
#undef ZV_RE_CODE_CLASS

void _TTableGeReBarcodeMaterial::DoCreateFields() {
  // The base call comes first because the following lines set properties on field objects reached
  // through fObj.
  TzvRecordTable::DoCreateFields();
  fObj->DefaultHLZSortingCode->Viewid = IDTABLEGEREBARCODEHLZORT;
  fObj->DefaultHLZSortingCode->LinkToField = fObj->MaterialId;
  // The range index has to begin with the field that LinkToField supplies. Index 2 of the sort
  // codes begins with MaterialId, so the current material's code bounds the rows.
  fObj->DefaultHLZSortingCode->LinkToFieldRangeIndex = kReSortCodesByMaterial;
}

void _TTableGeReBarcodes::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  fObj->TypeOfMaterial->Viewid = IDTABLEGEREBARCODEMATERIAL;
}

// Overwrites whatever fee the record held. The deposit's own fee outranks the links, and the links
// are tried from the most specific to the most general.
void _TTableGeReBarcodes::GenerateManagementFeeId() {
  GeReBarcodesObject& o = Obj();
  // Emptied first, so that a search without a hit leaves no earlier fee behind.
  o.ManagementFeeId->SetAsString("");
  {
    _TTableGeReBarcodeDeposit deposits(Database());
    deposits.Open();
    // A deposit that is found but names no fee falls through to the links, just like a deposit
    // that is not found.
    if (Seek(deposits, {o.DepositPriceId->AsString()}) && !deposits.Obj().ManageFeeId->AsString().empty()) {
      o.ManagementFeeId->SetAsString(deposits.Obj().ManageFeeId->AsString());
      return;
    }
  }
  _TTableGeReBarcodeLinkManage links(Database());
  links.Open();
  const std::string material = o.TypeOfMaterial->AsString(), colour = o.ColourId->AsString(),
                    volume = o.VolumeId->AsString();
  // With colour C and volume V, and links stored for (M, C, empty) and (M, empty, V), the first
  // try misses and the second hits: a colour link wins over a volume link. An empty colour or
  // volume merely repeats a key already tried.
  for (const auto& [c, v] : {std::pair{colour, volume}, {colour, std::string()}, {std::string(), volume},
                             {std::string(), std::string()}}) {
    // The first link found ends the search even if its fee is empty; a more general link is not
    // consulted after it.
    if (Seek(links, {material, c, v})) {
      o.ManagementFeeId->SetAsString(links.Obj().ManagementFeeId->AsString());
      return;
    }
  }
}

// The checks do not stop at the first fault, so one call can report several. The record may have
// been changed by the "#" handling and the fee generation even when the result is false.
bool _TTableGeReBarcodes::ValidateInput(std::vector<std::string>& msgList) {
  GeReBarcodesObject& o = Obj();
  const std::string material = o.TypeOfMaterial->AsString();
  if (material.empty()) {
    msgList.emplace_back("Efni: Svæði má ekki vera autt");
  } else {
    _TTableGeReBarcodeMaterial materials(Database());
    materials.Open();
    if (!Seek(materials, {material})) msgList.emplace_back("Efni: Ekki til á skrá");
  }

  // Remembers that the deposit dictates the fee, which switches off the fee's own material check
  // at the end.
  bool feeFromDeposit = false;
  const std::string deposit = o.DepositPriceId->AsString();
  if (deposit.empty() || deposit == "#") {
    msgList.emplace_back("Skilagjald: Svæði má ekki vera autt");
  } else {
    _TTableGeReBarcodeDeposit deposits(Database());
    deposits.Open();
    if (!Seek(deposits, {deposit})) {
      msgList.emplace_back("Skilagjald: Ekki til á skrá");
    } else if (const std::string fee = deposits.Obj().ManageFeeId->AsString(); !fee.empty()) {
      feeFromDeposit = true;
      // An empty fee (or "#") is filled from the deposit fee below; only another fee disagrees.
      const std::string given = o.ManagementFeeId->AsString();
      // With deposit fee F1, a given F2 is reported while F1, "#" and empty pass. The strings are
      // compared exactly.
      if (!given.empty() && given != "#" && fee != given)
        msgList.emplace_back("Umsýslugjald stemmir ekki við skilagjald");
    }
  }

  // Written back to the record, not just treated as empty here, so the placeholder does not remain
  // in the field.
  if (o.HLZSortingStationId->AsString() == "#") o.HLZSortingStationId->SetAsString("");
  const std::string sorting = o.HLZSortingStationId->AsString();
  if (sorting.empty()) {
    msgList.emplace_back("HLZ röðun: Svæði má ekki vera autt");
  } else {
    _TTableGeReBarcodeHLZSort sorts(Database());
    sorts.Open();
    if (!Seek(sorts, {sorting})) {
      msgList.emplace_back("HLZ röðun: Ekki til á skrá");
    } else if (const std::string of = sorts.Obj().MaterialId->AsString(); !of.empty() && of != material) {
      msgList.emplace_back("HLZ stemmir ekki við efni");
    }
  }

  {
    _TTableGeReBarcodeLinkDeposit links(Database());
    links.Open();
    // Runs whatever the earlier checks found, so an empty or unknown deposit can add this line as
    // well as its own.
    if (!Seek(links, {deposit, material})) msgList.emplace_back("Skilagjald ekki tengt efni");
  }

  if (o.ManagementFeeId->AsString() == "#") o.ManagementFeeId->SetAsString("");
  // Must follow the clearing of "#", which would otherwise count as a given fee and prevent the
  // generation.
  if (o.ManagementFeeId->AsString().empty()) GenerateManagementFeeId();
  // Read again from the record, so that a generated fee passes through the same checks as one
  // typed in.
  const std::string management = o.ManagementFeeId->AsString();
  if (management.empty()) {
    msgList.emplace_back("Umsýslugjald: Svæði má ekki vera autt");
  } else {
    _TTableGeReBarcodeManagement fees(Database());
    fees.Open();
    if (!Seek(fees, {management})) {
      // A fee limited to another material is accepted when the deposit names a fee, since the
      // deposit's choice takes precedence over the limit.
      msgList.emplace_back("Umsýslugjald: Ekki til á skrá");
    } else if (const std::string valid = fees.Obj().ValidTypeOfMaterial->AsString();
               !feeFromDeposit && !valid.empty() && valid != material) {
      msgList.emplace_back("Umsýslugjald stemmir ekki við efni");
    }
  }
  return msgList.empty();
}

}  // namespace zv
