// Booking types and the small tables around a booking: the company's booking types (kind, number
// prefix, colour, switches), price set-ups and booking prices, the booking control record,
// vouchers, locations, special needs, the per-month rows of long bookings and the per-day booking
// index. Booking kinds and their number series are declared here once.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

// Booking kinds (TComboBox_EMBookingTypes).
enum TEMBookingKind : int32_t {
  kEMKindUndefined = _cbEMEtUndefined,
  kEMKindSeminar = _cbEMEtSeminar,
  kEMKindEvent = _cbEMEtEvent,
  kEMKindHotel = _cbEMEtHotelBooking,
  kEMKindConference = _cbEMEtConference,
};
// Kinds of booking-index rows (TComboBox_EMIndexBookingType).
enum TEMIndexBookingType : int32_t {
  kEMIbtBooking = _cbEMIbtBooking,
  kEMIbtResourceBooking = _cbEMIbtResourceBooking,
  kEMIbtResourceGroupBooking = _cbEMIbtResourceGroupBooking,
};

#define ZV_EMBOOTYPE_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Code, idtZString, 11)                  \
  F(Description, idtZString, 41)           \
  F(BookingType, idtLongInt, 4)            \
  F(ShortcutCaption, idtZString, 31)       \
  F(LabelColor, idtLongInt, 4)             \
  F(BookingNumberPrefix, idtZString, 6)    \
  F(ParticipantCaption, idtZString, 31)    \
  F(UseParticipants, idtBoolean, 1)        \
  F(UseActivities, idtBoolean, 1)          \
  F(UseEventBooking, idtBoolean, 1)        \
  F(UseHistory, idtBoolean, 1)             \
  F(UseBookingSchedule, idtBoolean, 1)     \
  F(UseDeposits, idtBoolean, 1)            \
  F(UseCustomerTrans, idtBoolean, 1)       \
  F(UseVendorTrans, idtBoolean, 1)         \
  F(UseWaitingList, idtBoolean, 1)         \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMBOOKMO_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(Year, idtLongInt, 4)                   \
  F(Month, idtLongInt, 4)                  \
  F(StartDay, idtLongInt, 4)               \
  F(EndDay, idtLongInt, 4)                 \
  F(BookingRecordId, idtLongInt, 4)        \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_EMBINDEX_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)               \
  F(ResourceOwnerRecId, idtLongInt, 4)     \
  F(IndexBookingType, idtLongInt, 4)       \
  F(BookingNumber, idtZString, 21)         \
  F(BookingRecID, idtLongInt, 4)           \
  F(ResourceBookingRecId, idtLongInt, 4)   \
  F(GroupId, idtZString, 21)               \
  F(ResourceCode, idtZString, 21)          \
  F(DateFrom, idtDateTime, 8)              \
  F(DateTo, idtDateTime, 8)                \
  F(DateIndex, idtDateTime, 8)             \
  F(Reserved, idtLongInt, 4)               \
  F(ResourceOwnerNumber, idtZString, 21)   \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kEMBookingTypeLayout;      // EMBOTYPE, 11359
extern const TzvTableLayout kEMPriceSetupLayout;       // EMPRICES, 11349
extern const TzvTableLayout kEMPriceLayout;            // EMPRICE, 11348
extern const TzvTableLayout kEMBookingControlLayout;   // EMBCTRL, 11346
extern const TzvTableLayout kEMVoucherLayout;          // EMVHER, 11350
extern const TzvTableLayout kEMVouchersLayout;         // EMVHERS, 11351
extern const TzvTableLayout kEMLocationLayout;         // EMLOCAT, 11352
extern const TzvTableLayout kEMSpecialNeedsLayout;     // EMSNEED, 11353
extern const TzvTableLayout kEMBookingMonthsLayout;    // EMBOOKMO, 11371
extern const TzvTableLayout kEMBookingIndexLayout;     // EMBINDEX, 11394

constexpr int kEMBookingIndexByNumber = 6;  // BookingNumber, ResourceBookingRecId
constexpr int kEMVoucherByBooking = 2;       // BookingRecordId

