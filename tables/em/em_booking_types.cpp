/*
 * Describes ten event-booking tables to the table engine and adds the little behaviour they have
 * beyond storage. Each table's columns come from one macro list, which is expanded into a
 * constexpr declaration array, paired with a key array and bound into a layout that also names the
 * table's class; the constructors then hand that layout to the base. Key arrays are positional: an
 * entry's place is the index number the header's constants refer to, so order matters as much as
 * content. Only the price table computes anything, looking up its set-up and, where asked, the
 * item's price for a row.
 */
#include "tables/em/em_booking_types.h"

#include "dataset/variant.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/user_texts.h"
#include "lookups/item_lookups.h"

namespace zv {

namespace {

// Holds what the bookings using the same PriceId share. UseItemPrice decides where the price comes
// from: when off, the PriceWithTax stored here counts; when on, the price of the item in ItemCode
// does. _TTableEMPrice::DoOnLookupfields carries out that choice.
#define ZV_EMPRICES_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(PriceId, idtZString, 21)               \
  F(Description, idtZString, 31)           \
  F(ItemCode, idtZString, 21)              \
  F(UseItemPrice, idtBoolean, 1)           \
  F(PriceWithTax, idtDouble, 8)            \
  F(DoNotUseEndField, idtByte, 1)

// A booking's price row stores the price code, the booking and the counts, but no description,
// item or price. Those are looked up from the set-up by PriceId, so a changed set-up shows in
// existing rows at their next lookup.
#define ZV_EMPRICE_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(PriceId, idtZString, 21)               \
  F(EventBookingRecordId, idtLongInt, 4)   \
  F(Quantity, idtDouble, 8)                \
  F(ReservedCount, idtLongInt, 4)          \
  F(ConfirmedCount, idtLongInt, 4)         \
  F(WaitinglistCount, idtLongInt, 4)       \
  F(UsesTickets, idtBoolean, 1)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMBCTRL_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(EventBookingRecordId, idtLongInt, 4)         \
  F(Count, idtLongInt, 4)                        \
  F(CurrentResourceBookingNumber, idtLongInt, 4) \
  F(RefreshBookingPending, idtBoolean, 1)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMVHER_FIELDS(F)                \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(VoucherId, idtZString, 21)             \
  F(BookingRecordId, idtLongInt, 4)        \
  F(BookingNumber, idtZString, 21)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMVHERS_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(VoucherId, idtZString, 21)             \
  F(Description, idtZString, 41)           \
  F(SystemPrintersId, idtZString, 21)      \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMLOCAT_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(LocationId, idtZString, 11)            \
  F(NOT_USED, idtZString, 11)              \
  F(Description, idtZString, 41)           \
  F(Address1, idtZString, 41)              \
  F(Address2, idtZString, 41)              \
  F(Address3, idtZString, 41)              \
  F(ZipCode, idtZString, 11)               \
  F(City, idtZString, 31)                  \
  F(CountryCode, idtZString, 3)            \
  F(Phone, idtZString, 21)                 \
  F(PhoneLocal, idtZString, 21)            \
  F(PhoneMobile, idtZString, 21)           \
  F(Fax, idtZString, 21)                   \
  F(Email, idtZString, 101)                \
  F(URL, idtZString, 101)                  \
  F(ProspectMin, idtLongInt, 4)            \
  F(ProspectMax, idtLongInt, 4)            \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMSNEED_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Number, idtZString, 11)                \
  F(Description, idtZString, 41)           \
  F(ItemCode, idtZString, 21)              \
  F(DoNotUseEndField, idtByte, 1)

// The column list comes from the header, where ZV_LAYOUT_OBJECT expands it as well, so the members
// reached through Obj() and the stored columns cannot drift apart. The month and index tables
// further down work the same way.
constexpr TzvFieldDecl kTypeFields[] = {ZV_EMBOOTYPE_FIELDS(ZV_FIELD_DECL)};
// Entry 0 is the RecordId key, so the alternate keys count from 1: (BookingType, Code) stands at
// 3, which is kByKindAndCode. Without kdDuplicates a key admits a value once, so Code is unique
// while descriptions may repeat. Text columns are wrapped in AltCollate and numbers stand bare.
constexpr TzvKeyDecl kTypeKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Code")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
    {kdDuplicates | kdModifiable, {"BookingType", AltCollate("Code")}},
};
constexpr TzvFieldDecl kPriceSetupFields[] = {ZV_EMPRICES_FIELDS(ZV_FIELD_DECL)};
// PriceId is unique here, so the price table's search by it on index 1 has at most one set-up to
// find.
constexpr TzvKeyDecl kPriceSetupKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PriceId")}},
};
constexpr TzvFieldDecl kEMBookingTypesPriceFields[] = {ZV_EMPRICE_FIELDS(ZV_FIELD_DECL)};
// The first alternate key lacks kdDuplicates, so a booking can hold a given price code only once.
// The second covers the same two columns with the booking first, which keeps one booking's prices
// together in PriceId order.
constexpr TzvKeyDecl kPriceKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("PriceId"), "EventBookingRecordId"}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", AltCollate("PriceId")}},
};
constexpr TzvFieldDecl kControlFields[] = {ZV_EMBCTRL_FIELDS(ZV_FIELD_DECL)};
// The unique key on EventBookingRecordId allows one control record for each booking.
constexpr TzvKeyDecl kControlKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {"EventBookingRecordId"}},
};
constexpr TzvFieldDecl kVoucherFields[] = {ZV_EMVHER_FIELDS(ZV_FIELD_DECL)};
// Both alternate keys take duplicates: a voucher code may stand on several rows, and a booking may
// have several vouchers. kEMVoucherByBooking, 2, selects the second of them.
constexpr TzvKeyDecl kVoucherKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {AltCollate("VoucherId")}},
    {kdDuplicates | kdModifiable, {"BookingRecordId"}},
};
constexpr TzvFieldDecl kVouchersFields[] = {ZV_EMVHERS_FIELDS(ZV_FIELD_DECL)};
// Here VoucherId is unique, unlike in the booking vouchers above, where the same code may recur.
constexpr TzvKeyDecl kVouchersKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("VoucherId")}},
};
constexpr TzvFieldDecl kLocationFields[] = {ZV_EMLOCAT_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kLocationKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("LocationId")}},
    {kdDuplicates | kdModifiable, {AltCollate("Description")}},
};
constexpr TzvFieldDecl kSpecialNeedsFields[] = {ZV_EMSNEED_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kSpecialNeedsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("Number")}},
};
constexpr TzvFieldDecl kMonthsFields[] = {ZV_EMBOOKMO_FIELDS(ZV_FIELD_DECL)};
// Year and Month lead, so the rows of one calendar month lie together whatever their booking. The
// key on BookingRecordId takes duplicates because a long booking has a row for each of its months.
constexpr TzvKeyDecl kMonthsKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"Year", "Month", "BookingRecordId"}},
    {kdDuplicates | kdModifiable, {"BookingRecordId"}},
};
constexpr TzvFieldDecl kIndexFields[] = {ZV_EMBINDEX_FIELDS(ZV_FIELD_DECL)};
// Insert nothing in the middle: the header's constants count these entries from RecordId at 0. For
// example, kEMBookingIndexByNumber is 6, and counting 0 RecordId, 1 DateIndex, 2 to 4 the owner
// and kind keys, 5 BookingRecID gives 6 as (BookingNumber, ResourceBookingRecId). Where DateIndex
// comes last, fixing the columns before it leaves a run of days in order, which suits a search
// over a period.
constexpr TzvKeyDecl kIndexKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"DateIndex"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", "IndexBookingType", "DateIndex"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", "IndexBookingType", "ResourceBookingRecId", "DateIndex"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", "IndexBookingType", AltCollate("BookingNumber"), "DateIndex"}},
    {kdDuplicates | kdModifiable, {"BookingRecID"}},
    {kdDuplicates | kdModifiable, {AltCollate("BookingNumber"), "ResourceBookingRecId"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {AltCollate("GroupId")}},
    {kdDuplicates | kdModifiable, {"ResourceBookingRecId"}},
    {kdDuplicates | kdModifiable,
     {"ResourceOwnerRecId", AltCollate("GroupId"), AltCollate("ResourceCode"), "IndexBookingType", "DateIndex"}},
    {kdDuplicates | kdModifiable, {"ResourceOwnerRecId", AltCollate("ResourceCode")}},
};


}  // namespace

