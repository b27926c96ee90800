// The port through which the stock reads the invoices of the posted sales heads its rows name: the
// sales rank above the stock and fill it at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "tables/base/higher_modules.h"

namespace zv {

class TzvDatabase;

// A posted sales head's invoice: its number and the type of the sales order.
struct TPostedSalesInvoice {
  int32_t Number = 0;
  int32_t Type = 0;
};

// Reads posted sales heads by record id; keeps its table open between calls. One thread.
class TPostedSalesInvoiceReader {
public:
  virtual ~TPostedSalesInvoiceReader() = default;
  // The invoice of the posted sales head of that record id; none when it is missing.
  virtual std::optional<TPostedSalesInvoice> Read(int32_t postedHeadRecordId) = 0;
};

// A new reader on the database, made by the sales; the caller owns it.
extern THookSlot<std::unique_ptr<TPostedSalesInvoiceReader>(TzvDatabase*)> gPostedSalesInvoices;

}  // namespace zv
