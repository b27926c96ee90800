// The single-byte Windows-1252 code page at the boundaries that define it (record buffers,
// definition files, a few 8-bit file formats). Text in memory is UTF-8 everywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Converts Windows-1252 bytes to UTF-8. Never fails: every byte has a character. The five bytes
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters
// U+0081, U+008D, U+008F, U+0090 and U+009D, so that they come back unchanged.
std::string Win1252ToUtf8(std::string_view bytes);

// Converts UTF-8 to Windows-1252 bytes. Never fails: a character the code page cannot hold, and
// every byte of a malformed UTF-8 sequence, becomes '?' (one '?' per character or stray byte).
std::string Utf8ToWin1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t Win1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point; answers false when the code page has no such character.
bool CodePointToWin1252(char32_t cp, unsigned char& byte);

}  // namespace zv
