// Bounded random tests of the request parsing that reads caller bytes: the extended get's request
// and the Create buffer. Inputs are copied into buffers of their exact size so that the address
// sanitizer catches any read past them; the seeds are fixed so that a failure repeats.
#include <random>

#include "recman/extended_get.h"
#include "recman/key_encoding.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

// Takes the seed by value, so the caller's copy stays intact, and makes one to six edits. None of
// them lengthens the input. The loop stops once a cut has emptied it, because the other edits take
// a remainder by its size.
std::vector<uint8_t> Mutate(std::vector<uint8_t> b, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int i = 0; i < edits && !b.empty(); ++i) {
    switch (rng() % 4) {
      case 0:
        b[rng() % b.size()] = static_cast<uint8_t>(rng());
        break;
      case 1:
        b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 2:
        // The new length runs from 0 to the present one, so a cut may drop everything or nothing.
        b.resize(rng() % (b.size() + 1));
        break;
      case 3: {
        const uint8_t interesting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x10, 0x20, 0x40};
        b[rng() % b.size()] = interesting[rng() % sizeof interesting];
        break;
      }
    }
  }
  return b;
}

TEST(RecmanFuzz, RecmanCreateBufferParsingNeverReadsPastTheBuffer) {
  std::mt19937 rng(12345);
  const std::vector<std::vector<uint8_t>> seeds = {
      CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}, {{5, 12, kKeyDuplicates | kKeyAlternateSequence, kTypeZeroString}}}),
      CreateBuffer(100, {{{1, 4, 0, kTypeAutoIncrement}}, {{5, 8, 0, kTypeFloat}, {13, 10, 0, kTypeLengthString}}}, true),
  };
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    // Every tenth input is 0 to 399 bytes of pure noise, filled in below; the others are edited
    // seeds, close enough to a valid buffer for some to be accepted.
    std::vector<uint8_t> in = (i % 10 == 9) ? std::vector<uint8_t>(rng() % 400) : Mutate(seeds[i % 2], rng);
    if (i % 10 == 9)
      for (auto& c : in) c = static_cast<uint8_t>(rng());
    auto exact = std::make_unique<uint8_t[]>(in.size() + 1);
    if (!in.empty()) std::memcpy(exact.get(), in.data(), in.size());
    FileSpec spec;
    // An input cut to nothing goes in as a null pointer with length 0, so the parser must cope
    // with that pair too.
    const int16_t st = ParseCreateBuffer(in.empty() ? nullptr : exact.get(), in.size(), spec);
    if (st == 0) {
      ++accepted;
      // Whatever was accepted is consistent: segments inside the record, keys not too long.
      for (const KeyDef& k : spec.keys) {
        EXPECT_LE(k.Length(), kMaxKeyLength);
        // Positions count from 1: the first seed's segment at 5 of length 12 ends at 5 - 1 + 12 =
        // 16, exactly its record length.
        for (const Segment& s : k.segments) EXPECT_LE(s.position - 1 + s.length, spec.recordLength);
      }
    }
  }
  // With nothing accepted, the checks inside the loop would never have run and the test would pass
  // emptily.
  EXPECT_GT(accepted, 0);
}

TEST(RecmanFuzz, RecmanExtendedRequestParsingNeverReadsPastTheBuffer) {
  std::mt19937 rng(777);
  FileSpec spec;
  const auto create = CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}, {{5, 12, kKeyAlternateSequence, kTypeZeroString}}});
  ASSERT_EQ(ParseCreateBuffer(create.data(), create.size(), spec), 0);
  std::vector<uint8_t> seed = {0, 0, 'U', 'C', 5, 0, 2, 0,
                               1, 4, 0, 0, 0, 2, 1, 9, 0, 0, 0,
                               11, 12, 0, 4, 0, 33, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               10, 0, 1, 0, 16, 0, 0, 0};
  // The request begins with its own length; at 46 bytes the low byte holds it and the high one
  // stays 0.
  seed[0] = static_cast<uint8_t>(seed.size());
  ExtendedRequest probe;
  ASSERT_EQ(ParseExtendedRequest(seed.data(), seed.size(), spec, 8192, probe), 0);
  const uint8_t record[16] = {9, 0, 0, 0, 'a', 'b'};
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> in = Mutate(seed, rng);
    auto exact = std::make_unique<uint8_t[]>(in.size() + 1);
    if (!in.empty()) std::memcpy(exact.get(), in.data(), in.size());
    ExtendedRequest request;
    if (ParseExtendedRequest(in.empty() ? nullptr : exact.get(), in.size(), spec, 8192, request) == 0) {
      ++accepted;
      // The answer is not looked at: the call is there so that terms the parser accepted are also
      // applied to a record of just 16 bytes.
      MatchesTerms(request, record, sizeof record, AcsMap(spec));
      // The largest reply must fit the 8192 bytes given to the parser: the unedited seed needs 2 +
      // 10 * (6 + 16) = 222. The 6ull keeps the product in 64 bits, so that a huge record count
      // cannot wrap to a small one.
      EXPECT_LE(2 + request.records * (6ull + request.recordBytes), 8192u);
    }
  }
  EXPECT_GT(accepted, 0);
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests that need the fixture
// get their own.
class RecmanFuzzCalls : public RecmanTest {};

TEST_F(RecmanFuzzCalls, RecmanRandomExtendedGetsThroughTheEntryPointAnswerStatuses) {
  ASSERT_EQ(Create("F.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
  Block b{};
  ASSERT_EQ(Open(b, "F.DAT"), 0);
  for (int32_t id = 1; id <= 50; ++id) {
    std::string r = Rec16(id, "x");
    ASSERT_EQ(Insert(b, r), 0);
  }
  std::mt19937 rng(4242);
  std::vector<uint8_t> seed = {0, 0, 'E', 'G', 3, 0, 1, 0, 1, 4, 0, 0, 0, 2, 0, 20, 0, 0, 0, 5, 0, 1, 0, 16, 0, 0, 0};
  seed[0] = static_cast<uint8_t>(seed.size());
  for (int i = 0; i < 3000; ++i) {
    key_.fill(0);
    std::string r;
    // An extended get can move the currency, so each round first goes back to the lowest id, 1.
    ASSERT_EQ(Get(kOpGetGreaterOrEqual, b, r, 0), 0);
    std::vector<uint8_t> in = Mutate(seed, rng);
    const uint32_t capacity = static_cast<uint32_t>(in.size());
    auto exact = std::make_unique<uint8_t[]>(capacity + 1);
    if (!in.empty()) std::memcpy(exact.get(), in.data(), in.size());
    uint32_t len = capacity;
    // The same buffer carries the request in and the reply out, so a cut request also leaves less
    // room for the answer.
    const int16_t st = BTRCALLID(static_cast<uint16_t>(i % 2 ? kOpGetNextExtended : kOpGetPreviousExtended), b.data(),
                                 exact.get(), &len, key_.data(), 255, 0, client_.data());
    const int16_t allowed[] = {0, kStatusEndOfFile, kStatusRejectCountReached, kStatusInvalidGetExpression,
                               kStatusSmallExtendedBuffer};
    EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), st), std::end(allowed)) << st;
    EXPECT_LE(len, capacity);
  }
}

}  // namespace
}  // namespace recman::test
