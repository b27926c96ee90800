// The per-day booking index: one row per day of a booking or resource booking, so that calendars
// and occupancy views read a day without walking the bookings. TBookingIndexUtils writes and
// deletes the rows of one booking or resource booking and rebuilds the index of an owner or of
// every owner, all on the database it is made for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zv {

class TzvDefaultDatabase;
class TzvTable;
class _TTableEMBookingIndex;
struct TEMBookingSpan;

class TBookingIndexUtils {
public:
  // Progress: a text and whether the run is finished; false asks to end the phase.
  using TOnSplash = std::function<bool(const std::string&, bool finishTheRun)>;
  using TOnInteger = std::function<void(int32_t)>;

  // Opens each of its tables on the database when first needed.
  explicit TBookingIndexUtils(TzvDefaultDatabase& database);
  // Writes the day rows through the given open index table (the caller's, which outlives this),
  // so that a post of one row opens no table.
  TBookingIndexUtils(TzvDefaultDatabase& database, _TTableEMBookingIndex& index);
  ~TBookingIndexUtils();
  TBookingIndexUtils(const TBookingIndexUtils&) = delete;
  TBookingIndexUtils& operator=(const TBookingIndexUtils&) = delete;

  // The day rows of a span: day after day from dateFrom (its time kept) while not past dateTo, each
  // found (by booking number for a booking row, by resource booking otherwise) or inserted, with
  // Reserved set. Answers the rows inserted.
  int32_t InsertUpdateIndex(int32_t ownerRecId, const std::string& ownerNumber, int32_t indexBookingType,
                            const std::string& bookingNumber, int32_t bookingRecId,
                            int32_t resourceBookingRecId, const std::string& groupId,
                            const std::string& resourceCode, double dateFrom, double dateTo, int32_t reserved);
  // The rows of a resource booking: the table's current record.
  int32_t InsertUpdateIndex(TzvTable& resourceBooking);
  // The rows of a booking (kind 0, owner by its hotel number).
  int32_t InsertUpdateIndex(const TEMBookingSpan& booking);

  // Deletes the booking's own rows (index 6 on the number and 0), or a resource booking's (index
  // 9). Neither opens a transaction: they are part of the caller's.
  void DeleteBookingIndexes(const std::string& bookingNumber);
  void DeleteResourceBookingIndexes(int32_t resourceBookingRecId);

  // Rebuilds the rows of the resource bookings and the hotel bookings starting in the window, of one
  // owner or of every owner in turn (the counters then hold the last owner's), in one transaction
  // per owner. A booking that inserted no row counts once in updateCount.
  void RebuildIndexes(double dateFromFrom, double dateFromTo, int32_t ownerRecId, int32_t& insertCount,
                      int32_t& updateCount);
  void RebuildIndexes(double dateFromFrom, double dateFromTo, int32_t ownerRecId);
  void RebuildIndexes(double dateFromFrom, double dateFromTo, int32_t& insertCount, int32_t& updateCount);
  void RebuildIndexes(double dateFromFrom, double dateFromTo);

  bool IndexExists() const { return false; }

  TOnSplash OnTick;
  TOnInteger OnSetTickCount;
  int32_t TickCount = 0;

private:
  bool Tick(const std::string& text, bool finish) { return OnTick ? OnTick(text, finish) : true; }

  _TTableEMBookingIndex& Index();
  TzvTable& Opened(std::unique_ptr<TzvTable>& table, int which);

  TzvDefaultDatabase& fDatabase;
  std::unique_ptr<_TTableEMBookingIndex> fOwnIndex;
  _TTableEMBookingIndex* fTableEMBookingIndex = nullptr;
  std::unique_ptr<TzvTable> fTableEMBooking;
  std::unique_ptr<TzvTable> fTableEMResourceBooking;
  std::unique_ptr<TzvTable> fTableEMResourceGroupOwner;
};

}  // namespace zv
