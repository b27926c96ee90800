// Stored default records on a company: blocks in pieces, sizes that no longer match, a table's own
// defaults, grid layouts (their fields at their offsets) with the administrator's for everyone,
// named heads and key links.
#include "tables/system/default_record_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/db_error.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "engine/table_layout.h"
#include "tables/ar/ar_customer.h"
#include "tables/ge/ge_links.h"
#include "tables/modules.h"
#include "tables/system/default_records.h"
#include "tables/system/view_layouts.h"
#include "tests/support/installation/installation_fixture.h"
#include "tests/support/two_station_rounds.h"

namespace zv {
namespace {

// Checks how default record blocks are stored, read back, replaced and deleted, working on the
// database that the installation fixture provides. Store and Read go through the services under
// one key of kind, item, user, sequence and head, while Rows and ChangeRow open the table itself,
// so a test can see or damage what a store left. Row counts rely on no default rows being there
// when a test begins. Later tests cover layouts, named heads, key links and new customer records,
// and two run a pair of stations against each other.
class DefaultRecords : public test::InstallationTest {
protected:
  // Byte i is seed + 7i modulo 256. Pieces of one block differ from each other: byte 2000 is seed
  // + 176, so a swapped piece shows. Blocks of two different seeds differ in every byte.
  static std::vector<uint8_t> Block(size_t size, uint8_t seed) {
    std::vector<uint8_t> b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 7);
    return b;
  }
  // The vector's length is passed as the record size, so the size and the buffer cannot disagree.
  // The defaults address item 77 with no user, sequence 0 and no head.
  bool Store(int32_t kind, const std::vector<uint8_t>& b, int32_t item = 77, const std::string& user = "",
             int32_t seq = 0, int32_t head = 0) {
    return InsertUpdateDefaultRec(*db_, kind, item, static_cast<int32_t>(b.size()), user, b.data(), seq,
                                  head);
  }
  // Reads into the vector as it stands: its length is the size asked for and is not adjusted, so
  // the caller sizes it first. A false answer can also have cleared the buffer or deleted the
  // stored row, as tests below show.
  bool Read(int32_t kind, std::vector<uint8_t>& b, int32_t item = 77, const std::string& user = "",
            int32_t seq = 0, int32_t head = 0) {
    return GetDefaultRec(*db_, kind, item, static_cast<int32_t>(b.size()), user, b.data(), seq, head);
  }
  struct Row {
    int32_t type, sequence, size, blob, head;
  };
  // Takes the values out of a table object of its own, in that table's order. True reads the
  // installation's rows in place of the company's.
  std::vector<Row> Rows(bool installation = false) {
    std::unique_ptr<TzvTable> t =
        db_->Factory(installation ? &k_TTableDefaultRecClass : &k_TTableGEDefaultRecClass);
    // The cast is unchecked and holds only while both table classes create descendants of
    // _TTableBaseDefRec. The reference is good for as long as t lives.
    auto& r = static_cast<_TTableBaseDefRec&>(*t);
    std::vector<Row> rows;
    for (r.First(); !r.Eof(); r.Next())
      rows.push_back({r.Obj().RecordType->AsInteger(), r.Obj().SequenceNumber->AsInteger(),
                      r.Obj().RecordSize->AsInteger(), r.Obj().BlobSize->AsInteger(),
                      r.Obj().DefHeadID->AsInteger()});
    return rows;
  }
  // Runs `change` on the company row of that sequence through a table of its own.
  template <class F>
  void ChangeRow(int32_t sequence, F change) {
    std::unique_ptr<TzvTable> t = db_->Factory(&k_TTableGEDefaultRecClass);
    auto& r = static_cast<_TTableBaseDefRec&>(*t);
    // Returns straight after the change, so a change that deletes its row never has the loop step
    // on from a deleted record.
    for (r.First(); !r.Eof(); r.Next())
      if (r.Obj().SequenceNumber->AsInteger() == sequence) return change(r);
    // Reached only when no row has that sequence number. FAIL leaves this helper but not the test
    // that called it.
    FAIL() << "no row " << sequence;
  }
};

TEST(SequenceNumberMap, NumbersThePiecesOfASequence) {
  // Each sequence owns a thousand numbers, from (sequence + 1) * 1000 up to 999 more: sequence 0
  // has 1000 to 1999 and sequence 3 ends at 4999. Numbers below 1000 stay free for rows that are
  // not cut, such as the table default stored under 0.
  struct Case {
    int32_t sequence;
    bool high;
    int32_t number;
  };
  for (const Case& c : {Case{0, false, 1000}, Case{0, true, 1999}, Case{1, false, 2000}, Case{3, true, 4999}})
    EXPECT_EQ(SequenceNumberMap(c.sequence, c.high), c.number);
}

TEST_F(DefaultRecords, ALargeBlockIsStoredInPiecesAndReadBackWhole) {
  const std::vector<uint8_t> block = Block(4500, 3);
  ASSERT_TRUE(Store(5, block));
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // 4500 bytes are cut as 2000 + 2000 + 500. Each row repeats the whole size, 4500, while its blob
  // size is the length of its own piece.
  const int32_t sizes[] = {2000, 2000, 500};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i].sequence, 1000 + i);
    EXPECT_EQ(rows[i].size, 4500);
    EXPECT_EQ(rows[i].blob, sizes[i]);
  }
  // The filler makes any byte the read fails to write stand out from the block.
  std::vector<uint8_t> back(4500, 0xEE);
  ASSERT_TRUE(Read(5, back));
  EXPECT_EQ(back, block);
  // The caller asks by sequence 0, not by 1000; finding the pieces is left to the service.
  EXPECT_TRUE(HasDefaultRec(*db_, 5, 77, "", 0, 0));
}

