// Transactions whose write set outgrows the memory bound and moves to its private database: the
// client's own view while the transaction is open, commit and abort, a reader in another process
// while it commits, and a writer killed half-way.
#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>

#include "recman/transactions.h"
#include "recman/write_set.h"
#include "child_process.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

// The bound set for a test, put back after it.
class BoundGuard {
 public:
  explicit BoundGuard(size_t bytes) : saved_(WriteSetBound()) { SetWriteSetBound(bytes); }
  ~BoundGuard() { SetWriteSetBound(saved_); }
  BoundGuard(const BoundGuard&) = delete;
  BoundGuard& operator=(const BoundGuard&) = delete;

 private:
  size_t saved_;
};

// Key 0 a unique modifiable integer, key 1 a modifiable name with duplicates.
std::vector<uint8_t> IdAndNameSpec() {
  return CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                           {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}});
}

using Model = std::map<int32_t, std::string>;

class RecmanLargeTransaction : public RecmanTest {
 protected:
  int16_t Tx(uint16_t op, const Client* client = nullptr) {
    Block scratch{};
    uint32_t len = 0;
    return Call(op, scratch, nullptr, len, nullptr, 0, client);
  }
  int16_t GetId(Block& b, int32_t id, std::string& r, const Client* client = nullptr) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    return Get(kOpGetEqual, b, r, 0, client);
  }
  int16_t Write(uint16_t op, Block& b, std::string r, const Client* client = nullptr) {
    uint32_t len = static_cast<uint32_t>(r.size());
    return Call(op, b, r.data(), len, key_.data(), 0, client);
  }
  // The records along key `key` (backwards from the last when asked), or by position with Steps.
  std::vector<std::string> Walk(Block& b, uint16_t first, uint16_t next, int8_t key, const Client* client = nullptr) {
    std::vector<std::string> out;
    std::string r;
    for (int16_t st = Get(first, b, r, key, client); st == 0; st = Get(next, b, r, key, client)) out.push_back(r);
    return out;
  }
  // What every view of the file must show for `model`: key 0 both ways, key 1 in name order, and the
  // Steps by position (an order of their own, so compared as a set).
  void ExpectViews(Block& b, const Model& model, const Client* client,
                   const std::string& when) {
    std::vector<int32_t> ids, idsBack;
    for (auto& r : Walk(b, kOpGetFirst, kOpGetNext, 0, client)) ids.push_back(IdOf(r));
    for (auto& r : Walk(b, kOpGetLast, kOpGetPrevious, 0, client)) idsBack.push_back(IdOf(r));
    std::vector<int32_t> want;
    for (auto& [id, name] : model) want.push_back(id);
    EXPECT_EQ(ids, want) << when;
    std::reverse(idsBack.begin(), idsBack.end());
    EXPECT_EQ(idsBack, want) << when;

    std::vector<std::string> names;
    std::set<int32_t> byName;
    for (auto& r : Walk(b, kOpGetFirst, kOpGetNext, 1, client)) {
      names.push_back(NameOf(r));
      byName.insert(IdOf(r));
      auto it = model.find(IdOf(r));
      EXPECT_TRUE(it != model.end() && it->second == NameOf(r)) << when << ": id " << IdOf(r);
    }
    std::vector<std::string> wantNames;
    for (auto& [id, name] : model) wantNames.push_back(name);
    std::sort(wantNames.begin(), wantNames.end());
    EXPECT_EQ(names, wantNames) << when;
    EXPECT_EQ(byName, std::set<int32_t>(want.begin(), want.end())) << when;

    std::set<int32_t> stepped;
    for (auto& r : Walk(b, kOpStepFirst, kOpStepNext, 0, client)) stepped.insert(IdOf(r));
    EXPECT_EQ(stepped, std::set<int32_t>(want.begin(), want.end())) << when;
  }
};

