// Table classes as values: the registry hands them out by table id and the connection looks for
// registered tables by them, so that neither needs to know the module that defines a class.
#pragma once

#include <memory>
#include <string_view>

namespace zv {

class TzvTable;

// One table class: its name, the class it derives from (none for the engine's own table class)
// and how to make an object of it. Each table class defines one of these as a constant with
// static storage; the registry and the connection keep only pointers to it.
struct TzvTableClassInfo {
  std::string_view ClassName;
  const TzvTableClassInfo* Parent = nullptr;
  // Makes a new table object of the class; the caller owns it. None for an abstract class.
  std::unique_ptr<TzvTable> (*Create)() = nullptr;
};

// A class reference; none is nullptr.
using TzvTableClass = const TzvTableClassInfo*;

// True when cls is base or derives from it (directly or further down). False when either is none.
inline bool InheritsFrom(TzvTableClass cls, TzvTableClass base) {
  if (base == nullptr) return false;
  for (; cls != nullptr; cls = cls->Parent)
    if (cls == base) return true;
  return false;
}

// The factory of a table class: a new table of class T, owned by the caller.
template <class T>
std::unique_ptr<TzvTable> MakeTableOf() {
  return std::make_unique<T>();
}

}  // namespace zv

// Defines the class entry k<cls>Class of the table class cls: named "cls" (the name the table
// registry's rows carry), derived from the entry `parent`, made by cls's default constructor.
// Written once beside the table's layout, which names the entry as its Class.
#define ZV_TABLE_CLASS(cls, parent) \
  const ::zv::TzvTableClassInfo k##cls##Class { #cls, &(parent), ::zv::MakeTableOf<cls> }