TEST_F(DefaultRecords, AShorterRewriteLeavesNoPieceBehind) {
  // 6500 bytes need the four pieces 1000 to 1003. If 1003 outlived the rewrite, the pieces would
  // hold 5000 bytes against a size of 4500 and the block would no longer read.
  ASSERT_TRUE(Store(5, Block(6500, 1)));
  ASSERT_EQ(Rows().size(), 4u);
  const std::vector<uint8_t> block = Block(4500, 9);
  ASSERT_TRUE(Store(5, block));
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.back().sequence, 1002);
  std::vector<uint8_t> back(4500);
  ASSERT_TRUE(Read(5, back));
  EXPECT_EQ(back, block);
}

TEST_F(DefaultRecords, PiecesThatDoNotAddUpAreNoBlock) {
  std::vector<uint8_t> back(4500);
  struct Case {
    const char* what;
    std::function<void(_TTableBaseDefRec&)> damage;
    int32_t sequence;
  };
  // Against the size of 4500 the damaged sets hold 4000, 2500 and 4100 bytes. Losing the middle
  // piece also leaves a gap in the numbers, while the shortened piece leaves them complete, so
  // counting rows would not be enough.
  const Case cases[] = {
      {"the last piece lost", [](_TTableBaseDefRec& r) { r.Delete(); }, 1002},
      {"a middle piece lost", [](_TTableBaseDefRec& r) { r.Delete(); }, 1001},
      {"a piece cut short",
       [](_TTableBaseDefRec& r) {
         r.Edit();
         r.Obj().BlobSize->SetAsInteger(100);
         r.Post();
       },
       1002},
  };
  for (const Case& c : cases) {
    // Stored anew for each case, over whatever the case before left, so that only one piece is
    // wrong at a time.
    ASSERT_TRUE(Store(5, Block(4500, 1)));
    ChangeRow(c.sequence, c.damage);
    EXPECT_FALSE(Read(5, back)) << c.what;
    // A refused read hands back zeros throughout, so the caller cannot mistake the good first
    // piece for a partly usable record.
    EXPECT_EQ(back, std::vector<uint8_t>(4500, 0)) << c.what;
  }
}

TEST_F(DefaultRecords, ABlockOfAnotherSizeIsDeletedOnRead) {
  ASSERT_TRUE(Store(1, Block(100, 1)));
  std::vector<uint8_t> back(120);
  // A read can change the table: for this kind, 100 stored bytes asked for as 120 are refused and
  // the row is removed, so the next store begins afresh.
  EXPECT_FALSE(Read(1, back));
  EXPECT_TRUE(Rows().empty());
}