// Inserts, updates (names, and ids moving onto values the transaction freed) and deletes at
// random in one transaction, checking the client's merged view against a model as it goes, with
// the write set in memory throughout, moving to its private database half-way, and there from the
// first write; then End or Abort, and another client sees the model or the file as it was.
TEST_F(RecmanLargeTransaction, RecmanMergedViewsAndEndAgreeWithTheModelWhereverTheWriteSetLives) {
  struct Case {
    size_t bound;
    bool commit;
  };
  const Case cases[] = {{WriteSetBound(), true}, {4096, true}, {0, true}, {0, false}};
  for (const Case& c : cases) {
    const std::string when = "bound " + std::to_string(c.bound) + (c.commit ? " commit" : " abort");
    SCOPED_TRACE(when);
    BoundGuard bound(c.bound);
    const std::string name = "F" + std::to_string(c.bound) + (c.commit ? "C" : "A") + ".DAT";
    ASSERT_EQ(Create(name, IdAndNameSpec()), 0);
    Block a{}, other{};
    ASSERT_EQ(Open(a, name), 0);
    const Client them = MakeClient('Z', 'Y');
    ASSERT_EQ(Open(other, name, 0, "", &them), 0);
    Model model;
    for (int32_t id = 1; id <= 150; ++id) {
      std::string r = Rec16(id, "n" + std::to_string(id % 7));
      ASSERT_EQ(Insert(a, r), 0);
      model[id] = NameOf(r);
    }
    const Model before = model;
    std::mt19937 random(7);
    auto draw = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)) + 1; };
    ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias), 0);
    for (int op = 1; op <= 300; ++op) {
      const int32_t id = draw(300);
      const std::string newName = "m" + std::to_string(draw(9));
      std::string r;
      switch (draw(3)) {
        case 1:
          EXPECT_EQ(Write(kOpInsert, a, Rec16(id, newName)), model.count(id) ? kStatusDuplicateKey : 0) << op;
          model.emplace(id, newName);
          break;
        case 2: {
          if (GetId(a, id, r) != 0) {
            EXPECT_EQ(model.count(id), 0u) << op;
            break;
          }
          const int32_t to = draw(4) == 1 ? draw(300) : id;
          const bool clash = to != id && model.count(to);
          ASSERT_EQ(Write(kOpUpdate, a, Rec16(to, newName)), clash ? kStatusDuplicateKey : 0) << op;
          if (clash) break;
          model.erase(id);
          model[to] = newName;
          break;
        }
        default:
          if (GetId(a, id, r) == 0) {
            ASSERT_EQ(Write(kOpDelete, a, r), 0) << op;
            model.erase(id);
          }
      }
      if (op % 100 == 0) ExpectViews(a, model, nullptr, when + " op " + std::to_string(op));
    }
    // Nothing shows to another client before End.
    ExpectViews(other, before, &them, when + " other, open");
    ASSERT_EQ(Tx(c.commit ? kOpEndTransaction : kOpAbortTransaction), 0);
    ExpectViews(other, c.commit ? model : before, &them, when + " other, after");
    ExpectViews(a, c.commit ? model : before, nullptr, when + " own, after");
    ASSERT_EQ(Close(a), 0);
    ASSERT_EQ(Close(other, &them), 0);
  }
}

// Key 0 a modifiable integer left out of its key when 0 (such records are stored outside key 0),
// key 1 a unique modifiable name.
std::vector<uint8_t> NullIdUniqueNameSpec() {
  return CreateBuffer(16, {{{1, 4, kKeyModifiable | kKeyNullAll, kTypeInteger}},
                           {{5, 12, kKeyModifiable, kTypeZeroString}}});
}

// Key 0 an auto-increment id, key 1 a name with duplicates.
std::vector<uint8_t> AutoIdSpec() {
  return CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeAutoIncrement}},
                           {{5, 12, kKeyDuplicates | kKeyModifiable, kTypeZeroString}}});
}

