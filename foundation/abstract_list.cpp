// Keyed item lists.

#include "foundation/abstract_list.h"

#include <algorithm>

#include "foundation/exception.h"
#include "foundation/text_helpers.h"

namespace zv {

namespace {

// Codes and statuses are equal when they are equal in the system's order without regard to case,
// blanks at either end left out.
bool SameCode(std::string_view a, std::string_view b) { return StringMin(BlanksTrimmed(a), BlanksTrimmed(b)) == 0; }

// The map key folds case but keeps outer blanks, while SameCode drops them: " A1" and "A1" are two
// keys here, yet one number to the look-ups that go through FirstMatch.
std::string NumberKey(std::string_view number) { return ISLUppercaseString(number); }

}  // namespace

// ---- item ----

AbstractListItem::AbstractListItem() = default;

// The parent list is not told, so a listed item must leave its list before anyone else frees it.
AbstractListItem::~AbstractListItem() = default;

std::vector<std::string>& AbstractListItem::EnsureMessages() {
  if (!m_messages) m_messages = std::make_unique<std::vector<std::string>>();
  return *m_messages;
}

void AbstractListItem::Assign(const AbstractListItem& source) {
  if (&source == this) return;
  m_RecordId = source.m_RecordId;
  m_HeadId = source.m_HeadId;
  m_SequenceNumber = source.m_SequenceNumber;
  m_number = source.m_number;
  m_number2 = source.m_number2;
  m_SSNumber = source.m_SSNumber;
  m_description = source.m_description;
  m_group = source.m_group;
  m_Date = source.m_Date;
  m_DateFrom = source.m_DateFrom;
  m_DateTo = source.m_DateTo;
  m_amount = source.m_amount;
  m_amount2 = source.m_amount2;
  m_CostAmount = source.m_CostAmount;
  m_quantity = source.m_quantity;
  m_tag = source.m_tag;
  m_itemType = source.m_itemType;
  m_itemType2 = source.m_itemType2;
  m_status = source.m_status;
  m_Selected = source.m_Selected;
  m_isTemp = source.m_isTemp;
  // The copied parent does not make this item a member of that list. AbstractList::Assign gets it
  // put right by AddItem; other callers must place the copy themselves.
  m_parent = source.m_parent;
  m_BankCode = source.m_BankCode;
  m_BankAccGroup = source.m_BankAccGroup;
  m_BankAccount = source.m_BankAccount;
  m_MembershipCompany = source.m_MembershipCompany;
  m_fundId = source.m_fundId;
  m_DateTimeFrom = source.m_DateTimeFrom;
  m_DateTimeTo = source.m_DateTimeTo;
  m_DateTime = source.m_DateTime;
  m_Varible1 = source.m_Varible1;
  m_Varible2 = source.m_Varible2;
  m_Varible3 = source.m_Varible3;
  m_Varible4 = source.m_Varible4;
  m_Discount = source.m_Discount;
  m_TaxGroup = source.m_TaxGroup;
  m_GLJournalVATChanges = source.m_GLJournalVATChanges;
  m_POJLineInputType = source.m_POJLineInputType;
  m_reference = source.m_reference;
  if (source.m_messages) EnsureMessages() = *source.m_messages;
}

std::unique_ptr<AbstractListItem> AbstractListItem::NewInstance() const {
  return std::make_unique<AbstractListItem>();
}

bool AbstractListItem::CommitTempItemToList() {
  AbstractList* list = m_parent;
  // The mark and the parent alone prove nothing, since Assign copies both; only the address shows
  // that this is the very item the list keeps pending.
  if (!m_isTemp || !list || list->m_tempAbstractItem.get() != this) return false;
  (void)list->m_tempAbstractItem.release();  // from here on the list's item list holds it
  list->Add(this);
  // Cleared after Add, so an OnAddItem handler still sees the item marked as temporary.
  m_isTemp = false;
  return true;
}

// ---- list ----

AbstractList::AbstractList() = default;

AbstractList::~AbstractList() {
  // With m_clearItems off the items are left to the caller; the pending temporary item goes with
  // its unique_ptr either way.
  if (m_clearItems) Clear();
}

void AbstractList::CheckIndex(int index) const {
  if (index < 0 || index >= GetCount())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

// The sums live in the list's own inherited item fields, so a list added to another list counts
// there with the totals it has at that moment.
void AbstractList::AddToTotals(const AbstractListItem& item) {
  m_amount += item.m_amount;
  m_amount2 += item.m_amount2;
  m_quantity += item.m_quantity;
}

// Reads the item's present values, so they must be the same as when it was added: an item added at
// 100 and taken out at 150 would leave -50 behind.
void AbstractList::SubtractFromTotals(const AbstractListItem& item) {
  m_amount -= item.m_amount;
  m_amount2 -= item.m_amount2;
  m_quantity -= item.m_quantity;
}

void AbstractList::UnmapNumberOf(const AbstractListItem& item) { m_NumberMap.erase(NumberKey(item.m_number)); }

// The key comes from the number the item has now. SetNumber does not touch the map, so the number
// must be set before the item is added.
void AbstractList::MapNumberOf(AbstractListItem& item) { m_NumberMap.emplace(NumberKey(item.m_number), &item); }

void AbstractList::AddItem(int index, AbstractListItem* item, bool countTotals) {
  // The end position is allowed here, unlike in CheckIndex: with 3 items, 0 to 3 are valid for
  // inserting but only 0 to 2 for reading. The check comes before any change.
  if (index < 0 || index > GetCount())
    throw Exception("List index out of bounds (" + std::to_string(index) + ")");
  if (item) item->m_parent = this;
  m_theMainList.insert(m_theMainList.begin() + index, item);
  if (item) {
    MapNumberOf(*item);  // emplace keeps the first item of a number
    if (countTotals && m_calcTotal) AddToTotals(*item);
  }
  // Runs after list, map and totals are up to date, and also for an empty position, so a handler
  // must accept nullptr.
  if (OnAddItem) OnAddItem(item);
}

void AbstractList::Add(AbstractListItem* item) { AddItem(GetCount(), item, true); }

void AbstractList::Insert(int index, AbstractListItem* item) { AddItem(index, item, true); }

int AbstractList::Remove(AbstractListItem* item) {
  const auto it = std::find(m_theMainList.begin(), m_theMainList.end(), item);
  // Null is refused even if the list has empty positions, which the search would have found; those
  // are taken out by position with Delete.
  if (it == m_theMainList.end() || !item) return -1;
  const int index = int(it - m_theMainList.begin());
  UnmapNumberOf(*item);
  m_theMainList.erase(it);
  if (m_calcTotal) SubtractFromTotals(*item);
  if (OnDeleteItem) OnDeleteItem(item);
  return index;
}

void AbstractList::Delete(int index) {
  CheckIndex(index);
  AbstractListItem* item = m_theMainList[std::size_t(index)];
  // Map and totals are settled before the event, so a handler sees sums without the item while
  // GetCount() still includes its position.
  if (item) {
    UnmapNumberOf(*item);
    if (m_calcTotal) SubtractFromTotals(*item);
  }
  if (OnDeleteItem) OnDeleteItem(item);
  // The event may have changed the list; take out the item itself where it now stands.
  const auto it = std::find(m_theMainList.begin(), m_theMainList.end(), item);
  if (it != m_theMainList.end()) m_theMainList.erase(it);
}

void AbstractList::AddTemp(std::unique_ptr<AbstractListItem> item) {
  if (item.get() == m_tempAbstractItem.get()) {
    (void)item.release();  // already ours; freeing it first would leave nothing to keep
  } else {
    m_tempAbstractItem = std::move(item);
  }
  // Passing nullptr just drops the pending item: the move above has freed it and nothing is left
  // to mark.
  if (m_tempAbstractItem) {
    m_tempAbstractItem->m_parent = this;
    m_tempAbstractItem->m_isTemp = true;
  }
}

void AbstractList::Clear() {
  std::vector<AbstractListItem*> items;
  // The list is emptied before any item is freed, so a destructor that looks at its parent finds
  // no half-freed items there. OnDeleteItem is not called.
  items.swap(m_theMainList);
  m_NumberMap.clear();
  if (m_clearItems)
    for (auto it = items.rbegin(); it != items.rend(); ++it) delete *it;
}

AbstractListItem* AbstractList::GetItems(int index) const {
  CheckIndex(index);
  return m_theMainList[std::size_t(index)];
}

void AbstractList::SetItems(int index, AbstractListItem* item) {
  CheckIndex(index);
  AbstractListItem* old = m_theMainList[std::size_t(index)];
  // Putting the same item back must end here; going on would free it on the last line while the
  // list still holds it.
  if (old == item) return;
  // Written before the map is mended, so the search below cannot pick the old item from this
  // position again.
  m_theMainList[std::size_t(index)] = item;
  if (old) {
    // The map must never keep a pointer to an item that left the list (it may be freed below).
    // When the number stays in use by another item, the first of them in list order answers.
    const std::string key = NumberKey(old->m_number);
    const auto entry = m_NumberMap.find(key);
    // With X and Y both numbered "A1" and X mapped, replacing Y leaves the entry alone, while
    // replacing X hands it to Y.
    if (entry != m_NumberMap.end() && entry->second == old) {
      m_NumberMap.erase(entry);
      for (AbstractListItem* other : m_theMainList)
        if (other && NumberKey(other->m_number) == key) {
          m_NumberMap.emplace(key, other);
          break;
        }
    }
  }
  if (item) {
    item->m_parent = this;
    MapNumberOf(*item);
  }
  // Freed last, because the steps above still read the old item's number and address.
  if (old && m_clearItems) delete old;
}

bool AbstractList::ContainsNumber(std::string_view number) const {
  return m_NumberMap.count(NumberKey(number)) != 0;
}

// Answers the item that holds the map entry, which after Insert or Sort need not be the first one
// in list order, as FirstMatch would give.
AbstractListItem* AbstractList::GetItemByNumber(std::string_view number) const {
  const auto it = m_NumberMap.find(NumberKey(number));
  return it == m_NumberMap.end() ? nullptr : it->second;
}

namespace {
// Scans the list from the start and skips empty positions, so the match functions may use the item
// without a null test.
template <class Match>
AbstractListItem* FirstMatch(const std::vector<AbstractListItem*>& items, Match match) {
  for (AbstractListItem* item : items)
    if (item && match(*item)) return item;
  return nullptr;
}
}  // namespace

AbstractListItem* AbstractList::GetItemByNumberAndHeadID(std::string_view number, std::int32_t headId) const {
  return FirstMatch(m_theMainList,
                    [&](const AbstractListItem& i) { return i.m_HeadId == headId && SameCode(i.m_number, number); });
}

AbstractListItem* AbstractList::GetItemByNumberAndStatus(std::string_view number, std::string_view status) const {
  return FirstMatch(m_theMainList, [&](const AbstractListItem& i) {
    return SameCode(i.m_number, number) && SameCode(i.m_status, status);
  });
}

AbstractListItem* AbstractList::GetItemByStatus(std::string_view status) const {
  return FirstMatch(m_theMainList, [&](const AbstractListItem& i) { return SameCode(i.m_status, status); });
}

AbstractListItem* AbstractList::GetItemByNumberAndType(std::string_view number, std::int32_t itemType) const {
  return FirstMatch(m_theMainList,
                    [&](const AbstractListItem& i) { return i.m_itemType == itemType && SameCode(i.m_number, number); });
}

AbstractListItem* AbstractList::GetItemByNumberAndDate(std::string_view number, std::uint32_t date) const {
  return FirstMatch(m_theMainList,
                    [&](const AbstractListItem& i) { return i.m_Date == date && SameCode(i.m_number, number); });
}

AbstractListItem* AbstractList::GetItemByNumberAndTypeAndType2(std::string_view number, std::int32_t itemType,
                                                               std::int32_t itemType2) const {
  return FirstMatch(m_theMainList, [&](const AbstractListItem& i) {
    return i.m_itemType == itemType && i.m_itemType2 == itemType2 && SameCode(i.m_number, number);
  });
}

AbstractListItem* AbstractList::GetItemByNumberAndStatusAndDateFromAndDateTo(std::string_view number,
                                                                             std::string_view status,
                                                                             std::uint32_t dateFrom,
                                                                             std::uint32_t dateTo) const {
  // Both dates must equal the item's own; this does not look for periods that overlap or contain
  // the given one.
  return FirstMatch(m_theMainList, [&](const AbstractListItem& i) {
    return i.m_DateFrom == dateFrom && i.m_DateTo == dateTo && SameCode(i.m_number, number) &&
           SameCode(i.m_status, status);
  });
}

void AbstractList::Sort(CompareFunction compare) {
  std::stable_sort(m_theMainList.begin(), m_theMainList.end(),
                   [compare](const AbstractListItem* a, const AbstractListItem* b) {
                     // An empty position comes before any item, and two of them count as equal,
                     // which keeps the strict ordering stable_sort requires. The compare function
                     // therefore never receives nullptr.
                     if (!a || !b) return !a && b;
                     return compare(a, b) < 0;
                   });
}

int AbstractList::TheNumberSort(const AbstractListItem* a, const AbstractListItem* b) {
  int r = StringMin(a->m_number, b->m_number);
  if (r == 0) r = StringMin(a->m_description, b->m_description);
  // Record ids are compared rather than subtracted, since the difference of two 32-bit ids can
  // overflow.
  if (r == 0) r = a->m_RecordId < b->m_RecordId ? -1 : a->m_RecordId > b->m_RecordId ? 1 : 0;
  return r;
}

int AbstractList::TheDescriptionSort(const AbstractListItem* a, const AbstractListItem* b) {
  int r = StringMin(a->m_description, b->m_description);
  if (r == 0) r = StringMin(a->m_number, b->m_number);
  if (r == 0) r = a->m_RecordId < b->m_RecordId ? -1 : a->m_RecordId > b->m_RecordId ? 1 : 0;
  return r;
}

void AbstractList::NumberSort() { Sort(&TheNumberSort); }

void AbstractList::DescriptionSort() { Sort(&TheDescriptionSort); }

void AbstractList::Assign(const AbstractListItem& source) {
  // Brings over the source's totals, which is why the items below are added uncounted: items of
  // 100 and 50 give 150 here, and counting them again would make 300.
  AbstractListItem::Assign(source);
  const auto* list = dynamic_cast<const AbstractList*>(&source);
  if (!list) return;
  // Set before the items are copied, so the source's handler also runs for each item added below.
  OnAddItem = list->OnAddItem;
  OnDeleteItem = list->OnDeleteItem;
  m_calcTotal = list->m_calcTotal;
  m_clearItems = list->m_clearItems;
  // A snapshot, so that a list assigned from itself copies each item once.
  const std::vector<AbstractListItem*> items = list->m_theMainList;
  for (const AbstractListItem* from : items) {
    if (!from) {
      AddItem(GetCount(), nullptr, false);
      continue;
    }
    // NewInstance is virtual, so a copy gets the source item's class only if that class overrides
    // it; otherwise the fields the subclass added are lost.
    std::unique_ptr<AbstractListItem> copy = from->NewInstance();
    copy->Assign(*from);
    AddItem(GetCount(), copy.get(), false);
    (void)copy.release();  // held by the list now
  }
}

// Lets a list held as an item in another list be copied as a list, with Assign then copying its
// items in turn.
std::unique_ptr<AbstractListItem> AbstractList::NewInstance() const { return std::make_unique<AbstractList>(); }

}  // namespace zv
