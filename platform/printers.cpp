// Kept behind a lock although callers use it from the main thread: the list is process-wide and a
// stray reader on another thread must not see it half replaced. The list is read once from its
// source, as the printing framework reads its printers once, so that every index handed out
// stays valid until the source is replaced.
#include "platform/printers.h"

#include <mutex>

namespace zv {

namespace {

struct PrinterState {
  std::mutex lock;
  TPrinterSource source;
  bool read = false;
  std::vector<std::string> names;
  int defaultIndex = -1;
  int selected = -1;

  // Reads the list on first use after the source was set. Called with the lock held.
  void EnsureRead() {
    if (read) return;
    TInstalledPrinters list = source ? source() : PrintServicePrinters();
    names = std::move(list.Names);
    defaultIndex = list.DefaultIndex >= 0 && static_cast<size_t>(list.DefaultIndex) < names.size()
                       ? list.DefaultIndex
                       : -1;
    read = true;
  }
};

PrinterState& State() {
  static PrinterState state;
  return state;
}

}  // namespace

void SetPrinterSource(TPrinterSource source) {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.source = std::move(source);
  s.read = false;
  s.names.clear();
  s.defaultIndex = -1;
  s.selected = -1;
}

void ConfigureInstalledPrinters(std::vector<std::string> names, int defaultIndex) {
  SetPrinterSource([names = std::move(names), defaultIndex] { return TInstalledPrinters{names, defaultIndex}; });
}

std::vector<std::string> InstalledPrinters() {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.EnsureRead();
  return s.names;
}

int SelectedPrinterIndex() {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.selected;
}

void SelectPrinterIndex(int index) {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.EnsureRead();
  if (index == -1 || (index >= 0 && static_cast<size_t>(index) < s.names.size())) s.selected = index;
}

std::string SelectedPrinterName() {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.EnsureRead();
  int i = s.selected == -1 ? s.defaultIndex : s.selected;
  return i >= 0 ? s.names[static_cast<size_t>(i)] : std::string();
}

}  // namespace zv
