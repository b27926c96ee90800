// The CRM's lists that classify marketing work: campaigns and their types, CRM groups, and the
// history of old sales brought in from elsewhere.
#pragma once

#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_CRCAMPAIGN_FIELDS(F)                  \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(CampaignId, idtZString, 21)                  \
  F(Description, idtZString, 61)                 \
  F(ShortDescription, idtZString, 21)            \
  F(CampaignParentId, idtZString, 21)            \
  F(IsActive, idtLongBool, 4)                      \
  F(StartDate, idtDate, 4)                       \
  F(EndDate, idtDate, 4)                         \
  F(CampaignType, idtZString, 5)                 \
  F(EstimatedCostAmount, idtDouble, 8)           \
  F(NOT_Used_EstimatedBudget, idtDouble, 8)      \
  F(EstimatedRevenue, idtDouble, 8)              \
  F(EstimatedResponseCount, idtLongInt, 4)       \
  F(TypeID, idtLongInt, 4)                       \
  F(StatusID, idtLongInt, 4)                     \
  F(Performed, idtDouble, 8)                     \
  F(Purpose, idtZString, 61)                     \
  F(Reference1, idtZString, 13)                  \
  F(Reference2, idtZString, 13)                  \
  F(Owner, idtZString, 13)

#define ZV_CRCAMPAIGNTYPE_FIELDS(F)              \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(Number, idtZString, 5)                       \
  F(Description, idtZString, 31)

#define ZV_CRGROUP_FIELDS(F)                     \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(GroupId, idtZString, 7)                      \
  F(Description, idtZString, 31)

#define ZV_CROLDSALESHISTORY_FIELDS(F)           \
  ZV_SIMPLE_RECORD_HEADER(F)                     \
  F(InvoiceDate, idtDate, 4)                     \
  F(Customer, idtZString, 13)                    \
  F(SalesPerson, idtZString, 13)                 \
  F(ItemCode, idtZString, 21)                    \
  F(Description, idtZString, 41)                 \
  F(Group, idtZString, 7)                        \
  F(Quantity, idtDouble, 8)                      \
  F(Discount, idtDouble, 8)                      \
  F(UnitPrice, idtDouble, 8)                     \
  F(Amount, idtDouble, 8)                        \
  F(InvoiceNumber, idtZString, 13)               \
  F(Contact, idtZString, 13)                     \
  F(ItemReceiver, idtZString, 13)                \
  F(Reference, idtZString, 13)                   \
  F(Status, idtZString, 7)                       \
  F(CustomerName, idtZString, 31)                \
  F(OrderDate, idtDate, 4)                       \
  F(BookingDate, idtDate, 4)                     \
  F(Warehouse, idtZString, 5)

extern const TzvTableLayout kCRCampaignLayout;          // CRCAMPGN, table id 11271, 2262 bytes
extern const TzvTableLayout kCRCampaignTypeLayout;      // CRCMTYPE, table id 11274, 288 bytes
extern const TzvTableLayout kCRGroupLayout;             // CRGROUPS, table id 11272, 170 bytes
extern const TzvTableLayout kCROldSalesHistoryLayout;   // CROLDSAL, table id 11270, 483 bytes

ZV_LAYOUT_OBJECT(CRCampaignObject, kCRCampaignLayout, ZV_CRCAMPAIGN_FIELDS)
ZV_LAYOUT_OBJECT(CRCampaignTypeObject, kCRCampaignTypeLayout, ZV_CRCAMPAIGNTYPE_FIELDS)
ZV_LAYOUT_OBJECT(CRGroupObject, kCRGroupLayout, ZV_CRGROUP_FIELDS)
ZV_LAYOUT_OBJECT(CROldSalesHistoryObject, kCROldSalesHistoryLayout, ZV_CROLDSALESHISTORY_FIELDS)

extern const TzvTableClassInfo k_TTableCRCampaignClass;
extern const TzvTableClassInfo k_TTableCRCampaignTypeClass;
extern const TzvTableClassInfo k_TTableCRGroupClass;
extern const TzvTableClassInfo k_TTableCROldSalesHistoryClass;

// "CRCAMPGN.DAT": index 1 CampaignId, 2 Description, 3 CampaignParentId, 4 IsActive, 5 StartDate,
// 6 EndDate. The estimates carry the company's amount decimals. Field settings only.
class _TTableCRCampaign : public TzvRecordTable<CRCampaignObject> {
public:
  static constexpr int kByCampaignId = 1;

  explicit _TTableCRCampaign(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

// "CRCMTYPE.DAT": index 1 Number, 2 Description. A type needs a number.
class _TTableCRCampaignType : public TzvRecordTable<CRCampaignTypeObject> {
public:
  explicit _TTableCRCampaignType(TzvDatabase* database = nullptr);

protected:
  void Validate(std::vector<std::string>* warningMessage) override;
};

// "CRGROUPS.DAT": index 1 GroupId, 2 Description. A group needs its code.
class _TTableCRGroup : public TzvRecordTable<CRGroupObject> {
public:
  explicit _TTableCRGroup(TzvDatabase* database = nullptr);

protected:
  void Validate(std::vector<std::string>* warningMessage) override;
};

// "CROLDSAL.DAT": one line of an old sale; index 4 (Customer, InvoiceDate), 9 to 12 the orders of
// customer, item and date. A line needs a date, a customer and an item; a customer entered on a
// line without a name brings the customer's name.
class _TTableCROldSalesHistory : public TzvRecordTable<CROldSalesHistoryObject> {
public:
  explicit _TTableCROldSalesHistory(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
  void DoFieldChange(TzvField& field) override;
  void Validate(std::vector<std::string>* warningMessage) override;
};

}  // namespace zv
