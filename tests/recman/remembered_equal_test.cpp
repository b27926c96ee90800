// A Get Equal asked again with the same key on the same handle is answered from the last one
// while nothing can have changed it, and read anew after anything that might have: a write through
// another handle or client, a commit of another process, the client's own transaction, or another
// call on the handle that moved its currency.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "recman/session_registry.h"
#include "recman_fixture.h"

namespace recman::test {
namespace {

class RecmanRememberedEqual : public RecmanTest {
 public:
  // Public: the table of cases below works the fixture through lambdas.
  using RecmanTest::Tx;
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("LOOKUP.DAT", CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}})), 0);
    ASSERT_EQ(Open(asker_, "LOOKUP.DAT"), 0);
    ASSERT_EQ(Open(sameClient_, "LOOKUP.DAT"), 0);
    ASSERT_EQ(Open(otherClient_, "LOOKUP.DAT", 0, "", &other_), 0);
    for (int32_t id = 1; id < 10; id += 2) {
      std::string r = Rec16(id, "first");
      ASSERT_EQ(Insert(asker_, r), 0);
    }
  }
  void TearDown() override {
    Close(otherClient_, &other_);
    Close(sameClient_);
    Close(asker_);
    RecmanTest::TearDown();
  }
  void SetKeyId(int32_t id) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
  }
  // Get Equal of id: its status, and the record's name when found.
  int16_t Lookup(Block& b, int32_t id, std::string& name, const Client* client = nullptr) {
    std::string r;
    SetKeyId(id);
    const int16_t st = Get(kOpGetEqual, b, r, 0, client);
    name = st == 0 ? NameOf(r) : std::string();
    return st;
  }
  // Finds id through b and updates it to the name, or deletes it when the name is empty.
  int16_t Rewrite(Block& b, int32_t id, const std::string& name, const Client* client = nullptr) {
    std::string r, ignored;
    if (int16_t st = Lookup(b, id, ignored, client)) return st;
    r = Rec16(id, name);
    uint32_t len = 16;
    SetKeyId(id);
    return Call(name.empty() ? kOpDelete : kOpUpdate, b, r.data(), len, key_.data(), 0, client);
  }
  int16_t Add(Block& b, int32_t id, const std::string& name, const Client* client = nullptr) {
    std::string r = Rec16(id, name);
    return Insert(b, r, 0, client);
  }
  // Another process opens the file, runs `change` on it and closes it; answers its exit code.
  int InAnotherProcess(const std::function<int(RecmanRememberedEqual&, Block&, const Client&)>& change) {
    const pid_t child = fork();
    if (child == 0) {
      const Client c = MakeClient('C', 'H');
      Block b{};
      int code = Open(b, "LOOKUP.DAT", 0, "", &c) != 0 ? 90 : change(*this, b, c);
      if (code == 0 && Close(b, &c) != 0) code = 91;
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
  }
  uint64_t Walks() { return HandleOfBlock(asker_).cursor->WalkNumber(); }

  using RecmanTest::Get;
  Client& Own() { return client_; }

  Block asker_{}, sameClient_{}, otherClient_{};
  Client other_ = MakeClient('O', 'T');
};

// One case: the id asked twice, what happens between the two, and what the second answer must be.
struct RememberedEqualCase {
  const char* name;
  int32_t id;
  std::function<void(RecmanRememberedEqual&)> between;
  int16_t status;
  const char* found;  // the record's name when found
  bool read;          // the second Get Equal reads the file (false: answered from the first)
  int32_t nextId;     // the id Get Next gives after it (0: not asked)
  // A third Get Equal right after the second is answered from it (not inside a transaction that
  // wrote the file: the client's own writes are merged in at every read).
  bool thirdRemembered = true;
};

