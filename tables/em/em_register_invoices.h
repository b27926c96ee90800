// Register (point-of-sale) invoices of bookings: a head and its lines on the document bases. The
// head keeps its customer's currency and rate; its delete takes its lines and gives its unposted
// sale lines back to no invoice, all or none. A line's prices with and without VAT follow each
// other in local and in the head's currency, and follow the head to another currency or rate.
#pragma once

#include <memory>

#include "engine/table_layout.h"
#include "tables/base/head_line_base.h"

namespace zv {

class _TTableARCustomer;

extern const TzvTableLayout kEMInvoicesLayout;  // EMIVHE, IDTABLEEMINVOICES
extern const TzvTableClassInfo k_TTableEMInvoicesClass;
extern const TzvTableLayout kEMInvoiceLinesLayout;  // EMIVHELI, IDTABLEEMINVOICELINES
extern const TzvTableClassInfo k_TTableEMInvoiceLinesClass;

constexpr int kEMInvoicesByBooking = 1;  // BookingNumber

// Register invoice heads: index 0 RecordId, 1 BookingNumber.
class _TTableEMInvoices : public _BaseHeadTable {
public:
  explicit _TTableEMInvoices(TzvDatabase* database = nullptr);
  ~_TTableEMInvoices() override;

  // Puts the customer table on the head's customer and takes its number as stored.
  void GetObjects(TzvField& changed);

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void InternalOpen() override;
  void InternalPost() override;
  void InternalDelete() override;

private:
  std::unique_ptr<_TTableARCustomer> fCustomers;
};

// Register invoice lines: index 0 (HeadId, SequenceNumber), where a new line takes its number.
class _TTableEMInvoiceLines : public _BaseLineTable {
public:
  explicit _TTableEMInvoiceLines(TzvDatabase* database = nullptr);

  // A head moved to another currency or rate carries its lines along: their local prices stand
  // and those in the head's currency follow its rate.
  void RefreshLineFields(_BaseHeadTable& head) override;

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;

private:
  // The item's sales VAT as a fraction.
  double VatRate();
  // The prices in the head's currency from the local price without VAT at the rate.
  void ForeignFromLocal(double rate, double vat);

  bool fConverting = false;  // the conversion's own writes start no conversion
};

}  // namespace zv