TEST_F(DefaultRecords, AShorterTableDefaultReadsIntoAZeroedRecord) {
  const std::vector<uint8_t> block = Block(100, 5);
  ASSERT_TRUE(Store(0, block));
  // Kind 0, a table's default, may be shorter than the record asked for. The 100 stored bytes come
  // first and the remaining 20 must be zero, which the 0xEE filler would reveal if they were left
  // alone.
  std::vector<uint8_t> back(120, 0xEE);
  ASSERT_TRUE(Read(0, back));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), back.begin()));
  EXPECT_EQ(std::vector<uint8_t>(back.begin() + 100, back.end()), std::vector<uint8_t>(20, 0));
  std::vector<uint8_t> shorter(80);
  EXPECT_FALSE(Read(0, shorter));  // a longer stored record is another layout's
  EXPECT_TRUE(Rows().empty());
}

// The content size is the limit for kind 0: a block of exactly that size goes in one row, and one
// byte more throws instead of being split the way kind 5 is.
TEST_F(DefaultRecords, ATableDefaultIsOneRowAndNeverCut) {
  const std::vector<uint8_t> block = Block(kDefaultRecContentSize, 2);
  ASSERT_TRUE(Store(0, block));
  ASSERT_EQ(Rows().size(), 1u);
  std::vector<uint8_t> back(block.size());
  ASSERT_TRUE(Read(0, back));
  EXPECT_EQ(back, block);
  // Item 78 has no row yet, so the unchanged count of one shows that the refused store wrote
  // nothing before it threw.
  EXPECT_THROW(Store(0, Block(kDefaultRecContentSize + 1, 2), 78), Exception);
  EXPECT_EQ(Rows().size(), 1u);
  // A row whose bytes fall short of its size is a cut block, whatever the caller's buffer.
  ChangeRow(0, [](_TTableBaseDefRec& r) {
    r.Edit();
    r.Obj().BlobSize->SetAsInteger(2000);
    r.Post();
  });
  // The caller's size equals the row's record size here, so only the comparison with the blob size
  // can turn the read down.
  EXPECT_FALSE(Read(0, back));
}

TEST_F(DefaultRecords, KindsBeyondAByteAreKeptApart) {
  // 20484 is 0x5004, so its low byte is 4. If the kind were held in one byte, the store of kind 4
  // below would land on this row and replace its block.
  ASSERT_TRUE(Store(20484, Block(50, 1)));
  ASSERT_TRUE(Store(20487, Block(50, 2)));
  ASSERT_TRUE(Store(4, Block(50, 3)));
  std::vector<uint8_t> back(50);
  ASSERT_TRUE(Read(20484, back));
  EXPECT_EQ(back, Block(50, 1));
  ASSERT_TRUE(Read(20487, back));
  EXPECT_EQ(back, Block(50, 2));
  EXPECT_EQ(Rows()[0].type, 20484);
}

TEST_F(DefaultRecords, AFailedUpdateOfAStoredRowKeepsItOnAConflict) {
  ASSERT_TRUE(Store(1, Block(100, 1)));
  auto other = Connect("anna");
  // The services post through the shared table of db_, so a hook set on this instance runs inside
  // the Store below. A table from Factory would be another object and the hook would not fire.
  auto& rows = static_cast<_TTableBaseDefRec&>(db_->SharedTable(&k_TTableGEDefaultRecClass));
  // Another user rewrites the row between our read and our write.
  rows.InternalBeforePost = [&](TzvTable&) {
    rows.InternalBeforePost = nullptr;
    InsertUpdateDefaultRec(*other, 1, 77, 100, "", Block(100, 9).data(), 0, 0);
  };
  // The conflict has to reach the caller as an exception. Deleting the row and inserting it again
  // would instead drop what the other user just wrote, which the read below checks by expecting
  // seed 9 and not 4.
  EXPECT_THROW(Store(1, Block(100, 4)), EzvDatabaseError);
  // The hook refers to locals of this test while the shared table belongs to db_, so it must not
  // stay set.
  rows.InternalBeforePost = nullptr;
  std::vector<uint8_t> back(100);
  ASSERT_TRUE(Read(1, back));
  EXPECT_EQ(back, Block(100, 9));
}

