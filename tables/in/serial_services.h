// The database's operations on serial numbers: the serial transactions of one document record,
// and the register rows a goods-receipt line registered or sold.
#pragma once

#include <cstdint>
#include <string>

#include "tables/base/serial_base.h"

namespace zv {

class TzvDatabase;
class TzvDefaultDatabase;
class TSerialNumberCollection;

// Replaces the serial transactions of the link with one per serial number of the collection, in
// the caller's transaction. A serial number missing from the register is registered first; a
// positive invoice number marks every one sold on that date. An empty collection changes nothing.
// Raises what a post raises.
void InsertInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId,
                         const TSerialNumberCollection& serialNumbers, uint32_t date,
                         TINJLineTransferStatus intransStatus, int32_t invoiceNumber);
// Fills the collection (cleared first) with the serial numbers of the link, in index 5 order.
void LoadInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId,
                       TSerialNumberCollection& serialNumberCollection);
int CountInSerialTrans(TzvDefaultDatabase& db, int32_t linkToTable, int32_t linkToRecordId, int32_t linkToLineId);

// Delete the register rows that the line registered (sold), in a transaction of their own on
// `yourDatabase` (the facade's own shared register when it is the facade); an error rolls back and
// is raised again.
void DeleteInSerialNumbers(TzvDefaultDatabase& db, int32_t registerOrigin, int32_t registerHeadId,
                           int32_t registerSequenceNumber, TzvDatabase* yourDatabase);
void DeleteCreditInSerialNumbers(TzvDefaultDatabase& db, int32_t saleOrigin, int32_t saleHeadId,
                                 int32_t saleSequenceNumber, TzvDatabase* yourDatabase);
// Moves the register link (debit with a quantity of 0 or more, credit with a negative one) or the
// sale link (the other two) of the serial numbers of one line to another, in a transaction of its
// own as above. Equal "from" and "to" links change nothing.
void ChangeSerialLink(TzvDefaultDatabase& db, bool isDebet, double quantity, int32_t originFrom, int32_t headIdFrom,
                      int32_t numberFrom, int32_t originTo, int32_t headIdTo, int32_t sequenceNumberTo,
                      TzvDatabase* yourDatabase);

// What CheckTheExpiryDateOrWarranty compares: serial numbers by warranty, batches by expiry date.
enum TExpiryCheck : int32_t {
  kCheckWarranty = 1,
  kCheckBatchExpiry = 2,
};

// The number that should go out before `checkString`: with kCheckWarranty the unsold serial number
// of the item whose warranty ends first among those still under warranty today and ending before
// the given one's; with kCheckBatchExpiry the batch of the item (1 unit or more in some warehouse)
// that expires first among those not yet expired and expiring before the given batch. Empty when
// there is none, for a number not on record and for any other checkType. Leaves the shared register
// (the shared batch stock) ranged on the item.
std::string CheckTheExpiryDateOrWarranty(TzvDefaultDatabase& db, int32_t checkType, const std::string& itemCode,
                                         const std::string& checkString);

}  // namespace zv
