// Lookups of the stock registers: warehouses, bin locations, item-in-warehouse rows, batches and
// their stock, serial numbers and item variations. Each seeks through the facade's shared table
// object (found by table id), reads fields by name and leaves the object on the row found.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// Whether the warehouse exists (index 1). A miss raises 'Birgðageymsla "<number>" er ekki til.'
// when raiseIfNot is set.
bool WarehouseExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The same search with the caption "Vörugeymsla".
bool InWarehouseExists(TzvDefaultDatabase& db, const std::string& warehouse, bool raiseIfNot);
// The warehouse's Name; '' when there is none.
std::string WarehouseName(TzvDefaultDatabase& db, const std::string& number);
// Whether a warehouse has the EAN location number (a filter on the shared table, cleared again);
// WarehouseFromEAN answers its Code, '' when none. A miss raises "Birgðageymsla með EAN." with
// the number when raiseIfNot is set.
bool WarehouseWithEANExists(TzvDefaultDatabase& db, const std::string& eanNumber, bool raiseIfNot);
std::string WarehouseFromEAN(TzvDefaultDatabase& db, const std::string& eanNumber, bool raiseIfNot);
// Whether the bin location exists; answers from the current row when it is still fresh.
bool LocationExists(TzvDefaultDatabase& db, const std::string& code);
// Whether the item has a stock row in the warehouse (index 1), quietly.
bool InItemWarehouseExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);
// The same; a miss raises 'Vörunúmer "<item>" í birgðageymslu "<warehouse>" er ekki til.' when asked.
bool ItemCodeInWarehouseExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse,
                               bool raiseIfNot);

// Bills of materials: by number (index 1; caption "Uppskrift"), by produced item (index 2;
// caption "Uppskrift með vörunúmer"); the shared head stays on the bill found. InBOMName answers
// the bill's Description, '' when there is none.
bool InBOMExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool InBOMItemCodeExists(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot);
std::string InBOMName(TzvDefaultDatabase& db, const std::string& number);
// The production plan by its ProductionPlan code (index 1; caption "Framleiðsluáætlun").
bool InProductionPlanExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);

// Whether the item has the batch (index 1), quietly; the shared batch table stays on it.
bool INBatchNumberExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& batchNumber);
// The batch by number and item (index 1; caption "Lota").
bool BatchExists(TzvDefaultDatabase& db, const std::string& number, const std::string& itemCode, bool raiseIfNot);
// The batch by number, item and expiry date (index 9), with its own message.
bool BatchExists(TzvDefaultDatabase& db, const std::string& number, const std::string& itemCode,
                 uint32_t batchExpiryDate, bool raiseIfNot);
// A batch of the item expiring on the date (index 3; caption "Lota með fyrningardag" and the date).
bool BatchExists(TzvDefaultDatabase& db, uint32_t batchExpiryDate, const std::string& itemCode, bool raiseIfNot);
// The same, answering the found batch's number in batchNumber (unchanged on a miss).
bool BatchExists(TzvDefaultDatabase& db, uint32_t batchExpiryDate, const std::string& itemCode,
                 std::string& batchNumber, bool raiseIfNot);
// Whether a batch of the item expiring on the date can be used: found, not closed, and its expiry
// date after now. A closed or expired batch answers false, or raises its message when asked.
bool BatchValid(TzvDefaultDatabase& db, uint32_t batchExpiryDate, const std::string& itemCode, bool raiseIfNot);
// Whether the item has any batch (nearest key of index 1, respectively 3).
bool AnyBatchExists(TzvDefaultDatabase& db, const std::string& itemCode, bool raiseIfNot);
bool HasAnyBatch(TzvDefaultDatabase& db, const std::string& itemCode);
// Whether the batch has a stock row in the warehouse, with its own message.
bool BatchWarehouseExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& batchNumber,
                          const std::string& warehouse, bool raiseIfNot);
// Whether new batches take automatic numbers (setting 24595 is 1).
bool BatchAutoCreate(TzvDefaultDatabase& db);

// Whether the open inventory journal exists (index 0 of its heads; caption "Birgðabók", the id in
// decimal), and its posted copy ("Uppfærð birgðabók").
bool InJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
bool InPostedJournalExists(TzvDefaultDatabase& db, int32_t id, bool raiseIfNot);
// Whether the journal line exists (index 0: head id, sequence number; caption "Birgðabókarlína",
// the key shown as "HeadId:<head> SeqNo:<seq>"), and its posted copy ("Uppfærð birgðabókarlína").
bool InJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot);
bool InPostedJournalLineExists(TzvDefaultDatabase& db, int32_t headId, int32_t seqNo, bool raiseIfNot);

// Whether the item has the serial number (index 1; caption "Serialnúmer").
bool INSerialnumberExists(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& number,
                          bool raiseIfNot);
// Whether any item has the serial number (caption "Strikamerki"); with an item, that item only.
bool SerialNumberExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool SerialNumberExists(TzvDefaultDatabase& db, const std::string& number, const std::string& itemCode,
                        bool raiseIfNot);

// The variation registers by code (index 1).
bool INVariationGroupExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool INVariationTextExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool INVariationHeadExists(TzvDefaultDatabase& db, const std::string& headCode, bool raiseIfNot);
std::string INVariationHeadDescription(TzvDefaultDatabase& db, const std::string& headCode);
// The SequenceNumber of the value's line in the set, 0 when none (a missing set raises its own
// message when asked).
int32_t INVariationLineExists(TzvDefaultDatabase& db, const std::string& headCode, const std::string& lineCode,
                              bool raiseIfNot);
// Whether the value is in the set of the group's first sub-group.
bool InVariationExist(TzvDefaultDatabase& db, const std::string& itemVariation, const std::string& subGroup1);
// Whether the group uses two sub-groups.
bool INVariationHasMultiDimensions(TzvDefaultDatabase& db, const std::string& itemVariation);
// Adds the value to the set; false when it is there already or either is missing. Posting errors
// pass to the caller; no transaction is opened here.
bool AddInVariationTextToInVariationHead(TzvDefaultDatabase& db, const std::string& headCode,
                                         const std::string& textCode);

// Whether the item has a stock row in the warehouse (the item-warehouse rows, index 1).
bool ItemExistsInWarehouse(TzvDefaultDatabase& db, const std::string& itemCode, const std::string& warehouse);

}  // namespace zv
