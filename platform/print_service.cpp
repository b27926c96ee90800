// The installed printers as the system's print service (CUPS) reports them: its destinations,
// with the default destination the user or the system has chosen. The service's client library,
// with the dozen libraries it needs, is loaded at the first question, not at every program start:
// most runs never ask for a printer.
#include <cups/cups.h>
#include <dlfcn.h>

#include "platform/printers.h"

namespace zv {

namespace {

// The client library of interface version 2, whose declarations this unit is compiled against.
constexpr const char* kPrintServiceLibrary = "libcups.so.2";

struct PrintServiceCalls {
  int (*GetDests)(http_t*, cups_dest_t**) = nullptr;
  void (*FreeDests)(int, cups_dest_t*) = nullptr;
};

// The library's two calls, looked up once; both null when it is not installed. It stays loaded.
const PrintServiceCalls& PrintServiceLibrary() {
  static const PrintServiceCalls calls = [] {
    PrintServiceCalls c;
    void* library = ::dlopen(kPrintServiceLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return c;
    c.GetDests = reinterpret_cast<int (*)(http_t*, cups_dest_t**)>(::dlsym(library, "cupsGetDests2"));
    c.FreeDests = reinterpret_cast<void (*)(int, cups_dest_t*)>(::dlsym(library, "cupsFreeDests"));
    if (c.GetDests == nullptr || c.FreeDests == nullptr) c = PrintServiceCalls{};
    return c;
  }();
  return calls;
}

}  // namespace

TInstalledPrinters PrintServicePrinters() {
  TInstalledPrinters result;
  const PrintServiceCalls& service = PrintServiceLibrary();
  // Without the service's library there is no print service to ask.
  if (service.GetDests == nullptr) return result;
  cups_dest_t* dests = nullptr;
  // Without a scheduler to ask the call answers no destinations at once; it never waits long.
  const int count = service.GetDests(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    std::string name = dests[i].name ? dests[i].name : "";
    if (name.empty()) continue;
    if (dests[i].instance) name += std::string("/") + dests[i].instance;
    if (dests[i].is_default && result.DefaultIndex < 0) result.DefaultIndex = static_cast<int>(result.Names.size());
    result.Names.push_back(std::move(name));
  }
  service.FreeDests(count, dests);
  return result;
}

}  // namespace zv
