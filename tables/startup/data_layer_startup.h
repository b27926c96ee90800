// The data layer's one start-up: every program (the tool, the installation maker, the benchmarks,
// the test programs) calls it first in main, before any database is made.
#pragma once

namespace zv {

// Registers the table classes and the message types of the links, runs every module's start-up
// (which fills the ports lower modules declare), then checks that every port of the program is
// filled and closes filling. Idempotent and thread-safe: later calls return at once. Raises, naming
// every empty port, when a module left one empty; filling stays open then, and a database refuses
// to be made until a call succeeds.
void StartDataLayer();

}  // namespace zv
