// Deposit receipts kept in the archive when deleted, card payments kept without the card, and the
// secret fields of the receiving users and the web service.
#include "tables/rc/rc_receipts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/exception.h"
#include "lookups/sales_lookups.h"
#include "tables/so/so_payment_services.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

// The receipt tests insert heads and lines tied by HeadId, delete the head, and then read both the
// live tables and the archive ones, which are the same classes constructed with a second argument
// of true. Each delete needs its table to stand on the receipt first, through Findkey. Two tests
// open a second connection as another user, to meet a delete already done or still uncommitted.
// The others store card payments, machines and batches and compare what is read back or composed
// as text.
class RcReceiptsTest : public test::InstallationTest {};

// Walks from First to Eof, so it counts just the records within the table's current range and
// leaves the table at its end. A caller must position the table again before it reads a field or
// deletes.
int Count(TzvTable& t) {
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) ++n;
  return n;
}

TEST_F(RcReceiptsTest, ADeletedReceiptLivesOnInTheArchiveWithItsLines) {
  _TTableGeReceiveHead receipts(db_.get());
  receipts.Open();
  receipts.Insert();
  receipts.Obj().ReceiveNumber->SetAsInteger(7);
  receipts.Obj().Name->SetAsString("Jón Jónsson");
  receipts.Post();
  const int32_t id = receipts.Obj().RecordId->AsInteger();
  // Taken before the delete, because the archive copy is expected to carry the receipt's own
  // creation stamp and not the time of its archiving.
  const std::string created = receipts.Obj().RecordCreated->AsString();
  _TTableGeReceiveLine lines(db_.get());
  lines.Open();
  for (const char* item : {"DOS", "PLAST", "GLER"}) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(id);
    lines.Obj().ItemCode->SetAsString(item);
    lines.Obj().Quantity->SetAsFloat(10);
    lines.Post();
  }
  // A receipt already in the archive keeps the new copy's id apart from the receipt's own.
  {
    _TTableGeReceiveHead archive(db_.get(), true);
    archive.Open();
    archive.Insert();
    archive.Post();
  }
  // The user changes after the receipt and its lines are stored. A copy stamped anew by the delete
  // would name "anna" as creator, so the "jon" expected below can come only from the original
  // records.
  db_->SetUserId("anna");
  ASSERT_TRUE(receipts.Findkey({Variant(id)}));
  receipts.Delete();

  lines.SetRange({Variant(id)}, {Variant(id)});
  EXPECT_EQ(Count(lines), 0);
  _TTableGeReceiveHead archive(db_.get(), true);
  archive.Open();
  // The copy's new id is not known yet, so it is looked up by its receipt number, 7. The archive
  // row made beforehand was given no number.
  archive.SetIndexNumber(kRcByCode);
  ASSERT_TRUE(archive.Findkey({Variant(7)}));
  const int32_t archiveId = archive.Obj().RecordId->AsInteger();
  EXPECT_NE(archiveId, id);
  EXPECT_EQ(archive.Obj().Name->AsString(), "Jón Jónsson");
  EXPECT_EQ(archive.Obj().RecordCreator->AsString(), "jon");
  EXPECT_EQ(archive.Obj().RecordCreated->AsString(), created);
  _TTableGeReceiveLine archived(db_.get(), true);
  archived.Open();
  // Archived lines hang on the archive head's new id; a range on the receipt's old id would miss
  // them.
  archived.SetRange({Variant(archiveId)}, {Variant(archiveId)});
  EXPECT_EQ(Count(archived), 3);
  for (archived.First(); !archived.Eof(); archived.Next())
    EXPECT_EQ(archived.Obj().RecordCreator->AsString(), "jon");

  // Deleting through an archive copy archives nothing.
  ASSERT_TRUE(archive.Findkey({Variant(7)}));
  archive.Delete();
  archive.CancelRange();
  // The archive held two heads, the one made beforehand and the copy. Deleting the copy leaves 1;
  // had that delete archived it again, the count would be 2.
  EXPECT_EQ(Count(archive), 1);
}

