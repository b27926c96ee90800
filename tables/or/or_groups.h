// The two-level grouping that members, customers, prospects, supporters, beneficiaries,
// employees, vendors, items, courses and grants share: a head group of one group type, its
// subgroups, and the links that put one record of the group type's register (its key in Member)
// into a subgroup. A head group may forbid a record more than one of its subgroups.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/base/document_headers.h"
#include "tables/base/lock_until_commit.h"
#include "tables/record_table.h"
#include "vocabulary/combo_types_0400_0499.h"

namespace zv {

// Group types: the register a head group's links name (values of the person-type enumeration).
namespace ORGroupType {
constexpr int32_t kNone = -1;  // a link table without register columns
constexpr int32_t kProspects = _cbCRMLTProspects;
constexpr int32_t kCustomers = _cbCRMLTCustomers;
constexpr int32_t kSupporters = _cbCRMLTSupporter;
constexpr int32_t kEmployees = _cbCRMLTEmployees;
constexpr int32_t kVendors = _cbCRMLTVendors;
constexpr int32_t kBeneficiaries = _cbCRMLTBeneficiary;
constexpr int32_t kMembers = _cbCRMLTMember;
constexpr int32_t kItems = _cbCRMLTItems;
constexpr int32_t kCourses = _cbCRMLTCourses;
constexpr int32_t kGrants = _cbCRMLTMemberGrants;
}  // namespace ORGroupType

// Indexes of the head groups.
constexpr int kORHeadById = 0;      // RecordId
constexpr int kORHeadByGroup = 1;   // (GroupType, Group)
// Indexes of the subgroups.
constexpr int kORLineBySequence = 0;  // (HeadId, SequenceNumber)
constexpr int kORLineById = 1;        // LineId
constexpr int kORLineByCode = 2;      // (HeadId, SubGroup)
constexpr int kORLineByHead = 3;      // (HeadId, LineId)
// Indexes of the links.
constexpr int kORLinkByLine = 0;            // (LineId, SequenceNumber)
constexpr int kORLinkById = 1;              // RecordId
constexpr int kORLinkByHeadLineMember = 2;  // (HeadId, LineId, Member)
constexpr int kORLinkByHeadMember = 3;      // (HeadId, Member)
constexpr int kORLinkByMember = 5;          // Member
constexpr int kORLinkByMemberFirst = 6;     // (Member, HeadId, LineId)
constexpr int kORLinkByMemberLine = 7;      // (Member, LineId, HeadId)
constexpr int kORLinkByMemberHead = 8;      // (Member, HeadId)

#define ZV_ORGROUPHEAD_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Group, idtZString, 21)                   \
  F(Description, idtZString, 61)             \
  F(IsActive, idtBoolean, 1)                 \
  F(AllowMultiSelection, idtBoolean, 1)      \
  F(IsSubScriptionGroup, idtBoolean, 1)      \
  F(GroupType, idtLongInt, 4)

#define ZV_ORGROUPLINE_FIELDS(F)                    \
  ZV_LINE_RECORD_HEADER(F)                          \
  F(LineId, idtLongInt, 4)                          \
  F(SubGroup, idtZString, 21)                       \
  F(Description, idtZString, 61)                    \
  F(ManualMarkActiveUnactive, idtBoolean, 1)        \
  F(MembersAreGroup, idtBoolean, 1)                 \
  F(DefaultItemCode, idtZString, 21)                \
  F(PrescriptExcessPriceDiscount, idtBoolean, 1)    \
  F(PrescriptDiscountType, idtLongInt, 4, 534)      \
  F(PrescriptDiscountRatio, idtDouble, 8)           \
  F(BenefitCardValueType, idtLongInt, 4, 496)       \
  F(BenefitCardValue, idtDouble, 8)                 \
  F(BenefitCardPointCost, idtDouble, 8)             \
  F(BenefitCardCostType, idtLongInt, 4, 496)

#define ZV_ORGROUPLINK_FIELDS(F)   \
  ZV_SIMPLE_RECORD_HEADER(F)       \
  F(HeadId, idtLongInt, 4)         \
  F(SequenceNumber, idtLongInt, 4) \
  F(LineId, idtLongInt, 4)         \
  F(Member, idtZString, 21)        \
  F(Description, idtZString, 51)

extern const TzvTableLayout kORGroupHeadLayout;  // ORGRHEAD, table id 10576
extern const TzvTableLayout kORGroupLineLayout;  // ORGRLINE, table id 10577
extern const TzvTableLayout kORGroupLinkLayout;  // ORGRLINK, table id 10578

ZV_LAYOUT_OBJECT(ORGroupheadObject, kORGroupHeadLayout, ZV_ORGROUPHEAD_FIELDS)
ZV_LAYOUT_OBJECT(ORGrouplineObject, kORGroupLineLayout, ZV_ORGROUPLINE_FIELDS)
ZV_LAYOUT_OBJECT(ORGroupLinkObject, kORGroupLinkLayout, ZV_ORGROUPLINK_FIELDS)

extern const TzvTableClassInfo k_TTableORGroupheadClass;
extern const TzvTableClassInfo k_TTableORGrouplineClass;
extern const TzvTableClassInfo k_TTableORGrouplinkClass;

class _TTableORGroupline;
class _TTableORGrouplink;
class TCRMPerson;
class TItemsGroupLookupClass;
class TItemsLookupClass;
class TMemberWorkplace;

// Head groups. A new one is active and of the table's group type. Deleting one removes, in one
// transaction, its memos, its subgroups (each through its own delete, so their links and memos go
// too; a subgroup that may not be deleted stops the whole delete with its reason) and the links
// of an attached link table; then the head. Set the group type before the table opens.
class _TTableORGrouphead : public TzvRecordTable<ORGroupheadObject> {
public:
  explicit _TTableORGrouphead(TzvDatabase* database = nullptr);
  ~_TTableORGrouphead() override;

