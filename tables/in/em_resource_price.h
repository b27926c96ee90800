// One row of the event resource prices held apart from its table: the resource or group, the
// owner, the span the row applies to and the item whose price card gives the amounts, with the
// number of days of a booking span it covers.
// It stands with the items, whose price look-ups take it; the bookings rank above them.
#pragma once

#include <string>

#include "engine/value_object.h"

namespace zv {

#define ZV_EMRESOURCEPRICE_VALUES(X) \
  X(RecordId, Integer)               \
  X(FixedFiller, String)             \
  X(RecordCreator, String)           \
  X(RecordCreated, TimeStamp)        \
  X(RecordModifier, String)          \
  X(RecordModified, TimeStamp)       \
  X(ResourceCode, String)            \
  X(GroupID, String)                 \
  X(OwnerRecordId, Integer)          \
  X(DateFrom, DateTime)              \
  X(DateTo, DateTime)                \
  X(ItemCode, String)                \
  X(DiscountPercent, Float)

#define ZV_EMRESOURCEPRICE_VALUES_AND_DAYS(X) \
  ZV_EMRESOURCEPRICE_VALUES(X)                \
  X(NumberOfDays, Float)

// A resource price row and the part of a booking span it covers (NumberOfDays, counted by the
// group's price type).
class TzvEMResourcePrice : public TBaseValueObject {
  ZV_VALUE_OBJECT(TzvEMResourcePrice, ZV_EMRESOURCEPRICE_VALUES_AND_DAYS)
};

}  // namespace zv
