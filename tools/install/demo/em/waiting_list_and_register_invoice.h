// Demo records of the hotel desk: a web hold of HOT1 for a customer with a line for double and one
// for single rooms, a customer waiting for a double room when the hotel is full, and the demo stay's
// breakfast rung up on the register: an unposted register invoice with its line and the stay's
// sale line on it. Written through the reservation service and the tables, so the reserved blocks,
// the rules and the invoice link agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillWaitingListAndRegisterInvoiceCompany(TzvDemoContext& context);

}  // namespace zv