TEST_F(DefaultRecords, ATableDefaultIsStoredFromAndComparedWithTheCurrentRecord) {
  std::unique_ptr<TzvTable> t = db_->Factory(&k_TTableGeLinksClass);  // any table of the company
  t->UseDefaultRec = true;
  // Starts at a value that is no answer, so the 0 expected below must have been written by the
  // call. The third argument picks the action: 0 stores the current record, 1 deletes the stored
  // one, 2 compares. A comparison answers 0 for nothing stored, 1 for equal and 2 for different.
  int32_t result = -1;
  DefaultRecord(*db_, *t, 2, result);
  EXPECT_EQ(result, 0);  // nothing stored
  t->Insert();
  t->FieldByNameZv("KeyFrom")->SetAsString("A");
  t->Post();
  DefaultRecord(*db_, *t, 0, result);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].size, t->RecordSize());
  DefaultRecord(*db_, *t, 2, result);
  EXPECT_EQ(result, 1);
  t->Insert();
  t->Post();  // another record id: the first eight bytes differ
  DefaultRecord(*db_, *t, 2, result);
  EXPECT_EQ(result, 2);
  DefaultRecord(*db_, *t, 1, result);
  EXPECT_TRUE(Rows().empty());
  // With the switch off, a store request is passed over without an error and no row appears.
  t->UseDefaultRec = false;
  DefaultRecord(*db_, *t, 0, result);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(DefaultRecords, HeadsAreFoundByDescriptionWithoutCaseOrBlanks) {
  // The first spelling is the one kept as the description. The later two differ in case, accented
  // letters included, and in outer blanks, yet must find this same head instead of making new
  // ones.
  ASSERT_TRUE(InsertUpdateDefaultRecHead(*db_, 20484, 9, 100, "jon", "Áætlun 2025", Block(100, 1).data(), 0));
  ASSERT_TRUE(InsertUpdateDefaultRecHead(*db_, 20484, 9, 100, "jon", "  ÁÆTLUN 2025 ", Block(100, 2).data(), 0));
  ASSERT_TRUE(InsertUpdateDefaultRecHead(*db_, 20484, 9, 4500, "jon", "áætlun 2025", Block(4500, 3).data(), 1));
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);  // the small block once, then three pieces of sequence 1
  const int32_t head = rows[0].head;
  for (const Row& r : rows) EXPECT_EQ(r.head, head);
  EXPECT_EQ(GetDefaultRecHeadDescription(*db_, head, false), "Áætlun 2025");
  // The size is that of the head's first row, 100, although the head also owns a 4500 byte block
  // under sequence 1.
  EXPECT_EQ(GetDefaultRecSize(*db_, head, false), 100);
  // Left empty on purpose: unlike GetDefaultRec, this call sizes the vector itself.
  std::vector<uint8_t> back;
  ASSERT_TRUE(GetDefaultRecFromHead(*db_, back, head, false));
  ASSERT_EQ(back.size(), 100u);
  EXPECT_EQ(back, Block(100, 2));  // joined within the first row's size
  // Takes the head together with all four rows under it. A second delete and a read of the same
  // head then answer false instead of throwing.
  EXPECT_TRUE(DeleteDefaultRecHead(*db_, head, false));
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(DeleteDefaultRecHead(*db_, head, false));
  EXPECT_FALSE(GetDefaultRecFromHead(*db_, back, head, false));
}

