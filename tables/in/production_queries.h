// The database's questions about production: what is in production of an item in the production
// journals, what a production plan knows of an item, and how much a plan line still needs. Each
// works on the facade's shared tables and puts back the index and range it changes, also when it
// raises.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The quantity of the item on final products of production-journal lines that are neither done
// (BOMStatus 1) nor finished processing (BOMProcessStatus 2); with liters, each row's quantity
// times its item's UnitVolume (1 when that is 0). 0 when nothing is in production.
double InBomTotalInProduction(TzvDefaultDatabase& db, const std::string& itemCode, bool liters);
// The item's stock at the end of the plan's period (all warehouses) and the quantity its line in
// the plan named as the head's LastProductionPlan had planned; the quantity sold stays 0. All 0
// for an unknown plan head.
void InBomProductionPlanInfo(TzvDefaultDatabase& db, int32_t headId, const std::string& itemCode,
                             double& quantityInStock, double& quantitySold, double& lastPlanQuantity);
// What a plan line of the item still needs: the planned quantity less what is in production (in
// litres), on back order, in goods-receipt journals (booked or not) and on purchase order, over
// all warehouses; never below 0.
double ProductionPlanNeed(TzvDefaultDatabase& db, const std::string& itemCode, double planQuantity);
// Whether the item's bill of materials has a line in a production journal (false for an item that
// is no bill of materials, ItemClass 4, or has no bill).
bool InBomJournalExists(TzvDefaultDatabase& db, const std::string& itemCode, int32_t itemClass);

// How much of the item can be delivered or produced: for a stock item its stock less back orders
// plus what is on order; for a bill of materials the bill's AmountProduced times the fewest runs
// its counted components (stock items and bills, Quantity above 0.0001) have stock for, each in
// its line's warehouse or the given one. 0 for an unknown item, a bill without counted components
// or with a missing or short one.
double MaxInventToHandleInBom(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);

}  // namespace zv
