// Get Next and Get Previous on a live walk: each step hands the record, its key and its position
// to the caller, and the handle's currency stays the record last handed over (what an Update
// compares against), whatever another handle or process writes between two steps and also when
// the walk runs past its end.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "recman/record_file.h"
#include "recman/session_registry.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

constexpr uint16_t kLength = 20;
constexpr int32_t kRecords = 12;

// id (key 0) at 0, name (key 1, duplicates) at 4, amount (no key) at 16.
std::string Record(int32_t id, int32_t amount) {
  std::string r(kLength, '\0');
  std::memcpy(&r[0], &id, 4);
  const std::string name = "name" + std::to_string(id % 3);
  r.replace(4, name.size(), name);
  std::memcpy(&r[16], &amount, 4);
  return r;
}
int32_t AmountOf(const std::string& r) {
  int32_t a = 0;
  std::memcpy(&a, &r[16], 4);
  return a;
}

class RecmanLiveWalk : public RecmanTest {
 protected:
  // A file of its own for each case: ids 1..kRecords, amount = id.
  void MakeFile(const std::string& name, Block& b) {
    ASSERT_EQ(Create(name, CreateBuffer(kLength, {{{1, 4, kKeyModifiable, kTypeInteger}},
                                                  {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}})),
              0);
    ASSERT_EQ(Open(b, name), 0);
    for (int32_t id = 1; id <= kRecords; ++id) {
      std::string r = Record(id, id);
      ASSERT_EQ(Insert(b, r), 0);
    }
  }
  // The ids in the order of a key: by id, or by name and then position (the order of insertion).
  static std::vector<int32_t> Order(int8_t key, bool forward) {
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= kRecords; ++id) ids.push_back(id);
    if (key == 1) std::stable_sort(ids.begin(), ids.end(), [](int32_t a, int32_t b) { return a % 3 < b % 3; });
    if (!forward) std::reverse(ids.begin(), ids.end());
    return ids;
  }
  // Sets the amount of record `id` through the block given (Get Equal, then Update).
  int16_t SetAmount(Block& b, int32_t id, int32_t amount, const Client* client = nullptr) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    if (int16_t st = Get(kOpGetEqual, b, r, 0, client)) return st;
    r = Record(id, amount);
    uint32_t len = kLength;
    return Call(kOpUpdate, b, r.data(), len, key_.data(), 0, client);
  }
  // The stored amount of record `id`, read through a handle of its own.
  int32_t StoredAmount(const std::string& name, int32_t id) {
    Block b{};
    EXPECT_EQ(Open(b, name), 0);
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    EXPECT_EQ(Get(kOpGetEqual, b, r, 0), 0);
    Close(b);
    return r.empty() ? -1 : AmountOf(r);
  }
};

TEST_F(RecmanLiveWalk, RecmanEachStepHandsOverTheRecordItsKeyAndItsPosition) {
  Block b{};
  MakeFile("W.DAT", b);
  for (int8_t key : {int8_t(0), int8_t(1)}) {
    for (bool forward : {true, false}) {
      const std::string where = "key " + std::to_string(key) + (forward ? " forward" : " backward");
      std::vector<int32_t> ids;
      std::vector<uint32_t> positions;
      std::string r;
      int16_t st = Get(forward ? kOpGetFirst : kOpGetLast, b, r, key);
      for (; st == 0; st = Get(forward ? kOpGetNext : kOpGetPrevious, b, r, key)) {
        const int32_t id = IdOf(r);
        ids.push_back(id);
        EXPECT_EQ(r, Record(id, id)) << where;
        // The key buffer holds the record's key.
        EXPECT_EQ(std::memcmp(key_.data(), r.data() + (key == 0 ? 0 : 4), key == 0 ? 4 : 12), 0) << where << " " << id;
        positions.push_back(Position(b));
      }
      EXPECT_EQ(st, kStatusEndOfFile) << where;
      EXPECT_EQ(ids, Order(key, forward)) << where;
      // Past the end the currency is still the last record: a step back gives the one before it.
      ASSERT_EQ(Get(forward ? kOpGetPrevious : kOpGetNext, b, r, key), 0) << where;
      EXPECT_EQ(IdOf(r), ids[ids.size() - 2]) << where;
      // Each position read during the walk is that record's.
      for (size_t i = 0; i < ids.size(); ++i) {
        uint8_t data[kLength + 4] = {};
        std::memcpy(data, &positions[i], 4);
        uint32_t len = sizeof data;
        ASSERT_EQ(Call(kOpGetDirect, b, data, len, key_.data(), key), 0) << where;
        EXPECT_EQ(IdOf(std::string(reinterpret_cast<char*>(data), kLength)), ids[i]) << where;
      }
    }
  }
  Close(b);
}

