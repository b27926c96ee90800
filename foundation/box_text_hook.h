// The foundation's way to the message-box texts, which live in the vocabulary, a layer above it.
// The vocabulary installs its text function here at start-up with an explicit call (not a static
// initializer, which a static library may drop); until then no box text is known.
#pragma once

#include <string>
#include <vector>

namespace zv {

// The message-box text of the id with the arguments put in for "%1", "%2" ...; the empty text for
// an id the provider does not know.
using BoxTextProvider = std::string (*)(int boxId, const std::vector<std::string>& args);

// Installs (or, with nullptr, removes) the provider. Start-up, before other threads run.
void SetBoxTextProvider(BoxTextProvider provider);

// True when a provider is installed.
bool HasBoxTextProvider();

// The box text of the id through the installed provider. Without a provider it answers an English
// diagnostic naming the id and the arguments, so that a failure reported through it is not lost.
std::string BoxText(int boxId, const std::vector<std::string>& args);

}  // namespace zv
