// The demo records of received e-documents, on the first company (VH): four messages in the UBL
// message ledger (two invoices, a credit note, an order), the vendor the documents come from,
// numbered by its identity number and approved by the user "gudrun", line mappings for its items
// with a catch-all "<NO ITEM>", input VAT codes of 24 % and 11 % valid today (for S and AA),
// profile identifiers of two customers, and the notifications of received messages and of
// invoice approval with the demo user group subscribed. Nothing is imported: that is the user's.
#pragma once

#include <cstdint>

namespace zv {

struct TzvDemoContext;

// The ledger messages' MessageIds, in the order they are recorded.
inline constexpr const char* kDemoEdocMessageIds[] = {"VH-UBL-0041", "VH-UBL-0042", "VH-UBL-0007", "VH-UBL-5512"};
// The accounts the demo's mappings book to.
inline constexpr const char* kDemoEdocOfficeAccount = "4000";  // 24 %
inline constexpr const char* kDemoEdocCoffeeAccount = "4100";  // 11 %

void FillEdocumentsCompany(TzvDemoContext& context);

}  // namespace zv
