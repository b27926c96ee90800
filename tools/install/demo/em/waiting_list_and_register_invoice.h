// Demo records of the hotel desk: the travel agent of HOT1's September block (its reservation of
// double and single rooms) named as a customer, a customer waiting for a double room in November,
// and the demo stay's breakfast rung up on the register: an unposted register invoice with its line
// and the stay's sale line on it. Written through the tables, so their rules and the invoice link
// agree.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillWaitingListAndRegisterInvoiceCompany(TzvDemoContext& context);

}  // namespace zv
