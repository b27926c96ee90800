/*
 * Converts between bytes and Base64 by way of 24-bit groups, three bytes against four digits of
 * six bits. The decoder first drops blanks, then checks length and size, and only then reads
 * groups, so padding can be judged by its position in the last one.
 */
#include "foundation/base64.h"

#include <cstdint>

#include "foundation/exception.h"

namespace zv {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes of a short last group count as zero bits, and "=" replaces the digits that
    // hold none of the data: the single byte "M" (0x4D) gives 19 and 16, hence "TQ==".
    uint32_t group = uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
  }
  return text;
}

std::string DecodeBase64(std::string_view text, std::size_t maxBytes, const char* tooLarge) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) clean.push_back(c);
  if (clean.size() % 4 != 0) throw EConvertError("Base64-efnið er ekki af lengd sem gengur upp í fjóra stafi.");
  // Checked before decoding, so that a huge text is not decoded only to be refused.
  if (maxBytes != std::string::npos && clean.size() / 4 * 3 > maxBytes + 2) throw EConvertError(tooLarge);
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (std::size_t i = 0; i < clean.size(); i += 4) {
    const bool last = i + 4 == clean.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = clean[i + static_cast<std::size_t>(k)];
      if (c == '=' && last && k >= 2) {
        ++pad;
        v[k] = 0;
        continue;
      }
      // Catches a digit after padding, as in "TQ=A". An "=" in an earlier group or in the first
      // two places is not counted as padding and fails below as a character outside the alphabet.
      if (pad > 0) throw EConvertError("Base64-efnið hefur fyllingarstaf inni í sér, ekki aðeins í lokin.");
      v[k] = DigitValue(c);
      if (v[k] < 0) throw EConvertError("Base64-efnið hefur staf sem er utan stafrófs þess.");
    }
    // "TQ==" gives 0x4D0000, whose low 16 bits are zero, and yields one byte. "TR==" gives
    // 0x4D1000 and is refused.
    const uint32_t n = (static_cast<uint32_t>(v[0]) << 18) | (static_cast<uint32_t>(v[1]) << 12) |
                       (static_cast<uint32_t>(v[2]) << 6) | static_cast<uint32_t>(v[3]);
    // Bits beyond the last byte must be zero, or two texts would decode alike.
    if ((pad == 1 && (n & 0xFF) != 0) || (pad == 2 && (n & 0xFFFF) != 0))
      throw EConvertError("Base64-efnið endar á bitum sem mynda ekki heilt bæti.");
    out.push_back(static_cast<char>(n >> 16));
    if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
  }
  // The check before decoding counts whole groups and so allows two bytes of padding; this one
  // compares the exact size.
  if (maxBytes != std::string::npos && out.size() > maxBytes) throw EConvertError(tooLarge);
  return out;
}

}  // namespace zv
