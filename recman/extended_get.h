// The extended get's request: its filter terms and the fields to return. Parsing trusts none of
// the caller's lengths; evaluation compares values in the same ordered form as the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "recman/file_spec.h"

namespace recman {

// One filter term. The value is kept in its ordered form (key encoding), so a comparison is a
// byte comparison.
struct FilterTerm {
  uint8_t type = 0;
  uint16_t length = 0;
  uint16_t offset = 0;
  uint8_t comparison = 0;  // 1 equal, 2 greater, 3 less, 4 not equal, 5 greater or equal, 6 less or equal
  bool alternateSequence = false;
  uint8_t connector = 0;   // 0 last term, 1 AND, 2 OR
  std::string value;       // ordered form of the comparison value
  bool numeric = false;    // integer-like: compared as numbers, without encoding
  bool isSigned = false;   // a numeric term of a signed type (its field is sign-extended)
  int64_t number = 0;      // the value as a number (unsigned types fit: at most 8 bytes read as
  uint64_t unsignedNumber = 0;  // unsigned in unsignedNumber)
};

struct ExtractField {
  uint16_t length = 0;
  uint16_t offset = 0;
};

struct ExtendedRequest {
  bool useCurrent = false;  // "UC": start with the current record; "EG": after it
  uint32_t maxReject = 0;
  std::vector<FilterTerm> terms;
  bool numericTerms = true;  // every term compares numbers (no value to encode)
  uint16_t records = 0;
  std::vector<ExtractField> fields;
  uint32_t recordBytes = 0;  // sum of the field lengths
};

// Parses a request of `length` bytes for a file of the given spec. Answers 0, 62 for a malformed
// request (lengths that do not add up, unknown types or comparisons, fields outside the record)
// or 61 when the reply cannot fit in replyCapacity bytes.
int16_t ParseExtendedRequest(const uint8_t* data, size_t length, const FileSpec& spec,
                             size_t replyCapacity, ExtendedRequest& request);

// Tests a record (size bytes) against the terms.
//
// Terms are evaluated from left to right and the evaluation stops as soon as the outcome is
// known: a false term followed by AND rejects the record, a true term followed by OR accepts it,
// and the last term decides otherwise. So "A AND B OR C" reads as "A AND (B OR C)", which lets a
// caller put range terms (joined by AND) in front of alternatives (joined by OR).
bool MatchesTerms(const ExtendedRequest& request, const uint8_t* record, size_t size,
                  const uint8_t* acsMap);

}  // namespace recman
