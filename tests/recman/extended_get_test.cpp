// The extended get: request parsing, filter terms and their connectors, reject counts, the reply
// layout and where the handle stands afterwards.
#include "recman/extended_get.h"

#include <algorithm>

#include "recman/key_encoding.h"
#include "recman/record_file.h"

#include "recman_fixture.h"

namespace recman::test {
namespace {

// One filter term as a test states it; Request writes the members in the order they stand here,
// with the value's bytes last. Offsets count from 0, unlike the key positions in CreateBuffer: the
// field at offset 4 is the key segment at position 5.
struct Term {
  uint8_t type;
  uint16_t length;
  uint16_t offset;
  // 1 equal, 2 greater, 3 less, 4 not equal, 5 greater or equal, 6 less or equal. Adding 32
  // compares through the file's alternate sequence, so 1 + 32 finds "odd" for "ODD".
  uint8_t comparison;
  // 1 is AND and 2 is OR with what follows. The last term must carry 0, or the request is refused.
  uint8_t connector;
  // Request copies these bytes as they are and does not check them against length, so a
  // well-formed term needs exactly length bytes here, zero padding included.
  std::string value;
};

// The explicit count of 4 keeps the zero bytes: 15 becomes 0F 00 00 00 on a little-endian machine,
// where a C string constructor would stop after the first byte.
std::string I32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

// Builds a request: "UC"/"EG", reject bound, terms, record count, fields (length, offset).
std::vector<uint8_t> Request(const char* mark, uint16_t reject, const std::vector<Term>& terms, uint16_t records,
                             const std::vector<std::pair<uint16_t, uint16_t>>& fields) {
  // The reply comes back in this same buffer, so it is sized for the reply rather than for the
  // request. Writing starts at 2 because the first two bytes hold the total length, known only at
  // the end.
  std::vector<uint8_t> b(8192, 0);
  size_t at = 2;
  auto u8 = [&](uint8_t v) { b[at++] = v; };
  // Low byte first: 300 goes out as 2C 01.
  auto u16 = [&](uint16_t v) {
    b[at++] = static_cast<uint8_t>(v);
    b[at++] = static_cast<uint8_t>(v >> 8);
  };
  u8(mark[0]);
  u8(mark[1]);
  u16(reject);
  u16(static_cast<uint16_t>(terms.size()));
  for (const Term& t : terms) {
    u8(t.type);
    u16(t.length);
    u16(t.offset);
    u8(t.comparison);
    u8(t.connector);
    // No separate length precedes the value. A value of another size than t.length would shift
    // everything after it, the next term or the record count.
    for (char c : t.value) u8(static_cast<uint8_t>(c));
  }
  u16(records);
  u16(static_cast<uint16_t>(fields.size()));
  for (auto [len, off] : fields) {
    u16(len);
    u16(off);
  }
  // The total counts its own two bytes. Without terms and with one field it is 16: length, mark,
  // reject bound and term count take 8, record count and field count 4, the field 4.
  b[0] = static_cast<uint8_t>(at);
  b[1] = static_cast<uint8_t>(at >> 8);
  return b;
}

// A decoded reply. The three vectors run in parallel, one entry per returned record, and stay
// empty when the status carries no reply.
struct Reply {
  int16_t status;
  std::vector<int32_t> ids;
  std::vector<uint16_t> lengths;
  std::vector<uint32_t> positions;
};

// Fixture with twenty 16-byte records, ids 1 to 20, on a unique id key and on a name key with
// duplicates that is ordered through the alternate sequence. Tests place the handle with GoTo and
// then run extended gets through Ext.
class RecmanExtended : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("E.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}},
                                                 {{5, 12, kKeyDuplicates | kKeyAlternateSequence, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(block_, "E.DAT"), 0);
    for (int32_t id = 1; id <= 20; ++id) {
      // The two names differ in case as well as in letters, so a term on "ODD" can match the odd
      // ids only if the comparison goes through the sequence.
      std::string r = Rec16(id, id % 2 ? "odd" : "EVEN");
      ASSERT_EQ(Insert(block_, r), 0);
    }
  }
  // Makes the record current by way of key 0. The key buffer is cleared first because earlier
  // calls leave their key values in it.
  void GoTo(int32_t id) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    ASSERT_EQ(Get(kOpGetEqual, block_, r, 0), 0);
  }
  // Runs an extended get and decodes its reply. The request is taken by value since the call
  // overwrites it with the reply, which leaves a caller's request usable for another call.
  Reply Ext(uint16_t op, std::vector<uint8_t> request, int8_t key = 0, uint32_t capacity = 8192) {
    uint32_t len = capacity;
    Reply out;
    out.status = Call(op, block_, request.data(), len, key_.data(), key);
    // End of file and a reached reject count still deliver the records found so far, so they are
    // decoded like status 0. After another status the buffer holds no reply to decode.
    if (out.status != 0 && out.status != kStatusEndOfFile && out.status != kStatusRejectCountReached) return out;
    const uint16_t n = static_cast<uint16_t>(request[0] | (request[1] << 8));
    size_t at = 2;
    for (uint16_t i = 0; i < n; ++i) {
      const uint16_t l = static_cast<uint16_t>(request[at] | (request[at + 1] << 8));
      uint32_t pos;
      std::memcpy(&pos, &request[at + 2], 4);
      int32_t id = 0;
      // The id is meaningful only if the first requested field starts at offset 0 and covers 4
      // bytes; an extract shorter than that is reported as id 0.
      if (l >= 4) std::memcpy(&id, &request[at + 6], 4);
      out.lengths.push_back(l);
      out.positions.push_back(pos);
      out.ids.push_back(id);
      // Each record is a 2-byte length, a 4-byte position and then its data.
      at += 6 + l;
    }
    // The returned length must end exactly where the last record does. Three whole records give 2
    // + 3 * (6 + 16) = 68.
    EXPECT_EQ(len, at);
    return out;
  }
  Block block_{};
};

TEST_F(RecmanExtended, RecmanUseCurrentStartsWithTheCurrentRecordAndCurrencyFollows) {
  // "UC" counts the current record as the first candidate and "EG" starts with its neighbour, so a
  // scan can begin with one and go on with the other without a gap or a repeat.
  GoTo(10);
  Reply r = Ext(kOpGetNextExtended, Request("UC", 0, {}, 3, {{16, 0}}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.ids, (std::vector<int32_t>{10, 11, 12}));
  r = Ext(kOpGetNextExtended, Request("EG", 0, {}, 3, {{16, 0}}));
  EXPECT_EQ(r.ids, (std::vector<int32_t>{13, 14, 15}));
  // The handle stands on the last record examined.
  std::string rec;
  ASSERT_EQ(Get(kOpGetNext, block_, rec, 0), 0);
  EXPECT_EQ(IdOf(rec), 16);
  // Get Next has just moved the handle to 16, so the backward scan begins at 15.
  r = Ext(kOpGetPreviousExtended, Request("EG", 0, {}, 4, {{16, 0}}));
  EXPECT_EQ(r.ids, (std::vector<int32_t>{15, 14, 13, 12}));
  // To the end of the file: 9 with what was found.
  GoTo(18);
  r = Ext(kOpGetNextExtended, Request("UC", 0, {}, 10, {{16, 0}}));
  EXPECT_EQ(r.status, kStatusEndOfFile);
  EXPECT_EQ(r.ids, (std::vector<int32_t>{18, 19, 20}));
}

TEST_F(RecmanExtended, RecmanRejectCountStopsTheScanWhereItStood) {
  // A scan stops at the reject that reaches the bound and the handle stays on that record. The
  // following "EG" call therefore takes up at 6, and the one after it at 11.
  GoTo(1);
  // id > 15 with at most 5 rejects: records 1..5 fail, status 60, nothing returned.
  Reply r = Ext(kOpGetNextExtended, Request("UC", 5, {{kTypeInteger, 4, 0, 2, 0, I32(15)}}, 10, {{16, 0}}));
  EXPECT_EQ(r.status, kStatusRejectCountReached);
  EXPECT_TRUE(r.ids.empty());
  r = Ext(kOpGetNextExtended, Request("EG", 5, {{kTypeInteger, 4, 0, 2, 0, I32(15)}}, 10, {{16, 0}}));
  EXPECT_EQ(r.status, kStatusRejectCountReached);  // 6..10
  // Records 11 to 15 are five rejects, far below 50, so this call gets through to the matches and
  // the end of the file.
  r = Ext(kOpGetNextExtended, Request("EG", 50, {{kTypeInteger, 4, 0, 2, 0, I32(15)}}, 10, {{16, 0}}));
  EXPECT_EQ(r.status, kStatusEndOfFile);
  EXPECT_EQ(r.ids, (std::vector<int32_t>{16, 17, 18, 19, 20}));
  // Records found before the bound are returned with 60.
  GoTo(1);
  // Ids 1 and 2 pass id < 3; then 3, 4 and 5 are the three rejects that end the scan. The single
  // 4-byte field returns just the id.
  r = Ext(kOpGetNextExtended, Request("UC", 3, {{kTypeInteger, 4, 0, 3, 0, I32(3)}}, 10, {{4, 0}}));
  EXPECT_EQ(r.status, kStatusRejectCountReached);
  EXPECT_EQ(r.ids, (std::vector<int32_t>{1, 2}));
}

// A connector joins its term to the whole rest of the chain, so the grouping is from the right.
// The first case shows it: grouped the other way, (odd AND above 10) OR below 5 would also return
// 2 and 4.
TEST_F(RecmanExtended, RecmanConnectorsEvaluateLeftToRight) {
  const Term idAbove10{kTypeInteger, 4, 0, 2, 0, I32(10)};
  const Term idBelow5{kTypeInteger, 4, 0, 3, 0, I32(5)};
  // The value is 3 letters and 9 zero bytes, which fills the 12-byte field.
  const Term isOdd{kTypeZeroString, 12, 4, 1 + 32, 0, std::string("ODD") + std::string(9, '\0')};
  // The term is taken by value, so the shared terms keep connector 0 and can still stand last in
  // another chain.
  auto with = [](Term t, uint8_t connector) {
    t.connector = connector;
    return t;
  };
  struct Case {
    const char* what;
    std::vector<Term> terms;
    std::vector<int32_t> ids;
  };
  const Case cases[] = {
      // A AND B OR C is A AND (B OR C).
      {"odd AND (above 10 OR below 5)", {with(isOdd, 1), with(idAbove10, 2), idBelow5}, {1, 3, 11, 13, 15, 17, 19}},
      {"above 10 OR (below 5 AND odd)", {with(idAbove10, 2), with(idBelow5, 1), isOdd},
       {1, 3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"below 5 AND above 10", {with(idBelow5, 1), idAbove10}, {}},
      {"case folded through the sequence", {isOdd}, {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
  };
  for (const Case& c : cases) {
    GoTo(1);
    // The bound of 100 and the count of 50 are both above the 20 records, so the scan can end only
    // at the end of the file.
    Reply r = Ext(kOpGetNextExtended, Request("UC", 100, c.terms, 50, {{16, 0}}));
    EXPECT_EQ(r.status, kStatusEndOfFile) << c.what;
    EXPECT_EQ(r.ids, c.ids) << c.what;
  }
}

// Numeric terms of every width, signed and unsigned, around the sign bit and the extremes: each
// comparison's verdict is the one the integers themselves give.
TEST(RecmanExtendedTerms, RecmanNumericTermsCompareAsTheIntegersAtEveryWidth) {
  FileSpec spec;
  // The parser checks terms and fields against the record length, so the spec needs one even
  // though no file is opened.
  spec.recordLength = 16;
  struct Width {
    uint8_t type;
    uint16_t length;
  };
  const Width widths[] = {{kTypeInteger, 1}, {kTypeInteger, 2}, {kTypeInteger, 4}, {kTypeInteger, 8},
                          {kTypeUnsigned, 1}, {kTypeUnsigned, 2}, {kTypeUnsigned, 4}, {kTypeUnsigned, 8},
                          {kTypeAutoIncrement, 4}, {kTypeTimeStamp, 8}, {kTypeLogical, 1}};
  // Samples wider than the field are cut to its low bytes, so a narrow width sees them as other
  // numbers: at one byte 256 becomes 0 and -129 becomes 127.
  const int64_t samples[] = {0, 1, -1, 2, 127, 128, -128, -129, 255, 256, 32767, -32768, 65535,
                             INT32_MAX, INT32_MIN, int64_t(UINT32_MAX), INT64_MAX, INT64_MIN};
  for (const Width& w : widths) {
    const bool isSigned = w.type == kTypeInteger || w.type == kTypeAutoIncrement;
    const int bits = 8 * w.length;
    // The value a field of this width and type holds for the sample's low bytes.
    auto held = [&](int64_t v, int64_t& asSigned, uint64_t& asUnsigned) {
      // Shifting a 64-bit value by 64 is undefined in C++, so the full width gets its mask
      // separately.
      const uint64_t mask = bits == 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
      asUnsigned = uint64_t(v) & mask;
      // Sign extension by hand: if the field's top bit is set, the bits above it are filled with
      // ones. At 8 bits, 128 is held as 0x80, which is -128 signed and 128 unsigned.
      asSigned = bits < 64 && (asUnsigned >> (bits - 1)) ? int64_t(asUnsigned | ~mask) : int64_t(asUnsigned);
    };
    for (int64_t value : samples) {
      for (uint8_t op = 1; op <= 6; ++op) {
        // The field sits at offset 3, so the wider integers are not aligned in the record and a
        // comparison has to cope with that.
        const std::vector<uint8_t> request =
            Request("EG", 5, {{w.type, w.length, 3, op, 0, std::string(reinterpret_cast<const char*>(&value), w.length)}},
                    1, {{16, 0}});
        ExtendedRequest parsed;
        ASSERT_EQ(ParseExtendedRequest(request.data(), request.size(), spec, 8192, parsed), 0);
        int64_t valueSigned;
        uint64_t valueUnsigned;
        held(value, valueSigned, valueUnsigned);
        for (int64_t field : samples) {
          uint8_t record[16] = {};
          std::memcpy(record + 3, &field, w.length);
          int64_t fieldSigned;
          uint64_t fieldUnsigned;
          held(field, fieldSigned, fieldUnsigned);
          // Gives -1, 0 or 1 without subtracting the values, which could overflow between
          // INT64_MIN and INT64_MAX.
          const int c = isSigned ? (fieldSigned > valueSigned) - (fieldSigned < valueSigned)
                                 : (fieldUnsigned > valueUnsigned) - (fieldUnsigned < valueUnsigned);
          const bool expected = op == 1 ? c == 0 : op == 2 ? c > 0 : op == 3 ? c < 0 : op == 4 ? c != 0
                                : op == 5 ? c >= 0 : c <= 0;
          EXPECT_EQ(MatchesTerms(parsed, record, sizeof record, nullptr), expected)
              << "type " << int(w.type) << " width " << w.length << " op " << int(op) << " field " << field
              << " value " << value;
        }
        // A record too short for the field never passes.
        uint8_t shortRecord[3] = {};
        // The field would begin at byte 3, just past these three bytes. This holds for not equal
        // too: a missing field is not taken as a different value.
        EXPECT_FALSE(MatchesTerms(parsed, shortRecord, sizeof shortRecord, nullptr));
      }
    }
  }
}

// A filtered walk run to the key's end reads the last row its filter met again, in either form:
// begun in a kept snapshot its filter gets the rows' data alone and the key's last row is read in
// that snapshot; begun while another walk holds the snapshot and none is kept, the filter notes
// each row's position. Both keys, both directions.
TEST_F(RecmanExtended, RecmanAFilteredWalkReadsTheLastRowItMetAgainInEitherForm) {
  // Passes 1, 3, 5 and 7. In three of the four walks the last row met is one it refuses: 20 on key
  // 0 forward, 19 on key 1 forward and 2 on key 1 backward. The last row met is thus not simply
  // the last row returned.
  struct SmallOdd : RowFilter {
    bool Pass(const uint8_t* data, size_t) override {
      int32_t id;
      std::memcpy(&id, data, 4);
      return id % 2 == 1 && id < 8;
    }
  };
  std::unique_ptr<RecordFile> file;
  ASSERT_EQ(RecordFile::Open(PathOf("E.DAT"), file), 0);
  auto idOf = [](const uint8_t* data) {
    int32_t id;
    std::memcpy(&id, data, 4);
    return id;
  };
  for (bool kept : {true, false}) {
    for (int key : {0, 1}) {
      for (bool forward : {true, false}) {
        const std::string where = std::string(kept ? "kept" : "positions") + " key " + std::to_string(key) +
                                  (forward ? " forward" : " backward");
        // The key's last row in the walk's direction, and the rows the filter passes, by a plain walk.
        KeyCursor plain(*file);
        KeyRow row;
        // Sorts after the keys of this file, so a backward walk from it starts at the key's last
        // row, as a forward walk from the empty string starts at the first.
        const std::string far(30, '\xFF');
        std::vector<int32_t> passing;
        int32_t lastId = 0;
        uint32_t lastPosition = 0;
        for (int16_t st = plain.Start(key, forward ? Seek::kGreaterOrEqual : Seek::kLessOrEqual,
                                      forward ? std::string() : far, row);
             st == 0; st = plain.Step(row)) {
          lastId = idOf(row.data);
          lastPosition = row.position;
          if (lastId % 2 == 1 && lastId < 8) passing.push_back(lastId);
        }
        // A walk that found nothing would leave 0 here, which is also what MetPosition gives in
        // the kept form, and the checks below would lose their meaning.
        ASSERT_NE(lastPosition, 0u) << where;
        // Another walk live while no snapshot is kept: the filtered walk cannot keep one of its own.
        KeyCursor other(*file);
        if (!kept) {
          ASSERT_EQ(other.Start(0, Seek::kGreaterOrEqual, "", row), 0) << where;
          file->EndKeptSnapshot();
        }
        KeyCursor cursor(*file);
        SmallOdd filter;
        std::vector<int32_t> ids;
        int16_t st = cursor.StartFiltered(key, forward ? Seek::kGreater : Seek::kLess, forward ? std::string() : far,
                                          filter, row);
        // The walk has to be run to its end: ReadLastMet below is compared with the key's last
        // row, not with the last one passed.
        for (; st == 0; st = cursor.Step(row)) ids.push_back(idOf(row.data));
        EXPECT_EQ(st, kStatusEndOfFile) << where;
        EXPECT_EQ(ids, passing) << where;
        EXPECT_EQ(file->SnapshotKept(), kept) << where;
        EXPECT_EQ(cursor.MetPosition(), kept ? 0u : lastPosition) << where;
        uint32_t position = 0;
        std::string image;
        // The caller gets the same position and image in both forms, although only one of them
        // noted a position during the walk.
        ASSERT_EQ(cursor.ReadLastMet(key, forward, position, image), 0) << where;
        EXPECT_EQ(position, lastPosition) << where;
        EXPECT_EQ(idOf(reinterpret_cast<const uint8_t*>(image.data())), lastId) << where;
      }
    }
  }
}

TEST_F(RecmanExtended, RecmanReplyCarriesLengthPositionAndRequestedFields) {
  GoTo(4);
  const uint32_t pos4 = Position(block_);
  // The name is asked for before the id, so the reply shows that fields follow the order of the
  // request and not that of the record.
  std::vector<uint8_t> req = Request("UC", 0, {}, 2, {{4, 4}, {2, 0}});
  uint32_t len = 8192;
  ASSERT_EQ(Call(kOpGetNextExtended, block_, req.data(), len, key_.data(), 0), 0);
  // The count, then two records of a 6-byte header and 4 + 2 bytes of data: 26.
  EXPECT_EQ(len, 2u + 2 * (6 + 6));
  EXPECT_EQ(req[0], 2);
  EXPECT_EQ(req[2], 6);  // length of record 0's data
  uint32_t pos;
  // The count takes bytes 0 and 1 and the length 2 and 3, so the position starts at 4 and the data
  // at 8.
  std::memcpy(&pos, &req[4], 4);
  EXPECT_EQ(pos, pos4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&req[8]), 4), "EVEN");
  EXPECT_EQ(req[12], 4);  // low bytes of id 4 follow the name
}

TEST_F(RecmanExtended, RecmanAnExtendedGetOnAnotherKeyWalksThatKeysOrderFromTheCurrentRecord) {
  // Key 1: the even ids ("EVEN" sorts before "odd" without regard to case), then the odd ones.
  std::vector<int32_t> byName;
  for (int32_t first : {2, 1})
    for (int32_t id = first; id <= 20; id += 2) byName.push_back(id);
  struct Case {
    const char* what;
    bool forward;
    bool useCurrent;
    bool filtered;       // a term (id > 4), which runs inside the storage outside a transaction
    bool inTransaction;  // the client's transaction wrote the file: its merged view is walked
  };
  const Case cases[] = {
      {"forward", true, false, false, false},
      {"forward from the current record", true, true, false, false},
      {"backward", false, false, false, false},
      {"forward, filtered", true, false, true, false},
      {"backward from the current record, filtered", false, true, true, false},
      {"forward, in a transaction", true, false, false, true},
      {"backward, filtered, in a transaction", false, false, true, true},
  };
  // Ten even ids come first, then 1, 3 and 5, so 7 stands at index 13. Its neighbours on this key
  // are 5 and 9, not 6 and 8 as on key 0.
  const auto at = std::find(byName.begin(), byName.end(), 7) - byName.begin();
  for (const Case& c : cases) {
    if (c.inTransaction) {
      uint32_t none = 0;
      ASSERT_EQ(Call(kOpBeginTransaction, block_, nullptr, none, key_.data(), 0), 0) << c.what;
      GoTo(20);
      // Record 20 is rewritten with the content it already has. The transaction has then written
      // the file, while the expected order stays the same.
      std::string r = Rec16(20, "EVEN");
      uint32_t len = 16;
      ASSERT_EQ(Call(kOpUpdate, block_, r.data(), len, key_.data(), 0), 0) << c.what;
    }
    // This must follow the update, which needed record 20 as the current one.
    GoTo(7);  // reached on key 0
    std::vector<int32_t> expected;
    if (c.forward) {
      for (auto i = at + (c.useCurrent ? 0 : 1); i < static_cast<long>(byName.size()); ++i) expected.push_back(byName[i]);
    } else {
      for (auto i = at - (c.useCurrent ? 0 : 1); i >= 0; --i) expected.push_back(byName[i]);
    }
    std::vector<Term> terms;
    if (c.filtered) {
      terms.push_back({kTypeInteger, 4, 0, 2, 0, I32(4)});
      // The same condition as the term, applied to the plain list. Backward from the current
      // record it leaves 7, 5 and then 20 down to 6.
      std::erase_if(expected, [](int32_t id) { return id <= 4; });
    }
    // The handle was placed on key 0 but the call names key 1. A reject bound of 0 does not stop
    // at the first reject: the filtered backward walks pass over 3 and 1 and still reach 20 and
    // the end of the file.
    const Reply r = Ext(c.forward ? kOpGetNextExtended : kOpGetPreviousExtended,
                        Request(c.useCurrent ? "UC" : "EG", 0, terms, 30, {{16, 0}}), 1);
    EXPECT_EQ(r.status, kStatusEndOfFile) << c.what;
    EXPECT_EQ(r.ids, expected) << c.what;
    if (c.inTransaction) {
      uint32_t none = 0;
      // Ends the transaction so that the next case starts without one.
      ASSERT_EQ(Call(kOpAbortTransaction, block_, nullptr, none, key_.data(), 0), 0) << c.what;
    }
  }
}

TEST_F(RecmanExtended, RecmanMalformedRequestsAnswerAndMoveNothing) {
  GoTo(7);
  struct Case {
    const char* what;
    std::vector<uint8_t> request;
    uint32_t capacity;
    int16_t status;
  };
  auto lying = Request("UC", 0, {}, 1, {{16, 0}});
  lying[0] = 0xFF;
  lying[1] = 0x7F;  // longer than the buffer
  // Against the 16-byte record, the term ends at 14 + 4 = 18 and the field at 20. A thousand whole
  // records would need 2 + 1000 * 22 = 22002 bytes, which is a valid request with too small a
  // buffer and so has a status of its own.
  const Case cases[] = {
      {"bad mark", Request("XX", 0, {}, 1, {{16, 0}}), 8192, kStatusInvalidGetExpression},
      {"unknown comparison", Request("UC", 0, {{kTypeInteger, 4, 0, 9, 0, I32(1)}}, 1, {{16, 0}}), 8192,
       kStatusInvalidGetExpression},
      {"term past the record", Request("UC", 0, {{kTypeInteger, 4, 14, 1, 0, I32(1)}}, 1, {{16, 0}}), 8192,
       kStatusInvalidGetExpression},
      {"last connector not 0", Request("UC", 0, {{kTypeInteger, 4, 0, 1, 1, I32(1)}}, 1, {{16, 0}}), 8192,
       kStatusInvalidGetExpression},
      {"field past the record", Request("UC", 0, {}, 1, {{20, 0}}), 8192, kStatusInvalidGetExpression},
      {"no records asked", Request("UC", 0, {}, 0, {{16, 0}}), 8192, kStatusInvalidGetExpression},
      {"length beyond the buffer", lying, 8192, kStatusInvalidGetExpression},
      {"reply cannot fit", Request("UC", 0, {}, 1000, {{16, 0}}), 8192, kStatusSmallExtendedBuffer},
      {"integer of 3 bytes", Request("UC", 0, {{kTypeInteger, 3, 0, 1, 0, "abc"}}, 1, {{16, 0}}), 8192,
       kStatusInvalidGetExpression},
  };
  for (const Case& c : cases) {
    Reply r = Ext(kOpGetNextExtended, c.request, 0, c.capacity);
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  EXPECT_EQ(Position(block_), Position(block_));
  std::string rec;
  // Record 8 follows only if the handle still stands on 7 after the refused calls.
  ASSERT_EQ(Get(kOpGetNext, block_, rec, 0), 0);
  EXPECT_EQ(IdOf(rec), 8);
}

TEST_F(RecmanTest, RecmanExtendedGetReturnsVariableLengthRecordsAtTheirLength) {
  ASSERT_EQ(Create("V.DAT", CreateBuffer(8, {{{1, 4, 0, kTypeInteger}}}, true)), 0);
  Block b{};
  ASSERT_EQ(Open(b, "V.DAT"), 0);
  // 8 fixed bytes and 300 variable ones, 308 in all; the id then replaces the first four.
  std::string r(8 + 300, 'v');
  int32_t id = 1;
  std::memcpy(r.data(), &id, 4);
  ASSERT_EQ(Insert(b, r), 0);
  // The insert left the new record current, so "UC" needs no positioning. The field asks for 2008
  // bytes, more than the record has, and the reply is cut to the 308 that exist.
  std::vector<uint8_t> req = Request("UC", 0, {}, 1, {{8 + 2000, 0}});
  uint32_t len = 8192;
  ASSERT_EQ(Call(kOpGetNextExtended, b, req.data(), len, key_.data(), 0), 0);
  EXPECT_EQ(req[0], 1);
  EXPECT_EQ(req[2] | (req[3] << 8), 308);
  EXPECT_EQ(len, 2u + 6 + 308);
}

// The filter runs inside SQLite on a walk outside a transaction, and in the process on the merged
// view of a transaction that wrote the file: on a table of filters over every field type and
// comparison, chains and the extremes, both answer exactly the records the terms pass, in key
// order, walked in pieces through reject bounds, on either key and in either direction; and the
// handle ends on the last record met.
TEST_F(RecmanTest, RecmanExtendedFilterInsideTheStorageAgreesWithTheTermsOnEveryType) {
  // Record: id int32 @0, int16 @4, uint16 @6, float64 @8, string(8) @16, zstring(8) under the
  // case-folding sequence @24, logical @32, time stamp @33; key 1 the zstring (duplicates).
  constexpr uint16_t kLength = 41;
  // The last field starts at 33 and takes 8 bytes, hence the record length of 41.
  ASSERT_EQ(Create("F.DAT", CreateBuffer(kLength, {{{1, 4, 0, kTypeInteger}},
                                                    {{25, 8, kKeyDuplicates | kKeyAlternateSequence, kTypeZeroString}}})),
            0);
  Block b{};
  ASSERT_EQ(Open(b, "F.DAT"), 0);
  const char* const strings[] = {"alpha", "beta", "gamma", "delta", "eps"};
  // "abc" and "Abc" are equal through the sequence but differ as bytes, so the two kinds of string
  // term give different answers.
  const char* const zstrings[] = {"abc", "ABD", "aa", "Abc"};
  auto bytes = [](const auto& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
  auto padded = [](const char* t, size_t n) {
    std::string v(t);
    v.resize(n, '\0');
    return v;
  };
  for (int32_t i = 1; i <= 60; ++i) {
    std::string r(kLength, '\0');
    // The moduli keep the fields out of step with one another and make each value recur: this one
    // runs from -3 to 3, the unsigned one stays below 50, the float runs from -2.5 to 2.5 and the
    // stamp up to 8000.
    const int16_t small = static_cast<int16_t>(i % 7 - 3);
    const uint16_t unsignedValue = static_cast<uint16_t>(i * 37 % 50);
    const double real = (i % 11 - 5) * 0.5;
    const uint8_t logical = static_cast<uint8_t>(i % 2);
    const uint64_t stamp = uint64_t(i % 9) * 1000;
    std::memcpy(&r[0], &i, 4);
    // memcpy throughout, since the record is packed: the time stamp at offset 33 is not aligned
    // for a 64-bit store.
    std::memcpy(&r[4], &small, 2);
    std::memcpy(&r[6], &unsignedValue, 2);
    std::memcpy(&r[8], &real, 8);
    r.replace(16, 8, padded(strings[i % 5], 8));
    r.replace(24, 8, padded(zstrings[i % 4], 8));
    r[32] = static_cast<char>(logical);
    std::memcpy(&r[33], &stamp, 8);
    ASSERT_EQ(Insert(b, r), 0);
  }
  // The operands are values that occur in the data, so equal and not equal both select something.
  // For instance 37 * i % 50 is 20 for ids 10 and 60. The float steps by 0.5, which is exact in
  // binary, so testing it for equality is sound.
  const int16_t minusOne = -1;
  const uint16_t u20 = 20;
  const double half = 0.5;
  const uint8_t yes = 1;
  const uint64_t stamp4 = 4000;
  // The connector defaults to 0, so a lone term or the last of a chain needs no mention of it.
  auto term = [&](uint8_t type, uint16_t length, uint16_t offset, uint8_t comparison, std::string value,
                  uint8_t connector = 0) { return Term{type, length, offset, comparison, connector, std::move(value)}; };
  struct Case {
    const char* what;
    std::vector<Term> terms;
  };
  std::vector<Case> cases;
  for (uint8_t op = 1; op <= 6; ++op) {
    cases.push_back({"int32", {term(kTypeInteger, 4, 0, op, I32(30))}});
    cases.push_back({"int16", {term(kTypeInteger, 2, 4, op, bytes(minusOne))}});
    cases.push_back({"uint16", {term(kTypeUnsigned, 2, 6, op, bytes(u20))}});
    cases.push_back({"float64", {term(kTypeFloat, 8, 8, op, bytes(half))}});
    cases.push_back({"string", {term(kTypeString, 8, 16, op, padded("delta", 8))}});
    // Through the sequence "ABC" equals both "abc" and "Abc"; the bytewise case below finds "abc"
    // alone.
    cases.push_back({"zstring by sequence", {term(kTypeZeroString, 8, 24, op + 32, padded("ABC", 8))}});
    cases.push_back({"zstring by bytes", {term(kTypeZeroString, 8, 24, op, padded("abc", 8))}});
    cases.push_back({"logical", {term(kTypeLogical, 1, 32, op, bytes(yes))}});
    cases.push_back({"time stamp", {term(kTypeTimeStamp, 8, 33, op, bytes(stamp4))}});
  }
  // Ids 10 to 40 with the logical set, which means the odd ones from 11 to 39.
  cases.push_back({"AND chain", {term(kTypeInteger, 4, 0, 5, I32(10), 1), term(kTypeInteger, 4, 0, 6, I32(40), 1),
                                 term(kTypeLogical, 1, 32, 1, bytes(yes))}});
  cases.push_back({"OR chain", {term(kTypeString, 8, 16, 1, padded("beta", 8), 2),
                                term(kTypeInteger, 2, 4, 1, bytes(minusOne), 2), term(kTypeFloat, 8, 8, 3, bytes(half))}});
  // Grouped from the right: logical AND (id < 8 OR id > 52) gives 1, 3, 5, 7, 53, 55, 57 and 59.
  // The other grouping would let in even ids such as 54.
  cases.push_back({"AND then OR", {term(kTypeLogical, 1, 32, 1, bytes(yes), 1), term(kTypeInteger, 4, 0, 3, I32(8), 2),
                                   term(kTypeInteger, 4, 0, 2, I32(52))}});
  // Sixty rejects in a row, so the walk has to be taken up again after one reject bound after
  // another. The next case is the opposite, with replies limited by the record count of 7.
  cases.push_back({"no match", {term(kTypeInteger, 4, 0, 2, I32(1000))}});
  cases.push_back({"all match", {term(kTypeInteger, 4, 0, 4, I32(1000))}});

  std::unique_ptr<RecordFile> file;
  ASSERT_EQ(RecordFile::Open(PathOf("F.DAT"), file), 0);
  // A copy, so it outlives the file object released on the next line.
  const FileSpec fileSpec = file->Spec();
  file.reset();
  // Every record in the order of a key, by Get First/Last and Next/Previous.
  auto walk = [&](int8_t key, bool forward) {
    std::vector<std::string> records;
    std::string r;
    for (int16_t st = Get(forward ? kOpGetFirst : kOpGetLast, b, r, key); st == 0;
         st = Get(forward ? kOpGetNext : kOpGetPrevious, b, r, key))
      records.push_back(r);
    return records;
  };
  // Collects the ids of a whole filtered walk in pieces. Get First or Last makes the end record
  // current, "UC" includes it, and each later "EG" goes on from where the last call left the
  // handle.
  auto extended = [&](int8_t key, bool forward, const std::vector<Term>& terms, std::vector<int32_t>& ids) {
    std::string r;
    if (Get(forward ? kOpGetFirst : kOpGetLast, b, r, key) != 0) return int16_t(-1);
    const uint16_t op = forward ? kOpGetNextExtended : kOpGetPreviousExtended;
    for (const char* mark = "UC";; mark = "EG") {
      // At most 5 rejects or 7 records a call, so 60 records take several calls and both kinds of
      // interruption occur.
      std::vector<uint8_t> request = Request(mark, 5, terms, 7, {{kLength, 0}});
      uint32_t len = 8192;
      const int16_t st = Call(op, b, request.data(), len, key_.data(), key);
      if (st != 0 && st != kStatusEndOfFile && st != kStatusRejectCountReached) return st;
      size_t at = 2;
      for (uint16_t i = 0; i < (request[0] | (request[1] << 8)); ++i) {
        int32_t id;
        std::memcpy(&id, &request[at + 6], 4);
        ids.push_back(id);
        at += 6 + (request[at] | (request[at + 1] << 8));
      }
      // Status 0 and a reached reject count mean there may be more to come; only the end of the
      // file finishes the walk normally.
      if (st == kStatusEndOfFile) return st;
    }
  };
  // The plain pass comes first because the transaction opened in the second stays open for both
  // keys and both directions, until the abort at the end.
  for (bool inTransaction : {false, true}) {
    if (inTransaction) {
      // A write to the file: the extended gets now read the transaction's merged view.
      uint32_t none = 0;
      ASSERT_EQ(Call(kOpBeginTransaction, b, nullptr, none, key_.data(), 0), 0);
      std::string r;
      ASSERT_EQ(Get(kOpGetFirst, b, r, 0), 0);
      uint32_t len = kLength;
      // The first record is written back unchanged, so the records and their order are the same as
      // in the plain pass.
      ASSERT_EQ(Call(kOpUpdate, b, r.data(), len, key_.data(), 0), 0);
    }
    for (int8_t key : {int8_t(0), int8_t(1)}) {
      for (bool forward : {true, false}) {
        const std::vector<std::string> records = walk(key, forward);
        ASSERT_EQ(records.size(), 60u);
        for (const Case& c : cases) {
          // Parsed only for its terms, which MatchesTerms applies to the plainly walked records.
          // This gives the expected ids without an extended get.
          const std::vector<uint8_t> request = Request("UC", 5, c.terms, 7, {{kLength, 0}});
          ExtendedRequest parsed;
          ASSERT_EQ(ParseExtendedRequest(request.data(), request.size(), fileSpec, 8192, parsed), 0) << c.what;
          std::vector<int32_t> expected;
          // The records are already in the order of the key and direction under test, so the ids
          // come out in the order the extended walk must return them.
          for (const std::string& r : records)
            if (MatchesTerms(parsed, reinterpret_cast<const uint8_t*>(r.data()), r.size(), AcsMap(fileSpec)))
              expected.push_back(IdOf(r));
          std::vector<int32_t> ids;
          const std::string where = std::string(c.what) + " op " + std::to_string(c.terms[0].comparison) + " key " +
                                    std::to_string(key) + (forward ? " forward" : " backward") +
                                    (inTransaction ? " in a transaction" : "");
          EXPECT_EQ(extended(key, forward, c.terms, ids), kStatusEndOfFile) << where;
          EXPECT_EQ(ids, expected) << where;
          // The handle stands on the last record met, so a step back gives the one before it.
          std::string r;
          ASSERT_EQ(Get(forward ? kOpGetPrevious : kOpGetNext, b, r, key), 0) << where;
          EXPECT_EQ(r, records[records.size() - 2]) << where;
        }
      }
    }
  }
  uint32_t none = 0;
  EXPECT_EQ(Call(kOpAbortTransaction, b, nullptr, none, key_.data(), 0), 0);
}

}  // namespace
}  // namespace recman::test
