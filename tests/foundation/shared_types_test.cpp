/*
 * Checks the small types and helpers shared across the program: lists, a message-carrying
 * exception, an owning record, key and display texts, and limits. The tests stand apart from each
 * other except for the table name hook, which is process-wide and has to be cleared again by the
 * test that sets it.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/holders.h"
#include "foundation/integer_list.h"
#include "foundation/link_keys.h"
#include "foundation/message_list.h"
#include "foundation/misc_cons.h"

namespace {

TEST(SharedTypes, IntegerList) {
  zv::TIntegerList list;
  list.Add(5);
  list.Add(5);
  // Add keeps duplicates and AddIfNotInList does not, so the list is 5, 5, -7 and IndexOf gives
  // the first of the equal values.
  list.AddIfNotInList(5);
  list.AddIfNotInList(-7);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf(5), 0);
  EXPECT_EQ(list.IndexOf(-7), 2);
  EXPECT_EQ(list.IndexOf(8), -1);
  list.SetItem(1, 8);
  EXPECT_EQ(list.GetItem(1), 8);
  // The index equal to Count is already out of range.
  EXPECT_THROW(list.GetItem(3), zv::Exception);
  EXPECT_THROW(list.SetItem(-1, 0), zv::Exception);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(SharedTypes, MessageListExceptionGathersLinesWithTypes) {
  zv::EMessageListException e;
  EXPECT_EQ(e.Message, "");
  e.AddMessage("Reikningur vantar", 2);
  e.AddMessage("Dagsetning röng", 1);
  EXPECT_EQ(e.Message, "Reikningur vantar\nDagsetning röng\n");
  EXPECT_STREQ(e.what(), "Reikningur vantar\nDagsetning röng\n");
  // Inserting at 0 moves the others up together with their types, which then read 3, 2, 1.
  e.MessageListStringList().InsertMessage(0, "Fyrst", 3);
  EXPECT_EQ(e.MessageListStringList().Strings(0), "Fyrst");
  EXPECT_EQ(e.MessageListStringList().MessageType(2), 1);
  EXPECT_THROW(e.MessageListStringList().InsertMessage(5, "x", 0), zv::Exception);

  // Thrown and caught by copy, the list goes with the exception.
  try {
    // Throwing copies the exception. The handler catches by base reference and casts back, and the
    // differing address shows that the copy owns a list of its own.
    throw e;
  } catch (const zv::Exception& caught) {
    const auto& list = dynamic_cast<const zv::EMessageListException&>(caught).MessageListStringList();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_NE(&list, &e.MessageListStringList());
  }
}

TEST(SharedTypes, DownPaymentRecordFreesItsList) {
  zv::TDownPaymentRecord r;
  r.RecordId = 12;
  r.DownPaymentList = std::make_unique<zv::TDownPaymentList>();
  r.DownPaymentList->push_back(std::make_unique<zv::TDownPaymentItem>(zv::TDownPaymentItem{"INV-1", 44, 1500.5}));
  r.Clear();  // the sanitizer build reports a leak if the items stay behind
  EXPECT_EQ(r.RecordId, 0);
  EXPECT_EQ(r.DownPaymentList, nullptr);
  r.DownPaymentList = std::make_unique<zv::TDownPaymentList>();
  // Init on a record already in use must release the list as Clear does, not merely reset the
  // fields.
  r.RecordId = 3;
  r.Init();
  EXPECT_EQ(r.RecordId, 0);
  EXPECT_EQ(r.DownPaymentList, nullptr);
}

std::string FakeRegistry(int tableId, std::string_view extension) {
  // Answers for one table id only, so a wrong id shows as ? in the key, and an extension passed
  // along would show up there as well.
  return tableId == 8231 ? "GLVATRES" + std::string(extension) : "?";
}

TEST(SharedTypes, LinkKeysLineUpTheNumbers) {
  // The posted form has two extra spaces to make up for the two letters of "un", so the numbers
  // stand in the same column.
  EXPECT_EQ(zv::SoHeadGeLinksKeyTo(125, true), "Invoice posted id:   125");
  EXPECT_EQ(zv::SoHeadGeLinksKeyTo(125, false), "Invoice unposted id: 125");
  EXPECT_EQ(zv::GetDepositGeLinksKeyTo(7, true), "GLJournal posted id:   7");
  EXPECT_EQ(zv::GetDepositGeLinksKeyTo(7, false), "GLJournal unposted id: 7");
  EXPECT_EQ(zv::GeLinkGLJLineToTransFrom(10, 3, true), "Gljline posted  :10-3");
  EXPECT_EQ(zv::GeLinkGLJLineToTransFrom(10, 3, false), "Gljline unposted:10-3");

  // Without a hook there is no table name to build the key from, and the call throws instead of
  // returning a partial key.
  zv::SetIdTableConsToFileNameHook(nullptr);
  EXPECT_THROW(zv::GeLinkGLVATResultToTransFrom(5, "VSK1"), zv::Exception);
  zv::SetIdTableConsToFileNameHook(&FakeRegistry);
  EXPECT_EQ(zv::GeLinkGLVATResultToTransFrom(5, "VSK1"), "GLVATRES-5-VSK1");
  zv::SetIdTableConsToFileNameHook(nullptr);
}

TEST(SharedTypes, DisplayName) {
  struct Case {
    const char* title;
    const char* first;
    const char* middle;
    const char* sur;
    const char* firstOrder;
    const char* surOrder;
  };
  // Parts are trimmed and empty ones leave no double space. In surname order the title goes last,
  // and the comma appears only when there is a first name: a middle name alone gives "Jónsson
  // Már".
  const Case cases[] = {
      {"", "Jón", "", "Jónsson", "Jón Jónsson", "Jónsson, Jón"},
      {" Dr.", "  Anna", "María", " Jónsdóttir ", "Dr. Anna María Jónsdóttir", "Jónsdóttir, Anna María Dr."},
      {"", "", "", "Jónsson", "Jónsson", "Jónsson"},
      {"", "Jón", "", "", "Jón", "Jón"},
      {"", "", "Már", "Jónsson", "Már Jónsson", "Jónsson Már"},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zv::DisplayName(c.title, c.first, c.middle, c.sur, zv::_ndFirstNameOrder), c.firstOrder);
    EXPECT_EQ(zv::DisplayName(c.title, c.first, c.middle, c.sur, zv::_ndSurNameOrder), c.surOrder);
  }
}

TEST(SharedTypes, QualityControlTexts) {
  // The text depends on both the number and the table id: number 1 has one text for 9000 and 8448,
  // another for 8704 and none for 9100. Numbers outside 1 to 8 give an empty text.
  EXPECT_EQ(zv::QualityControlTexts(1, 9000), "Goods to be inspected prior to despatch");
  EXPECT_EQ(zv::QualityControlTexts(1, 8448), "Goods to be inspected prior to despatch");
  EXPECT_EQ(zv::QualityControlTexts(1, 9100), "");
  EXPECT_EQ(zv::QualityControlTexts(1, 8704), "Inspection required (QA2 /QA3)");
  EXPECT_EQ(zv::QualityControlTexts(3, 9498), "Quality documentation to be approved prior to bulk delivery receipt");
  EXPECT_EQ(zv::QualityControlTexts(6, 9472), "");
  EXPECT_EQ(zv::QualityControlTexts(6, 9001), "Specific packaging required");
  EXPECT_EQ(zv::QualityControlTexts(7, 1), "Miscellaneous");
  EXPECT_EQ(zv::QualityControlTexts(8, 9472), "Quality");
  EXPECT_EQ(zv::QualityControlTexts(0, 8448), "");
  EXPECT_EQ(zv::QualityControlTexts(9, 8448), "");
  // Each id is one past an id that has a text above, 9001 and 9498.
  EXPECT_FALSE(zv::IsQualityCustomerTableId(9002));
  EXPECT_FALSE(zv::IsQualitySupplierTableId(9499));
}

TEST(SharedTypes, WithholdingTaxPaymentMode) {
  EXPECT_TRUE(zv::IsStadgreidsluGreidslumati("STGR"));
  EXPECT_TRUE(zv::IsStadgreidsluGreidslumati("stgr"));
  // Case is ignored, but the text is not trimmed and must match in full.
  EXPECT_FALSE(zv::IsStadgreidsluGreidslumati("STGR "));
  EXPECT_FALSE(zv::IsStadgreidsluGreidslumati("STG"));
}

TEST(SharedTypes, DateLimitsAndSafeFree) {
  // 2958465 days after 30 December 1899 is 31 December 9999; the time is 1 ms before midnight.
  EXPECT_EQ(zv::MAX_DATE, 2958465.0);
  // MAX_TIME is a fraction of a day, and a day has 86400000 ms. Adding 0.5 rounds, so a tiny
  // floating-point error cannot cut the result to 86399998.
  EXPECT_EQ(static_cast<long long>(zv::MAX_TIME * 86400000.0 + 0.5), 86399999LL);

  struct Probe {
    std::unique_ptr<Probe>* holder;
    bool* sawEmpty;
    // Looks at its own holder while being destroyed, which shows whether SafeFree empties the
    // pointer before it deletes the object.
    ~Probe() { *sawEmpty = holder->get() == nullptr; }
  };
  bool sawEmpty = false;
  std::unique_ptr<Probe> p;
  // The temporary Probe is destroyed too, at the end of this statement. By then p is filled, so it
  // writes false and only SafeFree can turn the flag true.
  p = std::make_unique<Probe>(Probe{&p, &sawEmpty});
  zv::SafeFree(p);
  EXPECT_TRUE(sawEmpty);
  EXPECT_EQ(p, nullptr);
  zv::SafeFree(p);  // nothing held: nothing happens
}

}  // namespace
