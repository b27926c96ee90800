// Sample values for the SOAP wire-contract tests: every member of a registered message type given
// a value that shows on the wire, so that a member lost or misplaced on the way shows.
#pragma once

#include "links/soap_registry.h"

namespace zv::test {

// Texts with markup characters and letters beyond ASCII, numbers and dates of each member's own,
// the last value of each enumeration, nested objects and two items in each list, down to
// `depth` 2 (deeper objects stay empty, deeper lists of objects without items). Lists of texts or
// numbers get two items at every depth.
void FillSoapObject(TRemotable& object, const TSoapTypeInfo& type, int depth = 0);

}  // namespace zv::test
