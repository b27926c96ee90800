// The IP module's registration: item pricing: the price and discount rules with their quantity
// steps and the mix-and-match offers, beside the rounding of prices and the price search, which
// read the item, ledger and sales tables and so sit above those modules. A new table of the
// module: its own files and one line here.
#include "tables/table_module.h"

#include "tables/ip/ip_ports_for_in.h"
#include "tables/ip/mix_and_match.h"
#include "tables/ip/price_rules.h"

namespace zv {

namespace {

const TzvTableLayout* const kLayouts[] = {
    &kInPriceDiscountLayout,
    &kInSpecialPriceLayout,
    &kInQuantityDiscountLayout,
    &kInMixAndMatchHeadLayout,
    &kInMixAndMatchLineLayout,
};

}  // namespace

extern const TzvTableModule kIPModule{"IP", kLayouts, InstallPricePortsForStock};

}  // namespace zv
