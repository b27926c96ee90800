// Lookups of the purchasing module: purchase orders, open or posted, by vendor and order number,
// goods receipts by vendor and invoice, number or record id, the goods receipts' cost types by
// code, and the customs code lists.
// Each seeks through the facade's shared table and leaves it on the record found; raiseIfNot
// raises '<caption> "<key>" er ekki til.' on a miss. While the company's tables hold no purchase
// orders every order is missing. Used on the thread of the database.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class TzvDefaultDatabase;

// The vendor's purchase order of that number among the posted orders (posted) or the open ones.
bool PoPurchaseOrderExist(TzvDefaultDatabase& db, const std::string& vendor, int32_t purchaseOrderNumber, bool posted,
                          bool raiseIfNot);

// Whether an open receipt of the vendor carries the invoice number; with andNotThatRecordId not 0
// the receipt of that record id does not count (every receipt of the pair is looked at). A miss
// raises 'Vörumóttaka lánardrottins - reikningsnúmer "<vendor> [<invoice>]" er ekki til.'
bool PoJournalExists(TzvDefaultDatabase& db, const std::string& vendor, const std::string& invoiceNumber,
                     int32_t andNotThatRecordId, bool raiseIfNot);
// The receipt of that number (index 8), or of that record id, among the posted or the open ones.
bool PoJournalExists(TzvDefaultDatabase& db, int32_t journalFixedNumber, bool posted, bool raiseIfNot);
bool PoJournalIDExists(TzvDefaultDatabase& db, int32_t recordId, bool posted, bool raiseIfNot);
// The receipt line of that receipt number and fixed line number (index 8), among the posted or
// the open lines. A miss raises '"Posted" Vörumóttaka' (' Vörumóttaka' for open lines) with the
// key "POJournalFixedNumber: <n> LineFixedSeqNumber:<m>".
bool PoJournalLineExists(TzvDefaultDatabase& db, int32_t journalFixedNumber, int32_t lineFixedSeqNumber, bool posted,
                         bool raiseIfNot);

// The customs declaration head of that number; missing while declarations are not kept.
bool ExportHeadExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
// The customs code lists, each by its code (index 1).
bool AfgreidslumatiExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool VYLykillExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool GreidslumatiExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool AdflutningsgjaldExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool CustomsProcedureExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
bool TollLeyfiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool ExportLeyfiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool TollBannExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool EDIVillukodiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool SkjalakodiExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool TollafgreidslustadurExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
bool CustomsClearanceExists(TzvDefaultDatabase& db, const std::string& code, bool raiseIfNot);
// The tariff code's extra information of that kind and fee code (index 2).
bool CustMiscItemExists(TzvDefaultDatabase& db, int32_t miscType, const std::string& custNumber,
                        const std::string& custCode, bool raiseIfNot);
// The Description of a handling method, VY key and payment method; '' when there is none.
std::string AfgreidslumatarDescription(TzvDefaultDatabase& db, const std::string& number);
std::string VYLYKillDescription(TzvDefaultDatabase& db, const std::string& number);
std::string GreidslumatiDescription(TzvDefaultDatabase& db, const std::string& number);

// The cost type of that code (index 1); its name is its ledger text, '' when there is none.
bool POjTypesExists(TzvDefaultDatabase& db, const std::string& number, bool raiseIfNot);
std::string POjTypesName(TzvDefaultDatabase& db, const std::string& number);

}  // namespace zv
