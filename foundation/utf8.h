// Character-level helpers over UTF-8 text. Lengths, positions and cuts count characters, not
// bytes, and never split a character. A byte that does not begin a valid sequence counts as one
// character of its own, so malformed input is measured and cut without loss.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// Decodes the character that starts at byte `pos`. Answers its length in bytes (1 to 4) and sets
// `cp`, or answers 0 for a malformed, overlong, surrogate or truncated sequence (cp untouched).
size_t DecodeUtf8(std::string_view s, size_t pos, char32_t& cp);

// Appends the UTF-8 form of `cp`; a surrogate or a value above U+10FFFF appends U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Bytes taken by the character at byte `pos` (1 for a stray byte, 0 at the end).
size_t Utf8CharBytes(std::string_view s, size_t pos);

// Number of characters in the text.
size_t Utf8Length(std::string_view s);

// Byte offset of the character with 0-based index `chars`; the text's size when it has fewer.
size_t Utf8ByteOffset(std::string_view s, size_t chars);

// `count` characters from the 1-based character position `index`, like the platform's Copy: an
// index below 1 counts as 1, an index past the end or a count of 0 or less gives the empty text.
std::string Utf8Copy(std::string_view s, long index, long count);

// The first `n` characters of the text (all of it when it is shorter).
std::string Utf8Cut(std::string_view s, size_t n);

// 1-based character position of the first occurrence of `sub` in `s`; 0 when absent or `sub` is
// empty.
size_t Utf8Pos(std::string_view sub, std::string_view s);

// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

}  // namespace zv