// These supply the class records that the header declares extern and the layouts below point to.
// All of them name kTzvTableClass, including those for the classes that derive through
// TzvRecordTable.
ZV_TABLE_CLASS(_TTableEMBookingType, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMPriceSetup, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMPrice, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMBookingControl, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMVoucher, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMVouchers, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMLocation, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMSpecialNeeds, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMBookingMonths, kTzvTableClass);
ZV_TABLE_CLASS(_TTableEMBookingIndex, kTzvTableClass);

// constinit makes the compiler insist on constant initialisation, so a layout is ready before any
// constructor of a static object runs. Cls is taken by address only, which is a constant. The
// expansion ends in its own semicolon, so the uses below carry none.
#define ZV_EM_LAYOUT(Var, Stem, Id, Name, F, K, Cls)                                       \
  constinit const TzvTableLayout Var{.PhysicalName = Stem, .TableId = Id, .DisplayName = Name, \
                                     .Fields = F, .Keys = K, .Folder = TzvDataFolder::Company, \
                                     .Class = &Cls};

// Fields and keys are passed separately and keys name their columns by text, so a key array paired
// with the wrong field list still compiles. Check both arguments when adding or copying a row.
ZV_EM_LAYOUT(kEMBookingTypeLayout, "EMBOTYPE", IDTABLEEMBOOKINGTYPE, "Bókunartegundir", kTypeFields, kTypeKeys, k_TTableEMBookingTypeClass)
ZV_EM_LAYOUT(kEMPriceSetupLayout, "EMPRICES", IDTABLEEMPRICESETUP, "Verðuppsetningar", kPriceSetupFields, kPriceSetupKeys, k_TTableEMPriceSetupClass)
ZV_EM_LAYOUT(kEMPriceLayout, "EMPRICE", IDTABLEEMPRICE, "Bókunarverð", kEMBookingTypesPriceFields, kPriceKeys, k_TTableEMPriceClass)
ZV_EM_LAYOUT(kEMBookingControlLayout, "EMBCTRL", IDTABLEEMBOOKINGCONTROL, "Bókunarstýring", kControlFields, kControlKeys, k_TTableEMBookingControlClass)
ZV_EM_LAYOUT(kEMVoucherLayout, "EMVHER", IDTABLEEMVOUCHER, "Inneignarnótur bókana", kVoucherFields, kVoucherKeys, k_TTableEMVoucherClass)
ZV_EM_LAYOUT(kEMVouchersLayout, "EMVHERS", IDTABLEEMVOUCHERS, "Inneignarnótur", kVouchersFields, kVouchersKeys, k_TTableEMVouchersClass)
ZV_EM_LAYOUT(kEMLocationLayout, "EMLOCAT", IDTABLEEMLOCATION, "Staðsetningar", kLocationFields, kLocationKeys, k_TTableEMLocationClass)
ZV_EM_LAYOUT(kEMSpecialNeedsLayout, "EMSNEED", IDTABLEEMSPECIALNEEDS, "Sérþarfir", kSpecialNeedsFields, kSpecialNeedsKeys, k_TTableEMSpecialNeedsClass)
ZV_EM_LAYOUT(kEMBookingMonthsLayout, "EMBOOKMO", IDTABLEEMBOOKINGMONTHS, "Bókunarmánuðir", kMonthsFields, kMonthsKeys, k_TTableEMBookingMonthsClass)
ZV_EM_LAYOUT(kEMBookingIndexLayout, "EMBINDEX", IDTABLEEMBOOKINGINDEX, "Bókunaryfirlit", kIndexFields, kIndexKeys, k_TTableEMBookingIndexClass)