TEST_F(RecmanLiveWalk, RecmanTheCurrencyIsTheRecordLastHandedOverWhateverComesBetweenSteps) {
  enum class Between { kNothing, kOtherHandle, kOtherProcess, kShortBuffer };
  struct Case {
    const char* what;
    bool atEnd;       // the walker stands on the last record and then steps past the end
    Between between;  // what happens while the walker stands there
    bool onCurrent;   // the other writer changes the walker's current record (else one passed)
    int16_t update;   // the walker's Update of its current record afterwards
    bool inTransaction = false;  // the walker walks and updates inside a transaction of its own
    bool askPosition = false;    // the walker asks its position after what came between
  };
  const Case cases[] = {
      {"nothing", false, Between::kNothing, false, 0},
      {"another handle changes a record passed", false, Between::kOtherHandle, false, 0},
      {"another handle changes the current record", false, Between::kOtherHandle, true, kStatusConflict},
      {"another process changes a record passed", false, Between::kOtherProcess, false, 0},
      {"another process changes the current record", false, Between::kOtherProcess, true, kStatusConflict},
      {"a step into a buffer too short", false, Between::kShortBuffer, false, 0},
      {"nothing, inside a transaction", false, Between::kNothing, false, 0, true},
      {"past the end", true, Between::kNothing, true, 0},
      {"past the end, inside a transaction", true, Between::kNothing, true, 0, true},
      {"past the end, another handle changed the last record", true, Between::kOtherHandle, true, kStatusConflict},
      {"past the end, another process changed the last record", true, Between::kOtherProcess, true,
       kStatusConflict},
      {"nothing, then the position asked", false, Between::kNothing, false, 0, false, true},
      {"another process changes a record passed, then the position asked", false, Between::kOtherProcess, false, 0,
       false, true},
      {"another process changes the current record, then the position asked", false, Between::kOtherProcess, true,
       kStatusConflict, false, true},
      {"past the end, then the position asked", true, Between::kNothing, true, 0, false, true},
      {"the position asked inside a transaction", false, Between::kNothing, false, 0, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (int8_t key : {int8_t(0), int8_t(1)}) {
      for (bool forward : {true, false}) {
        const std::string where =
            std::string(c.what) + ", key " + std::to_string(key) + (forward ? " forward" : " backward");
        const std::string name = "W" + std::to_string(n++) + ".DAT";
        Block b{};
        MakeFile(name, b);
        const std::vector<int32_t> order = Order(key, forward);
        const uint16_t next = forward ? kOpGetNext : kOpGetPrevious;
        if (c.inTransaction) ASSERT_EQ(Tx(kOpBeginTransaction, client_), 0) << where;
        // Live steps up to the record the case stands on.
        const size_t stand = c.atEnd ? order.size() - 1 : 5;
        std::string r;
        ASSERT_EQ(Get(forward ? kOpGetFirst : kOpGetLast, b, r, key), 0) << where;
        for (size_t i = 1; i <= stand; ++i) ASSERT_EQ(Get(next, b, r, key), 0) << where;
        const int32_t current = order[stand];
        ASSERT_EQ(IdOf(r), current) << where;
        const uint32_t standPosition = c.askPosition ? Position(b) : 0;
        const int32_t changed = c.onCurrent ? current : order[stand - 2];
        if (c.between == Between::kOtherHandle) {
          Block other{};
          ASSERT_EQ(Open(other, name), 0);
          ASSERT_EQ(SetAmount(other, changed, 500), 0) << where;
          Close(other);
        } else if (c.between == Between::kOtherProcess) {
          const pid_t child = fork();
          if (child == 0) {
            const Client cc = MakeClient('C', 'H');
            Block o{};
            int code = Open(o, name, 0, "", &cc) != 0 ? 1 : SetAmount(o, changed, 500, &cc) != 0 ? 2 : 0;
            if (code == 0 && Close(o, &cc) != 0) code = 3;
            _exit(code);
          }
          int status = 0;
          waitpid(child, &status, 0);
          ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
        } else if (c.between == Between::kShortBuffer) {
          std::string small(kLength - 1, '\0');
          uint32_t len = kLength - 1;
          EXPECT_EQ(Call(next, b, small.data(), len, key_.data(), key), kStatusDataLengthError) << where;
        }
        if (c.atEnd) EXPECT_EQ(Get(next, b, r, key), kStatusEndOfFile) << where;
        if (c.askPosition) EXPECT_EQ(Position(b), standPosition) << where;
        // The Update compares against the record as the walker was handed it.
        std::string mine = Record(current, 900);
        uint32_t len = kLength;
        EXPECT_EQ(Call(kOpUpdate, b, mine.data(), len, key_.data(), key), c.update) << where;
        if (c.inTransaction) EXPECT_EQ(Tx(kOpEndTransaction, client_), 0) << where;
        // Nothing is lost: the walker's amount when its Update went through, else the other's.
        const int32_t expected = c.update == 0 ? 900 : 500;
        EXPECT_EQ(StoredAmount(name, current), expected) << where;
        // The walk goes on from the current record.
        std::vector<int32_t> rest;
        for (int16_t st = Get(next, b, r, key); st == 0; st = Get(next, b, r, key)) rest.push_back(IdOf(r));
        EXPECT_EQ(rest, std::vector<int32_t>(order.begin() + static_cast<long>(stand) + 1, order.end())) << where;
        Close(b);
      }
    }
  }
}

// A walk that deletes the record it stands on, one call a record, goes on from where the record
// was in the newest data: the step after each delete hands over the record after it, with what
// another process or handle committed between the delete and the step, and never a record deleted.
// While nothing else is written, the walk goes on without seeking its place again.
TEST_F(RecmanLiveWalk, RecmanAWalkDeletingItsRecordsGoesOnInTheNewestData) {
  enum class Between { kNothing, kOtherProcessChanges, kOtherProcessDeletes, kOtherHandleChanges };
  struct Case {
    const char* what;
    Between between;  // what happens to the next record between the first delete and the step
  };
  const Case cases[] = {
      {"nothing", Between::kNothing},
      {"another process changes the next record", Between::kOtherProcessChanges},
      {"another process deletes the next record", Between::kOtherProcessDeletes},
      {"another handle changes the next record", Between::kOtherHandleChanges},
  };
  int n = 0;
  for (const Case& c : cases) {
    for (int8_t key : {int8_t(0), int8_t(1)}) {
      for (bool forward : {true, false}) {
        const std::string where =
            std::string(c.what) + ", key " + std::to_string(key) + (forward ? " forward" : " backward");
        const std::string name = "D" + std::to_string(n++) + ".DAT";
        Block b{};
        MakeFile(name, b);
        const std::vector<int32_t> order = Order(key, forward);
        const uint16_t next = forward ? kOpGetNext : kOpGetPrevious;
        std::string r;
        ASSERT_EQ(Get(forward ? kOpGetFirst : kOpGetLast, b, r, key), 0) << where;
        for (size_t i = 1; i <= 4; ++i) ASSERT_EQ(Get(next, b, r, key), 0) << where;
        const uint64_t walk = HandleOfBlock(b).cursor->WalkNumber();
        // Deletes the current record (order[4]), then every other record met after it.
        std::vector<int32_t> kept(order.begin(), order.begin() + 4), met;
        uint32_t len = kLength;
        ASSERT_EQ(Call(kOpDelete, b, r.data(), len, key_.data(), key), 0) << where;
        const int32_t following = order[5];
        if (c.between == Between::kOtherHandleChanges) {
          Block other{};
          ASSERT_EQ(Open(other, name), 0);
          ASSERT_EQ(SetAmount(other, following, 500), 0) << where;
          Close(other);
        } else if (c.between != Between::kNothing) {
          const pid_t child = fork();
          if (child == 0) {
            const Client cc = MakeClient('C', 'D');
            Block o{};
            int code = Open(o, name, 0, "", &cc) != 0 ? 1 : 0;
            if (code == 0 && c.between == Between::kOtherProcessChanges) code = SetAmount(o, following, 500, &cc) ? 2 : 0;
            if (code == 0 && c.between == Between::kOtherProcessDeletes) {
              key_.fill(0);
              std::memcpy(key_.data(), &following, 4);
              std::string f;
              uint32_t fl = kLength;
              code = Get(kOpGetEqual, o, f, 0, &cc) != 0 || Call(kOpDelete, o, f.data(), fl, key_.data(), 0, &cc) != 0
                         ? 3
                         : 0;
            }
            if (code == 0 && Close(o, &cc) != 0) code = 4;
            _exit(code);
          }
          int status = 0;
          waitpid(child, &status, 0);
          ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
        }
        bool deleteNext = false;
        for (int16_t st = Get(next, b, r, key); st == 0; st = Get(next, b, r, key)) {
          met.push_back(IdOf(r));
          if (IdOf(r) == following) EXPECT_EQ(AmountOf(r), c.between == Between::kNothing ? following : 500) << where;
          if (c.between == Between::kNothing && deleteNext) {
            len = kLength;
            ASSERT_EQ(Call(kOpDelete, b, r.data(), len, key_.data(), key), 0) << where;
          } else {
            kept.push_back(IdOf(r));
          }
          deleteNext = !deleteNext;
        }
        std::vector<int32_t> expected(order.begin() + 5, order.end());
        if (c.between == Between::kOtherProcessDeletes) expected.erase(expected.begin());
        EXPECT_EQ(met, expected) << where;
        if (c.between == Between::kNothing) EXPECT_EQ(HandleOfBlock(b).cursor->WalkNumber(), walk) << where;
        // The file holds the records not deleted, each once.
        std::vector<int32_t> stored;
        for (int16_t st = Get(forward ? kOpGetFirst : kOpGetLast, b, r, key); st == 0; st = Get(next, b, r, key))
          stored.push_back(IdOf(r));
        EXPECT_EQ(stored, kept) << where;
        Close(b);
      }
    }
  }
}

// A walk left standing on one file while another process commits a record to it, then a record
// of another file of the folder locked (the lock guards work on both files, as a member's record
// guards his careers): the reads after the lock find the record committed before it, on a handle
// of their own, and the standing walk goes on from where it stood.
TEST_F(RecmanLiveWalk, RecmanALockShowsWhatAnotherProcessCommittedToTheFolderBeforeIt) {
  struct Case {
    bool direct;  // locked by position (Get Direct), else by key (Get Equal)
    uint16_t lock;
  };
  const Case cases[] = {{false, kMultipleWaitLock}, {false, kSingleWaitLock}, {true, kMultipleWaitLock},
                        {true, kSingleWaitLock}};
  int n = 0;
  for (const auto& [direct, lock] : cases) {
    const std::string where = std::string(direct ? "Get Direct" : "Get Equal") + ", lock bias " + std::to_string(lock);
    const std::string rowsName = "R" + std::to_string(n) + ".DAT", guardName = "G" + std::to_string(n) + ".DAT";
    ++n;
    Block guard{}, rows{};
    MakeFile(guardName, guard);
    MakeFile(rowsName, rows);
    std::string r;
    // The guarded record's position, for the lock by position.
    key_.fill(0);
    const int32_t guarded = 1;
    std::memcpy(key_.data(), &guarded, 4);
    ASSERT_EQ(Get(kOpGetEqual, guard, r, 0), 0) << where;
    const uint32_t position = Position(guard);
    ASSERT_EQ(Get(kOpGetFirst, rows, r, 0), 0) << where;
    const pid_t child = fork();
    if (child == 0) {
      const Client cc = MakeClient('C', 'L');
      Block o{};
      std::string added = Record(100, 100);
      int code = Open(o, rowsName, 0, "", &cc) != 0 ? 1 : Insert(o, added, 0, &cc) != 0 ? 2 : 0;
      if (code == 0 && Close(o, &cc) != 0) code = 3;
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
    if (direct) {
      uint8_t data[kLength + 4] = {};
      std::memcpy(data, &position, 4);
      uint32_t len = sizeof data;
      ASSERT_EQ(Call(static_cast<uint16_t>(kOpGetDirect + lock), guard, data, len, key_.data(), 0), 0) << where;
    } else {
      key_.fill(0);
      std::memcpy(key_.data(), &guarded, 4);
      ASSERT_EQ(Get(static_cast<uint16_t>(kOpGetEqual + lock), guard, r, 0), 0) << where;
    }
    Block other{};
    ASSERT_EQ(Open(other, rowsName), 0) << where;
    key_.fill(0);
    const int32_t added = 100;
    std::memcpy(key_.data(), &added, 4);
    EXPECT_EQ(Get(kOpGetEqual, other, r, 0), 0) << where;
    EXPECT_EQ(Get(kOpGetNext, rows, r, 0), 0) << where;
    EXPECT_EQ(IdOf(r), 2) << where;
    Close(other);
    Close(rows);
    Close(guard);
  }
}

// A walk meets exactly its own key's entries whatever keys lie beyond in either direction: on a
// file of three keys, each key walked both ways, plain and filtered, gives the key's order. Before
// that, a key another connection added after this one read the file's description stays out of a
// walk on the key that was the last one.
TEST_F(RecmanLiveWalk, RecmanAWalkMeetsOnlyItsOwnKeysEntriesWhateverKeysLieBeyond) {
  Block b{};
  MakeFile("K.DAT", b);
  std::unique_ptr<RecordFile> file, other;
  ASSERT_EQ(RecordFile::Open(PathOf("K.DAT"), file), 0);
  ASSERT_EQ(RecordFile::Open(PathOf("K.DAT"), other), 0);
  // Key 2: the amount (equal to the id, one byte of it set), added by the other connection.
  KeyDef amount;
  amount.segments.push_back(Segment{17, 4, kKeyBinary, kTypeString});
  ASSERT_EQ(other->AddKey(amount, {}), 0);
  struct PassAll : RowFilter {
    bool Pass(const uint8_t*, size_t) override { return true; }
  };
  const std::string far(30, '\xFF');
  auto walk = [&](int key, bool forward, bool filtered) {
    KeyCursor cursor(*file);
    PassAll all;
    KeyRow row;
    const std::string from = forward ? std::string() : far;
    std::vector<int32_t> ids;
    int16_t st = filtered ? cursor.StartFiltered(key, forward ? Seek::kGreater : Seek::kLess, from, all, row)
                          : cursor.Start(key, forward ? Seek::kGreaterOrEqual : Seek::kLessOrEqual, from, row);
    for (; st == 0 && ids.size() < 3 * kRecords; st = cursor.Step(row)) {
      int32_t id;
      std::memcpy(&id, row.data, 4);
      ids.push_back(id);
    }
    EXPECT_EQ(st, kStatusEndOfFile);
    return ids;
  };
  ASSERT_EQ(file->Spec().keys.size(), 2u);
  EXPECT_EQ(walk(1, true, false), Order(1, true));
  EXPECT_EQ(walk(1, true, true), Order(1, true));
  // This connection reads the file's description again.
  file->EndKeptSnapshot();
  ASSERT_EQ(file->Refresh(), 0);
  ASSERT_EQ(file->Spec().keys.size(), 3u);
  for (int key : {0, 1, 2}) {
    for (bool forward : {true, false}) {
      for (bool filtered : {false, true}) {
        EXPECT_EQ(walk(key, forward, filtered), Order(key == 1 ? 1 : 0, forward))
            << "key " << key << (forward ? " forward" : " backward") << (filtered ? " filtered" : "");
      }
    }
  }
  Close(b);
}

}  // namespace
}  // namespace recman::test
