// Writes a booking collection into the ledger's input tables: as one general-ledger journal (a
// head and one line per booking), and the customer bookings as receivables transactions of the
// customers, each customer's new transactions settled against each other at once. Each write is
// all or nothing in a transaction of its own on the database. One thread: the database's.
#pragma once

#include <cstdint>
#include <memory>

namespace zv {

class TzvDefaultDatabase;
class TBookingCollection;
class _TTableARTrans;
class _TTableARCustomer;
class _TTableGLJournalHead;
class _TTableGLJournalLine;

class TGLJournalBooking {
public:
  TGLJournalBooking();
  ~TGLJournalBooking();
  TGLJournalBooking(const TGLJournalBooking&) = delete;
  TGLJournalBooking& operator=(const TGLJournalBooking&) = delete;

  // Takes the collection (when given) as its own, freed with this object; a new database opens
  // the head, line, receivables-transaction and customer tables on it.
  void Init(TzvDefaultDatabase& database, std::unique_ptr<TBookingCollection> collection);
  // Writes the journal: the head given by record id, else with updateExistingJournal the first
  // head of the collection's code in its account period, else a new head; one line per booking
  // that is not zero, and a difference of at most 1 taken off the last line. A collection given
  // here is used for this call and stays the caller's (null: the one of Init). Answers the
  // head's record id; raises "Booking collection not set" without a collection.
  int32_t CreateGLJournal(TBookingCollection* collection, bool updateExistingJournal, int32_t existingJournalHeadId);
  // Writes the customer bookings (journal type 1) as receivables transactions and settles each
  // run of one customer's bookings; a settlement that fails raises its message, so that nothing
  // of the call stays written.
  bool CreateARTransactions(TBookingCollection* collection);
  // The next sequence number of the receivables transactions of one source record: 0 for the
  // first.
  int32_t GetNextARSequenceNumber(int32_t origin, int32_t headId);

  int32_t fGlJournalHeadId = 0;
  int32_t fPostedGlJournalHeadId = 0;
  // The journal lines written split their VAT off into VAT lines.
  bool fCreateVSKRecords = true;

private:
  TBookingCollection& Collection(TBookingCollection* given);

  TzvDefaultDatabase* fDatabase = nullptr;
  std::unique_ptr<TBookingCollection> fOwnedCollection;
  TBookingCollection* fBookingCollection = nullptr;
  std::unique_ptr<_TTableGLJournalHead> fTableGLJournalHead;
  std::unique_ptr<_TTableGLJournalLine> fTableGLJournalLine;
  std::unique_ptr<_TTableARTrans> fTableARTrans;
  std::unique_ptr<_TTableARCustomer> fTableArCustomer;
};

}  // namespace zv