  int32_t GroupType() const { return fGroupType; }
  void SetGroupType(int32_t value);
  // The attached details (set by their LinkMaster); none when not attached.
  _TTableORGroupline* LineDetail() const { return fLineDetail; }
  _TTableORGrouplink* LinkDetail() const { return fLinkDetail; }

protected:
  void DoOnNewRecord() override;
  void InternalDelete() override;
  void DoAfterOpen() override;

private:
  friend class _TTableORGroupline;
  friend class _TTableORGrouplink;
  void InternalDeleteLines();

  int32_t fGroupType = ORGroupType::kMembers;
  _TTableORGroupline* fLineDetail = nullptr;
  _TTableORGrouplink* fLinkDetail = nullptr;
};

// Subgroups of a head group, numbered within it on index 0. Calculated fields Group and
// GroupDescription (the head's), Count, and with the break-down on ActiveCount, InactiveCount and
// DeadCount (the linked members by their customer-file state); counts are kept per subgroup for
// the table's life, until RefreshCount. Deleting one removes its links (each through the link's
// own delete) and memos in one transaction.
class _TTableORGroupline : public TzvRecordTable<ORGrouplineObject> {
public:
  explicit _TTableORGroupline(TzvDatabase* database = nullptr);
  ~_TTableORGroupline() override;

  int32_t GroupType() const { return fGroupType; }
  void SetGroupType(int32_t value);
  // Attaches the table to the head (ranged on the head's RecordId at every scroll of it), or
  // detaches it (null).
  void LinkMaster(_TTableORGrouphead* head);
  bool ShowCountBreakDown() const { return fShowCountBreakDown; }
  void SetShowCountBreakDown(bool value);
  // Forgets every count, so the next read counts again.
  void RefreshCount() { fCountMap.clear(); }
  // Refused while a point rule counts from the subgroup.
  bool CanDelete(std::string& errorText) override;
  // A subgroup code is once per head group.
  void Validate(std::vector<std::string>* warningMessage) override;
  // Deletes every link of the current subgroup, each through the link's own delete.
  void DeleteLink();

protected:
  void DoOnNewRecord() override;
  void InternalDelete() override;
  // Written under the lock of its code in its head group, the code looked for again in the
  // write's transaction: of two users adding one code at once, the second is refused with the
  // validation's message.
  void InternalPost() override;
  void DoOnLookupfields() override;
  void DoAfterOpen() override;

private:
  // The validation's refusal of the code when another subgroup of the head group has it, or empty.
  std::string TakenCodeRefusal();
  bool fRulesValidated = false;  // as the link's
  struct TCountObj {
    int32_t Count = 0, ActiveCount = 0, InactiveCount = 0, DeadCount = 0;
  };
  TCountObj CountLinks(int32_t lineId);
  void ApplyCountFieldStates();

