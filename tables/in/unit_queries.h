// The conversions between an item's units: its base unit (the card's UnitCode) and the alternative
// units its unit-code links hold. While the company does not use unit codes (setting 25738 at 0)
// every conversion answers its input and every ratio is 1. None raises for a missing item, link or
// bill of materials: the input (or the neutral value) is the answer. None rounds.
#pragma once

#include <string>

namespace zv {

class TzvDefaultDatabase;

// A quantity in `unitCode` expressed in base units; `defaultUnitCode` is the item's base unit.
double GetInItemUnitCodeQuantity(TzvDefaultDatabase& db, const std::string& itemCode,
                                 const std::string& defaultUnitCode, const std::string& unitCode, double quantity);
// The same with the item's own base unit (the item found by number or barcode).
double GetInItemUnitCodeQuantity(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                                 double quantity);
// A value stated per `unitFrom` (empty: the unit in the item field `itemUnitFieldIfFromEmpty`)
// restated per `unitTo`: a price per box of 12 is 12 times the price per piece.
double MapItemUnitFromTo(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitFrom,
                         const std::string& unitTo, double value, const std::string& itemUnitFieldIfFromEmpty);
// The net weight of one `unitCode` unit, and of one base unit.
double GetInItemUnitCodeNetWeight(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                                  double netWeight);
double GetNetWeightPerBaseUnit(TzvDefaultDatabase& db, const std::string& itemCode);
// Base units in one `unitCode` unit, and the package arithmetic built on it.
double UnitCodeRatio(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode);
double UnitUnitQuantity(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode);
double UnitQuantity(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                    double numberOfPackages);
double UnitQuantityDelivered(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                             double quantityDelivered);
double UnitNumberOfPackages(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                            double quantity);
// The unit's price ratio (1 without a link or with a stored 0), and a price times it.
double GetInItemUnitCodeUnitPriceRatio(TzvDefaultDatabase& db, const std::string& itemCode,
                                       const std::string& unitCode);
double UnitUnitPrice(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                     double unitPrice);
// The link's default sale quantity; 0 without a link.
double GetInItemUnitCodeDefaultSaleQuantity(TzvDefaultDatabase& db, const std::string& itemCode,
                                            const std::string& unitCode);
// The base quantity of the item a bill of materials produces; the input for an unknown bill.
double GetBOMInItemUnitCodeQuantity(TzvDefaultDatabase& db, const std::string& bomNumber,
                                    const std::string& unitCode, double quantity);
// The bill of materials' CloseIfLackOfcomponents; false for an unknown bill.
bool BomCloseIfLackOfcomponents(TzvDefaultDatabase& db, const std::string& bomNumber);
// Adds the link (item, unit) of `quantity` base units when the pair has none; with updateIfFound an
// existing link takes the quantity. Nothing for a blank item or unit. Raises what the post raises.
void CreateInItemUnitCodeLink(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode,
                              double quantity, bool updateIfFound);
// Deletes the link (item, unit), or every link of the item for an empty unit.
void DeleteInItemUnitCodeLink(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& unitCode);
// The item's UnitCode, SaleUnitCode, PurchaseUnitCode; '' for an unknown item.
std::string GetInItemUnitCode(TzvDefaultDatabase& db, const std::string& itemCode);
std::string GetInItemSalesUnitCode(TzvDefaultDatabase& db, const std::string& itemCode);
std::string GetInItemPurchaseUnitCode(TzvDefaultDatabase& db, const std::string& itemCode);
// The item's OnMedSpecialList; false for an empty code or an unknown item.
bool IsInItemOnMedSpecialList(TzvDefaultDatabase& db, const std::string& itemCode);

}  // namespace zv
