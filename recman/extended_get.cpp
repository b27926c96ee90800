// Parsing and evaluation of extended-get requests.
#include "recman/extended_get.h"

#include <bit>
#include <cstring>

#include "recman/key_encoding.h"
#include "recman/operations.h"

namespace recman {
namespace {

constexpr uint8_t kCompareAlternateSequence = 32;

// Reads the request front to back; every read checks the remaining length first.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  bool Has(size_t k) const { return at_ + k <= n_; }
  uint8_t U8() { return p_[at_++]; }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(p_[at_] | (p_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  const uint8_t* Bytes(size_t k) {
    const uint8_t* r = p_ + at_;
    at_ += k;
    return r;
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
};

// A little-endian field of the usual widths in one load: the filter reads one for every row its
// walk meets.
uint64_t FieldUnsigned(const uint8_t* p, uint16_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    switch (length) {
      case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case 4: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      case 8: {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
      }
      default:
        break;
    }
  }
  return ReadUnsigned(p, length);
}

int64_t SignedValue(const uint8_t* p, uint16_t length) {
  uint64_t v = FieldUnsigned(p, length);
  if (length < 8 && (v >> (8 * length - 1)) & 1) v |= ~uint64_t(0) << (8 * length);
  return static_cast<int64_t>(v);
}

// -1, 0 or 1: the record's field against a numeric term's value.
inline int CompareNumber(const FilterTerm& t, const uint8_t* field) {
  if (t.isSigned) {
    const int64_t v = SignedValue(field, t.length);
    return (v > t.number) - (v < t.number);
  }
  const uint64_t v = FieldUnsigned(field, t.length);
  return (v > t.unsignedNumber) - (v < t.unsignedNumber);
}

// -1, 0 or 1: the record's field against the term's value.
inline int CompareTerm(const FilterTerm& t, const uint8_t* field, const uint8_t* acsMap, std::string& scratch) {
  if (t.numeric) return CompareNumber(t, field);
  scratch.clear();
  EncodeValue(t.type, t.length, field, t.alternateSequence ? acsMap : nullptr, scratch);
  const int c = scratch.compare(t.value);
  return (c > 0) - (c < 0);
}

// Whether comparison 1..6 holds for an outcome -1, 0 or 1 of CompareTerm (index outcome + 1).
constexpr bool kHolds[7][3] = {
    {false, false, false}, {false, true, false}, {false, false, true}, {true, false, false},
    {true, false, true},   {false, true, true},  {true, true, false},
};

// The terms from left to right, each field compared by `compare`; a term's verdict is one
// look-up.
template <class Compare>
bool Evaluate(const ExtendedRequest& request, const uint8_t* record, size_t size, Compare compare) {
  for (const FilterTerm& t : request.terms) {
    const bool v = size_t(t.offset) + t.length <= size && kHolds[t.comparison][compare(t, record + t.offset) + 1];
    // The last term decides; AND stops at a false term, OR at a true one.
    if (t.connector == 0 || (t.connector == 1) != v) return v;
  }
  return true;  // no terms: every record passes
}

}  // namespace

int16_t ParseExtendedRequest(const uint8_t* data, size_t length, const FileSpec& spec,
                             size_t replyCapacity, ExtendedRequest& request) {
  request = ExtendedRequest{};
  if (data == nullptr || length < 8) return kStatusInvalidGetExpression;
  Reader r(data, length);
  const uint16_t total = r.U16();
  if (total < 8 || total > length) return kStatusInvalidGetExpression;
  Reader in(data, total);
  in.U16();
  const uint8_t* mark = in.Bytes(2);
  if (mark[0] == 'U' && mark[1] == 'C')
    request.useCurrent = true;
  else if (!(mark[0] == 'E' && mark[1] == 'G'))
    return kStatusInvalidGetExpression;
  const uint16_t reject = in.U16();
  // 0 asks for no particular bound; the bound still keeps one call finite.
  request.maxReject = reject == 0 ? 0xFFFF : reject;
  const uint16_t termCount = in.U16();
  const uint8_t* acsMap = AcsMap(spec);
  for (uint16_t i = 0; i < termCount; ++i) {
    if (!in.Has(7)) return kStatusInvalidGetExpression;
    FilterTerm t;
    t.type = in.U8();
    t.length = in.U16();
    t.offset = in.U16();
    const uint8_t comparison = in.U8();
    t.connector = in.U8();
    t.alternateSequence = (comparison & kCompareAlternateSequence) != 0;
    t.comparison = comparison & ~kCompareAlternateSequence;
    if (t.comparison < 1 || t.comparison > 6) return kStatusInvalidGetExpression;
    if (!ValidTypeLength(t.type, t.length)) return kStatusInvalidGetExpression;
    if (uint32_t(t.offset) + t.length > spec.recordLength) return kStatusInvalidGetExpression;
    if (t.alternateSequence && acsMap == nullptr) return kStatusInvalidGetExpression;
    const bool last = i + 1 == termCount;
    if (last ? t.connector != 0 : (t.connector != 1 && t.connector != 2)) return kStatusInvalidGetExpression;
    if (!in.Has(t.length)) return kStatusInvalidGetExpression;
    const uint8_t* raw = in.Bytes(t.length);
    EncodeValue(t.type, t.length, raw, t.alternateSequence ? acsMap : nullptr, t.value);
    switch (t.type) {
      case kTypeInteger:
      case kTypeAutoIncrement:
        t.numeric = true;
        t.isSigned = true;
        t.number = SignedValue(raw, t.length);
        break;
      case kTypeUnsigned:
      case kTypeLogical:
      case kTypeTimeStamp:
        t.numeric = true;
        t.unsignedNumber = ReadUnsigned(raw, t.length);
        break;
      default:
        break;
    }
    request.numericTerms = request.numericTerms && t.numeric;
    request.terms.push_back(std::move(t));
  }
  if (!in.Has(4)) return kStatusInvalidGetExpression;
  request.records = in.U16();
  const uint16_t fieldCount = in.U16();
  if (request.records == 0 || fieldCount == 0) return kStatusInvalidGetExpression;
  const uint32_t maxLength = spec.recordLength + (spec.VariableLength() ? kMaxVariablePart : 0);
  for (uint16_t i = 0; i < fieldCount; ++i) {
    if (!in.Has(4)) return kStatusInvalidGetExpression;
    ExtractField f;
    f.length = in.U16();
    f.offset = in.U16();
    if (f.length == 0 || uint32_t(f.offset) + f.length > maxLength) return kStatusInvalidGetExpression;
    request.recordBytes += f.length;
    request.fields.push_back(f);
  }
  if (request.recordBytes > 0xFFFF) return kStatusInvalidGetExpression;
  const uint64_t reply = 2 + uint64_t(request.records) * (6 + request.recordBytes);
  if (reply > replyCapacity) return kStatusSmallExtendedBuffer;
  return 0;
}

bool MatchesTerms(const ExtendedRequest& request, const uint8_t* record, size_t size,
                  const uint8_t* acsMap) {
  // Called for every row a filtered walk meets: terms that all compare numbers need no scratch
  // for encoded values.
  if (request.numericTerms)
    return Evaluate(request, record, size, [](const FilterTerm& t, const uint8_t* field) { return CompareNumber(t, field); });
  std::string scratch;
  return Evaluate(request, record, size, [&](const FilterTerm& t, const uint8_t* field) {
    return CompareTerm(t, field, acsMap, scratch);
  });
}

}  // namespace recman