_TTableEMBookingType::_TTableEMBookingType(TzvDatabase* database)
    : TzvRecordTable(database, kEMBookingTypeLayout) {}

// The base call must come first, because it creates the fields that Obj() then reaches.
void _TTableEMBookingType::DoCreateFields() {
  TzvRecordTable::DoCreateFields();
  Obj().Code->Viewid = IDTABLEEMBOOKINGTYPE;
  Obj().LabelColor->FieldOptions = foColorCombox;
}

// The switch is set after the base call so that nothing the base does to a new record can
// overwrite it. The other switches stay as the base leaves them.
void _TTableEMBookingType::DoOnNewRecord() {
  TzvRecordTable::DoOnNewRecord();
  Obj().UseParticipants->SetAsBoolean(true);
}

// TzvTable's constructor gets only the database, so the layout is set in the body. The
// TzvRecordTable classes pass theirs to the base constructor instead.
_TTableEMPriceSetup::_TTableEMPriceSetup(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMPriceSetupLayout);
}

_TTableEMPrice::_TTableEMPrice(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMPriceLayout); }

_TTableEMPrice::~_TTableEMPrice() = default;

// Adds the columns that DoOnLookupfields fills by name; a name changed here must change there too.
// The text sizes, 31 and 21, repeat those of the set-up's own Description and ItemCode.
void _TTableEMPrice::DoCreateCalcFields() {
  TzvTable::DoCreateCalcFields();
  AddLookupField("Description", "Lýsing", ftString, 31, nullptr, false, 0, 0);
  AddLookupField("ItemCode", "Vörunúmer", ftString, 21, nullptr, false, 0, 0);
  AddLookupField("UseItemPrice", "Nota verð vöru", ftBoolean, 1, nullptr, false, 0, 0);
  AddLookupField("PriceWithTax", "Verð m/vsk", ftFloat, 8, nullptr, false, 0, 2);
}

