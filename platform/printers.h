// The installed printers and the printing framework's selected printer. This system prints
// nothing itself: the list is empty unless the host configures it, and the default printer is the
// one the host names as such.
#pragma once

#include <string>
#include <vector>

namespace zv {

// Sets the installed printers in list order and which of them is the default (an index into the
// list; -1 or out of range: none). Resets the selection to the default. Main thread only.
void ConfigureInstalledPrinters(std::vector<std::string> names, int defaultIndex);

// The installed printers in list order; empty unless configured.
std::vector<std::string> InstalledPrinters();

// The selected printer's index; -1 means the default printer.
int SelectedPrinterIndex();

// Selects a printer by index; -1 selects the default printer. An index outside the list is
// ignored (the selection stays as it was).
void SelectPrinterIndex(int index);

// The name of the selected printer (the default printer for -1); empty when there is none.
std::string SelectedPrinterName();

}  // namespace zv