// The archive copies are written in the delete's transaction: a delete that fails after them
// leaves no copy behind and the receipt's lines where they were.
TEST_F(RcReceiptsTest, AReceiptWhoseDeleteFailsLeavesItsLinesAndNoArchiveCopy) {
  _TTableGeReceiveHead receipts(db_.get());
  receipts.Open();
  receipts.Insert();
  receipts.Obj().ReceiveNumber->SetAsInteger(8);
  receipts.Post();
  const int32_t id = receipts.Obj().RecordId->AsInteger();
  _TTableGeReceiveLine lines(db_.get());
  lines.Open();
  for (const char* item : {"DOS", "PLAST", "GLER"}) {
    lines.Insert();
    lines.Obj().HeadId->SetAsInteger(id);
    lines.Obj().ItemCode->SetAsString(item);
    lines.Post();
  }
  // This must come before the raw delete below: afterwards the key is gone and Findkey could not
  // put the table on the receipt.
  ASSERT_TRUE(receipts.Findkey({Variant(id)}));
  {
    // Another object removes the receipt record alone, so the first one's delete of it fails
    // after its lines were copied and deleted.
    TzvTable raw(db_.get());
    // A plain TzvTable with the head's layout reaches the same records without the receipt class's
    // own delete. Deleting through _TTableGeReceiveHead here would archive the lines already, and
    // the counts of 3 and 0 below would fail.
    raw.UseLayout(kGeReceiveHeadLayout);
    raw.Open();
    ASSERT_TRUE(raw.Findkey({Variant(id)}));
    raw.Delete();
  }
  EXPECT_ANY_THROW(receipts.Delete());
  lines.SetRange({Variant(id)}, {Variant(id)});
  EXPECT_EQ(Count(lines), 3);
  _TTableGeReceiveHead archive(db_.get(), true);
  archive.Open();
  EXPECT_EQ(Count(archive), 0);
  _TTableGeReceiveLine archived(db_.get(), true);
  archived.Open();
  EXPECT_EQ(Count(archived), 0);
}

// Two users had a receipt on their screens; one deleted it. The other's delete is told in words that
// another user deleted it, and archives nothing a second time.
TEST_F(RcReceiptsTest, ASecondUserDeletingADeletedReceiptIsToldInWords) {
  _TTableGeReceiveHead receipts(db_.get());
  receipts.Open();
  receipts.Insert();
  receipts.Obj().ReceiveNumber->SetAsInteger(9);
  receipts.Post();
  const int32_t id = receipts.Obj().RecordId->AsInteger();
  auto other = Connect("anna");
  _TTableGeReceiveHead theirs(other.get());
  theirs.Open();
  // Both users must stand on the receipt before either deletes it, otherwise the second would fail
  // in Findkey and never reach its Delete.
  ASSERT_TRUE(theirs.Findkey({Variant(id)}));
  ASSERT_TRUE(receipts.Findkey({Variant(id)}));
  receipts.Delete();
  try {
    theirs.Delete();
    // Without this line a second delete that passed silently would go unnoticed, as the catch
    // block would not run.
    ADD_FAILURE() << "a deleted receipt was deleted again";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Skjalinu hefur verið eytt af öðrum notanda. Skrá: Móttökukvittanir.");
  }
  _TTableGeReceiveHead archive(db_.get(), true);
  archive.Open();
  EXPECT_EQ(Count(archive), 1);
}

