// Field rules shared by the tables of parties (customers, vendors): a party numbered by its
// identity number carries it as its identity number too, and an identity number tells a company.
#pragma once

#include <string>

#include "engine/zv_field.h"
#include "foundation/identity_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/utf8.h"

namespace zv {

// After the party's number changed: when it is a valid identity number, writes it into the
// identity-number field and answers true.
inline bool TakeIdentityFromNumber(TzvField& number, TzvField& ssNumber) {
  const std::string text = Utf8Cut(_BOff_(number.AsString()), 10);
  if (text.empty() || !LegalPersonalIdNumber(text)) return false;
  ssNumber.SetAsString(text);
  return true;
}

// A company's identity number starts with its founding day plus 40.
inline bool IsCompanyIdentityNumber(const std::string& ssNumber) { return ssNumber.substr(0, 2) > "31"; }

}  // namespace zv
