#include "tables/em/em_booking.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"

namespace zv {

namespace {

#define ZV_EMBOOKING_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                       \
  F(BookingNumber, idtZString, 21)                 \
  F(Name, idtZString, 81)                          \
  F(MasterResourceGroupOwnerNumber, idtZString, 21) \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kFields[] = {ZV_EMBOOKING_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdModifiable, {AltCollate("BookingNumber")}},
    {kdDuplicates | kdModifiable, {AltCollate("Name")}},
};

}  // namespace

constinit const TzvTableLayout kEMBookingLayout{
    .PhysicalName = "EMBOOK", .TableId = IDTABLEEMBOOKING, .DisplayName = "Bókanir",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMBookingClass};

ZV_TABLE_CLASS(_TTableEMBooking, kTzvTableClass);

_TTableEMBooking::_TTableEMBooking(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMBookingLayout);
}

}  // namespace zv