// A line another user stores on a receipt while it is being deleted never stays behind the
// receipt: it waits for the delete and is refused in words, or is archived with the others.
TEST_F(RcReceiptsTest, ALineStoredWhileItsReceiptIsDeletedDoesNotStayBehindIt) {
  _TTableGeReceiveHead receipts(db_.get());
  receipts.Open();
  receipts.Insert();
  receipts.Obj().ReceiveNumber->SetAsInteger(11);
  receipts.Post();
  const int32_t id = receipts.Obj().RecordId->AsInteger();
  auto other = Connect("anna");
  _TTableGeReceiveLine theirs(other.get());
  theirs.Open();
  // Both users run on this one thread, so the Commit below is reached only once the other's Post
  // has returned or thrown. That Post must therefore give up by itself while the delete is still
  // uncommitted.
  db_->StartTransaction();
  ASSERT_TRUE(receipts.Findkey({Variant(id)}));
  receipts.Delete();
  std::string refusal;
  try {
    theirs.Insert();
    theirs.Obj().HeadId->SetAsInteger(id);
    theirs.Obj().ItemCode->SetAsString("DOS");
    theirs.Obj().Quantity->SetAsFloat(5);
    theirs.Post();
  } catch (const std::exception& e) {
    refusal = e.what();
    // Takes the table out of its unfinished insert, so the refused line is not left pending.
    theirs.Cancel();
  }
  db_->Commit();
  _TTableGeReceiveLine lines(db_.get());
  lines.Open();
  lines.SetRange({Variant(id)}, {Variant(id)});
  EXPECT_EQ(Count(lines), 0) << "a line stayed behind its deleted receipt";
  // With the delete done first, only a refusal passes here. Its text must also be worded for the
  // user, without the bare database error number.
  EXPECT_NE(refusal, "");
  EXPECT_EQ(refusal.find("Database error number"), std::string::npos) << refusal;
}

TEST_F(RcReceiptsTest, ACardPaymentKeepsNoCardAndTheCredentialsAreSecrets) {
  _TTableGEReceiveCreditCards cards(db_.get());
  cards.Open();
  cards.Insert();
  cards.Obj().CardNumber->SetAsString("4111111111111111");
  cards.Obj().Expire->SetAsString("12/29");
  cards.Post();
  const std::string stored = cards.Obj().CardNumber->AsString();
  EXPECT_EQ(stored, StoredCardNumber(*db_, "4111111111111111"));
  // The find gives 0 only when the stored text begins with 4111. A text without those digits gives
  // npos, which passes too.
  EXPECT_NE(stored.find("4111"), 0u);
  EXPECT_EQ(cards.Obj().Expire->AsString(), "");
  // A second post that touches only the amount must leave the stored number alone, and not convert
  // the already converted value once more.
  cards.Edit();
  cards.Obj().Amount->SetAsFloat(500);
  cards.Post();
  EXPECT_EQ(cards.Obj().CardNumber->AsString(), stored);

  struct Secret {
    std::unique_ptr<TzvTable> table;
    const char* field;
  };
  Secret secrets[] = {{std::make_unique<_TTableGEReceiveCreditCards>(db_.get()), "CardNumber"},
                      {std::make_unique<_TTableGEReceiveCreditCards>(db_.get()), "Expire"},
                      {std::make_unique<_TTableGEReceiveUsers>(db_.get()), "BankPassword1"},
                      {std::make_unique<_TTableGEReceiveUserGroups>(db_.get()), "UPOSPassword"},
                      {std::make_unique<_TTableGEReceiveUserLinkWebservice>(db_.get()), "WsPassword"},
                      {std::make_unique<_TTableGeWebAuthenticate>(db_.get()), "AccessToken"},
                      {std::make_unique<_TTableGeWebAuthenticate>(db_.get()), "SessionId"},
                      {std::make_unique<_TTableGeWebTraffic>(db_.get()), "AccessToken"},
                      {std::make_unique<_TTableGeWebTraffic>(db_.get()), "SessionId"}};
  // Taken by reference because each entry owns its table through a unique_ptr and cannot be
  // copied.
  for (Secret& s : secrets) {
    s.table->Open();
    EXPECT_TRUE(s.table->FieldByNameZv(s.field)->IsSecret()) << s.table->TableName() << " " << s.field;
  }
}