  int32_t fGroupType = ORGroupType::kMembers;
  bool fShowCountBreakDown = false;
  std::map<int32_t, TCountObj> fCountMap;
  _TTableORGrouphead* fMaster = nullptr;
};

// Links of records to subgroups. Lookup fields: the head's HeadGroupType, HeadGroup,
// HeadGroupDescription, HeadGroupIsActive, HeadGroupAllowMultiSelection,
// HeadGroupIsSubScriptionGroup and the subgroup's SubGroup, SubGroupDescription,
// SubGroupMembersAreGroup. Register columns of the linked record, chosen by the group type when
// the table opens (set it before): items (12) get the item columns ("__IN") and the item-group
// columns ("__IG", hidden until SetUpForGroupInput), any other type but -1 the person columns and
// the workplace columns; each set is off until switched on (CRMPerson().SetActive(true) ...), so
// the bulk operations read no register. Deleting one stamps the linked customer or item (or their
// group) and, unless NOTLoggDelete, logs the removal against the customer-file record of that
// number; posts and deletes run in a transaction.
class _TTableORGrouplink : public TzvRecordTable<ORGroupLinkObject> {
public:
  explicit _TTableORGrouplink(TzvDatabase* database = nullptr);
  ~_TTableORGrouplink() override;

  int32_t GroupType() const { return fGroupType; }
  void SetGroupType(int32_t value);
  // Attaches the table to the head (ranged on the head's RecordId by index 3 at every scroll of
  // it), or detaches it (null).
  void LinkMaster(_TTableORGrouphead* head);
  // The next delete writes no action-log entry.
  bool NOTLoggDelete = false;
  // The next delete neither stamps the linked record nor logs: that record is being deleted.
  bool LinkedRecordGoing = false;
  // The linked record exists in the group type's register, is not already in the subgroup, and is
  // in no other subgroup of a head group that forbids that.
  void Validate(std::vector<std::string>* warningMessage) override;
  void AssignProperties(TzvTable& clone) override;
  // An item link table of an open table takes item groups: its display name, Member as an item
  // group, the item-group columns shown and the item columns hidden.
  void SetUpForGroupInput();

  TCRMPerson& CRMPerson() { return *fCRMPerson; }
  TMemberWorkplace& MemberWorkplace() { return *fMemberWorkplace; }
  TItemsLookupClass& Items() { return *fItems; }
  TItemsGroupLookupClass& ItemsGroup() { return *fItemsGroup; }

protected:
  void DoOnNewRecord() override;
  void InternalDelete() override;
  // A link of a customer or member anew (inserted, or edited to another record or head group) is
  // written under his record's lock when the customer file holds him (see TNamedRecordHold): his
  // delete, which takes his links with him, then finds the link, or the link is refused when he
  // went meanwhile. Every new link is written under the lock of its record in its head group and,
  // when validated for this post, the rules of one link are looked for again in the write's
  // transaction: of two users linking one record into a head group at once, the second is refused
  // with the validation's message.
  void InternalPost() override;
  void DoCreateCalcFields() override;
  void DoCreateFields() override;
  void DoOnLookupfields() override;
  void DoAfterOpen() override;

private:
  void StampLinkedRecord(int32_t groupType);
  // A link counts its record under its subgroup's own head group: one naming another head would
  // count him, and his points, under both. Refused in words when the subgroup is another head's.
  void RefuseSubGroupOfAnotherHead();
  // The validation's refusal of a record already in the subgroup, or in another subgroup of a head
  // group that forbids that; empty when neither.
  std::string AlreadyLinkedRefusal();
  // The validation ran for the coming post: its rules are checked again at the write (a link posted
  // without validation, as some operations write them, is not held to them).
  bool fRulesValidated = false;
  // The subgroup the validation found the link's LineId naming (its code), none when it found
  // none: a subgroup deleted since is refused at the write.
  std::optional<std::string> fSubGroupValidated;
  // The register columns the table was opened with: items, persons, or none.
  enum class TRegisterColumns { kNone, kItems, kPersons };

  int32_t fGroupType = ORGroupType::kMembers;
  TRegisterColumns fColumns = TRegisterColumns::kNone;
  _TTableORGrouphead* fMaster = nullptr;
  std::unique_ptr<_TTableORGrouphead> fHeads;
  std::unique_ptr<_TTableORGroupline> fLines;
  std::unique_ptr<TCRMPerson> fCRMPerson;
  std::unique_ptr<TItemsLookupClass> fItems;
  std::unique_ptr<TItemsGroupLookupClass> fItemsGroup;
  std::unique_ptr<TMemberWorkplace> fMemberWorkplace;
  TNamedRecordHold fCustomerHold;
};

// Locks the subgroup `lineId` (a value of the subgroup file, held whether or not the subgroup is
// there) until the transaction open on `db` ends: the subgroup's delete and the rows naming it (a
// new link, a point rule) take it, so that each sees the other's work done or not begun. Taken
// before any member's lock. Raises as TKeyValueHold does when the wait is refused.
void HoldSubgroupUntilTransactionEnds(TzvDefaultDatabase& db, int32_t lineId);

}  // namespace zv
