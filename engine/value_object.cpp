// Published properties of value objects and the time stamps they hold.
#include "engine/value_object.h"

#include "foundation/text_helpers.h"

namespace zv {

EPropertyError::~EPropertyError() = default;
TCollectionItem::~TCollectionItem() = default;

const TCollectionItem::TPublishedProperty* TCollectionItem::FindProperty(std::string_view name) const {
  for (const auto& p : properties_)
    if (StringMin(p.Name, name) == 0) return &p;
  return nullptr;
}

Variant TCollectionItem::GetPropValue(std::string_view name) const {
  const TPublishedProperty* p = FindProperty(name);
  if (!p || !p->Get) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
  return p->Get();
}

void TCollectionItem::SetPropValue(std::string_view name, const Variant& value) {
  const TPublishedProperty* p = FindProperty(name);
  if (!p || !p->Set) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
  try {
    p->Set(value);
  } catch (EPropertyError&) {
    throw;
  } catch (std::exception& e) {
    throw EPropertyError("Invalid value for property \"" + p->Name + "\": " + e.what());
  }
}

void TCollectionItem::Publish(const std::string& name, int32_t& m) {
  properties_.push_back({name, TPropertyKind::Integer, [&m] { return Variant(static_cast<int>(m)); },
                         [&m](const Variant& v) { m = v.ToInt32(); }});
}

void TCollectionItem::Publish(const std::string& name, int64_t& m) {
  properties_.push_back({name, TPropertyKind::Int64, [&m] { return Variant(m); },
                         [&m](const Variant& v) { m = v.ToInt64(); }});
}

void TCollectionItem::Publish(const std::string& name, double& m, bool dateTime) {
  properties_.push_back({name, dateTime ? TPropertyKind::DateTime : TPropertyKind::Float,
                         [&m, dateTime] { return dateTime ? Variant::OfDate(m) : Variant(m); },
                         [&m](const Variant& v) { m = v.ToDouble(); }});
}

void TCollectionItem::Publish(const std::string& name, bool& m) {
  properties_.push_back({name, TPropertyKind::Boolean, [&m] { return Variant(m); },
                         [&m](const Variant& v) { m = v.ToBool(); }});
}

void TCollectionItem::Publish(const std::string& name, std::string& m) {
  properties_.push_back({name, TPropertyKind::String, [&m] { return Variant(m); },
                         [&m](const Variant& v) { m = v.IsEmptyOrNull() ? std::string() : v.ToString(); }});
}

void TCollectionItem::Publish(const std::string& name, TzvTimeStamp& m) {
  // A time stamp is no variant: it is read and written through the time-stamp functions only.
  properties_.push_back({name, TPropertyKind::TimeStamp, nullptr, nullptr, &m});
}

void AssignTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, const TzvTimeStamp& stamp) {
  const auto* p = item.FindProperty(propName);
  if (p && p->Stamp) *p->Stamp = stamp;
}

void ReturnTimeStampCollectionItem(TCollectionItem& item, std::string_view propName, TzvTimeStamp& stamp) {
  const auto* p = item.FindProperty(propName);
  stamp = p && p->Stamp ? *p->Stamp : TzvTimeStamp{0, 0};
}

TBaseValueObject::TBaseValueObject() {
  Publish("_ReadFromDB", f_ReadFromDB);
  Publish("_Deleted", f_Deleted);
}

TBaseValueObject::~TBaseValueObject() = default;

}  // namespace zv
