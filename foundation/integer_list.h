#pragma once
// A plain list of 32-bit integers shared by the business modules.

#include <cstdint>
#include <vector>

namespace zv {

// An ordered list of integers (duplicates allowed unless added with AddIfNotInList). Index
// access outside 0 .. Count()-1 throws zv::Exception. One thread at a time.
class TIntegerList {
public:
  void Add(std::int32_t value) { fList.push_back(value); }
  // Adds the value only when it is not in the list yet.
  void AddIfNotInList(std::int32_t value);
  // Position of the first occurrence, or -1.
  int IndexOf(std::int32_t value) const;
  std::int32_t GetItem(int index) const;
  void SetItem(int index, std::int32_t value);
  int Count() const { return int(fList.size()); }
  void Clear() { fList.clear(); }

private:
  std::vector<std::int32_t> fList;
};

}  // namespace zv
