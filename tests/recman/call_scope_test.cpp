// A handler that fails half-way: the call answers a status that names the kind of failure, and the
// client's next calls find the handle, the walk and the file as they were before the failed call.
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "recman/call_scope.h"
#include "recman/record_file.h"
#include "recman/session_registry.h"

#include "recman_fixture.h"

namespace recman::test {
namespace {

// Key 0: unique integer id.
std::vector<uint8_t> IdSpec() { return CreateBuffer(16, {{{1, 4, 0, kTypeInteger}}}); }

// What the failing handler left behind before it threw, and what it threw.
struct Fault {
  const char* name;
  void (*raise)();
  int16_t status;
  bool openWrite;  // true: a storage write with a record removed; false: the walk moved a row on
};

const Fault* gFault = nullptr;

// Plays a Get Next handler that moved things half-way and then threw.
void FailingGetNext(Manager& m, const Call& c) {
  if (c.operation != kOpGetNext || gFault == nullptr) return;
  Handle* h = HandleOf(m, c);
  ASSERT_NE(h, nullptr);
  // A lock wait the call was in (the session marks itself as waiting on its own: any mark left
  // behind is stale).
  h->session->waitingFor = h->session;
  if (gFault->openWrite) {
    ASSERT_EQ(h->file->BeginWrite(), 0);
    ASSERT_EQ(h->file->RemoveAt(h->position), 0);
  } else {
    KeyRow row;
    ASSERT_EQ(h->cursor->Step(row), 0);
  }
  gFault->raise();
}

class RecmanCallScope : public RecmanTest {
 protected:
  void SetUp() override {
    RecmanTest::SetUp();
    ASSERT_EQ(Create("IDS.DAT", IdSpec()), 0);
    ASSERT_EQ(Open(block_, "IDS.DAT"), 0);
    for (int32_t id = 1; id <= 5; ++id) {
      std::string r = Rec16(id, "n" + std::to_string(id));
      ASSERT_EQ(Insert(block_, r), 0);
    }
    SetCallProbe(&FailingGetNext);
  }
  void TearDown() override {
    SetCallProbe(nullptr);
    gFault = nullptr;
    RecmanTest::TearDown();
  }
  int32_t GetId(uint16_t op, int32_t id = 0) {
    key_.fill(0);
    std::memcpy(key_.data(), &id, 4);
    std::string r;
    const int16_t st = Get(op, block_, r, 0);
    return st == 0 ? IdOf(r) : -st;
  }
  Block block_{};
};

TEST_F(RecmanCallScope, RecmanHandlerFaultAnswersItsKindAndTheNextCallsRunNormally) {
  const Fault faults[] = {
      {"logic error", [] { throw std::logic_error("currency lost"); }, kStatusProgrammingError, false},
      {"out of range", [] { (void)std::vector<int>().at(1); }, kStatusProgrammingError, true},
      {"not a standard exception", [] { throw 42; }, kStatusProgrammingError, false},
      {"I/O failure", [] { throw std::system_error(EIO, std::generic_category()); }, kStatusIoError, true},
      {"no memory", [] { throw std::bad_alloc(); }, kStatusNoMemory, false},
  };
  int32_t added = 100;
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    // A live walk on key 0: standing on 2.
    ASSERT_EQ(GetId(kOpGetGreaterOrEqual, 1), 1);
    ASSERT_EQ(GetId(kOpGetNext), 2);
    gFault = &f;
    EXPECT_EQ(GetId(kOpGetNext), -f.status);
    gFault = nullptr;
    {
      Manager& m = TheManager();
      std::lock_guard<CallMutex> lock(m.mutex);  // also shows the call let go of it
      EXPECT_EQ(m.sessions.at(client_)->waitingFor, nullptr);
    }
    // The walk goes on from the currency, neither from where the failed call left the walk nor
    // past a record its half-done write removed.
    EXPECT_EQ(GetId(kOpGetNext), 3);
    EXPECT_EQ(GetId(kOpGetEqual, 2), 2);
    // The file takes writes again.
    std::string r = Rec16(++added, "later");
    EXPECT_EQ(Insert(block_, r), 0);
    EXPECT_EQ(GetId(kOpGetEqual, added), added);
  }
}

}  // namespace
}  // namespace recman::test
