// The installed printers as the system's print service (CUPS) reports them: its destinations,
// with the default destination the user or the system has chosen.
#include <cups/cups.h>

#include "platform/printers.h"

namespace zv {

TInstalledPrinters PrintServicePrinters() {
  TInstalledPrinters result;
  cups_dest_t* dests = nullptr;
  // Without a scheduler to ask the call answers no destinations at once; it never waits long.
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name ? dests[i].name : "";
    if (name.empty()) continue;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    if (dests[i].is_default && result.DefaultIndex < 0) result.DefaultIndex = static_cast<int>(result.Names.size());
    result.Names.push_back(std::move(name));
  }
  cupsFreeDests(count, dests);
  return result;
}

}  // namespace zv