TEST_F(RcReceiptsTest, MachinesAndTheirCountingBatchesAreNamed) {
  {
    _TTableRecMMachine machines(db_.get());
    machines.Open();
    machines.Insert();
    machines.Obj().Number->SetAsString("3");
    machines.Obj().Name->SetAsString("Vél 1");
    machines.Obj().FilePath->SetAsString("C:\\vel1");
    machines.Post();
    _TTableRecMBatchHead batches(db_.get());
    batches.Open();
    for (const char* number : {"B-PAID", "B-NEW"}) {
      batches.Insert();
      batches.Obj().BatchNumber->SetAsString(number);
      // The counts 10 and 5 together give the 15 expected after "Plast:" below, and RcTotal is
      // stored as the same 15.
      batches.Obj().RcDepositCode1->SetAsInteger(10);
      batches.Obj().RcDepositCode2->SetAsInteger(5);
      batches.Obj().RcTotal->SetAsInteger(15);
      // The pay date is the only difference between the two batches besides their numbers, so it
      // alone accounts for the GREITT mark in front of the same counts.
      if (std::string(number) == "B-PAID") batches.Obj().PayDate->SetAsInteger(20240301);
      batches.Post();
    }
  }
  EXPECT_EQ(RcMachineName(*db_, "3"), "Vél 1  -  C:\\vel1");
  EXPECT_EQ(RcMachineName(*db_, "4"), "");
  const std::string counts =
      " Plast: 15 Ál: 0 Gler: 0 No deposit: 0     Óþekkt strikamerki: 0     Skemmdar umbúðir: 0    Samtals: 15";
  EXPECT_EQ(BatchNumberInfo(*db_, "B-PAID"), " --> GREITT <-- " + counts);
  EXPECT_EQ(BatchNumberInfo(*db_, "B-NEW"), counts);
  EXPECT_EQ(BatchNumberInfo(*db_, "B-NONE"), "");
  // With false as the last argument a missing code is simply answered with false; the batch check
  // below, given true, throws for a missing number.
  EXPECT_FALSE(ItemCode2SortCodeExists(*db_, "VARA", false));
  EXPECT_THROW(BatchNumberExists(*db_, "B-NONE", true), std::exception);
}


// Two receipts of one number deleted in turn: each lives on in the archive under an id of its own
// with its own lines.
TEST_F(RcReceiptsTest, TwoReceiptsOfOneNumberEachKeepTheirLinesInTheArchive) {
  _TTableGeReceiveHead receipts(db_.get());
  receipts.Open();
  _TTableGeReceiveLine lines(db_.get());
  lines.Open();
  int32_t ids[2] = {};
  for (int r = 0; r < 2; ++r) {
    receipts.Insert();
    receipts.Obj().ReceiveNumber->SetAsInteger(7);
    receipts.Obj().Name->SetAsString(r == 0 ? "Fyrri" : "Seinni");
    receipts.Post();
    ids[r] = receipts.Obj().RecordId->AsInteger();
    // The first receipt gets one DOS line (r = 0) and the second two GLER lines (r = 1), so lines
    // filed under the wrong head show in both count and item code.
    for (int n = 0; n <= r; ++n) {
      lines.Insert();
      lines.Obj().HeadId->SetAsInteger(ids[r]);
      lines.Obj().ItemCode->SetAsString(r == 0 ? "DOS" : "GLER");
      lines.Post();
    }
  }
  // The later receipt is deleted first, so the archive heads are made in the opposite order to the
  // live ones, and matching ids by order of creation would pair the wrong lines.
  for (int r = 1; r >= 0; --r) {
    ASSERT_TRUE(receipts.Findkey({Variant(ids[r])}));
    receipts.Delete();
  }
  EXPECT_EQ(Count(receipts), 0);
  EXPECT_EQ(Count(lines), 0);
  _TTableGeReceiveHead archive(db_.get(), true);
  archive.Open();
  _TTableGeReceiveLine archived(db_.get(), true);
  archived.Open();
  EXPECT_EQ(Count(archive), 2);
  for (archive.First(); !archive.Eof(); archive.Next()) {
    // Both copies have receipt number 7, so the name tells them apart.
    const bool first = archive.Obj().Name->AsString() == "Fyrri";
    const int32_t id = archive.Obj().RecordId->AsInteger();
    archived.SetRange({Variant(id)}, {Variant(id)});
    EXPECT_EQ(Count(archived), first ? 1 : 2) << id;
    for (archived.First(); !archived.Eof(); archived.Next())
      EXPECT_EQ(archived.Obj().ItemCode->AsString(), first ? "DOS" : "GLER");
    // Without this the final count would cover only the last head's lines. Over the whole table it
    // must be 1 + 2 = 3, which shows that no line lies under some other id.
    archived.CancelRange();
  }
  EXPECT_EQ(Count(archived), 3);
}

}  // namespace
}  // namespace zv
