// The installation's company register (SYSTEM folder): the companies the installation holds,
// which the maintenance tool walks and the facade's company services read; company groups with
// their member companies, their users and codes; the member companies of an association.
#pragma once

#include "tables/record_table.h"
#include "tables/system/company_layouts.h"

namespace zv {

extern const TzvTableClassInfo k_TBaseTableCompanyClass;
extern const TzvTableClassInfo k_TTableCompanyClass;
extern const TzvTableClassInfo k_TTableCompanyGroupHeadClass;
extern const TzvTableClassInfo k_TTableCompanyGroupLineClass;
extern const TzvTableClassInfo k_TTableCompanyGroupLinkClass;
extern const TzvTableClassInfo k_TTableCompanyGroupCodeClass;
extern const TzvTableClassInfo k_TTableMembershipCompanyClass;

// "COMPANY.DAT" in the SYSTEM folder, table id 12036, record CompanyObject. Index 1 is CompanyId.
class _TBaseTableCompany : public TzvRecordTable<CompanyObject> {
public:
  explicit _TBaseTableCompany(TzvDatabase* database = nullptr);
  TzvTableClass TableClass() const override { return LayoutClassOr(&k_TBaseTableCompanyClass); }
};

class _TTableCompany : public _TBaseTableCompany {
public:
  using _TBaseTableCompany::_TBaseTableCompany;
};

// "COGRHEAD": a company group. Index 1 is CompanyGroupId. Its delete removes, in one transaction
// with the head, the group's lines (index 1, its RecordId) and user links (index 1, its
// CompanyGroupId), each after the row's own CanDelete; a refusal or failure rolls all three back
// and is raised again (company_group_delete.cpp).
class _TTableCompanyGroupHead : public TzvRecordTable<CompanyGroupHeadObject> {
public:
  static constexpr int kByRecordId = 0;
  static constexpr int kByCompanyGroupId = 1;

  explicit _TTableCompanyGroupHead(TzvDatabase* database = nullptr);
  // A group needs its id; a main company must exist.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void InternalDelete() override;
};

// "COGRLINE": a company of a group (HeadId = the group's RecordId). Index 0 numbers the lines of
// a group; index 1 is (HeadId, ItemType, ItemId).
class _TTableCompanyGroupLine : public TzvRecordTable<CompanyGroupLineObject> {
public:
  static constexpr int kByHeadIdItemTypeItemId = 1;

  explicit _TTableCompanyGroupLine(TzvDatabase* database = nullptr);
  // A line names an existing company not yet stored in the group.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // The calculated Name: the company's name.
  void DoOnLookupfields() override;
  // A validated line is written under a lock of its group and company, its rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when the group holds the line's company now, else empty.
  std::string TakenRefusal();
};

// "COGRLINK": a user of a group (by the group's CompanyGroupId). Index 1 is (CompanyGroupId,
// ItemId), index 2 ItemId.
class _TTableCompanyGroupLink : public TzvRecordTable<CompanyGroupLinkObject> {
public:
  static constexpr int kByCompanyGroupIdItemId = 1;
  static constexpr int kByItemId = 2;

  explicit _TTableCompanyGroupLink(TzvDatabase* database = nullptr);
  // A link names an existing user not yet stored for the group.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // The calculated Description (the group's) and Name (the user's, or "Notandi finnst ekki!").
  void DoOnLookupfields() override;
  // A validated link is written under a lock of its group and user, its rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when the group holds the link's user now, else empty.
  std::string TakenRefusal();
};

// "COGRCODE": group codes of customers.
class _TTableCompanyGroupCode : public TzvRecordTable<CompanyGroupCodeObject> {
public:
  explicit _TTableCompanyGroupCode(TzvDatabase* database = nullptr);
};

// "MEMBCOMP": member companies of an association installation. Index 1 is Number, index 4
// LaborUnionNumber.
class _TTableMembershipCompany : public TzvRecordTable<MembershipCompanyObject> {
public:
  static constexpr int kByNumber = 1;
  static constexpr int kByMainCompanyId = 3;
  static constexpr int kByLaborUnionNumber = 4;

  explicit _TTableMembershipCompany(TzvDatabase* database = nullptr);
  // A member company needs a new number, an existing main company and a labour union number of
  // its own.
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  // The calculated CompanyName: the main company's name.
  void DoOnLookupfields() override;
  // A validated row is written under a lock of its labour union number, its rule asked again there.
  void InternalPost() override;

private:
  // The rule's words when another member company holds the row's labour union number now, else empty.
  std::string TakenLaborUnionRefusal();
};

}  // namespace zv
