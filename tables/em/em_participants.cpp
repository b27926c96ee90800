#include "tables/em/em_participants.h"

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_class.h"
#include "engine/table_ids.h"
#include "engine/zv_field.h"

namespace zv {

namespace {

#define ZV_EMPARTICIPANTS_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(EventBookingRecordId, idtLongInt, 4)         \
  F(LineId, idtLongInt, 4)                       \
  F(BookingTime, idtDateTime, 8)                 \
  F(ParticipantsType, idtLongInt, 4)             \
  F(Participants, idtZString, 13)                \
  F(PayerType, idtLongInt, 4)                    \
  F(PayerNumber, idtZString, 13)                 \
  F(BookingStatus, idtLongInt, 4)                \
  F(PaymentStatus, idtLongInt, 4)                \
  F(Discount, idtDouble, 8)                      \
  F(Text, idtZString, 61)                        \
  F(PriceId, idtZString, 21)                     \
  F(RelativeName, idtZString, 41)                \
  F(RelativeSSNumber, idtZString, 11)            \
  F(RelativeEmail, idtZString, 101)              \
  F(RelativePhone, idtZString, 21)               \
  F(ParticipantPhone, idtZString, 21)            \
  F(NOTUSED, idtZString, 21)                     \
  F(Resource, idtZString, 21)                    \
  F(ParticipantName, idtZString, 61)             \
  F(ParticipantCountryCode, idtZString, 3)       \
  F(IsPresent, idtBoolean, 1)                    \
  F(ParticipantEmail, idtZString, 101)           \
  F(Grade, idtDouble, 8)                         \
  F(HasGraduated, idtBoolean, 1)                 \
  F(SalesPerson, idtZString, 13)                 \
  F(AttendancePercent, idtDouble, 8)             \
  F(Price, idtDouble, 8)                         \
  F(PaymentTransactionNumber, idtZString, 31)    \
  F(PaymentAuthorisationNumber, idtZString, 31)  \
  F(DiscountType, idtLongInt, 4)                 \
  F(VisitReason, idtLongInt, 4)                  \
  F(DoNotUseEndField, idtByte, 1)

constexpr TzvFieldDecl kFields[] = {ZV_EMPARTICIPANTS_FIELDS(ZV_FIELD_DECL)};
constexpr TzvKeyDecl kKeys[] = {
    {0, {AutoInc("RecordId")}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", "LineId"}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", AltCollate("ParticipantName")}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", "BookingTime"}},
    {kdDuplicates | kdModifiable, {"Participants"}},
    {kdDuplicates | kdModifiable, {AltCollate("ParticipantName")}},
    {kdDuplicates | kdModifiable, {"EventBookingRecordId", "ParticipantsType", "Participants"}},
};

}  // namespace

constinit const TzvTableLayout kEMParticipantsLayout{
    .PhysicalName = "EMPART", .TableId = IDTABLEEMPARTICIPANTS, .DisplayName = "Þátttakendur",
    .Fields = kFields, .Keys = kKeys, .Folder = TzvDataFolder::Company,
    .Class = &k_TTableEMParticipantsClass};

ZV_TABLE_CLASS(_TTableEMParticipants, kTzvTableClass);

_TTableEMParticipants::_TTableEMParticipants(TzvDatabase* database) : TzvTable(database) {
  UseLayout(kEMParticipantsLayout);
}

void _TTableEMParticipants::DoCreateFields() {
  TzvTable::DoCreateFields();
  for (const char* number : {"Participants", "PayerNumber"}) FieldByNameZv(number)->StringRJust = true;
  FieldByNameZv("PayerNumber")->Viewid = IDTABLEARCUSTOMERS;
  FieldByNameZv("ParticipantCountryCode")->Viewid = 12033;
}

}  // namespace zv
