/*
 * Keeps a list of items in which entries with the same key share one item. The adding methods that
 * take arguments go through FindOrAdd, which searches with GetSampleItem and appends an item when
 * nothing matches. Its added flag then tells the caller whether to fill in the descriptive fields,
 * while amounts are handled on each call. The key has eight parts, and an adder that lacks some of
 * them searches with empty text or 0 in their place.
 */
#include "tables/base/sample_collection.h"

#include "foundation/text_helpers.h"

namespace zv {

namespace {

// The kind is one byte (the link types run from -1 to a few dozen): of a wider integer only its low
// byte counts, read as signed, in every addition and search alike.
int32_t KindOf(int32_t numberType) { return static_cast<int8_t>(numberType & 0xFF); }

}  // namespace

// Walks the items in the order they were added and returns the first whose eight key parts all
// match, or null. Texts match when StringMin gives 0, so case does not tell them apart.
TSampleItem* TSampleCollection::GetSampleItem(const std::string& number, int32_t numberType, const std::string& fund,
                                              const std::string& grant, int32_t applicationNumber,
                                              uint32_t actualPaymentDate, const std::string& customer,
                                              const std::string& name) {
  // Stored kinds are already reduced to the signed low byte, so the wanted one must be too: 255
  // becomes -1 and 257 becomes 1.
  numberType = KindOf(numberType);
  for (TSampleItem& item : Items) {
    if (item.NumberType == numberType && item.ApplicationNumber == applicationNumber &&
        item.ActualPaymentDate == actualPaymentDate && StringMin(item.Number, number) == 0 &&
        StringMin(item.Fund, fund) == 0 && StringMin(item.Grant, grant) == 0 &&
        StringMin(item.Customer, customer) == 0 && StringMin(item.Name, name) == 0)
      return &item;
  }
  return nullptr;
}

// Stores only the number and kind in a new item. The other key parts serve the search alone, so
// the caller must write those it passed when added is true, or the next search with the same key
// misses the item.
TSampleItem& TSampleCollection::FindOrAdd(const std::string& number, int32_t numberType, const std::string& fund,
                                          const std::string& grant, int32_t applicationNumber,
                                          uint32_t actualPaymentDate, const std::string& customer,
                                          const std::string& name, bool& added) {
  if (TSampleItem* found = GetSampleItem(number, numberType, fund, grant, applicationNumber, actualPaymentDate,
                                         customer, name)) {
    added = false;
    return *found;
  }
  added = true;
  TSampleItem& item = Items.emplace_back();
  item.Number = number;
  item.NumberType = KindOf(numberType);
  return item;
}

// Appends a blank item without any search, so repeated calls give separate items.
TSampleItem& TSampleCollection::AddSampleItem() { return Items.emplace_back(); }

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, TComboBox_CRMLinkType numberType) {
  bool added = false;
  return FindOrAdd(number, numberType, {}, {}, 0, 0, {}, {}, added);
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, int32_t numberType) {
  // The cast selects the overload taking the enum; a plain integer would call this same method
  // again without end.
  return AddSampleItem(number, static_cast<TComboBox_CRMLinkType>(KindOf(numberType)));
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, const std::string& email,
                                              TComboBox_CRMLinkType numberType) {
  bool added = false;
  TSampleItem& item = FindOrAdd(number, numberType, {}, {}, 0, 0, {}, {}, added);
  // An item found again keeps the comment it already has, so the first email given for a number
  // and kind stays.
  if (added) {
    item.Comment = email;
    item.CommentIsEmail = true;
  }
  return item;
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, const std::string& email,
                                              const std::string& name, TComboBox_CRMLinkType numberType) {
  bool added = false;
  // The name is part of the key here: one number and kind under two names gives two items.
  TSampleItem& item = FindOrAdd(number, numberType, {}, {}, 0, 0, {}, name, added);
  if (added) {
    item.Name = name;
    item.Comment = email;
    item.CommentIsEmail = true;
  }
  return item;
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, const std::string& email,
                                              int32_t applicationNumber, TComboBox_CRMLinkType numberType) {
  bool added = false;
  TSampleItem& item = FindOrAdd(number, numberType, {}, {}, 0, 0, {}, {}, added);
  if (added) {
    item.ApplicationNumber = applicationNumber;
    item.Comment = email;
    item.CommentIsEmail = true;
  }
  return item;
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, int32_t numberType, double turnOver,
                                              double calcAmount) {
  bool added = false;
  TSampleItem& item = FindOrAdd(number, numberType, {}, {}, 0, 0, {}, {}, added);
  // Added on each call, whether the item is new or found: calls with 100 and then 50 raise the
  // turnover by 150.
  item.TurnOver += turnOver;
  item.CalcAmount += calcAmount;
  return item;
}

TSampleItem& TSampleCollection::AddSampleItemCustomer(const std::string& number, TComboBox_CRMLinkType numberType,
                                                      const std::string& customer) {
  bool added = false;
  TSampleItem& item = FindOrAdd(number, numberType, {}, {}, 0, 0, customer, {}, added);
  // The customer was part of the search, so a new item must carry it to be found next time.
  if (added) item.Customer = customer;
  return item;
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, int32_t numberType, const std::string& fund,
                                              const std::string& grant, int32_t applicationNumber,
                                              uint32_t actualPaymentDate, double grantAmount, double taxAmount,
                                              double personalAllowanceAmount, double unusedPersonalAllowanceAmount,
                                              double paymentAmount, double advancePaid, double membershipFee,
                                              uint32_t dateFrom, uint32_t dateTo, const std::string& comment) {
  bool added = false;
  TSampleItem& item = FindOrAdd(number, numberType, fund, grant, applicationNumber, actualPaymentDate, {}, {}, added);
  // The first four are key parts that later searches compare. The dates and comment are not, so
  // they stay as the first payment gave them.
  if (added) {
    item.Fund = fund;
    item.Grant = grant;
    item.ApplicationNumber = applicationNumber;
    item.ActualPaymentDate = actualPaymentDate;
    item.DateFrom = dateFrom;
    item.DateTo = dateTo;
    item.Comment = comment;
  }
  // Payments with the same key gather in one item: grants of 100 and 40 under the same application
  // and payment date raise its grant amount by 140, while another payment date starts a new item.
  item.GrantAmount += grantAmount;
  item.TaxAmount += taxAmount;
  item.PersonalAllowanceAmount += personalAllowanceAmount;
  item.PaymentAmount += paymentAmount;
  item.AdvancePaid += advancePaid;
  item.MembershipFee += membershipFee;
  // The allowance left is a state, not a sum: the latest payment knows it.
  item.UnusedPersonalAllowanceAmount = unusedPersonalAllowanceAmount;
  return item;
}

TSampleItem& TSampleCollection::AddSampleItem(const std::string& number, TComboBox_CRMLinkType numberType,
                                              TComboBox_CRMSampleLineLinkType linkType, const std::string& linkNumber,
                                              uint32_t dateFrom, uint32_t dateTo) {
  bool added = false;
  TSampleItem& item = FindOrAdd(number, numberType, {}, {}, 0, 0, {}, {}, added);
  // The link and dates are not searched on, so a second call for the same number and kind with
  // another link returns the item with its first link unchanged.
  if (added) {
    item.LinkType = linkType;
    item.LinkNumber = linkNumber;
    item.DateFrom = dateFrom;
    item.DateTo = dateTo;
  }
  return item;
}

}  // namespace zv