TEST_F(RecmanRememberedEqual, RecmanTheSecondGetEqualShowsTheFileAsItIsNow) {
  using F = RecmanRememberedEqual;
  const std::vector<RememberedEqualCase> cases = {
      {"nothing changed, found", 3, [](F&) {}, 0, "first", false, 5},
      {"nothing changed, missing", 4, [](F&) {}, kStatusKeyNotFound, "", false, 0},
      {"another handle adds it", 4, [](F& t) { ASSERT_EQ(t.Add(t.sameClient_, 4, "added"), 0); }, 0, "added",
       true, 5},
      {"another handle renames it", 3, [](F& t) { ASSERT_EQ(t.Rewrite(t.sameClient_, 3, "renamed"), 0); }, 0,
       "renamed", true, 5},
      {"another handle deletes it", 3, [](F& t) { ASSERT_EQ(t.Rewrite(t.sameClient_, 3, ""), 0); },
       kStatusKeyNotFound, "", true, 0},
      {"another client adds it and ends its transaction",
       4,
       [](F& t) {
         ASSERT_EQ(t.Tx(kOpBeginTransaction + kConcurrentTransactionBias, t.other_), 0);
         ASSERT_EQ(t.Add(t.otherClient_, 4, "theirs", &t.other_), 0);
         ASSERT_EQ(t.Tx(kOpEndTransaction, t.other_), 0);
       },
       0, "theirs", true, 5},
      {"the asker's own transaction adds it through another handle",
       4,
       [](F& t) {
         ASSERT_EQ(t.Tx(kOpBeginTransaction + kConcurrentTransactionBias, t.Own()), 0);
         ASSERT_EQ(t.Add(t.sameClient_, 4, "mine"), 0);
       },
       0, "mine", true, 5, false},
      {"the handle walked on between", 3,
       [](F& t) {
         std::string r;
         ASSERT_EQ(t.Get(kOpGetNext, t.asker_, r, 0), 0);
         ASSERT_EQ(IdOf(r), 5);
       },
       0, "first", true, 5},
      {"the handle asked another id between", 3,
       [](F& t) {
         std::string name;
         ASSERT_EQ(t.Lookup(t.asker_, 7, name), 0);
       },
       0, "first", true, 5},
      {"another process adds and renames",
       4,
       [](F& t) {
         ASSERT_EQ(t.InAnotherProcess([](F& p, Block& b, const Client& c) {
           return p.Add(b, 4, "child", &c) != 0 ? 1 : p.Rewrite(b, 4, "child2", &c) != 0 ? 2 : 0;
         }),
                   0);
       },
       0, "child2", true, 5},
      {"another process deletes it", 5,
       [](F& t) {
         ASSERT_EQ(t.InAnotherProcess([](F& p, Block& b, const Client& c) { return p.Rewrite(b, 5, "", &c); }), 0);
       },
       kStatusKeyNotFound, "", true, 0},
  };
  for (const RememberedEqualCase& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    std::string name;
    const int16_t first = Lookup(asker_, k.id, name);
    ASSERT_TRUE(first == 0 || first == kStatusKeyNotFound);
    k.between(*this);
    if (HasFatalFailure()) return;
    const uint64_t walks = Walks();
    EXPECT_EQ(Lookup(asker_, k.id, name), k.status);
    EXPECT_EQ(name, k.found);
    EXPECT_EQ(Walks() != walks, k.read);
    // Asked a third time with nothing between: the same answer.
    const uint64_t again = Walks();
    EXPECT_EQ(Lookup(asker_, k.id, name), k.status);
    EXPECT_EQ(name, k.found);
    EXPECT_EQ(Walks() == again, k.thirdRemembered);
    // A found record is the currency again: the walk goes on from it.
    if (k.nextId != 0) {
      std::string r;
      EXPECT_EQ(Get(kOpGetNext, asker_, r, 0), 0);
      EXPECT_EQ(IdOf(r), k.nextId);
    }
    Tx(kOpAbortTransaction, client_);
  }
}

// The client's own transaction takes back what it wrote: the asker sees the stored record again.
TEST_F(RecmanRememberedEqual, RecmanAnAbortShowsTheStoredRecordAgain) {
  std::string name;
  ASSERT_EQ(Lookup(asker_, 3, name), 0);
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, client_), 0);
  ASSERT_EQ(Rewrite(sameClient_, 3, "changed"), 0);
  EXPECT_EQ(Lookup(asker_, 3, name), 0);
  EXPECT_EQ(name, "changed");
  ASSERT_EQ(Tx(kOpAbortTransaction, client_), 0);
  EXPECT_EQ(Lookup(asker_, 3, name), 0);
  EXPECT_EQ(name, "first");
  // Another client's transaction that is not ended shows nothing.
  ASSERT_EQ(Tx(kOpBeginTransaction + kConcurrentTransactionBias, other_), 0);
  ASSERT_EQ(Rewrite(otherClient_, 3, "theirs", &other_), 0);
  EXPECT_EQ(Lookup(asker_, 3, name), 0);
  EXPECT_EQ(name, "first");
  ASSERT_EQ(Tx(kOpAbortTransaction, other_), 0);
}

}  // namespace
}  // namespace recman::test