ZV_LAYOUT_OBJECT(EMBookingTypeObject, kEMBookingTypeLayout, ZV_EMBOOTYPE_FIELDS)
ZV_LAYOUT_OBJECT(EMBookingMonthsObject, kEMBookingMonthsLayout, ZV_EMBOOKMO_FIELDS)
ZV_LAYOUT_OBJECT(EMBookingIndexObject, kEMBookingIndexLayout, ZV_EMBINDEX_FIELDS)

extern const TzvTableClassInfo k_TTableEMBookingTypeClass, k_TTableEMPriceSetupClass,
    k_TTableEMPriceClass, k_TTableEMBookingControlClass, k_TTableEMVoucherClass,
    k_TTableEMVouchersClass, k_TTableEMLocationClass, k_TTableEMSpecialNeedsClass,
    k_TTableEMBookingMonthsClass, k_TTableEMBookingIndexClass;

// Booking types: index 1 Code, 2 Description, 3 (BookingType, Code). A new type uses participants.
class _TTableEMBookingType : public TzvRecordTable<EMBookingTypeObject> {
public:
  static constexpr int kByKindAndCode = 3;

  explicit _TTableEMBookingType(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoOnNewRecord() override;
};

// Price set-ups: index 1 PriceId.
class _TTableEMPriceSetup : public TzvTable {
public:
  static constexpr int kByPriceId = 1;

  explicit _TTableEMPriceSetup(TzvDatabase* database = nullptr);
};

// Booking prices: index 1 (PriceId, EventBookingRecordId), 2 (EventBookingRecordId, PriceId).
// Shows its set-up's description, item, item-price switch and price (the item's price with tax
// when the switch is on and the item exists) through a private set-up table.
class _TTableEMPrice : public TzvTable {
public:
  static constexpr int kByEventBookingRecordIdPriceId = 2;

  explicit _TTableEMPrice(TzvDatabase* database = nullptr);
  ~_TTableEMPrice() override;

protected:
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;

private:
  std::unique_ptr<_TTableEMPriceSetup> fSetup;
};

// The booking control record: index 1 EventBookingRecordId.
class _TTableEMBookingControl : public TzvTable {
public:
  static constexpr int kByEventBookingRecordId = 1;

  explicit _TTableEMBookingControl(TzvDatabase* database = nullptr);
};

// Vouchers of bookings: index 1 VoucherId, 2 BookingRecordId.
class _TTableEMVoucher : public TzvTable {
public:
  explicit _TTableEMVoucher(TzvDatabase* database = nullptr);
};

// Voucher kinds: index 1 VoucherId.
class _TTableEMVouchers : public TzvTable {
public:
  explicit _TTableEMVouchers(TzvDatabase* database = nullptr);
};

// Locations: index 1 LocationId, 2 Description.
class _TTableEMLocation : public TzvTable {
public:
  explicit _TTableEMLocation(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// Special needs: index 1 Number.
class _TTableEMSpecialNeeds : public TzvTable {
public:
  explicit _TTableEMSpecialNeeds(TzvDatabase* database = nullptr);
};

// Month rows of bookings that span three calendar months or more: index 1 (Year, Month,
// BookingRecordId), 2 BookingRecordId. EndDay 255 stands for the month's end.
class _TTableEMBookingMonths : public TzvRecordTable<EMBookingMonthsObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByYearMonth = 1;
  static constexpr int kByBookingRecordId = 2;

  explicit _TTableEMBookingMonths(TzvDatabase* database = nullptr);
};

// The per-day booking index, one row per day of a booking or resource booking. Keys as the
// booking services use them: 2 (owner, kind, day), 3 (owner, kind, resource booking, day),
// 4 (owner, kind, booking number, day), 6 (booking number, resource booking), 7 (owner, group),
// 9 resource booking, 10 (owner, group, resource, kind, day), 11 (owner, resource).
class _TTableEMBookingIndex : public TzvRecordTable<EMBookingIndexObject> {
public:
  static constexpr int kByOwnerKindDay = 2;
  static constexpr int kByOwnerKindResourceBookingDay = 3;
  static constexpr int kByOwnerKindBookingDay = 4;
  static constexpr int kByOwnerAndGroup = 7;
  static constexpr int kByResourceBooking = 9;
  static constexpr int kByOwnerGroupResourceKindDay = 10;
  static constexpr int kByOwnerAndResource = 11;

  explicit _TTableEMBookingIndex(TzvDatabase* database = nullptr);
};

}  // namespace zv
