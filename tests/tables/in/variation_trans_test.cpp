// The variation transactions and the variation stock they keep: the stock effect of post, edit and
// delete by kind of line, fix mode, posted documents, the kind fixed on edit, the zero filter, and
// a stock transaction posted with variations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/table_ids.h"
#include "foundation/exception.h"
#include "foundation/variations.h"
#include "stock_world.h"
#include "tables/in/variation_trans.h"

namespace zv::testing {
namespace {

class VariationWorld : public StockWorld {
protected:
  struct Figures {
    double Quantity, BackOrders, Packages, Weight, PoJournals;
    bool operator==(const Figures&) const = default;
  };
  // The variation stock of the pair in V1/BG1; all NaN when there is no row.
  Figures VariationStock(const std::string& sub1, const std::string& sub2, const std::string& item = "V1",
                         const std::string& wh = "BG1") {
    const double rowId = Stock(item, wh, "RecordId");
    _TTableINVariationItemWareHouse t(db_.get());
    t.Open();
    t.SetIndexNumber(1);
    if (std::isnan(rowId) || !t.Findkey({Variant(static_cast<int32_t>(rowId)), Variant(sub1), Variant(sub2),
                                         Variant(""), Variant("")}))
      return {NAN, NAN, NAN, NAN, NAN};
    auto& o = t.Obj();
    return {o.Quantity->AsFloat(), o.QuantityOnBackOrders->AsFloat(), o.NumberOfPackages->AsFloat(),
            o.NetWeight->AsFloat(), o.QuantityInPoJournals->AsFloat()};
  }
  void Insert(_TTableINVariationTrans& t, int32_t line, int32_t type, double quantity, double packages = 0,
              double weight = 0, const char* sub1 = "RAUTT") {
    t.Insert();
    auto& o = t.Obj();
    o.MasterTableId->SetAsInteger(IDTABLEINJOURNALHEAD);
    o.MasterTableRecId->SetAsInteger(1);
    o.MasterTableLineId->SetAsInteger(line);
    o.SubGroup1->SetAsString(sub1);
    o.SubGroup2->SetAsString("M");
    o.ItemCode->SetAsString("V1");
    o.Warehouse->SetAsString("BG1");
    o.TransType->SetAsInteger(type);
    o.Quantity->SetAsFloat(quantity);
    o.NumberOfPackages->SetAsFloat(packages);
    o.NetWeight->SetAsFloat(weight);
    t.Post();
  }
  void Find(_TTableINVariationTrans& t, int32_t line) {
    t.SetIndexNumber(1);
    ASSERT_TRUE(t.Findkey({Variant(IDTABLEINJOURNALHEAD), Variant(1), Variant(line)}));
  }
};

TEST_F(VariationWorld, StockFollowsPostEditAndDelete) {
  _TTableINVariationTrans t(db_.get());
  t.Open();
  Insert(t, 1, 13, 5, 2, 10);
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{5, 0, 2, 10, 0}));
  Find(t, 1);
  t.Edit();
  t.Obj().Quantity->SetAsFloat(7);
  t.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{7, 0, 2, 10, 0}));
  // Moving the row to another variation takes its whole amounts along.
  t.Edit();
  t.Obj().SubGroup1->SetAsString("BLATT");
  t.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{0, 0, 0, 0, 0}));
  EXPECT_EQ(VariationStock("BLATT", "M"), (Figures{7, 0, 2, 10, 0}));
  t.Delete();
  EXPECT_EQ(VariationStock("BLATT", "M"), (Figures{0, 0, 0, 0, 0}));

  Insert(t, 2, 2, 3);
  Insert(t, 3, 12, 0);  // a goods-receipt row makes its stock row even with nothing on it
  Insert(t, 4, 12, 4);
  Insert(t, 5, 1, 9);
  Insert(t, 6, 7, 9);
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{0, 3, 0, 0, 4}));
  Find(t, 2);
  t.Delete();
  Find(t, 4);
  t.Delete();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{0, 0, 0, 0, 0}));
  Insert(t, 7, 12, 0, 0, 0, "GRAENT");
  EXPECT_EQ(VariationStock("GRAENT", "M"), (Figures{0, 0, 0, 0, 0}));
}

TEST_F(VariationWorld, FixModePostedDocumentsAndTheKindOfLine) {
  _TTableINVariationTrans t(db_.get());
  t.Open();
  t.PostedTableinvolved = true;
  Insert(t, 1, 13, 5);
  t.Delete();
  EXPECT_TRUE(std::isnan(VariationStock("RAUTT", "M").Quantity));
  t.PostedTableinvolved = false;

  Insert(t, 2, 13, 5);
  t.InFixMode = true;
  Find(t, 2);
  t.Edit();
  t.Obj().Quantity->SetAsFloat(7);
  t.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 12);
  t.Delete();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 12);
  t.InFixMode = false;

  Insert(t, 3, 2, 1);
  Find(t, 3);
  t.Edit();
  t.Obj().TransType->SetAsInteger(13);
  try {
    t.Post();
    ADD_FAILURE() << "kind changed";
  } catch (const EzvDatabaseError& e) {
    EXPECT_EQ(e.ErrorNumber, dberr::FieldError);
    EXPECT_NE(e.Message.find("Can not change TransType in edit mode for table \"INVATRAN"), std::string::npos)
        << e.Message;
  }
  t.Cancel();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{12, 1, 0, 0, 0}));
  t.EditInFixMode = true;
  Find(t, 3);
  t.Edit();
  t.Obj().TransType->SetAsInteger(13);
  t.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M"), (Figures{13, 0, 0, 0, 0}));
}

TEST_F(VariationWorld, MissingWarehouseRowAndZeroFilter) {
  _TTableINVariationTrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().ItemCode->SetAsString("S1");
  t.Obj().Warehouse->SetAsString("BG1");
  t.Obj().TransType->SetAsInteger(13);
  t.Obj().Quantity->SetAsFloat(1);
  try {
    t.Post();
    ADD_FAILURE() << "posted";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message.find("Vörunúmer \"S1\" í birgðageymslu \"BG1\" er ekki til."), std::string::npos) << e.Message;
  }
  t.Cancel();
  EXPECT_EQ(t.GetRealRecordCount(), 0);

  Insert(t, 1, 1, 0.00001);
  Insert(t, 2, 1, 2);
  t.SetFilterZeroOut(true);
  int shown = 0;
  for (t.First(); !t.Eof(); t.Next()) ++shown;
  EXPECT_EQ(shown, 1);
  t.SetFilterZeroOut(false);
  shown = 0;
  for (t.First(); !t.Eof(); t.Next()) ++shown;
  EXPECT_EQ(shown, 2);
}

TEST_F(VariationWorld, StockTransactionWithVariations) {
  _TTableINTrans trans(db_.get());
  trans.Open();
  TVariationCollection v;
  v.AddVariationItem("RAUTT", "M", 2, 0, 0, true);
  v.AddVariationItem("BLATT", "L", 1, 0, 0, true);
  trans.Insert();
  Fill(trans, {.Quantity = 3});
  trans.SetVariation(v);
  trans.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 2);
  EXPECT_EQ(VariationStock("BLATT", "L").Quantity, 1);
  trans.Edit();
  TVariationCollection w;
  w.AddVariationItem("RAUTT", "M", 4, 0, 0, true);
  trans.SetVariation(w);
  trans.Post();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 4);
  EXPECT_EQ(VariationStock("BLATT", "L").Quantity, 0);
  trans.Delete();
  EXPECT_EQ(VariationStock("RAUTT", "M").Quantity, 0);
}

}  // namespace
}  // namespace zv::testing