// Key 0 an id, key 1 a name with duplicates left out of its key when blank.
std::vector<uint8_t> IdAndBlankableNameSpec() {
  return CreateBuffer(16, {{{1, 4, kKeyModifiable, kTypeInteger}},
                           {{5, 12, kKeyDuplicates | kKeyModifiable | kKeyNullAll, kTypeZeroString}}});
}

// End writes a set in its private database with set statements, one in memory record by record:
// the same transaction in both ways must answer the same statuses and leave the same file (every
// record by position, the order of both keys, the record count, the next auto-increment value),
// and an End that fails must leave the file as another client saw it before End.
class RecmanSetEnd : public RecmanLargeTransaction {
 protected:
  // The writes of a case, through handle b; `them` is another client with the file open on o.
  struct Script {
    RecmanSetEnd& t;
    Block& b;
    Block& o;
    const Client& them;
    std::vector<int16_t> statuses;
    void Insert(int32_t id, const std::string& name) { statuses.push_back(t.Write(kOpInsert, b, Rec16(id, name))); }
    void Update(int32_t id, int32_t to, const std::string& name) {
      std::string r;
      int16_t st = t.GetId(b, id, r);
      if (st == 0) st = t.Write(kOpUpdate, b, Rec16(to, name));
      statuses.push_back(st);
    }
    // A record outside key 0 (id 0) is found by its name.
    void UpdateByName(const std::string& name, int32_t to, const std::string& newName) {
      std::string r;
      t.key_.fill(0);
      std::memcpy(t.key_.data(), name.data(), name.size());
      int16_t st = t.Get(kOpGetEqual, b, r, 1);
      if (st == 0) st = t.Write(kOpUpdate, b, Rec16(to, newName));
      statuses.push_back(st);
    }
    void Delete(int32_t id) {
      std::string r;
      int16_t st = t.GetId(b, id, r);
      if (st == 0) st = t.Write(kOpDelete, b, r);
      statuses.push_back(st);
    }
    // Another client inserts and commits at once.
    void TheyInsert(int32_t id, const std::string& name) {
      statuses.push_back(t.Write(kOpInsert, o, Rec16(id, name), &them));
    }
    // Rewrites a byte past the name's end, which no key entry holds: the record changes, its
    // entries stay.
    void Touch(int32_t id, char byte) {
      std::string r;
      int16_t st = t.GetId(b, id, r);
      r[15] = byte;
      if (st == 0) st = t.Write(kOpUpdate, b, r);
      statuses.push_back(st);
    }
    // A writer that looked for locks before this transaction took the record's commits a change
    // of it (past the name's end) after the transaction read it: written into the file directly.
    void ChangedBehindTheLock(int32_t id) {
      sqlite3* db = nullptr;
      int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      const std::string sql = "UPDATE records SET data = CAST(substr(data, 1, 15) || 'z' AS BLOB) WHERE entry = x'00" +
                              SortableId(id) + "'";
      if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK && sqlite3_changes(db) != 1) rc = SQLITE_NOTFOUND;
      sqlite3_close(db);
      statuses.push_back(static_cast<int16_t>(rc));
    }
    // A 4-byte integer key as its stored entry spells it: big-endian, the sign bit flipped.
    static std::string SortableId(int32_t id) {
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(id) ^ 0x80000000u);
      return hex;
    }
    std::string path;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> (*spec)();
    int stored;  // records 1..stored, names "s<id>", before the transaction
    void (*writes)(Script&);
    uint16_t end;  // End or Abort
    int16_t endStatus;
    const char* changedRow = nullptr;  // a record changed behind the transaction's lock, as left
  };

  // Everything a client sees of the file.
  std::vector<std::string> Dump(Block& b, const Client* client) {
    std::vector<std::string> out;
    std::vector<std::string> stepped;
    for (auto& r : Walk(b, kOpStepFirst, kOpStepNext, 0, client))
      stepped.push_back(std::to_string(IdOf(r)) + ":" + NameOf(r) + (r[15] ? std::string(":") + r[15] : ""));
    std::sort(stepped.begin(), stepped.end());
    out.insert(out.end(), stepped.begin(), stepped.end());
    for (int8_t key : {0, 1}) {
      std::string line = "key " + std::to_string(key) + ":";
      for (auto& r : Walk(b, kOpGetFirst, kOpGetNext, key, client)) line += " " + std::to_string(IdOf(r));
      out.push_back(line);
    }
    std::vector<uint8_t> stat(kStatSize);
    uint32_t len = kStatSize;
    uint32_t count = 0;
    if (Call(kOpStat, b, stat.data(), len, key_.data(), 0, client) == 0) std::memcpy(&count, stat.data() + 6, 4);
    out.push_back("count " + std::to_string(count));
    return out;
  }

  struct Outcome {
    std::vector<int16_t> statuses;
    int16_t end = -1;
    std::vector<std::string> before, after;  // before End as another client sees it, after End
    int32_t next = 0;  // the id a record inserted after End with a zero id gets
  };

  Outcome RunCase(const Case& c, size_t bound, const std::string& file) {
    BoundGuard guard(bound);
    Outcome out;
    EXPECT_EQ(Create(file, c.spec()), 0);
    Block a{}, other{};
    const Client them = MakeClient('S', 'E');
    EXPECT_EQ(Open(a, file), 0);
    EXPECT_EQ(Open(other, file, 0, "", &them), 0);
    for (int32_t id = 1; id <= c.stored; ++id) {
      std::string r = Rec16(id, "s" + std::to_string(id));
      EXPECT_EQ(Insert(a, r), 0);
    }
    EXPECT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias), 0);
    Script script{*this, a, other, them, {}, PathOf(file)};
    c.writes(script);
    out.statuses = script.statuses;
    out.before = Dump(other, &them);
    out.end = Tx(c.end);
    out.after = Dump(other, &them);
    // The next auto-increment value shows in the record a zero id inserts.
    std::string r = Rec16(0, "next");
    EXPECT_EQ(Insert(a, r), 0);
    out.next = IdOf(r);
    EXPECT_EQ(Close(a), 0);
    EXPECT_EQ(Close(other, &them), 0);
    return out;
  }
};

