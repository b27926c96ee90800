// Public levies an item carries on top of its price: the goods fee, the overnight-stay fee and the
// alcohol fee (the item names its fee item, whose class is the kind of fee; the rates come from
// the customs lists of the item's tariff number), the recycling charges on paper and plastic
// packaging, whether a customer's licence exempts it, and the stock row of the fee of a
// fabricated item. Also the table of fee amounts per item and validity period, which nothing here
// reads. All on the database passed in; the summary of the last fee goes to that database's
// InExtraFeeAmountInfoString.
#pragma once

#include <cstdint>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;

#define ZV_INFEEPER_FIELDS(F)      \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(ValidFromDate, idtDate, 4)     \
  F(ValidToDate, idtDate, 4)       \
  F(Amount, idtDouble, 8)          \
  F(AmountWithTax, idtDouble, 8)   \
  F(ItemCode, idtZString, 21)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kInExtraFeeItemPeriodsLayout;  // INFEEPER, table id 9287

ZV_LAYOUT_OBJECT(InExtraFeeItemPeriodsObject, kInExtraFeeItemPeriodsLayout, ZV_INFEEPER_FIELDS)

extern const TzvTableClassInfo k_TTableInExtraFeeItemPeriodsClass;

// "INFEEPER.DAT" in the company folder: index 1 is (ItemCode, ValidFromDate). No rules of its own.
class _TTableInExtraFeeItemPeriods : public TzvRecordTable<InExtraFeeItemPeriodsObject> {
public:
  explicit _TTableInExtraFeeItemPeriods(TzvDatabase* database = nullptr);
};

// The fee per unit of the item for the customer on the date (packed; 0 for none). An overnight-stay
// fee is its fee item's price 1 at the company's decimals (none for a date before 2012); goods
// fees (setting 25736) and alcohol fees (setting 25737) take the first fee kind of the tariff
// number charged by net weight or alcohol volume. 0 for an unknown item, a fee item itself, an
// exempt customer or no rate. Never raises for missing data.
double InExtraFeeAmount(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& customerNumber,
                        uint32_t compareDate);
// The summary text of the item's fee, for no customer and no date.
std::string InExtraFeeDetailInfo(TzvDefaultDatabase& db, const std::string& itemCode);
// False when the customer holds an exemption licence valid on the invoice date (an invoice date of
// 0 exempts every licence holder); an unknown or empty customer pays.
bool ExtraFeeForCustomer(TzvDefaultDatabase& db, const std::string& customerNumber, uint32_t invoiceDate);
// Whether a licensed customer still pays the fee of the tariff number: with setting 25736 at 1,
// for the tariff numbers (or their first four characters) not linked to the customer.
bool CreateExtraFeeForInItemCode(TzvDefaultDatabase& db, int32_t linkTableId, const std::string& arCustNumber,
                                 const std::string& extraFeeItemCode, const std::string& importCode);
// Goods fees are in use and the item names a fee item.
bool ItemCodeHasExtraFee(TzvDefaultDatabase& db, const std::string& itemCode);
// The item names a fee item and the fee kind is an extra fee (charged by net weight or alcohol
// volume, on fee base 3, 4 or 5); false while neither goods nor alcohol fees are in use.
bool HasInExtraFee(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& tollGjoldCode);
// The recycling charges of a line: paper ("BV") and plastic ("BX") weight times the rate of the
// item's tariff number. The weight is the item's weight per unit times the quantity (code 1) or the
// tariff code's share of the net weight (code 2). All 0 unless the item has a known tariff code.
void InExtraRecyclingAmount(TzvDefaultDatabase& db, const std::string& itemCode, double quantity, double netWeight,
                            double& extraPaperAmount, double& extraPlasticAmount);
void InExtraRecyclingPaperAmount(TzvDefaultDatabase& db, const std::string& itemCode, double quantity,
                                 double netWeight, double& extraPaperAmount, double& extraPaperWeight);
void InExtraRecyclingPlasticAmount(TzvDefaultDatabase& db, const std::string& itemCode, double quantity,
                                   double netWeight, double& extraPlasticAmount, double& extraPlasticWeight);
// Writes the fee item's stock row beside a fabricated item's row (found by record id): same
// origin, head, warehouse, dimensions, date and quantity, sequence number + 1000000, at the fee per
// unit as cost price. Answers that cost price; 0 (and no row) for no fee item, no source row, a
// zero quantity or a zero fee. Raises 10033 on the item's ExtraFeeItemCode field when the fee item
// is unknown or the row cannot be written.
double CreateExtraFeeBOMFabricateItemsInTrans(TzvDefaultDatabase& db, int32_t originalINTransRecordId,
                                              int32_t fSequenceNumber, const std::string& extraFeeItemCode);

}  // namespace zv
