#pragma once
// Keyed item lists: the working sets of business items that services keep in memory before they
// write them (fishing-trip codes and crews, booking invoice lines, bank payments and statement
// lines). An item is a general record; a list finds items by number through a map, keeps running
// totals of amounts and quantity, and sorts. The list is itself an item whose amounts hold the
// totals.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class AbstractList;

// A general business item. Subclasses add their own fields and override Assign and NewInstance.
// Dates are packed dates, date-times days since 30 December 1899. The free slots Varible1 ..
// Varible4 hold whatever value the caller puts there. One thread at a time.
class AbstractListItem {
public:
  AbstractListItem();
  virtual ~AbstractListItem();
  AbstractListItem(const AbstractListItem&) = delete;
  AbstractListItem& operator=(const AbstractListItem&) = delete;

  // Copies the source's fields except Description2, Code, Voucher and Comment; the parent and
  // the temporary mark are copied too. When the source has a message list its lines replace this
  // item's (the list is made when missing); otherwise this item's messages stay.
  virtual void Assign(const AbstractListItem& source);
  // A new empty item of this object's own class.
  virtual std::unique_ptr<AbstractListItem> NewInstance() const;

  // When this item is its parent list's pending temporary item: moves it into the list (Add),
  // clears the list's temporary item and the mark, and answers true. Otherwise false, and
  // nothing changes.
  bool CommitTempItemToList();

  std::int32_t RecordId() const { return m_RecordId; }
  void SetRecordId(std::int32_t value) { m_RecordId = value; }
  std::int32_t HeadId() const { return m_HeadId; }
  void SetHeadId(std::int32_t value) { m_HeadId = value; }
  std::int32_t SequenceNumber() const { return m_SequenceNumber; }
  void SetSequenceNumber(std::int32_t value) { m_SequenceNumber = value; }
  const std::string& Number() const { return m_number; }
  void SetNumber(std::string_view value) { m_number = std::string(value); }
  const std::string& Number2() const { return m_number2; }
  void SetNumber2(std::string_view value) { m_number2 = std::string(value); }
  const std::string& SSNumber() const { return m_SSNumber; }
  void SetSSNumber(std::string_view value) { m_SSNumber = std::string(value); }
  const std::string& Description() const { return m_description; }
  void SetDescription(std::string_view value) { m_description = std::string(value); }
  const std::string& Description2() const { return m_description2; }
  void SetDescription2(std::string_view value) { m_description2 = std::string(value); }
  const std::string& Reference() const { return m_reference; }
  void SetReference(std::string_view value) { m_reference = std::string(value); }
  std::uint32_t DateFrom() const { return m_DateFrom; }
  void SetDateFrom(std::uint32_t value) { m_DateFrom = value; }
  std::uint32_t DateTo() const { return m_DateTo; }
  void SetDateTo(std::uint32_t value) { m_DateTo = value; }
  double Amount() const { return m_amount; }
  void SetAmount(double value) { m_amount = value; }
  double Amount2() const { return m_amount2; }
  void SetAmount2(double value) { m_amount2 = value; }
  double CostAmount() const { return m_CostAmount; }
  void SetCostAmount(double value) { m_CostAmount = value; }
  double Quantity() const { return m_quantity; }
  void SetQuantity(double value) { m_quantity = value; }
  std::int32_t ItemType() const { return m_itemType; }
  void SetItemType(std::int32_t value) { m_itemType = value; }
  std::int32_t ItemType2() const { return m_itemType2; }
  void SetItemType2(std::int32_t value) { m_itemType2 = value; }
  const std::string& Status() const { return m_status; }
  void SetStatus(std::string_view value) { m_status = std::string(value); }
  bool Selected() const { return m_Selected; }
  void SetSelected(bool value) { m_Selected = value; }
  const std::string& Voucher() const { return m_Voucher; }
  void SetVoucher(std::string_view value) { m_Voucher = std::string(value); }
  const std::any& Varible1() const { return m_Varible1; }
  void SetVarible1(std::any value) { m_Varible1 = std::move(value); }
  const std::any& Varible2() const { return m_Varible2; }
  void SetVarible2(std::any value) { m_Varible2 = std::move(value); }
  const std::any& Varible3() const { return m_Varible3; }
  void SetVarible3(std::any value) { m_Varible3 = std::move(value); }
  const std::any& Varible4() const { return m_Varible4; }
  void SetVarible4(std::any value) { m_Varible4 = std::move(value); }
  double DateTimeFrom() const { return m_DateTimeFrom; }
  void SetDateTimeFrom(double value) { m_DateTimeFrom = value; }
  double DateTimeTo() const { return m_DateTimeTo; }
  void SetDateTimeTo(double value) { m_DateTimeTo = value; }
  double DateTime() const { return m_DateTime; }
  void SetDateTime(double value) { m_DateTime = value; }
  double Discount() const { return m_Discount; }
  void SetDiscount(double value) { m_Discount = value; }
  const std::string& TaxGroup() const { return m_TaxGroup; }
  void SetTaxGroup(std::string_view value) { m_TaxGroup = std::string(value); }
  bool GLJournalVATChanges() const { return m_GLJournalVATChanges; }
  void SetGLJournalVATChanges(bool value) { m_GLJournalVATChanges = value; }
  std::int32_t POJLineInputType() const { return m_POJLineInputType; }
  void SetPOJLineInputType(std::int32_t value) { m_POJLineInputType = value; }
  const std::string& Comment() const { return m_Comment; }
  void SetComment(std::string_view value) { m_Comment = std::string(value); }
  const std::string& BankCode() const { return m_BankCode; }
  void SetBankCode(std::string_view value) { m_BankCode = std::string(value); }
  const std::string& BankAccGroup() const { return m_BankAccGroup; }
  void SetBankAccGroup(std::string_view value) { m_BankAccGroup = std::string(value); }
  const std::string& BankAccount() const { return m_BankAccount; }
  void SetBankAccount(std::string_view value) { m_BankAccount = std::string(value); }
  const std::string& MembershipCompany() const { return m_MembershipCompany; }
  void SetMembershipCompany(std::string_view value) { m_MembershipCompany = std::string(value); }
  const std::string& FundID() const { return m_fundId; }
  void SetFundID(std::string_view value) { m_fundId = std::string(value); }