TEST_F(RecmanSetEnd, RecmanSetStatementsWriteWhatTheRecordByRecordPathWrites) {
  const Case cases[] = {
      {"inserts", IdAndNameSpec, 20,
       [](Script& s) {
         for (int32_t id = 21; id <= 60; ++id) s.Insert(id, "n" + std::to_string(id % 5));
       },
       kOpEndTransaction, 0},
      // Longer than the runs of records a set writes into its private database at once: the last
      // ones, not written there yet, read and written again.
      {"inserts past a run, then writes of the last ones", IdAndNameSpec, 5,
       [](Script& s) {
         for (int32_t id = 6; id <= 150; ++id) s.Insert(id, "n" + std::to_string(id % 5));
         s.Touch(150, 't');
         s.Insert(149, "again");
         s.Update(149, 300, "moved");
         s.Delete(148);
       },
       kOpEndTransaction, 0},
      {"updates moving key 0 and renaming", IdAndNameSpec, 30,
       [](Script& s) {
         for (int32_t id = 1; id <= 30; ++id) {
           if (id % 3 == 0) s.Update(id, id + 100, "m" + std::to_string(id % 4));
           if (id % 3 == 1) s.Update(id, id, "r" + std::to_string(id % 4));
         }
         s.Update(103, 3, "back");  // moved and moved back
       },
       kOpEndTransaction, 0},
      {"deletes and ids used again", IdAndNameSpec, 30,
       [](Script& s) {
         for (int32_t id = 1; id <= 10; ++id) s.Delete(id);
         for (int32_t id = 1; id <= 5; ++id) s.Insert(id, "again");
         s.Update(20, 7, "moved");  // onto an id the transaction freed
         s.Insert(61, "made");
         s.Delete(61);  // made and gone in the transaction
         s.Update(5, 5, "twice");  // a record the transaction made, written again
       },
       kOpEndTransaction, 0},
      {"unique names shifted and swapped", NullIdUniqueNameSpec, 10,
       [](Script& s) {
         s.Update(1, 1, "tmp");
         s.Update(2, 2, "s1");
         s.Update(1, 1, "s2");
         s.Update(3, 3, "s4");  // clashes with record 4 at the call
         s.Delete(4);
         s.Update(3, 3, "s4");
         s.Insert(11, "s3");
       },
       kOpEndTransaction, 0},
      {"records outside key 0", NullIdUniqueNameSpec, 6,
       [](Script& s) {
         s.Insert(0, "z1");
         s.Insert(0, "z2");
         s.Insert(0, "z3");
         s.Update(2, 0, "out");  // leaves key 0
         s.UpdateByName("z1", 40, "in");  // comes into key 0
         s.UpdateByName("z2", 0, "z2b");  // stays out, renamed
         s.Delete(3);
       },
       kOpEndTransaction, 0},
      {"auto-increment", AutoIdSpec, 5,
       [](Script& s) {
         for (int i = 0; i < 4; ++i) s.Insert(0, "auto");
         s.Insert(500, "given");
         s.Update(2, 800, "raised");
         s.Insert(0, "after");
       },
       kOpEndTransaction, 0},
      {"a name taken by another client before End", NullIdUniqueNameSpec, 5,
       [](Script& s) {
         s.Update(1, 1, "r1");
         s.Insert(20, "x");
         s.TheyInsert(30, "x");
       },
       kOpEndTransaction, kStatusDuplicateKey},
      {"an id taken by another client before End", IdAndNameSpec, 5,
       [](Script& s) {
         s.Delete(2);
         s.Insert(99, "mine");
         s.TheyInsert(99, "theirs");
       },
       kOpEndTransaction, kStatusDuplicateKey},
      // End compares every stored record it rewrites with the image first read, also the
      // rewrites that keep every key entry, and keeps nothing when one changed.
      {"a record rewritten in place, changed behind its lock before End", IdAndNameSpec, 10,
       [](Script& s) {
         s.Touch(2, 'a');
         s.Touch(3, 'b');
         s.Update(4, 4, "renamed");
         s.ChangedBehindTheLock(3);
       },
       kOpEndTransaction, kStatusConflict, "3:s3:z"},
      {"a renamed record changed behind its lock before End", IdAndNameSpec, 10,
       [](Script& s) {
         s.Touch(2, 'a');
         s.Update(4, 4, "renamed");
         s.ChangedBehindTheLock(4);
       },
       kOpEndTransaction, kStatusConflict, "4:s4:z"},
      // Only the other key's values change: no record moves, comes or goes.
      {"names changed, nothing else", IdAndNameSpec, 10,
       [](Script& s) {
         s.Update(2, 2, "x");
         s.Update(5, 5, "s2");
         s.Touch(7, 'q');
       },
       kOpEndTransaction, 0},
      {"unique names swapped, nothing else", NullIdUniqueNameSpec, 6,
       [](Script& s) {
         s.Update(1, 1, "tmp");
         s.Update(2, 2, "s1");
         s.Update(1, 1, "s2");
       },
       kOpEndTransaction, 0},
      {"rewrites in place", IdAndNameSpec, 10,
       [](Script& s) {
         for (int32_t id = 1; id <= 10; id += 2) s.Touch(id, static_cast<char>('a' + id));
         s.Touch(1, 'z');  // written again
       },
       kOpEndTransaction, 0},
      // The key whose entries End works out from the images leaves the blank names out.
      {"names blanked and given on a key that leaves blanks out", IdAndBlankableNameSpec, 10,
       [](Script& s) {
         s.Insert(11, "");
         s.Insert(12, "n12");
         s.Update(2, 2, "");
         s.Update(11, 11, "given");
         s.Update(3, 30, "");
       },
       kOpEndTransaction, 0},
      {"abort", IdAndNameSpec, 20,
       [](Script& s) {
         s.Delete(1);
         s.Update(2, 200, "moved");
         s.Insert(21, "new");
       },
       kOpAbortTransaction, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    const Outcome inMemory = RunCase(c, WriteSetBound(), "M" + std::to_string(n) + ".DAT");
    const Outcome spilled = RunCase(c, 0, "P" + std::to_string(n) + ".DAT");
    EXPECT_EQ(inMemory.end, c.endStatus);
    EXPECT_EQ(spilled.end, c.endStatus);
    EXPECT_EQ(spilled.statuses, inMemory.statuses);
    EXPECT_EQ(spilled.after, inMemory.after);
    EXPECT_EQ(spilled.next, inMemory.next);
    // A failed End or an Abort keeps nothing of the transaction.
    // A failed End or an Abort keeps nothing of the transaction (what was changed behind its
    // lock stays as that writer left it).
    if (c.endStatus != 0 || c.end == kOpAbortTransaction) {
      std::vector<std::string> kept = spilled.before;
      if (c.changedRow) {
        const std::string changed = c.changedRow;
        const std::string id = changed.substr(0, changed.find(':') + 1);  // "3:"
        for (std::string& row : kept)
          if (row.compare(0, id.size(), id) == 0) row = changed;
      }
      EXPECT_EQ(spilled.after, kept);
    }
  }
}

// Heads 1..kLargeHeads, lines h*100+1.. of each, in two files so that the commit goes through the log.
constexpr int kLargeHeads = 200;
constexpr int kLargeLinesPerHead = 4;

// A client in a child process with both files open.
struct LargeOrders {
  Client client;
  Block heads{}, lines{};
  std::array<uint8_t, 256> key{};

  int16_t Plain(uint16_t op) {
    Block scratch{};
    uint32_t len = 0;
    return BTRCALLID(op, scratch.data(), nullptr, &len, nullptr, 0, 0, client.data());
  }
  int16_t Open(Block& b, const std::string& path) {
    key.fill(0);
    std::memcpy(key.data(), path.c_str(), path.size());
    uint32_t len = 0;
    return BTRCALLID(kOpOpen, b.data(), nullptr, &len, key.data(), 255, 0, client.data());
  }
  bool Open(const std::string& dir) { return Open(heads, dir + "/HEADS.DAT") == 0 && Open(lines, dir + "/LINES.DAT") == 0; }
  int16_t Insert(Block& b, std::string r) {
    uint32_t len = static_cast<uint32_t>(r.size());
    return BTRCALLID(kOpInsert, b.data(), r.data(), &len, key.data(), 255, 0, client.data());
  }
  // Begins a transaction and inserts every head and line in it.
  bool InsertAll() {
    if (Plain(kOpBeginTransaction + kConcurrentTransactionBias)) return false;
    for (int h = 1; h <= kLargeHeads; ++h) {
      if (Insert(heads, Rec16(h, "head"))) return false;
      for (int l = 1; l <= kLargeLinesPerHead; ++l)
        if (Insert(lines, Rec16(h * 100 + l, "line"))) return false;
    }
    return true;
  }
  // Records in a file, or -1 on another status than the end of the file.
  int Count(Block& b) {
    std::string r(16, '\0');
    uint32_t len = 16;
    key.fill(0);
    int n = 0;
    int16_t st = BTRCALLID(kOpGetFirst, b.data(), r.data(), &len, key.data(), 255, 0, client.data());
    for (; st == 0; ++n) {
      len = 16;
      st = BTRCALLID(kOpGetNext, b.data(), r.data(), &len, key.data(), 255, 0, client.data());
    }
    return st == kStatusEndOfFile ? n : -1;
  }
};


class RecmanLargeCommit : public RecmanLargeTransaction {
 protected:
  void SetUp() override {
    RecmanLargeTransaction::SetUp();
    for (const char* f : {"HEADS.DAT", "LINES.DAT"}) ASSERT_EQ(Create(f, IdAndNameSpec()), 0);
  }
  // The children inherit the bound: every write set below lives in its private database.
  BoundGuard bound_{0};
};

// A reader in another process counts both files again and again while a transaction past the
// bound commits into them: each count sees none of the commit or all of it.
TEST_F(RecmanLargeCommit, RecmanReaderSeesALargeCommitWholeOrNotAtAll) {
  int toReader[2], report[2];
  ASSERT_EQ(pipe(toReader), 0);
  ASSERT_EQ(pipe(report), 0);
  const std::string dir = dir_.string();
  pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    LargeOrders o{MakeClient('R', 'D')};
    if (!o.Open(dir)) _exit(3);
    Receive(toReader[0]);
    int scans = 0, torn = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      const int h = o.Count(o.heads), l = o.Count(o.lines);
      ++scans;
      // Heads are counted before lines, so a commit between the two counts shows as no heads
      // and all lines; anything else but none or all of each is a torn view.
      const bool heads = h == 0 || h == kLargeHeads, lines = l == 0 || l == kLargeHeads * kLargeLinesPerHead;
      const bool all = h == kLargeHeads && l == kLargeHeads * kLargeLinesPerHead;
      torn += !heads || !lines || (h == kLargeHeads && !all);
      if (all || std::chrono::steady_clock::now() > until) break;
    }
    Send(report[1], scans);
    Send(report[1], torn);
    _exit(0);
  }
  LargeOrders o{MakeClient('W', 'R')};
  ASSERT_TRUE(o.Open(dir));
  ASSERT_TRUE(o.InsertAll());
  Send(toReader[1], 1);
  EXPECT_EQ(o.Plain(kOpEndTransaction), 0);
  const int scans = Receive(report[0]), torn = Receive(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_GE(scans, 1);
  EXPECT_EQ(torn, 0) << "of " << scans << " scans";
  EXPECT_EQ(o.Count(o.heads), kLargeHeads);
  EXPECT_EQ(o.Count(o.lines), kLargeHeads * kLargeLinesPerHead);
  o.Plain(kOpReset);
  for (int fd : {toReader[0], toReader[1], report[0], report[1]}) close(fd);
}


