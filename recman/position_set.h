// A set of record positions kept as bitmaps of 4,096 positions each (512 bytes), made when a
// position of their range first goes in and freed when the last goes out. A transaction that
// writes a million records of one file holds its implicit locks in some 128 KB, where a hash set
// took some 47 bytes a record; a few positions cost a bitmap each.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace recman {

class PositionSet {
 public:
  // True when `position` was not in the set.
  bool Insert(uint32_t position) {
    Bitmap& b = chunks_[position >> kChunkBits];
    uint64_t& word = b.words[(position & kChunkMask) >> 6];
    const uint64_t bit = uint64_t(1) << (position & 63);
    if (word & bit) return false;
    word |= bit;
    ++b.count;
    ++size_;
    return true;
  }
  // True when `position` was in the set.
  bool Erase(uint32_t position) {
    auto it = chunks_.find(position >> kChunkBits);
    if (it == chunks_.end()) return false;
    uint64_t& word = it->second.words[(position & kChunkMask) >> 6];
    const uint64_t bit = uint64_t(1) << (position & 63);
    if (!(word & bit)) return false;
    word &= ~bit;
    --size_;
    if (--it->second.count == 0) chunks_.erase(it);
    return true;
  }
  bool Contains(uint32_t position) const {
    auto it = chunks_.find(position >> kChunkBits);
    return it != chunks_.end() && (it->second.words[(position & kChunkMask) >> 6] >> (position & 63)) & 1;
  }
  bool Empty() const { return size_ == 0; }
  size_t Size() const { return size_; }
  void Clear() {
    chunks_.clear();
    size_ = 0;
  }
  void Swap(PositionSet& other) {
    chunks_.swap(other.chunks_);
    std::swap(size_, other.size_);
  }
  // Calls f(position) for every position, in no particular order.
  template <typename F>
  void ForEach(F&& f) const {
    for (const auto& [chunk, b] : chunks_)
      for (size_t w = 0; w < b.words.size(); ++w)
        for (uint64_t bits = b.words[w]; bits != 0; bits &= bits - 1)
          f(chunk << kChunkBits | uint32_t(w << 6) | uint32_t(std::countr_zero(bits)));
  }

 private:
  static constexpr int kChunkBits = 12;
  static constexpr uint32_t kChunkMask = (uint32_t(1) << kChunkBits) - 1;
  struct Bitmap {
    std::array<uint64_t, (size_t(1) << kChunkBits) / 64> words{};
    uint32_t count = 0;
  };
  std::unordered_map<uint32_t, Bitmap> chunks_;
  size_t size_ = 0;
};

}  // namespace recman
