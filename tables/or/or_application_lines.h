// The payment lines and subgroup lines of a grant application, the application subgroups the
// subgroup lines break its amount down over, and the denial codes given when one is denied.
#pragma once

#include <memory>
#include <string>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/record_table.h"

namespace zv {

class TzvDefaultDatabase;
class _TTableORApplicationHead;

#define ZV_ORAPPLICATIONLINE_FIELDS(F)        \
  ZV_LINE_RECORD_HEADER(F)                    \
  F(LineId, idtLongInt, 4)                    \
  F(Member, idtZString, 13)                   \
  F(TypeOfPayment, idtLongInt, 4, 420)        \
  F(PaymentDate, idtDate, 4)                  \
  F(PaymentAmount, idtDouble, 8)              \
  F(PaymentApproved, idtBoolean, 1)           \
  F(PaymentPaid, idtBoolean, 1)               \
  F(ActualPaymentDate, idtDate, 4)            \
  F(PaymentDescription, idtZString, 61)       \
  F(FundCode, idtZString, 11)                 \
  F(Grant, idtZString, 11)                    \
  F(PaymentBooked, idtBoolean, 1)             \
  F(BookedDate, idtDate, 4)                   \
  F(PaymentCondition, idtLongInt, 4)          \
  F(Taxperiod, idtLongInt, 4)                 \
  F(DoNotUseEndField, idtByte, 1)

#define ZV_ORAPPLICATIONSUBGROUPLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)                     \
  F(LineId, idtLongInt, 4)                     \
  F(Member, idtZString, 13)                    \
  F(ApplSupgroup, idtZString, 11)              \
  F(Description, idtZString, 51)               \
  F(Amount, idtDouble, 8)

#define ZV_ORAPPLICATIONSUBGROUPS_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)                \
  F(ApplSupgroup, idtZString, 11)           \
  F(Description, idtZString, 51)

#define ZV_ORGRANTDENIALCODE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(DenialCode, idtZString, 5)         \
  F(Description, idtZString, 61)       \
  F(ReportNumber, idtZString, 11)      \
  F(DoNotUseEndField, idtByte, 1)

extern const TzvTableLayout kORApplicationLineLayout;          // ORAPLINE, table id 10589
extern const TzvTableLayout kORApplicationSubGroupLineLayout;  // ORAPSUBL, table id 10618
extern const TzvTableLayout kORApplicationSubGroupsLayout;     // ORASUBGR, table id 10619
extern const TzvTableLayout kORGrantDenialCodeLayout;          // ORGRANTD, table id 10592

ZV_LAYOUT_OBJECT(ORApplicationLineObject, kORApplicationLineLayout, ZV_ORAPPLICATIONLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORApplicationSubGroupLineObject, kORApplicationSubGroupLineLayout, ZV_ORAPPLICATIONSUBGROUPLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORApplicationSubGroupsObject, kORApplicationSubGroupsLayout, ZV_ORAPPLICATIONSUBGROUPS_FIELDS)
ZV_LAYOUT_OBJECT(ORGrantDenialCodeObject, kORGrantDenialCodeLayout, ZV_ORGRANTDENIALCODE_FIELDS)

extern const TzvTableClassInfo k_TTableORApplicationLineClass;
extern const TzvTableClassInfo k_TTableORApplicationSubGroupLineClass;
extern const TzvTableClassInfo k_TTableORApplicationSubGroupsClass;
extern const TzvTableClassInfo k_TTableOrGrantDenialClass;

// Payment lines of an application: index 0 (HeadId, SequenceNumber), 1 LineId (given on insert),
// 2 (Member, PaymentDate). Member is right-justified.
class _TTableORApplicationLine : public TzvRecordTable<ORApplicationLineObject> {
public:
  static constexpr int kByLineId = 1;
  explicit _TTableORApplicationLine(TzvDatabase* database = nullptr);
  ~_TTableORApplicationLine() override;

protected:
  void DoCreateFields() override;
};

// Subgroup lines of an application: index 0 (HeadId, SequenceNumber), 1 LineId.
class _TTableORApplicationSubGroupLine : public TzvRecordTable<ORApplicationSubGroupLineObject> {
public:
  explicit _TTableORApplicationSubGroupLine(TzvDatabase* database = nullptr);
  ~_TTableORApplicationSubGroupLine() override;

protected:
  void DoCreateFields() override;
};

// Application subgroups: index 1 ApplSupgroup.
class _TTableORApplicationSubGroups : public TzvRecordTable<ORApplicationSubGroupsObject> {
public:
  static constexpr int kByCode = 1;
  explicit _TTableORApplicationSubGroups(TzvDatabase* database = nullptr);
};

// Denial codes: index 1 DenialCode.
class _TTableOrGrantDenial : public TzvRecordTable<ORGrantDenialCodeObject> {
public:
  static constexpr int kByCode = 1;
  explicit _TTableOrGrantDenial(TzvDatabase* database = nullptr);

protected:
  void DoCreateFields() override;
};

}  // namespace zv
