// Published properties of value objects and the time stamps they hold, copies between value
// objects, and their collections.
#include "engine/value_object.h"

#include <array>
#include <stdexcept>
#include <typeinfo>

#include "engine/database.h"
#include "engine/field_support.h"
#include "engine/zv_table.h"
#include "foundation/text_helpers.h"

namespace zv {

// Lets a value object's members be read and written by name. Publishing stores closures, or a
// plain pointer for a time stamp, that refer to the object's own members, and later reads, writes
// and copies go through that list. Copies between objects meet in CopyProperty, which converts
// between time stamps and date-time values and leaves other conversions to the receiving property.
// Collections build their items through a factory function and own them.
EPropertyError::~EPropertyError() = default;
TCollectionItem::~TCollectionItem() = default;

// Searches in publication order, so the first of two equal names wins. The pointer leads into the
// property vector and holds only until another property is published.
const TCollectionItem::TPublishedProperty* TCollectionItem::FindProperty(std::string_view name) const {
  for (const auto& p : fProperties)
    if (StringMin(p.Name, name) == 0) return &p;
  return nullptr;
}

Variant TCollectionItem::GetPropValue(std::string_view name) const {
  const TPublishedProperty* p = FindProperty(name);
  // A time-stamp property is published without Get and Set, so it is refused here like a missing
  // one; its value is reached through Stamp.
  if (!p || !p->Get) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
  return p->Get();
}

void TCollectionItem::SetPropValue(std::string_view name, const Variant& value) {
  const TPublishedProperty* p = FindProperty(name);
  if (!p || !p->Set) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
  try {
    p->Set(value);
  } catch (EPropertyError&) {
    // Caught ahead of the general handler so that a property error keeps its own text instead of
    // being wrapped a second time.
    throw;
  } catch (std::exception& e) {
    throw EPropertyError("Invalid value for property \"" + p->Name + "\": " + e.what());
  }
}

// The closures hold a reference to the member, not its value: the member must live at the same
// address as long as the item does.
void TCollectionItem::Publish(const std::string& name, int32_t& m) {
  fProperties.push_back({name, TPropertyKind::Integer, [&m] { return Variant(static_cast<int>(m)); },
                         [&m](const Variant& v) { m = v.ToInt32(); }});
}

void TCollectionItem::Publish(const std::string& name, int64_t& m) {
  fProperties.push_back({name, TPropertyKind::Int64, [&m] { return Variant(m); },
                         [&m](const Variant& v) { m = v.ToInt64(); }});
}

// Float and DateTime share a double member; the kind decides only whether a read gives a plain
// number or a date variant.
void TCollectionItem::Publish(const std::string& name, double& m, bool dateTime) {
  fProperties.push_back({name, dateTime ? TPropertyKind::DateTime : TPropertyKind::Float,
                         [&m, dateTime] { return dateTime ? Variant::OfDate(m) : Variant(m); },
                         [&m](const Variant& v) { m = v.ToDouble(); }});
}

void TCollectionItem::Publish(const std::string& name, bool& m) {
  fProperties.push_back({name, TPropertyKind::Boolean, [&m] { return Variant(m); },
                         [&m](const Variant& v) { m = v.ToBool(); }});
}

// An empty or null variant is stored as an empty text without asking the variant to convert
// itself.
void TCollectionItem::Publish(const std::string& name, std::string& m) {
  fProperties.push_back({name, TPropertyKind::String, [&m] { return Variant(m); },
                         [&m](const Variant& v) { m = v.IsEmptyOrNull() ? std::string() : v.ToString(); }});
}

void TCollectionItem::Publish(const std::string& name, TzvTimeStamp& m) {
  // A time stamp is no variant: it is read and written through the time-stamp functions only.
  fProperties.push_back({name, TPropertyKind::TimeStamp, nullptr, nullptr, &m});
}

void AssignTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, const TzvTimeStamp& stamp) {
  const auto* p = item.FindProperty(propName);
  if (p && p->Stamp) *p->Stamp = stamp;
}

void ReturnTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, TzvTimeStamp& stamp) {
  const auto* p = item.FindProperty(propName);
  stamp = p && p->Stamp ? *p->Stamp : TzvTimeStamp{0, 0};
}

// The base constructor runs first, so the flags take positions 0 and 1 in a derived object's list
// and its own fields follow.
TBaseValueObject::TBaseValueObject() {
  Publish("_ReadFromDB", f_ReadFromDB);
  Publish("_Deleted", f_Deleted);
}

TBaseValueObject::~TBaseValueObject() = default;

