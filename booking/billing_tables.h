// The tables the invoice service bills events and courses with: its own objects, made and opened
// on first use and kept while the service lives. Each operation sets the index and range it needs.
#pragma once

#include <memory>

#include "booking/invoice_service.h"

namespace zv {

class _TTableEMBookingSaleLines;
class _TTableEMParticipants;
class _TTableEMResourceBooking;
class _TTableEMResourceBookingPrices;
class _TTableSoHead;
class _TTableSoLine;

struct TEMInvoiceServiceTableImpl::TBillingTables {
  explicit TBillingTables(TzvDefaultDatabase& db);
  ~TBillingTables();
  TBillingTables(const TBillingTables&) = delete;
  TBillingTables& operator=(const TBillingTables&) = delete;

  // Sale lines written as priced: their field rules are off.
  _TTableEMBookingSaleLines& SaleLines();
  _TTableEMParticipants& Participants();
  _TTableEMResourceBooking& ResourceBookings();
  _TTableEMResourceBookingPrices& ResourceBookingPrices();
  // Sales heads and their lines, the lines following the head and never looking for new prices.
  _TTableSoHead& SoHead();
  _TTableSoLine& SoLine();

private:
  TzvDefaultDatabase& fDb;
  std::unique_ptr<_TTableEMBookingSaleLines> fSaleLines;
  std::unique_ptr<_TTableEMParticipants> fParticipants;
  std::unique_ptr<_TTableEMResourceBooking> fResourceBookings;
  std::unique_ptr<_TTableEMResourceBookingPrices> fResourceBookingPrices;
  std::unique_ptr<_TTableSoHead> fSoHead;
  std::unique_ptr<_TTableSoLine> fSoLine;
};

}  // namespace zv