  // The item's messages, or nullptr when it has none yet. EnsureMessages makes the list.
  const std::vector<std::string>* Messages() const { return m_messages.get(); }
  std::vector<std::string>& EnsureMessages();
  AbstractList* Parent() const { return m_parent; }
  void SetParent(AbstractList* parent) { m_parent = parent; }
  bool IsTemp() const { return m_isTemp; }
  void SetIsTemp(bool isTemp) { m_isTemp = isTemp; }

protected:
  friend class AbstractList;

  std::int32_t m_RecordId = 0;
  std::int32_t m_HeadId = 0;
  std::int32_t m_SequenceNumber = 0;
  std::string m_number;
  std::string m_number2;
  std::string m_SSNumber;
  std::string m_description;
  std::string m_description2;
  std::string m_group;
  std::string m_reference;
  std::string m_Code;
  std::uint32_t m_Date = 0;
  std::uint32_t m_DateFrom = 0;
  std::uint32_t m_DateTo = 0;
  double m_amount = 0;
  double m_amount2 = 0;
  double m_CostAmount = 0;
  double m_quantity = 0;
  std::int32_t m_tag = 0;
  std::int32_t m_itemType = 0;
  std::int32_t m_itemType2 = 0;
  std::string m_status;
  bool m_Selected = false;
  std::string m_Voucher;
  std::any m_Varible1;
  std::any m_Varible2;
  std::any m_Varible3;
  std::any m_Varible4;
  double m_DateTimeFrom = 0;
  double m_DateTimeTo = 0;
  double m_DateTime = 0;
  double m_Discount = 0;
  std::string m_TaxGroup;
  bool m_GLJournalVATChanges = false;
  std::int32_t m_POJLineInputType = 0;
  std::string m_Comment;
  std::string m_BankCode;
  std::string m_BankAccGroup;
  std::string m_BankAccount;
  std::string m_MembershipCompany;
  std::string m_fundId;
  std::unique_ptr<std::vector<std::string>> m_messages;
  AbstractList* m_parent = nullptr;  // the list that holds the item; not owned
  bool m_isTemp = false;
};

// A list of items with a number map and running totals.
//
// Ownership: while ClearItems is on (the default) the list owns the items it holds and frees them
// in Clear, SetItems and its destruction; with it off the caller owns them. Remove and Delete
// never free. The pending temporary item is always owned by the list.
// The number map keys the upper-cased number to the first item added with that number.
// While CalcTotal is on (the default), Amount, Amount2 and Quantity of the list are the sums of
// the items added, less those removed. One thread at a time.
class AbstractList : public AbstractListItem {
public:
  using ItemEvent = std::function<void(AbstractListItem* item)>;
  // Negative, zero or positive as a sorts before, with or after b.
  using CompareFunction = int (*)(const AbstractListItem* a, const AbstractListItem* b);

  AbstractList();
  ~AbstractList() override;

