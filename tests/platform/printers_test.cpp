// The installed printers: read once from a replaceable source (a fake one here), the default and
// the selection over that list, and the print service when none answers.
#include "platform/printers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace zv {
namespace {

TEST(PrinterSource, TheListIsReadOnceFromItsSource) {
  int reads = 0;
  SetPrinterSource([&reads] {
    ++reads;
    return TInstalledPrinters{{"Laser", "Miðar", "Kassi/afrit"}, 1};
  });
  EXPECT_EQ(InstalledPrinters(), (std::vector<std::string>{"Laser", "Miðar", "Kassi/afrit"}));
  EXPECT_EQ(SelectedPrinterName(), "Miðar");  // the source's default
  SelectPrinterIndex(2);
  EXPECT_EQ(SelectedPrinterName(), "Kassi/afrit");
  InstalledPrinters();
  EXPECT_EQ(reads, 1);

  // A new source is read at the next use; the selection goes back to the default.
  struct Case {
    TInstalledPrinters list;
    const char* defaultName;
  };
  const Case cases[] = {
      {{{"A", "B"}, 0}, "A"},
      {{{"A", "B"}, 2}, ""},   // a default outside the list: none
      {{{"A", "B"}, -1}, ""},
      {{{}, 0}, ""},
  };
  for (const Case& c : cases) {
    SetPrinterSource([&c] { return c.list; });
    EXPECT_EQ(SelectedPrinterIndex(), -1);
    EXPECT_EQ(SelectedPrinterName(), c.defaultName) << c.list.Names.size() << " " << c.list.DefaultIndex;
    EXPECT_EQ(InstalledPrinters(), c.list.Names);
  }
  SetPrinterSource(nullptr);
}

TEST(PrinterSource, NoPrintServiceGivesNoPrinters) {
  // A print service that is not there (a socket nobody listens on).
  ::setenv("CUPS_SERVER", "/nonexistent/zv-print-service.sock", 1);
  TInstalledPrinters none = PrintServicePrinters();
  EXPECT_TRUE(none.Names.empty());
  EXPECT_EQ(none.DefaultIndex, -1);
  SetPrinterSource(nullptr);  // the print service is the source again
  EXPECT_TRUE(InstalledPrinters().empty());
  EXPECT_EQ(SelectedPrinterName(), "");
  ::unsetenv("CUPS_SERVER");
}

}  // namespace
}  // namespace zv
