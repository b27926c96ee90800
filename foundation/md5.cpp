// Message digest 5 as RFC 1321 defines it, and the short-text scrambler.

#include "foundation/md5.h"

#include <cstring>

#include <openssl/evp.h>

#include "foundation/base64.h"
#include "foundation/win1252.h"

namespace zv {

namespace {

// The padding block: 0x80 followed by zeros. Constant data, so it needs no set-up or release.
constexpr std::uint8_t kPadding[64] = {0x80};

// Round constants: the integer part of 2^32 * |sin(i)|, i = 1 .. 64.
constexpr std::uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Shift amounts per round, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must be 1 to 31, since a shift by 32 is undefined; the table's amounts run from 4 to 23.
inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Assembling by shifts gives the same word on a host of either byte order: bytes 78 56 34 12
// become 0x12345678.
inline std::uint32_t LoadLE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

inline void StoreLE(std::uint32_t v, std::uint8_t* p) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
  p[2] = std::uint8_t(v >> 16);
  p[3] = std::uint8_t(v >> 24);
}

std::string Hex(const std::array<std::uint8_t, 16>& digest, const char* digits) {
  std::string out;
  out.reserve(32);
  for (std::uint8_t b : digest) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0F]);
  }
  return out;
}

constexpr const char* kUpperHex = "0123456789ABCDEF";
constexpr const char* kLowerHex = "0123456789abcdef";

}  // namespace

TMD5::TMD5() { Init(); }

void TMD5::Init() {
  fCount[0] = fCount[1] = 0;
  fState[0] = 0x67452301;
  fState[1] = 0xefcdab89;
  fState[2] = 0x98badcfe;
  fState[3] = 0x10325476;
  std::memset(fBuffer, 0, sizeof fBuffer);
}

// Mixes one 64-byte block into the chaining words. Update calls it for each block it completes, so
// blocks must arrive in message order.
void TMD5::Transform(const std::uint8_t* block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);
  std::uint32_t a = fState[0], b = fState[1], c = fState[2], d = fState[3];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t f;
    int k;
    // Each group of 16 steps has its own mixing function and its own order of message words: step
    // 17 takes word (1 + 85) % 16 = 6.
    switch (i / 16) {
      case 0: f = (b & c) | (~b & d); k = i; break;
      case 1: f = (b & d) | (c & ~d); k = (1 + 5 * i) % 16; break;
      case 2: f = b ^ c ^ d; k = (5 + 3 * i) % 16; break;
      default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
    }
    // The sums are meant to wrap at 32 bits, which unsigned arithmetic guarantees.
    const std::uint32_t next = b + RotateLeft(a + f + x[k] + kT[i], kShift[i / 16][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // Adding to the old words, not replacing them, chains this block to those before it.
  fState[0] += a;
  fState[1] += b;
  fState[2] += c;
  fState[3] += d;
}

void TMD5::Update(const void* bytes, std::size_t length) {
  if (length == 0) return;
  const auto* in = static_cast<const std::uint8_t*>(bytes);
  // The bit count also tells how many bytes wait in the buffer: after 100 bytes it is 800, and 100
  // & 63 gives 36.
  std::size_t index = (fCount[0] >> 3) & 0x3F;
  const std::uint64_t bits = std::uint64_t(length) << 3;
  const std::uint32_t low = fCount[0];
  fCount[0] += std::uint32_t(bits);
  // If the low word is smaller after the addition, it has wrapped, and the carry goes into the
  // high word.
  fCount[1] += std::uint32_t(bits >> 32) + (fCount[0] < low ? 1 : 0);

  const std::size_t room = 64 - index;
  std::size_t i = 0;
  // With 60 bytes waiting and 100 arriving, 4 fill the buffer, the next 64 are digested straight
  // from the input, and 32 remain for the buffer.
  if (length >= room) {
    std::memcpy(fBuffer + index, in, room);
    Transform(fBuffer);
    for (i = room; i + 63 < length; i += 64) Transform(in + i);
    index = 0;
  }
  std::memcpy(fBuffer + index, in + i, length - i);
}

void TMD5::Update(std::string_view text) { Update(text.data(), text.size()); }

std::array<std::uint8_t, 16> TMD5::Final() {
  std::uint8_t bits[8];
  // The length must be saved before padding, because the Update calls below add to the count.
  StoreLE(fCount[0], bits);
  StoreLE(fCount[1], bits + 4);
  const std::size_t index = (fCount[0] >> 3) & 0x3F;
  // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes, and by at least one byte:
  // index 10 needs 46, index 60 needs 60 and runs into another block.
  const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
  Update(kPadding, padLength);
  // These 8 bytes complete the block exactly, so Update runs the last Transform before the words
  // are read out.
  Update(bits, 8);
  std::array<std::uint8_t, 16> digest{};
  for (int i = 0; i < 4; ++i) StoreLE(fState[i], digest.data() + 4 * i);
  return digest;
}

std::string TMD5::AsString() { return Hex(Final(), kUpperHex); }

// Goes through AsString and so Final, which changes the state; asking the same object for both
// forms needs an Init and the message again.
std::string TMD5::AsGUID() {
  const std::string hex = AsString();
  return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12) + "}";
}

std::shared_ptr<IMD5> GetMD5() { return std::make_shared<TMD5>(); }

std::string MD5Hash(std::string_view text) {
  TMD5 md5;
  md5.Update(text);
  return Hex(md5.Final(), kLowerHex);
}

namespace {
// The scrambler's multiplier and addend; stored values depend on them, so they never change.
constexpr std::uint16_t kScrambleMultiplier = 0xA1F3;
constexpr std::uint16_t kScrambleAddend = 0x3B57;
}  // namespace

// The high byte of the running key masks each byte, and the scrambled byte feeds the next key.
// With the key 0x1200, 'A' (0x41) becomes 0x53.
std::string Encrypt(std::string_view shortText, std::uint16_t key) {
  std::string out(shortText.size(), '\0');
  std::uint16_t k = key;
  for (std::size_t i = 0; i < shortText.size(); ++i) {
    const std::uint8_t o = std::uint8_t(std::uint8_t(shortText[i]) ^ std::uint8_t(k >> 8));
    out[i] = char(o);
    k = std::uint16_t((std::uint32_t(o) + k) * kScrambleMultiplier + kScrambleAddend);
  }
  return out;
}

std::string DecryptEx(std::string_view stored, std::uint16_t key) {
  std::string scrambled;
  try {
    scrambled = DecodeBase64(stored, 255);
  } catch (const std::exception&) {
    // Text that cannot be decoded gives an empty result instead of an exception.
    return {};
  }
  std::string out(scrambled.size(), '\0');
  std::uint16_t k = key;
  for (std::size_t i = 0; i < scrambled.size(); ++i) {
    // The key must advance with the scrambled byte, as in Encrypt; using the restored one would
    // spoil every byte after the first.
    const std::uint8_t o = std::uint8_t(scrambled[i]);
    out[i] = char(o ^ std::uint8_t(k >> 8));
    k = std::uint16_t((std::uint32_t(o) + k) * kScrambleMultiplier + kScrambleAddend);
  }
  return Win1252ToUtf8(out);
}

std::string EncryptEx(std::string_view text, std::uint16_t key) {
  std::string shortText = Utf8ToWin1252(text);
  // Cutting after the conversion counts one byte per character, so no UTF-8 sequence is split.
  if (shortText.size() > 255) shortText.resize(255);
  const std::string scrambled = Encrypt(shortText, key);
  return EncodeBase64(scrambled);
}

}  // namespace zv