namespace {

bool IsValueObjectFlag(std::string_view name) { return name == "_ReadFromDB" || name == "_Deleted"; }

// A date-time or time-stamp property as a date-time value (an empty stamp is 0), and back.
double DateTimeOf(const TCollectionItem& item, const TCollectionItem::TPublishedProperty& p) {
  // Only a stamp with both parts zero counts as empty; one with a date and time 0 is still
  // converted.
  if (p.Stamp) return p.Stamp->Time == 0 && p.Stamp->Date == 0 ? 0 : StampToDateTime(*p.Stamp);
  return item.GetPropValue(p.Name).ToDouble();
}

void SetDateTimeOf(TCollectionItem& item, const TCollectionItem::TPublishedProperty& p, double value) {
  // Mirrors DateTimeOf: 0 becomes the empty stamp instead of being converted as a date, so an
  // empty value stays empty both ways.
  if (p.Stamp) {
    *p.Stamp = value == 0 ? TzvTimeStamp{0, 0} : DateTimeToStamp(value);
    return;
  }
  item.SetPropValue(p.Name, Variant::OfDate(value));
}

// One property's value from `from` into `to`: time stamps as they are, a time stamp and a
// date-time converted, every other value through the receiving property's conversion.
void CopyProperty(const TCollectionItem& from, const TCollectionItem::TPublishedProperty& source,
                  TCollectionItem& to, const TCollectionItem::TPublishedProperty& target) {
  if (source.Stamp && target.Stamp) {
    *target.Stamp = *source.Stamp;
  } else if (source.Stamp || target.Stamp) {
    // Exactly one side is a time stamp here, and a double date-time value is the common form
    // between the two.
    SetDateTimeOf(to, target, DateTimeOf(from, source));
  } else {
    to.SetPropValue(target.Name, from.GetPropValue(source.Name));
  }
}

// How many properties of each kind an object publishes; time stamps are no variant kind and are
// left out of the comparison.
std::array<int, 7> KindCounts(const TCollectionItem& item) {
  // TimeStamp is the last of the seven kinds, so its slot, index 6, stays 0 on both sides of a
  // comparison.
  std::array<int, 7> counts{};
  for (const auto& p : item.PublishedProperties())
    if (p.Kind != TPropertyKind::TimeStamp) ++counts[static_cast<size_t>(p.Kind)];
  return counts;
}

}  // namespace

void AssignValuesByName(const TCollectionItem& from, TCollectionItem& to) {
  for (const auto& target : to.PublishedProperties()) {
    if (IsValueObjectFlag(target.Name)) continue;
    const TCollectionItem::TPublishedProperty* source = from.FindProperty(target.Name);
    if (!source) continue;
    // The try stands inside the loop, so a failed conversion costs one property and the remaining
    // ones are still copied.
    try {
      CopyProperty(from, *source, to, target);
    } catch (std::exception&) {
      // A value of a kind this property cannot hold does not stop the copy.
    }
  }
}

void TBaseValueObject::AssignValues(const TBaseValueObject& source) {
  // Compares the dynamic types, so an object of a derived class is refused as well, even when it
  // adds no properties.
  if (typeid(*this) != typeid(source)) throw Exception("TBaseValueObject.AssignValues must be same class");
  if (KindCounts(*this) != KindCounts(source)) throw Exception("TBaseValueObject.AssignValues not same prop count");
  const auto& mine = PublishedProperties();
  const auto& theirs = source.PublishedProperties();
  // Pairs by index without looking at names, so position 2 goes to position 2; the two flags are
  // copied too, unlike in AssignValuesByName. A conversion error leaves the earlier properties
  // already changed.
  for (size_t i = 0; i < theirs.size() && i < mine.size(); ++i) CopyProperty(source, theirs[i], *this, mine[i]);
}

// Works in steps without rollback: when a later header property is missing, the ones before it
// have already been written.
void TBaseValueObject::CopyCommonFields(const TCollectionItem& source) {
  SetPropValue("RecordId", Variant(source.GetPropValue("RecordId").ToInt32()));
  for (const char* name : {"RecordCreator", "RecordModifier"}) {
    Variant v = source.GetPropValue(name);
    SetPropValue(name, Variant(v.IsEmptyOrNull() ? std::string() : v.ToString()));
  }
  for (const char* name : {"RecordCreated", "RecordModified"}) {
    const TPublishedProperty* from = source.FindProperty(name);
    const TPublishedProperty* to = FindProperty(name);
    if (!from || !to) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
    // With a stamp on either side CopyProperty does the work; otherwise the value is read as a
    // double and written as a date variant, whatever kind the source publishes.
    if (from->Kind == TPropertyKind::TimeStamp || to->Kind == TPropertyKind::TimeStamp)
      CopyProperty(source, *from, *this, *to);
    else
      SetDateTimeOf(*this, *to, DateTimeOf(source, *from));
  }
}

bool TBaseValueObject::RecordLocked() const {
  if (!fTable || !fTable->Database()) return false;
  return fTable->Database()->RecordLocked(*fTable, false);
}

TBaseValueCollection::TBaseValueCollection(TItemClass itemClass) : fItemClass(itemClass) {}

TBaseValueCollection::~TBaseValueCollection() = default;

// Items are allocated one by one, so the returned reference survives growth of the vector and ends
// only when the item is deleted or the collection cleared or destroyed.
TBaseValueObject& TBaseValueCollection::Add() {
  fItems.push_back(fItemClass());
  fItems.back()->fCollection = this;
  return *fItems.back();
}

void TBaseValueCollection::Delete(int index) {
  // Checked by hand because erasing outside the vector is undefined behavior, and a negative index
  // would step before its beginning.
  if (index < 0 || index >= Count()) throw std::out_of_range("TBaseValueCollection.Delete: index out of range");
  fItems.erase(fItems.begin() + index);
}

void TBaseValueCollection::Clear() { fItems.clear(); }

}  // namespace zv
