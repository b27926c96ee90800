// Services on whole sales documents: a document copied into a new one (also as a credit note or
// another sales type), the delivered part of a back order moved to the posted back-order files
// when an invoice delivers it, a delivered part split off a line, small setters of status,
// delivered quantity and customer order number, and the recurring-order groups made general
// groups.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class SOLineObject;
class TzvDefaultDatabase;

// What a copy changes in the new document; owned by the caller of CopySoHead.
struct TUpdateSoFieldClass {
  std::string Customer;     // not for a sign change
  std::string SalesPerson;
  uint32_t InvoiceDate = 0;
  bool RefreshItem = false;    // the copied lines look their prices up again
  bool CopyCalcField = false;  // calculated values are copied too, memos are not
};

// The sales type handed to CopySoHead that keeps the source's.
inline constexpr int32_t kSourceSalesType = -1;

// Copies head `recordId` (of the posted invoices when `posted`) with its lines into a new open
// document of sales type `newSOType` (kSourceSalesType: the source's) and answers its RecordId; 0
// when there is no such head, or when a credit project invoice is asked of a head without project
// or of a credit note (the reason shown in an error box). With `changeSign` the copy is a credit note of
// the source: amounts negated as they are (recalculated at the rate only in a foreign currency),
// its fee lines right behind their items, its productions given back. All or nothing: one
// transaction, nested in the caller's; a line or head that fails its rules (unless skipValidate)
// undoes the copy.
int32_t CopySoHead(TzvDefaultDatabase& db, int32_t recordId, bool posted, bool changeSign,
                   const TUpdateSoFieldClass* updateField, int32_t newSOType, bool skipValidate);

// Takes what open invoice `invoiceId` delivers off open sales order number `backOrderNumber`: per
// invoice line, the order's lines of the same item and warehouse are met in order, each taking
// what is left of the invoice quantity (a line met in full goes, one met in part keeps the rest);
// what each delivered goes to the order's posted back-order copy. An order left without lines
// goes. Nothing for a missing order or an invoice that is not one. One transaction, nested in
// the caller's: a failure half-way leaves the order as it was.
void DoSoUpdateBackorderFromSalesOrder(TzvDefaultDatabase& db, int32_t backOrderNumber, int32_t invoiceId);

// Adds a delivery line (DeliveryStatus 1, quantity the delivered quantity) at the first free
// sequence number after the line, while setting 24633 is on and the line is delivered in part.
void CreateDeliverySoLine(TzvDefaultDatabase& db, SOLineObject& soLineObj, uint32_t confirmedDeliveryDate);

// Setters of one open (or posted back-order) head or line; a missing record changes nothing.
// SetSOLineQuantityDelivered: sequence number -1 means every line of the head; with
// setAllQuantityDelivered each line's delivered quantity becomes its quantity.
void SetSOSalesOrderStatus(TzvDefaultDatabase& db, int32_t soHeadRecordId, int32_t newStatus, bool postedHeadBQ);
void SetSOLineQuantityDelivered(TzvDefaultDatabase& db, int32_t soHeadRecordId, int32_t soLineSequenceNumber,
                                bool postedBQ, double quantityDelivered, bool setAllQuantityDelivered);
void SetSOHeadCustomerOrderNo(TzvDefaultDatabase& db, int32_t soHeadRecordId, const std::string& customerOrderNo,
                              bool postedBQ);

// Every recurring-order group named on an open, posted or posted back-order head becomes a group
// of type 10 (a name longer than the group code is cut on the head, kept whole as the group's
// description). One transaction.
void LinkGEGroupsAndRecurringOrders(TzvDefaultDatabase& db);

// The invoice date of the first open sales document of the sales type (by date); 0 without one.
uint32_t FirstUnpostedInvoiceDate(TzvDefaultDatabase& db, int32_t salesType);

}  // namespace zv
