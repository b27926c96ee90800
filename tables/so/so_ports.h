// The ports of lower modules that the sales fill at start-up, one function per lower module; the
// module's set-up calls them all.
#pragma once

namespace zv {

// The stock's ports: the sales document line a variation move belongs to.
void FillSalesPortsForStock();

}  // namespace zv
