// The demo's serial numbers, variations and bin-list barcodes as a user meets them: three serial
// numbers received on a line and one sold, with the history telling where each went; a variation
// line posted and the stock per pair; a value in use refused; the bin-list barcode deleted and its
// list cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataset/variant.h"
#include "engine/table_ids.h"
#include "engine/table_open.h"
#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "foundation/variations.h"
#include "tables/in/bin_tables.h"
#include "tables/in/in_trans.h"
#include "tables/in/item_barcodes.h"
#include "tables/in/serial_services.h"
#include "tables/in/serial_tables.h"
#include "tables/in/stock_services.h"
#include "tables/in/variation_tables.h"
#include "tests/support/installation/installation_fixture.h"
#include "tools/install/demo/in/serials_variations_and_bins.h"

namespace zv {
namespace {

class DemoSerialsVariationsAndBins : public test::InstallationTest {
protected:
  DemoSerialsVariationsAndBins() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  double OnHand(const char* sub1, const char* sub2) {
    auto stock = InVentOnHandVariation(*db_, kDemoVariationItem, "BG1", 0, 0);
    TVariationItem* item = stock->GetVariationItem(sub1, sub2);
    return item ? item->Quantity() : 0;
  }
  // Where the serial number went: the linked-table descriptions of its history, in order.
  std::string History(const std::string& serial) {
    _TTableInSerialTransAction t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    t.SetRange({Variant(kDemoSerialItem), Variant(serial)});
    std::string text;
    for (t.First(); !t.Eof(); t.Next()) text += t.LinkToTableDesc()->AsString() + ";";
    return text;
  }
};

TEST_F(DemoSerialsVariationsAndBins, SerialsVariationsAndBinBarcodesEndToEnd) {
  // The demo's own records.
  EXPECT_EQ(CountInSerialTrans(*db_, IDTABLESOPOSTEDLINE, 1, 1), 2);
  EXPECT_EQ(OnHand("RAUTT", "M"), 6);
  EXPECT_EQ(OnHand("BLATT", "L"), 4);
  EXPECT_EQ(OnHand("RAUTT", "L"), 3);

  // Three serial numbers received on a line, one sold.
  {
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    InTransObject& o = t.Obj();
    o.Origin->SetAsInteger(5);
    o.HeadId->SetAsInteger(3000);
    o.SequenceNumber->SetAsInteger(1);
    o.ItemCode->SetAsString(kDemoSerialItem);
    o.Warehouse->SetAsString("BG1");
    o.JournalDate->SetAsDate(MachineDate());
    o.Quantity->SetAsFloat(3);
    TSerialNumberCollection serials;
    for (const char* s : {"TS-2001", "TS-2002", "TS-2003"}) serials.AddSerialNumberItem(kDemoSerialItem, s, "", 0);
    t.SetSerialNumbers(serials);
    t.Post();
  }
  TSerialNumberCollection sold;
  sold.AddSerialNumberItem(kDemoSerialItem, "TS-2002", "", 0);
  InsertInSerialTrans(*db_, IDTABLESOPOSTEDLINE, 7, 1, sold, MachineDate(), _cbINJLineOut, 90007);
  EXPECT_EQ(History("TS-2001"), "Birgðahreyfingu;");
  EXPECT_EQ(History("TS-2002"), "Birgðahreyfingu;Sölureikningi;");
  _TTableInSerialNumber reg(db_.get());
  reg.Open();
  reg.SetIndexNumber(1);
  ASSERT_TRUE(reg.Findkey({Variant(kDemoSerialItem), Variant("TS-2002")}));
  EXPECT_TRUE(reg.InVoiced()->AsBoolean());

  // A variation line of 2 red M and 1 blue L.
  {
    _TTableINTrans t(db_.get());
    t.Open();
    t.Insert();
    InTransObject& o = t.Obj();
    o.Origin->SetAsInteger(5);
    o.HeadId->SetAsInteger(3000);
    o.SequenceNumber->SetAsInteger(2);
    o.ItemCode->SetAsString(kDemoVariationItem);
    o.Warehouse->SetAsString("BG1");
    o.JournalDate->SetAsDate(MachineDate());
    o.Quantity->SetAsFloat(3);
    TVariationCollection v;
    v.AddVariationItem("RAUTT", "M", 2, 0, 0, true);
    v.AddVariationItem("BLATT", "L", 1, 0, 0, true);
    t.SetVariation(v);
    t.Post();
  }
  EXPECT_EQ(OnHand("RAUTT", "M"), 8);
  EXPECT_EQ(OnHand("BLATT", "L"), 5);
  EXPECT_EQ(OnHand("RAUTT", "L"), 3);

  // A value in use stays.
  _TTableINVariationText texts(db_.get());
  texts.Open();
  texts.SetIndexNumber(1);
  ASSERT_TRUE(texts.Findkey({Variant("RAUTT")}));
  std::string refusal;
  EXPECT_FALSE(texts.CanDelete(refusal));
  EXPECT_EQ(refusal, "Ekki má fella þennan eiginleika vöruafbrigðis þar sem hann hefur skráningu.");

  // The bin-list barcode deleted through the barcode table leaves head and lines without it.
  _TTableInBarCode codes(db_.get());
  codes.Open();
  codes.SetIndexNumber(2);
  ASSERT_TRUE(codes.Findkey({Variant(kDemoBinListBarcode)}));
  codes.Delete();
  _TTableInWhLocationHead heads(db_.get());
  heads.Open();
  heads.SetIndexNumber(1);
  ASSERT_TRUE(heads.Findkey({Variant("HILLUR1")}));
  EXPECT_EQ(heads.Obj().Barcode->AsString(), "");
  std::unique_ptr<TzvTable> lines;
  CreateOpenTable(db_.get(), lines, IDTABLEINWHLOCATIONLINES);
  int withBarcode = 0, rows = 0;
  for (lines->First(); !lines->Eof(); lines->Next(), ++rows)
    if (!lines->FieldByNameZv("Barcode")->AsString().empty()) ++withBarcode;
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(withBarcode, 0);
}

}  // namespace
}  // namespace zv
