/*
 * Keeps one process-wide function pointer in an atomic and sends each request for a box text
 * through it.
 */
#include "foundation/box_text_hook.h"

#include <atomic>

#include "foundation/format.h"

namespace zv {

namespace {
std::atomic<BoxTextProvider> gProvider{nullptr};
}  // namespace

void SetBoxTextProvider(BoxTextProvider provider) { gProvider.store(provider); }

bool HasBoxTextProvider() { return gProvider.load() != nullptr; }

std::string BoxText(int boxId, const std::vector<std::string>& args) {
  // Read once into a local, so removing the provider after the test cannot make this call a null
  // pointer.
  if (BoxTextProvider provider = gProvider.load()) return provider(boxId, args);
  std::string text = Format("Message box text %d is not installed", boxId);
  for (size_t i = 0; i < args.size(); ++i) text += (i == 0 ? ": " : ", ") + args[i];
  return text;
}

}  // namespace zv
