// Record layouts of the installation's company groups (SYSTEM folder): a group head, its member
// companies (lines of the head) and the users linked to a group. Declared once here; the table
// classes bind their record objects to them and mkinstall writes their files from them.
#pragma once

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"

namespace zv {

#define ZV_COMPANYGROUPHEAD_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompanyGroupId, 1018, 11)         \
  F(Description, 1018, 51)            \
  F(MainCompanyId, 1018, 9)           \
  F(GroupNumberId, 1004, 4)

#define ZV_COMPANYGROUPLINE_FIELDS(F) \
  ZV_LINE_RECORD_HEADER(F)            \
  F(ItemType, 1004, 4)                \
  F(ItemId, 1018, 9)                  \
  F(Filler, 1006, 20)

#define ZV_COMPANYGROUPLINK_FIELDS(F) \
  ZV_SIMPLE_RECORD_HEADER(F)          \
  F(CompanyGroupId, 1018, 11)         \
  F(ItemId, 1018, 21)                 \
  F(Filler, 1006, 20)

extern const TzvTableLayout kCompanyGroupHeadLayout;  // COGRHEAD, table id 12078
extern const TzvTableLayout kCompanyGroupLineLayout;  // COGRLINE, table id 12079
extern const TzvTableLayout kCompanyGroupLinkLayout;  // COGRLINK, table id 12080

// A company group. Index 1 is CompanyGroupId.
class CompanyGroupHeadObject : public TFieldsBaseObject {
public:
  CompanyGroupHeadObject() : TFieldsBaseObject(kCompanyGroupHeadLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPHEAD_FIELDS)
};

// A company of a group. Index 0 is (HeadId, SequenceNumber); index 1 is (HeadId, ItemType, ItemId).
class CompanyGroupLineObject : public TFieldsBaseObject {
public:
  CompanyGroupLineObject() : TFieldsBaseObject(kCompanyGroupLineLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPLINE_FIELDS)
};

// A user linked to a group by its CompanyGroupId. Index 1 is (CompanyGroupId, ItemId); index 2 is
// ItemId.
class CompanyGroupLinkObject : public TFieldsBaseObject {
public:
  CompanyGroupLinkObject() : TFieldsBaseObject(kCompanyGroupLinkLayout) {}
  ZV_RECORD_SLOTS(ZV_COMPANYGROUPLINK_FIELDS)
};

}  // namespace zv