  // Appends the item (or inserts it before position `index`, 0 .. Count()), sets its parent,
  // registers its number unless the number is already mapped, adds it to the totals and calls
  // OnAddItem. Insert throws zv::Exception for an index outside the list.
  void Add(AbstractListItem* item);
  void Add(std::unique_ptr<AbstractListItem> item) { Add(item.release()); }
  void Insert(int index, AbstractListItem* item);
  // Takes the item out of the list: its number leaves the map (whichever item the number points
  // to), its values leave the totals, then OnDeleteItem is called. Answers the position it had;
  // -1, with nothing changed, when the list does not hold it. The item is not freed.
  int Remove(AbstractListItem* item);
  // Takes the item at the position out of the map and the totals, calls OnDeleteItem while it is
  // still in the list, then removes the position. Throws zv::Exception for an index outside the
  // list. The item is not freed.
  void Delete(int index);
  // Makes the item the pending temporary item (parent set, marked temporary), freeing the one
  // before. It joins the list only through CommitTempItemToList.
  void AddTemp(std::unique_ptr<AbstractListItem> item);
  // Empties the list and the number map, freeing the items when the list owns them. The totals
  // and the temporary item stay.
  void Clear();

  // The item at the position (nullptr where an empty position was put). Throws zv::Exception for
  // an index outside the list.
  AbstractListItem* GetItems(int index) const;
  // Puts the item at the position in place of the old one, which is freed when the list owns it.
  // The number map follows: the old item's entry goes, the new item's number is registered unless
  // mapped. The totals are not changed.
  void SetItems(int index, AbstractListItem* item);
  int GetCount() const { return int(m_theMainList.size()); }
  int Count() const { return GetCount(); }

  // Look-ups of the upper-cased number in the map (exact; blanks count).
  bool ContainsNumber(std::string_view number) const;
  AbstractListItem* GetItemByNumber(std::string_view number) const;

  // The first item in list order that matches, or nullptr. Numbers and statuses are compared
  // without blanks at either end and without regard to case (Icelandic order).
  AbstractListItem* GetItemByNumberAndHeadID(std::string_view number, std::int32_t headId) const;
  AbstractListItem* GetItemByNumberAndStatus(std::string_view number, std::string_view status) const;
  AbstractListItem* GetItemByStatus(std::string_view status) const;
  AbstractListItem* GetItemByNumberAndType(std::string_view number, std::int32_t itemType) const;
  AbstractListItem* GetItemByNumberAndDate(std::string_view number, std::uint32_t date) const;
  AbstractListItem* GetItemByNumberAndTypeAndType2(std::string_view number, std::int32_t itemType,
                                                   std::int32_t itemType2) const;
  AbstractListItem* GetItemByNumberAndStatusAndDateFromAndDateTo(std::string_view number, std::string_view status,
                                                                 std::uint32_t dateFrom, std::uint32_t dateTo) const;

  // Reorders the items (empty positions first); the map and the totals do not change.
  void Sort(CompareFunction compare);
  // By number, then description, then record id.
  void NumberSort();
  // By description, then number, then record id.
  void DescriptionSort();
  static int TheNumberSort(const AbstractListItem* a, const AbstractListItem* b);
  static int TheDescriptionSort(const AbstractListItem* a, const AbstractListItem* b);

  // From another list: its item fields (totals included), events and switches, then a copy of
  // each of its items (NewInstance + Assign) appended after this list's own, without counting
  // them twice: the totals end equal to the source's. The temporary item stays. From a plain
  // item: the item fields only.
  void Assign(const AbstractListItem& source) override;
  std::unique_ptr<AbstractListItem> NewInstance() const override;

  AbstractListItem* TempAbstractItem() const { return m_tempAbstractItem.get(); }
  bool CalcTotal() const { return m_calcTotal; }
  void SetCalcTotal(bool calcTotal) { m_calcTotal = calcTotal; }
  bool ClearItems() const { return m_clearItems; }
  void SetClearItems(bool clearItems) { m_clearItems = clearItems; }

  ItemEvent OnAddItem;
  ItemEvent OnDeleteItem;

protected:
  friend class AbstractListItem;

  std::vector<AbstractListItem*> m_theMainList;
  std::unique_ptr<AbstractListItem> m_tempAbstractItem;
  bool m_calcTotal = true;
  bool m_clearItems = true;
  std::map<std::string, AbstractListItem*> m_NumberMap;

private:
  void AddItem(int index, AbstractListItem* item, bool countTotals);
  void CheckIndex(int index) const;
  void AddToTotals(const AbstractListItem& item);
  void SubtractFromTotals(const AbstractListItem& item);
  void UnmapNumberOf(const AbstractListItem& item);
  void MapNumberOf(AbstractListItem& item);
};

}  // namespace zv
