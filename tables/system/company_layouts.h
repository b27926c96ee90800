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
  F(CompanyId, 1018, 9)          \
  F(Name, 1018, 51)              \
  F(Address1, 1018, 41)          \
  F(ZipCode, 1018, 11)           \
  F(SSNumber, 1025, 11)          \
  F(VSKNumber, 1018, 11)         \
  F(Phone, 1018, 21)             \
  F(Filler, 1006, 40)

// The header of a line record: the head it belongs to and its place among the head's lines.
#define ZV_COMPANY_GROUP_LINE_HEADER(F) \
  F(HeadId, 1004, 4)                    \
  F(SequenceNumber, 1004, 4)            \
  F(LineType, 1029, 1)                  \
  F(SumLineIdFrom, 1004, 4)             \
  F(SumLineIdTo, 1004, 4)               \
  F(FixedFiller, 1006, 27)              \
  F(RecordCreator, 1018, 21)            \
  F(RecordCreated, 1026, 8)             \
  F(RecordModifier, 1018, 21)           \
  F(RecordModified, 1026, 8)

#define ZV_COMPANYGROUPHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompanyGroupId, 1018, 21)         \
  F(Description, 1018, 51)            \
  F(MainCompanyId, 1018, 9)           \
  F(GroupNumberId, 1004, 4)

#define ZV_COMPANYGROUPLINE_FIELDS(F) \
  ZV_COMPANY_GROUP_LINE_HEADER(F)     \
  F(ItemType, 1029, 1)                \
  F(ItemId, 1018, 21)                 \
  F(Filler, 1006, 20)

#define ZV_COMPANYGROUPLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompanyGroupId, 1018, 21)         \
  F(ItemId, 1018, 21)                 \
  F(Filler, 1006, 20)

#define ZV_COMPANYGROUPCODE_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompGroupRecordId, 1004, 4)       \
  F(Customer, 1018, 11)               \
  F(GroupNumberId, 1004, 4)

#define ZV_MEMBERSHIPCOMPANY_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)           \
  F(Number, 1018, 11)                  \
  F(Description, 1018, 51)             \
  F(MainCompanyId, 1018, 9)            \
  F(LaborUnionNumber, 1018, 11)        \
  F(ShowOnWeb, 1023, 1)                \
  F(StateNumber, 1018, 11)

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
