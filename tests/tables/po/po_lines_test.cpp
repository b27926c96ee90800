// The purchase-order heads and lines, the goods-receipt lines, the receipts' cost types and the
// company's customs codes: each field where the files written by the
// system's other programs keep it, so that records read and written here agree with theirs.
#include <gtest/gtest.h>

#include <string>

#include "engine/table_layout.h"
#include "tables/po/po_cost_types.h"
#include "tables/po/po_customs_codes.h"
#include "tables/po/po_head.h"
#include "tables/po/po_journal_head.h"
#include "tables/po/po_journal_line.h"
#include "tables/po/po_line.h"

namespace zv {
namespace {

// Holds chosen fields of the purchase-order, goods-receipt, cost-type and customs-code layouts to
// fixed byte offsets, then holds the record lengths of most of these tables to fixed sizes. The
// loop looks each field up by name to get its index and turns that index into an offset, so a
// renamed field and a moved field fail in different ways. The lengths catch a change lying behind
// the last listed field, which no offset row would show.
TEST(PurchaseLineRecords, FieldsLieAtTheirOffsets) {
  // One row ties a field name to its layout; the layout is held by pointer so that rows of several
  // tables share one array without copying the layouts.
  struct Case {
    const TzvTableLayout* Layout;
    const char* Field;
    int32_t Offset;
  };
  // Within a layout the rows run by rising offset and list a selection of fields. Widening a field
  // shifts what lies behind it, so the first failing row brackets the change: if BarCode still
  // lies at 381 and CostPrice no longer at 441, the change is between those two.
  const Case cases[] = {
      {&kPOLineLayout, "PurchaseOrderNumber", 102},
      {&kPOLineLayout, "ItemCode", 123},
      {&kPOLineLayout, "ItemDescription", 169},
      {&kPOLineLayout, "UnitCode", 284},
      {&kPOLineLayout, "BarCode", 381},
      {&kPOLineLayout, "CostPrice", 441},
      {&kPOLineLayout, "Reference", 473},
      {&kPOLineLayout, "ForeignPrice", 498},
      {&kPOLineLayout, "BatchNumber", 550},
      {&kPOLineLayout, "RequestedArrivalDate", 616},
      {&kPOLineLayout, "PUnitQuantity", 632},
      {&kPOLineLayout, "Jobnumber", 665},
      {&kPOLineLayout, "DoNotUseEndField", 678},
      {&kPOJLineLayout, "POJournalFixedNumber", 102},
      {&kPOJLineLayout, "InputCode", 119},
      {&kPOJLineLayout, "InvoiceDate", 195},
      {&kPOJLineLayout, "BOMLine", 278},
      {&kPOJLineLayout, "Warehouse", 318},
      {&kPOJLineLayout, "CostPrice", 411},
      {&kPOJLineLayout, "SelectedPrice1", 475},
      {&kPOJLineLayout, "CustomPPCode", 523},
      {&kPOJLineLayout, "BookedToIntrans", 547},
      {&kPOJLineLayout, "LineInputType", 548},
      {&kPOJLineLayout, "PurchaseOrderNumber", 600},
      {&kPOJLineLayout, "UnitCode", 634},
      {&kPOJLineLayout, "CountedQuantity", 642},
      {&kPOJLineLayout, "JobRequestId", 647},
      {&kPOJLineLayout, "DoNotUseEndField", 658},
      {&kPOJHeadLayout, "POJournalFixedNumber", 102},
      {&kPOJHeadLayout, "Vendor", 134},
      {&kPOJHeadLayout, "InvoiceDate", 204},
      {&kPOJHeadLayout, "Text", 216},
      {&kPOJHeadLayout, "CurrencyCode", 328},
      {&kPOJHeadLayout, "DebCred", 333},
      {&kPOJHeadLayout, "InvoiceAmountInput", 338},
      {&kPOJHeadLayout, "CostPriceRate", 386},
      {&kPOJHeadLayout, "PriceCalcInputWithTax", 402},
      {&kPOJHeadLayout, "LineAmountInCost", 403},
      {&kPOJHeadLayout, "WithTax", 411},
      {&kPOJHeadLayout, "Goodsmarking", 472},
      {&kPOJHeadLayout, "Negativ", 543},
      {&kPOJHeadLayout, "TotalWeight", 557},
      {&kPOJHeadLayout, "OriginRecordId", 565},
      {&kPOjTypesLayout, "POType", 102},
      {&kPOjTypesLayout, "GLAccount", 124},
      {&kPOjTypesLayout, "TaxCode", 215},
      {&kPOjTypesLayout, "DoNotUseEndField", 220},
      {&kPOHeadLayout, "PurchaseOrderNumber", 102},
      {&kPOHeadLayout, "VEmail", 306},
      {&kPOHeadLayout, "LanguageCode", 407},
      {&kPOHeadLayout, "DelivererContact", 531},
      {&kPOHeadLayout, "CurrencyCode", 634},
      {&kPOHeadLayout, "FooterDescription", 667},
      {&kPOHeadLayout, "TotalCostAmount", 671},
      {&kPOHeadLayout, "Status", 687},
      {&kPOHeadLayout, "ShipToContact", 830},
      {&kPOHeadLayout, "Documents", 843},
      {&kPOHeadLayout, "TotalUnitAmount", 994},
      {&kPOHeadLayout, "Goodsmarking", 1014},
      {&kPOHeadLayout, "ShipToContactName", 1262},
      {&kPOHeadLayout, "SalesOrderNumber", 1302},
      {&kPOHeadLayout, "InputWithTax", 1306},
      {&kPOHeadLayout, "Exchange", 1323},
      {&kPOHeadLayout, "WithTax", 1371},
      {&kPOHeadLayout, "TotalAmountItems", 1372},
      {&kPOHeadLayout, "DoNotUseEndField", 1380},
      {&kPOCompanyCustCodeLayout, "CustNumber", 102},
      {&kPOCompanyCustCodeLayout, "Description", 123},
      {&kPOCompanyCustCodeLayout, "MiscInfoText", 174},
      {&kPOCompanyCustCodeLayout, "DoNotUseEndField", 235},
      {&kPOCustomCodeMappingLayout, "ForeignCustCodeNumber", 123},
      {&kPOCustomCodeMappingLayout, "DoNotUseEndField", 164},
  };
  for (const Case& c : cases) {
    const int index = LayoutFieldIndex(*c.Layout, c.Field);
    // An unknown name ends the test here, before a negative index reaches LayoutFieldOffset. A
    // wrong offset below merely records a failure, so one shift shows up on every row behind it.
    ASSERT_GE(index, 0) << c.Layout->PhysicalName << " " << c.Field;
    EXPECT_EQ(LayoutFieldOffset(*c.Layout, index), c.Offset) << c.Layout->PhysicalName << " " << c.Field;
  }
  // The length reaches past the last listed row: DoNotUseEndField lies at 678 in this layout and
  // the record ends at 698.
  EXPECT_EQ(LayoutRecordLength(kPOLineLayout), 698);
  // This layout has no offset rows; it is held to the same 698 bytes as kPOLineLayout, so a field
  // added to one of the two parts them.
  EXPECT_EQ(LayoutRecordLength(kPOPLineLayout), 698);
  EXPECT_EQ(LayoutRecordLength(kPOJLineLayout), 753);
  EXPECT_EQ(LayoutRecordLength(kPOjTypesLayout), 365);
  EXPECT_EQ(LayoutRecordLength(kPOHeadLayout), 1497);
  EXPECT_EQ(LayoutRecordLength(kPOPHeadLayout), 1497);
  // Offsets and lengths say nothing of the keys. The count notices a key added or dropped, but not
  // two keys trading places.
  EXPECT_EQ(kPOHeadLayout.Keys.size(), 26u);
  EXPECT_EQ(LayoutRecordLength(kPOCompanyCustCodeLayout), 285);
  EXPECT_EQ(LayoutRecordLength(kPOCustomCodeMappingLayout), 214);
}

}  // namespace
}  // namespace zv