TEST_F(DefaultRecords, SizesOfKind13AndExactDeletes) {
  // A size that was never stored reads as 0, so 0 cannot be told apart from nothing stored. The
  // second write below replaces 321 with 322.
  EXPECT_EQ(GetMemStringSize(*db_, 13, 5, "jon", 0, 0), 0);
  InsertUpdateMemStringSize(*db_, 13, 5, 321, "jon", 0, 0);
  InsertUpdateMemStringSize(*db_, 13, 5, 322, "jon", 0, 0);
  EXPECT_EQ(GetMemStringSize(*db_, 13, 5, "jon", 0, 0), 322);
  EXPECT_EQ(GetMemStringSize(*db_, 12, 5, "jon", 0, 0), 0);
  ASSERT_TRUE(Store(5, Block(4500, 1), 5, "jon"));
  DeleteDefaultRec(*db_, 13, 5, "jon", 0, 0);
  // This delete matches the sequence number literally, so 0 misses the pieces at 1000 to 1002. The
  // three rows left are those pieces, and none of kind 13 remains.
  DeleteDefaultRec(*db_, 5, 5, "jon", 0, 0);  // the pieces have other sequence numbers
  EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(DefaultRecords, AUserWithoutALayoutGetsTheAdministrators) {
  TSaveViewInfo admin{};
  // The index number is four bytes from offset 1 with the lowest first, so setting this byte alone
  // gives 4.
  admin.Bytes[1] = 4;  // index number 4
  admin.Bytes[500] = 'A';
  TSaveViewInfo mine{};
  mine.Bytes[1] = 2;
  // Kind 2: the layout for everyone is the installation's row.
  db_->zvDefault = true;
  InsertUpdateDefaultRec(*db_, 2, 300, 2000, "", admin.Bytes.data(), 0, 0);
  // Switched off before the next save, so that jon's layout goes to his own row and not to the one
  // for everyone.
  db_->zvDefault = false;
  SaveViewInfo(*db_, 300, mine, "jon", 2, 0, 0);

  EXPECT_EQ(LoadViewInfo(*db_, 300, "jon", 2, 0, 0).Bytes, mine.Bytes);
  EXPECT_EQ(LoadViewInfo(*db_, 300, "anna", 2, 0, 0).Bytes, admin.Bytes);
  EXPECT_EQ(LoadViewInfo(*db_, 300, "", 2, 0, 0).Bytes, admin.Bytes);
  // The index number is looked up with the same fallback as the layout: anna has no row and gets
  // the administrator's 4.
  EXPECT_EQ(IndexNumberViewInfo(*db_, 300, "anna", 2, 0, 0), 4);
  std::vector<uint8_t> raw(2000);
  EXPECT_FALSE(GetDefaultRec(*db_, 2, 300, 2000, "anna", raw.data(), 0, 0));  // no fallback here

  // Other kinds: the administrator's own row.
  SaveDefaultGridSetup(*db_, 301, admin, 7, 0, 0);
  EXPECT_EQ(LoadViewInfo(*db_, 301, "anna", 7, 0, 0).Bytes, admin.Bytes);
  // With neither an own row nor an administrator's for item 302, the answer is an all-zero layout
  // and not an error.
  EXPECT_EQ(LoadViewInfo(*db_, 302, "admin", 7, 0, 0).Bytes, TSaveViewInfo{}.Bytes);
  EXPECT_TRUE(HasViewInfo(*db_, 300, "jon", 2, 0, 0));
  // Asks for the user's own row only, so anna has none even though loading gives her a layout.
  EXPECT_FALSE(HasViewInfo(*db_, 300, "anna", 2, 0, 0));
  // A row of 1500 bytes under a layout's key does not count as a layout, which is 2000 bytes.
  InsertUpdateDefaultRec(*db_, 2, 303, 1500, "jon", raw.data(), 0, 0);
  EXPECT_FALSE(HasViewInfo(*db_, 303, "jon", 2, 0, 0));

  SaveViewInfo(*db_, 301, mine, "jon", 7, 0, 0);
  SaveViewInfo(*db_, 301, mine, "jon", 7, 1, 0);
  // An empty user clears the layout for everyone. Jon then gets zeros, so both his own row and the
  // administrator's, which he would otherwise fall back on, are gone; item 300 is untouched.
  DeleteViewInfo(*db_, 301, "", 7, 0, 0);
  EXPECT_EQ(LoadViewInfo(*db_, 301, "jon", 7, 0, 0).Bytes, TSaveViewInfo{}.Bytes);
  EXPECT_TRUE(HasViewInfo(*db_, 300, "jon", 2, 0, 0));
}

TEST_F(DefaultRecords, ALayoutsFieldsSitAtTheirOffsetsAndSurviveTheStore) {
  TSaveViewFields f;
  f.VersionInfo = 3;
  // Four different bytes show the byte order: offset 1 must hold 4 and offset 4 must hold 1. The
  // negative height checks the sign in the same way, -7 being F9 at offset 17 and FF at offset 20.
  f.IndexNumber = 0x01020304;
  f.Height = -7;
  f.Flagg = 9;
  f.PageIndex = 5;
  f.SortColumnsCount = 2;
  f.FontScale = -2;
  f.AutoHeight = 1;
  f.FieldCount = 12;
  f.Fields[0] = 'F';
  f.Fields[1775] = 'L';
  f.AnyValue[55] = 'V';
  f.Filler = 0xEE;
  const TSaveViewInfo info = WriteViewFields(f);
  struct Byte {
    size_t Offset;
    uint8_t Value;
  };
  // The fields are packed without alignment, the index number starting at offset 1. The last
  // elements pin the array lengths: 167 + 1775 = 1942 and 1943 + 55 = 1998, which leaves 1999, the
  // final byte, for the filler.
  for (const Byte& b : {Byte{0, 3}, Byte{1, 4}, Byte{4, 1}, Byte{17, 0xF9}, Byte{20, 0xFF}, Byte{21, 9},
                        Byte{34, 5}, Byte{69, 2}, Byte{156, 0xFE}, Byte{162, 1}, Byte{163, 12}, Byte{167, 'F'},
                        Byte{1942, 'L'}, Byte{1998, 'V'}, Byte{1999, 0xEE}})
    EXPECT_EQ(info.Bytes[b.Offset], b.Value) << b.Offset;
  SaveViewInfo(*db_, 310, info, "jon", 2, 0, 0);
  const TSaveViewFields back = ReadViewFields(LoadViewInfo(*db_, 310, "jon", 2, 0, 0));
  EXPECT_EQ(back.IndexNumber, f.IndexNumber);
  EXPECT_EQ(back.Height, -7);
  EXPECT_EQ(back.FontScale, -2);
  EXPECT_EQ(back.FieldCount, 12);
  EXPECT_EQ(back.Fields, f.Fields);
  EXPECT_EQ(back.Filler, 0xEE);
  EXPECT_EQ(IndexNumberViewInfo(*db_, 310, "jon", 2, 0, 0), 0x01020304);
}

TEST_F(DefaultRecords, KeyLinksAreClearedByKeyAndUnit) {
  std::unique_ptr<TzvTable> links = db_->Factory(&k_TTableGeLinksClass);
  auto add = [&](int unit, const char* from) {
    links->Insert();
    links->FieldByNameZv("SystemUnit")->SetAsInteger(unit);
    links->FieldByNameZv("KeyFrom")->SetAsString(from);
    links->Post();
  };
  add(0, "R1");
  add(7, "R1");
  add(0, "R2");
  auto keys = [&] {
    std::string seen;
    // The clearing is done outside this table object, so it is refreshed before the rows are
    // walked.
    links->Refresh();
    for (links->First(); !links->Eof(); links->Next())
      seen += links->FieldByNameZv("KeyFrom")->AsString() + "/" +
              std::to_string(links->FieldByNameZv("SystemUnit")->AsInteger()) + " ";
    return seen;
  };
  // With a unit given, only R1 of unit 7 goes. The call without a unit then takes the R1 that is
  // left, and R2 survives both.
  ClearGeLinks(*db_, 7, "R1");
  EXPECT_EQ(keys(), "R1/0 R2/0 ");
  ClearGeLinks(*db_, "R1");
  EXPECT_EQ(keys(), "R2/0 ");
}


TEST_F(DefaultRecords, ANewRecordStartsFromTheStoredDefaultWithItsKeysCleared) {
  _TTableARCustomer customers(db_.get());
  customers.Open();
  customers.Insert();
  EXPECT_EQ(customers.Obj().Name->AsString(), "");  // nothing stored yet
  customers.Obj().Number->SetAsString("1");
  customers.Obj().Name->SetAsString("Sniðmát");
  customers.Obj().City->SetAsString("Höfn");
  customers.Post();
  int32_t result = 0;
  // The customer just posted is still the current record, and action 0 stores that one as the
  // table's default.
  DefaultRecord(*db_, customers, 0, result);

  customers.Insert();
  EXPECT_EQ(customers.Obj().City->AsString(), "Höfn");
  EXPECT_EQ(customers.Obj().Name->AsString(), "Sniðmát");
  // The record id and the number identify a customer, so they come back empty. Carried over from
  // the default, they would make the new record collide with the one it was copied from.
  EXPECT_EQ(customers.Obj().RecordId->AsInteger(), 0);
  EXPECT_EQ(customers.Obj().Number->AsString(), "");
  customers.Cancel();
}

TEST_F(DefaultRecords, OnlyTheAdministratorGetsTheDefaultRecordService) {
  auto logOn = [&](const std::string& user) {
    db_->LogOn(db_->TableDefPath(), db_->Directory(), user, "VH", "IS", "IS", nullptr);
    // Only whether the handler is set is tested. Going from Admin to jon on the same database
    // shows that a log-on also clears a handler left by the previous user, and the last call shows
    // that the case of the name does not matter.
    return static_cast<bool>(db_->OnDefaultRecord);
  };
  EXPECT_TRUE(logOn("Admin"));
  EXPECT_FALSE(logOn("jon"));
  EXPECT_TRUE(logOn("admin"));
}

TEST(DefaultRecordSize, EveryTableThatKeepsDefaultsFitsTheContentField) {
  // Has to come first, since the loop sees only classes that are already registered.
  RegisterDataLayerTableClasses();
  int checked = 0;
  for (int i = 0; i < TableRegistryCount(); ++i) {
    TzvTableRegistryEntry row = TableRegistryRowAt(i);
    if (row.Class == nullptr || row.Class->Create == nullptr) continue;
    std::unique_ptr<TzvTable> t = row.Class->Create();
    if (!t->UseDefaultRec || t->Layout() == nullptr) continue;
    int32_t size = t->Layout()->RecordLength;
    // A layout without a record length of its own is measured by adding up the sizes of its
    // fields.
    if (size == 0)
      for (const TzvFieldDecl& f : t->Layout()->Fields) size += f.Size;
    // A table default is one row and never cut, so a longer record would throw when a user tried
    // to store it.
    EXPECT_LE(size, kDefaultRecContentSize) << row.FileStem;
    ++checked;
  }
  // Keeps the test from passing without having checked anything if the conditions above came to
  // skip every table.
  EXPECT_GE(checked, 4);
}

// Two users storing one large block (a layout of theirs kept in pieces) at the same moment: the
// block read afterwards is one of the two whole, in its own pieces only.
TEST_F(DefaultRecords, TwoUsersStoringOneLargeBlockAtOnceLeaveOneWhole) {
  const std::vector<uint8_t> blocks[2] = {Block(4500, 1), Block(4500, 2)};
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "blocks", testing::TwoUserRounds(),
      {.Prepare = [&](int round) { ASSERT_TRUE(Store(5, Block(6500, 3), 100 + round)); },
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // The connection is made before the stations meet, so the stores themselves compete
             // and not the log-ons.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             together();
             try {
               InsertUpdateDefaultRec(*db, 5, 100 + round, 4500, "", blocks[station].data(), 0, 0);
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "notand", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             std::vector<uint8_t> back(4500);
             const bool read = Read(5, back, 100 + round);
             // At least one station must have stored its block. The other may have stored too or
             // answered 1; a higher answer fails the round.
             if (first > 1 || second > 1 || (first != 0 && second != 0))
               return "stations answered " + std::to_string(first) + " and " + std::to_string(second);
             // A mix of pieces from both stations equals neither block, and a leftover from the
             // prepared block is caught here as well.
             if (!read || (back != blocks[0] && back != blocks[1])) return "the block read back is neither";
             return "";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}


// Two users storing one named default record at once: one head, which both stores name (before,
// each made a head of its own).
TEST_F(DefaultRecords, TwoUsersStoringOneNamedRecordAtOnceMakeOneHead) {
  const testing::TTwoUserRounds r = testing::RunTwoUserRounds(
      dir_ / "heads", testing::TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             const std::vector<uint8_t> block = Block(100, static_cast<uint8_t>(station));
             GetDefaultRecHeadDescription(*db, 1, false);  // the heads open
             together();
             try {
               InsertUpdateDefaultRecHead(*db, 20484, 200 + round, 100, "", "Áætlun", block.data(), 0);
               return 0;
             } catch (const std::exception& e) {
               return testing::StationRefusal(*db, e, "", station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) -> std::string {
             std::unique_ptr<TzvTable> t = db_->Factory(&k_TTableGEDefaultRecHeadClass);
             int heads = 0;
             for (t->First(); !t->Eof(); t->Next())
               heads += t->FieldByNameZv("ItemId")->AsInteger() == 200 + round ? 1 : 0;
             const std::vector<Row> rows = Rows();
             // Rows from earlier rounds stay in the table, so round 0 must end with one row of
             // this kind and round 4 with five. The heads are counted for this round's item alone.
             const long pieces = std::count_if(rows.begin(), rows.end(), [&](const Row& row) { return row.type == 20484; });
             // Stricter than the large block test: neither station may be refused, because the
             // second store has to find the first one's head and write under it.
             if (first == 0 && second == 0 && heads == 1 && pieces == round + 1) return "";
             return "stations answered " + std::to_string(first) + " and " + std::to_string(second) + ", " +
                    std::to_string(heads) + " heads and " + std::to_string(pieces) + " rows";
           }});
  EXPECT_TRUE(r.Failures.empty()) << ::testing::PrintToString(r.Failures);
}

}  // namespace
}  // namespace zv
