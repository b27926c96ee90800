// The customer file's satellite registers of people and places: contacts of a customer, member or
// beneficiary, the workplaces an employer (itself a customer) has, their divisions and the groups
// workplaces fall into.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/record_header.h"
#include "engine/record_object.h"
#include "engine/table_layout.h"
#include "tables/party_fields.h"
#include "tables/record_table.h"

namespace zv {

#define ZV_ARCONTACT_FIELDS(F)               \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Customer, idtZString, 13)                \
  F(Number, idtZString, 13)                  \
  ZV_CONTACT_PERSON_FIELDS(F)                \
  F(OriginType, idtLongInt, 4)               \
  F(EMailInvoices, idtBoolean, 1)            \
  F(EMailSalesOrders, idtBoolean, 1)         \
  F(EMailQuotes, idtBoolean, 1)              \
  F(BankCode, idtZString, 9)                 \
  F(BankAccount, idtZString, 11)             \
  F(BankAccGroup, idtZString, 5)             \
  F(BankAccountIdNumber, idtZString, 11)     \
  F(Filler, idtByte, 74)

#define ZV_ARWORKPLACE_FIELDS(F)             \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Customer, idtZString, 13)                \
  F(Number, idtZString, 13)                  \
  F(Name, idtZString, 41)                    \
  F(Address1, idtZString, 31)                \
  F(Address2, idtZString, 31)                \
  F(Address3, idtZString, 31)                \
  F(Address4, idtZString, 31)                \
  F(ZipCode, idtZString, 11)                 \
  F(CountryCode, idtZString, 3)              \
  F(SSNumber, idtZString, 11)                \
  F(Phone, idtZString, 21)                   \
  F(PhoneLocal, idtZString, 21)              \
  F(PhoneMobile, idtZString, 21)             \
  F(Fax, idtZString, 21)                     \
  F(Email, idtZString, 101)                  \
  F(URL, idtZString, 101)                    \
  F(Contact, idtZString, 31)                 \
  F(StateBudgetNumber, idtZString, 16)       \
  F(Group, idtZString, 7)                    \
  F(Filler, idtByte, 250)

#define ZV_ARWORKPLACEDIVISION_FIELDS(F)     \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(Customer, idtZString, 13)                \
  F(Workplace, idtZString, 13)               \
  F(Number, idtZString, 13)                  \
  F(Name, idtZString, 41)                    \
  F(Address1, idtZString, 31)                \
  F(Address2, idtZString, 31)                \
  F(Address3, idtZString, 31)                \
  F(Address4, idtZString, 31)                \
  F(ZipCode, idtZString, 11)                 \
  F(CountryCode, idtZString, 3)              \
  F(SSNumber, idtZString, 11)                \
  F(Phone, idtZString, 21)                   \
  F(PhoneLocal, idtZString, 21)              \
  F(PhoneMobile, idtZString, 21)             \
  F(Fax, idtZString, 21)                     \
  F(Email, idtZString, 101)                  \
  F(URL, idtZString, 101)                    \
  F(Contact, idtZString, 31)                 \
  F(Filler, idtByte, 100)

#define ZV_ARWORKPLACEGROUP_FIELDS(F)        \
  ZV_SIMPLE_RECORD_HEADER(F)                 \
  F(GroupId, idtZString, 7)                  \
  F(Description, idtZString, 31)

extern const TzvTableLayout kARContactLayout;            // ARCONTCT, table id 8462, 787 bytes
extern const TzvTableLayout kARWorkPlaceLayout;          // ARWORKPL, table id 8505, 908 bytes
extern const TzvTableLayout kARWorkPlaceDivisionLayout;  // ARWORKPD, table id 8506, 748 bytes
extern const TzvTableLayout kARWorkPlaceGroupLayout;     // ARWORKGR, table id 8507

ZV_LAYOUT_OBJECT(ARContactObject, kARContactLayout, ZV_ARCONTACT_FIELDS)
ZV_LAYOUT_OBJECT(ARWorkPlaceObject, kARWorkPlaceLayout, ZV_ARWORKPLACE_FIELDS)
ZV_LAYOUT_OBJECT(ARWorkPlaceDivisionObject, kARWorkPlaceDivisionLayout, ZV_ARWORKPLACEDIVISION_FIELDS)
ZV_LAYOUT_OBJECT(ARWorkplaceGroupObject, kARWorkPlaceGroupLayout, ZV_ARWORKPLACEGROUP_FIELDS)

extern const TzvTableClassInfo k_TTableARContactClass;
extern const TzvTableClassInfo k_TTableARWorkPlaceClass;
extern const TzvTableClassInfo k_TTableARWorkPlaceDivisionClass;
extern const TzvTableClassInfo k_TTableARWorkPlaceGroupClass;

// Contacts ("ARContct.DAT"), index 1 (Customer, Number); Customer is right-justified. The owner is
// a customer (record kinds 0 and 1), a member (2) or a beneficiary (3) as ConnectFromType says; it
// is read when the fields are made, so set it before the table opens. A contact needs an owner of
// that kind and a number its owner does not have yet, and known post, country and job-title codes.
class _TTableARContact : public TzvRecordTable<ARContactObject> {
public:
  static constexpr int kByCustomerNumber = 1;

  explicit _TTableARContact(TzvDatabase* database = nullptr);

  void SetConnectFromType(int recordType) { fConnectFromType = recordType; }
  int ConnectFromType() const { return fConnectFromType; }
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  // A new contact of an owner is written under a hold on its (owner, number), the taken-number
  // rule asked again there: of two users adding one number at once, the later meets the rule's
  // words, not the record manager's duplicate key.
  void InternalPost() override;

private:
  int fConnectFromType = 0;
};

// Workplaces ("ARWORKPL.DAT"), index 1 (Customer, Number), both right-justified. Deleting one
// deletes its divisions and memos with it, in one transaction. The lookup columns show the
// employer's name, the place of the post code and, after ActivateMemberCount, how many members
// work there.
class _TTableARWorkPlace : public TzvRecordTable<ARWorkPlaceObject> {
public:
  static constexpr int kByCustomerNumber = 1;
  static constexpr int kByNumber = 2;

  explicit _TTableARWorkPlace(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;
  // Counts the members' open careers (no end date) per employer and workplace, anew on every
  // call; the range it sets on the careers is cancelled whatever happens.
  void ActivateMemberCount();

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
  void InternalDelete() override;

private:
  std::map<std::string, int32_t> fMemberCount;
};

// Divisions of a workplace ("ARWORKPD.DAT"), index 1 (Customer, Workplace, Number). The
// calculated columns show the employer's and the workplace's names and the place of the post code.
class _TTableARWorkPlaceDivision : public TzvRecordTable<ARWorkPlaceDivisionObject> {
public:
  static constexpr int kByCustomerWorkplaceNumber = 1;

  explicit _TTableARWorkPlaceDivision(TzvDatabase* database = nullptr);
  void Validate(std::vector<std::string>* warningMessage) override;

protected:
  void DoCreateFields() override;
  void DoCreateCalcFields() override;
  void DoOnLookupfields() override;
};

// Workplace groups ("ARWORKGR.DAT"), index 1 GroupId; no rules.
class _TTableARWorkPlaceGroup : public TzvRecordTable<ARWorkplaceGroupObject> {
public:
  explicit _TTableARWorkPlaceGroup(TzvDatabase* database = nullptr);
};

}  // namespace zv