// Finds the row's set-up by PriceId, copies its description, item and switch, then picks the
// price.
void _TTableEMPrice::DoOnLookupfields() {
  TzvTable::DoOnLookupfields();
  TzvDefaultDatabase& db = GetDefaultDatabase(*this);
  // The set-up table is created and opened at the first lookup and kept for later rows. Being
  // private, it can be repositioned for each row without moving a cursor that other code relies
  // on.
  if (!fSetup) {
    fSetup = std::make_unique<_TTableEMPriceSetup>(Database());
    fSetup->Open();
  }
  fSetup->SetIndexNumber(_TTableEMPriceSetup::kByPriceId);
  // An unknown PriceId ends the lookup before any of the four columns is assigned here.
  if (!fSetup->Findkey({Variant(FieldByNameZv("PriceId")->AsString())})) return;
  const bool useItemPrice = fSetup->FieldByNameZv("UseItemPrice")->AsBoolean();
  const std::string item = fSetup->FieldByNameZv("ItemCode")->AsString();
  FieldByNameZv("Description")->SetAsString(fSetup->FieldByNameZv("Description")->AsString());
  FieldByNameZv("ItemCode")->SetAsString(item);
  FieldByNameZv("UseItemPrice")->SetAsBoolean(useItemPrice);
  // With the switch off, a set-up price of 1500 is shown as 1500. With it on and an item priced at
  // 1860 with tax, 1860 is shown and the 1500 is ignored. With it on and no such item, no price is
  // assigned. The item branch relies on ItemExists having left the shared item table on the row
  // found, so no other item lookup may come between the two.
  if (!useItemPrice)
    FieldByNameZv("PriceWithTax")->SetAsFloat(fSetup->FieldByNameZv("PriceWithTax")->AsFloat());
  else if (ItemExists(db, item, false))
    FieldByNameZv("PriceWithTax")->SetAsFloat(
        db.SharedTable(IDTABLEINITEMS).FieldByNameZv("UnitPrice1WithTax")->AsFloat());
}

_TTableEMBookingControl::_TTableEMBookingControl(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMBookingControlLayout);
}
_TTableEMVoucher::_TTableEMVoucher(TzvDatabase* database) : TzvTable(database) { UseLayout(kEMVoucherLayout); }
_TTableEMVouchers::_TTableEMVouchers(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMVouchersLayout);
}
_TTableEMLocation::_TTableEMLocation(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMLocationLayout);
}

void _TTableEMLocation::DoCreateFields() {
  TzvTable::DoCreateFields();
  // The column is still declared in ZV_EMLOCAT_FIELDS, so it gets a field like the others and has
  // to be hidden here.
  FieldByNameZv("NOT_USED")->SetVisible(false);
  FieldByNameZv("ZipCode")->Viewid = IDTABLEPOSTCODES;
  FieldByNameZv("CountryCode")->Viewid = IDTABLECOUNTRY;
}

_TTableEMSpecialNeeds::_TTableEMSpecialNeeds(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMSpecialNeedsLayout);
}
// The layout passed must be the one EMBookingMonthsObject was declared with; the same holds for
// the booking index below.
_TTableEMBookingMonths::_TTableEMBookingMonths(TzvDatabase* database)
    : TzvRecordTable(database, kEMBookingMonthsLayout) {}
_TTableEMBookingIndex::_TTableEMBookingIndex(TzvDatabase* database)
    : TzvRecordTable(database, kEMBookingIndexLayout) {}

}  // namespace zv
