// The ports of lower modules that the stock journals fill at start-up, one function per lower
// module; the module's set-up calls them all.
#pragma once

namespace zv {

// The stock's ports: the stock journal line a variation move belongs to, the posted journals the
// stock rows' check reads, the kinds of serial moves' links.
void FillStockJournalPortsForStock();

}  // namespace zv
