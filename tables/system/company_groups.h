// The installation's company groups (SYSTEM folder): a group head, the companies in it and the
// users linked to it. Deleting a group removes its companies and its user links with it.
#pragma once

#include "tables/record_table.h"
#include "tables/system/company_group_layouts.h"

namespace zv {

extern const TzvTableClassInfo k_TTableCompanyGroupHeadClass;
extern const TzvTableClassInfo k_TTableCompanyGroupLineClass;
extern const TzvTableClassInfo k_TTableCompanyGroupLinkClass;

// "COGRHEAD.DAT", table id 12078. Its delete removes, in one transaction with the head, the
// group's lines (index 1, its RecordId) and user links (index 1, its CompanyGroupId), each after
// the row's own CanDelete; a refusal or failure rolls all three back and is raised again.
class _TTableCompanyGroupHead : public TzvRecordTable<CompanyGroupHeadObject> {
public:
  explicit _TTableCompanyGroupHead(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TTableCompanyGroupHeadClass; }

protected:
  void InternalDelete() override;
};

// "COGRLINE.DAT", table id 12079: a company of a group; new lines get the next sequence number
// within their HeadId (index 0).
class _TTableCompanyGroupLine : public TzvRecordTable<CompanyGroupLineObject> {
public:
  explicit _TTableCompanyGroupLine(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TTableCompanyGroupLineClass; }
};

// "COGRLINK.DAT", table id 12080: a user linked to a group.
class _TTableCompanyGroupLink : public TzvRecordTable<CompanyGroupLinkObject> {
public:
  explicit _TTableCompanyGroupLink(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return &k_TTableCompanyGroupLinkClass; }
};

}  // namespace zv
