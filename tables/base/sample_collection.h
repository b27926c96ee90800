// In-memory lists of picked parties (a mailing, a campaign, a grant payment run, a course
// booking's participants): the relationship-management code reads them entry by entry, the course
// and grant code build them. An addition that matches an entry already listed gives that entry back
// instead of a second one; some additions sum their amounts into it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "vocabulary/combo_types_0400_0499.h"
#include "vocabulary/combo_types_0500_0579.h"

namespace zv {

// One picked party with the figures its picking code collected.
struct TSampleItem {
  std::string Number{};
  std::string Name{};
  int32_t NumberType = 0;  // a TComboBox_CRMLinkType: 0 prospect, 1 customer, 11 member ...
  std::string Customer{};
  double TurnOver = 0, CalcAmount = 0, GrantAmount = 0, TaxAmount = 0, PersonalAllowanceAmount = 0;
  double UnusedPersonalAllowanceAmount = 0, PaymentAmount = 0, AdvancePaid = 0, MembershipFee = 0;
  std::string Fund{}, Grant{}, Comment{}, LinkNumber{};
  uint32_t ActualPaymentDate = 0, DateFrom = 0, DateTo = 0;  // packed dates
  int32_t ApplicationNumber = 0;
  bool CommentIsEmail = false;
  int32_t LinkType = 0;  // a TComboBox_CRMSampleLineLinkType: what LinkNumber points to
};

// A named list of picked parties; it owns its entries. Entries stay where they are while others
// are added (a reference to one stays valid until the list itself goes). Not thread-safe.
struct TSampleCollection {
  std::string SampleName;
  std::string SampleDescription;
  std::deque<TSampleItem> Items;

  // The first entry whose Number, Fund, Grant, Customer and Name equal the given texts (Icelandic
  // order, no regard to case) and whose type, application number and payment date are equal;
  // nullptr when none does. The type is read by its low byte, as the additions store it.
  TSampleItem* GetSampleItem(const std::string& number, int32_t numberType, const std::string& fund,
                             const std::string& grant, int32_t applicationNumber, uint32_t actualPaymentDate,
                             const std::string& customer, const std::string& name);
  // The entry at the index (0-based); raises std::out_of_range past the end.
  TSampleItem& GetSampleItem(size_t index) { return Items.at(index); }
  void SetSampleItem(size_t index, const TSampleItem& value) { Items.at(index) = value; }
  size_t Count() const { return Items.size(); }

  // Appends an empty entry and answers it.
  TSampleItem& AddSampleItem();
  // Each addition below answers the entry it finds (searching with the key parts it passes and
  // empty texts and zeros for the others) or the new entry it appends. The kind is one byte: of an
  // integer kind, here and in the search, only the low byte counts (257 is 1, 255 is -1).
  TSampleItem& AddSampleItem(const std::string& number, TComboBox_CRMLinkType numberType);
  // The same with the type's low byte.
  TSampleItem& AddSampleItem(const std::string& number, int32_t numberType);
  // An e-mail address kept in Comment (CommentIsEmail set on a new entry).
  TSampleItem& AddSampleItem(const std::string& number, const std::string& email, TComboBox_CRMLinkType numberType);
  // The same, searching and storing the name as well.
  TSampleItem& AddSampleItem(const std::string& number, const std::string& email, const std::string& name,
                             TComboBox_CRMLinkType numberType);
  // The same with an application number, which a new entry keeps but the search does not pass: a
  // second addition of a number with an application number therefore makes a second entry.
  TSampleItem& AddSampleItem(const std::string& number, const std::string& email, int32_t applicationNumber,
                             TComboBox_CRMLinkType numberType);
  // Sums the turnover and calculated amount into a found entry.
  TSampleItem& AddSampleItem(const std::string& number, int32_t numberType, double turnOver, double calcAmount);
  TSampleItem& AddSampleItemCustomer(const std::string& number, TComboBox_CRMLinkType numberType,
                                     const std::string& customer);
  // A grant payment, searched by fund, grant, application and payment date: a found entry sums the
  // amounts and takes the new unused personal allowance; its dates and comment stay.
  TSampleItem& AddSampleItem(const std::string& number, int32_t numberType, const std::string& fund,
                             const std::string& grant, int32_t applicationNumber, uint32_t actualPaymentDate,
                             double grantAmount, double taxAmount, double personalAllowanceAmount,
                             double unusedPersonalAllowanceAmount, double paymentAmount, double advancePaid,
                             double membershipFee, uint32_t dateFrom, uint32_t dateTo, const std::string& comment);
  // A party linked to something else (a course), with its period.
  TSampleItem& AddSampleItem(const std::string& number, TComboBox_CRMLinkType numberType,
                             TComboBox_CRMSampleLineLinkType linkType, const std::string& linkNumber,
                             uint32_t dateFrom, uint32_t dateTo);

private:
  // The found entry, or a new one with the key parts and CommentIsEmail false.
  TSampleItem& FindOrAdd(const std::string& number, int32_t numberType, const std::string& fund,
                         const std::string& grant, int32_t applicationNumber, uint32_t actualPaymentDate,
                         const std::string& customer, const std::string& name, bool& added);
};

}  // namespace zv
