// The installed printers and the printing framework's selected printer. This system prints
// nothing itself: the list is what the system's print service reports (print_service.cpp), or
// what a replaceable source gives, and the default printer is the one that source names as such.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv {

// The installed printers as a source reports them: names in list order and which of them is the
// default (an index into Names; -1 none).
struct TInstalledPrinters {
  std::vector<std::string> Names;
  int DefaultIndex = -1;
};

// Where the installed printers come from. May be called again whenever the list is re-read.
using TPrinterSource = std::function<TInstalledPrinters()>;

// The system's print service: its destinations in its order ("name", or "name/instance" for an
// instance), its default destination marked as the default. Empty when there is no print service
// or it does not answer; never throws. Any thread.
TInstalledPrinters PrintServicePrinters();

// Replaces the source of the installed printers (an empty function: the print service again).
// The list is read from the source at the next use and kept until the source is replaced; the
// selection goes back to the default. Main thread only.
void SetPrinterSource(TPrinterSource source);

// Sets the installed printers in list order and which of them is the default (an index into the
// list; -1 or out of range: none): a source that always gives that list. Main thread only.
void ConfigureInstalledPrinters(std::vector<std::string> names, int defaultIndex);

// The installed printers in list order; empty when the source reports none.
std::vector<std::string> InstalledPrinters();

// The selected printer's index; -1 means the default printer.
int SelectedPrinterIndex();

// Selects a printer by index; -1 selects the default printer. An index outside the list is
// ignored (the selection stays as it was).
void SelectPrinterIndex(int index);

// The name of the selected printer (the default printer for -1); empty when there is none.
std::string SelectedPrinterName();

}  // namespace zv
