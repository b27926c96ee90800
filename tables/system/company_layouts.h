// Record layouts of the installation's company register and its group tables (SYSTEM folder):
// which companies an installation holds. Declared once here; the table classes bind their record
// objects to them and mkinstall writes their definition and record files from them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"

namespace zv {

#define ZV_COMPANY_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)     \
  F(CompanyId, idtZString, 9)    \
  F(Name, idtZString, 51)        \
  F(Address1, idtZString, 41)    \
  F(ZipCode, idtZString, 11)     \
  F(SSNumber, idtZStringIdNumber, 11) \
  F(VSKNumber, idtZString, 11)   \
  F(Phone, idtZString, 21)       \
  F(Filler, idtByte, 40)

// The header of a line record: the head it belongs to and its place among the head's lines.
#define ZV_COMPANY_GROUP_LINE_HEADER(F) \
  F(HeadId, idtLongInt, 4)              \
  F(SequenceNumber, idtLongInt, 4)      \
  F(LineType, idtCombo, 1)              \
  F(SumLineIdFrom, idtLongInt, 4)       \
  F(SumLineIdTo, idtLongInt, 4)         \
  F(FixedFiller, idtByte, 27)           \
  F(RecordCreator, idtZString, 21)      \
  F(RecordCreated, idtTimeStamp, 8)     \
  F(RecordModifier, idtZString, 21)     \
  F(RecordModified, idtTimeStamp, 8)

#define ZV_COMPANYGROUPHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompanyGroupId, idtZString, 21)   \
  F(Description, idtZString, 51)      \
  F(MainCompanyId, idtZString, 9)     \
  F(GroupNumberId, idtLongInt, 4)

#define ZV_COMPANYGROUPLINE_FIELDS(F) \
  ZV_COMPANY_GROUP_LINE_HEADER(F)     \
  F(ItemType, idtCombo, 1)            \
  F(ItemId, idtZString, 21)           \
  F(Filler, idtByte, 20)

#define ZV_COMPANYGROUPLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompanyGroupId, idtZString, 21)   \
  F(ItemId, idtZString, 21)           \
  F(Filler, idtByte, 20)

#define ZV_COMPANYGROUPCODE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompGroupRecordId, idtLongInt, 4) \
  F(Customer, idtZString, 11)         \
  F(GroupNumberId, idtLongInt, 4)

#define ZV_MEMBERSHIPCOMPANY_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Number, idtZString, 11)            \
  F(Description, idtZString, 51)       \
  F(MainCompanyId, idtZString, 9)      \
  F(LaborUnionNumber, idtZString, 11)  \
  F(ShowOnWeb, idtBoolean, 1)          \
  F(StateNumber, idtZString, 11)

extern const TzvTableLayout kCompanyLayout;             // COMPANY, table id 12036
extern const TzvTableLayout kCompanyGroupHeadLayout;    // COGRHEAD, table id 12078
extern const TzvTableLayout kCompanyGroupLineLayout;    // COGRLINE, table id 12079
extern const TzvTableLayout kCompanyGroupLinkLayout;    // COGRLINK, table id 12080
extern const TzvTableLayout kCompanyGroupCodeLayout;    // COGRCODE, table id 12081
extern const TzvTableLayout kMembershipCompanyLayout;   // MEMBCOMP, table id 12102

// A company of the register.
class CompanyObject : public TFieldsBaseObject {
public:
  CompanyObject() : TFieldsBaseObject(kCompanyLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANY_FIELDS)
};

class CompanyGroupHeadObject : public TFieldsBaseObject {
public:
  CompanyGroupHeadObject() : TFieldsBaseObject(kCompanyGroupHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPHEAD_FIELDS)
};

class CompanyGroupLineObject : public TFieldsBaseObject {
public:
  CompanyGroupLineObject() : TFieldsBaseObject(kCompanyGroupLineLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPLINE_FIELDS)
};

class CompanyGroupLinkObject : public TFieldsBaseObject {
public:
  CompanyGroupLinkObject() : TFieldsBaseObject(kCompanyGroupLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPLINK_FIELDS)
};

class CompanyGroupCodeObject : public TFieldsBaseObject {
public:
  CompanyGroupCodeObject() : TFieldsBaseObject(kCompanyGroupCodeLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPCODE_FIELDS)
};

class MembershipCompanyObject : public TFieldsBaseObject {
public:
  MembershipCompanyObject() : TFieldsBaseObject(kMembershipCompanyLayout) {}
  ZV_RECORD_SLOTS(ZV_MEMBERSHIPCOMPANY_FIELDS)
};

}  // namespace zv
