// The alternate collating sequence given to the record manager: the foundation's Icelandic sort
// weights, so that ranges over case-insensitive keys agree with text comparison.
#include <cstring>

#include "engine/db_error.h"
#include "engine/record_manager_call.h"
#include "foundation/text_helpers.h"

namespace zv {

void CreateAlternateCollSeq(ACSType& acs) {
  acs.Flag = 0xAC;
  std::memcpy(acs.Name, "ISLALTCO", 8);
  for (int code = 0; code < 256; ++code)
    acs.Alt[code] = static_cast<uint8_t>(ASCIICharToAlternateChar(static_cast<char32_t>(code)));
}

}  // namespace zv
