// Kept behind a lock although callers use it from the main thread: the list is process-wide and a
// stray reader on another thread must not see it half replaced.
#include "platform/printers.h"

#include <mutex>

namespace zv {

namespace {

struct PrinterState {
  std::mutex lock;
  std::vector<std::string> names;
  int defaultIndex = -1;
  int selected = -1;
};

PrinterState& State() {
  static PrinterState state;
  return state;
}

}  // namespace

void ConfigureInstalledPrinters(std::vector<std::string> names, int defaultIndex) {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.names = std::move(names);
  s.defaultIndex = defaultIndex >= 0 && static_cast<size_t>(defaultIndex) < s.names.size() ? defaultIndex : -1;
  s.selected = -1;
}

std::vector<std::string> InstalledPrinters() {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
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
  if (index == -1 || (index >= 0 && static_cast<size_t>(index) < s.names.size())) s.selected = index;
}

std::string SelectedPrinterName() {
  PrinterState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  int i = s.selected == -1 ? s.defaultIndex : s.selected;
  return i >= 0 ? s.names[static_cast<size_t>(i)] : std::string();
}

}  // namespace zv
