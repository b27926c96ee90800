// Demo hotel invoices, written through the invoice service at the front desk of the demo hotel:
// the stay on account checked out yesterday (room 110) billed to its customer as a sales order, as
// its booking's invoicing asks at check-out, and a stay paid at check-out, checked in two days ago
// and out this morning, billed as a point-of-sale invoice.
#pragma once

namespace zv {

struct TzvDemoContext;

void FillHotelInvoicesCompany(TzvDemoContext& context);

// The stay billed at the point of sale, for those who read it back.
inline constexpr const char* kDemoPosStayName = "Sigríður Einarsdóttir";
inline constexpr const char* kDemoPosStayRoom = "107";
inline constexpr int kDemoPosStayNights = 2;

}  // namespace zv