// A writer past the bound killed before End leaves the files as they were; one killed between
// its two files' commits has its commit finished whole by the next process to open them.
TEST_F(RecmanLargeCommit, RecmanLargeTransactionKilledHalfWayLeavesNothingOrEverything) {
  for (const bool inCommit : {false, true}) {
    SCOPED_TRACE(inCommit ? "killed between the files" : "killed before End");
    const std::string dir = dir_.string();
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      LargeOrders o{MakeClient('K', 'W')};
      if (!o.Open(dir) || !o.InsertAll()) _exit(3);
      if (inCommit) {
        SetCommitProbe(StopBetweenFiles);
        o.Plain(kOpEndTransaction);
      } else {
        raise(SIGSTOP);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    kill(writer, SIGKILL);
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));

    LargeOrders o{MakeClient('K', 'R')};
    ASSERT_TRUE(o.Open(dir));
    const int heads = o.Count(o.heads), lines = o.Count(o.lines);
    if (inCommit) {
      EXPECT_EQ(heads, kLargeHeads);
      EXPECT_EQ(lines, kLargeHeads * kLargeLinesPerHead);
    } else {
      EXPECT_EQ(heads, 0);
      EXPECT_EQ(lines, 0);
    }
    o.Plain(kOpReset);
  }
}

}  // namespace
}  // namespace recman::test
