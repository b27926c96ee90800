#pragma once
// Message digests of bytes and texts (fingerprints of received documents, stored files and vote
// records), and the short-text scrambler that keeps a payment authorisation value out of plain
// sight in its record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zv {

// The digest interface handed out by GetMD5. An instance digests one message at a time: feed it
// with Update, take the result with Final (or AsString / AsGUID), then Init it again for the next.
// Not thread-safe; one thread at a time per instance.
class IMD5 {
public:
  virtual ~IMD5() = default;
  // Starts a new digest: count 0, chaining words at their initial values, buffer cleared.
  virtual void Init() = 0;
  // Feeds `length` bytes at `bytes` (nothing for length 0).
  virtual void Update(const void* bytes, std::size_t length) = 0;
  // Feeds the UTF-8 bytes of the text (an empty text feeds nothing).
  virtual void Update(std::string_view text) = 0;
  // Pads, appends the bit length and answers the 16-byte digest. The object must be Init-ed
  // before it digests another message.
  virtual std::array<std::uint8_t, 16> Final() = 0;
  // Final as 32 upper-case hexadecimal digits.
  virtual std::string AsString() = 0;
  // Final in the braced 8-4-4-4-12 form, upper case, bytes in digest order.
  virtual std::string AsGUID() = 0;
};

// The message digest 5 algorithm, our own implementation of it.
class TMD5 final : public IMD5 {
public:
  TMD5();
  void Init() override;
  void Update(const void* bytes, std::size_t length) override;
  void Update(std::string_view text) override;
  std::array<std::uint8_t, 16> Final() override;
  std::string AsString() override;
  std::string AsGUID() override;

private:
  void Transform(const std::uint8_t* block);

  std::uint32_t fCount[2];   // bit count, low word first
  std::uint32_t fState[4];   // chaining words A, B, C, D
  std::uint8_t fBuffer[64];  // the block being filled
};

// A new, initialised digest object. The last reference frees it.
std::shared_ptr<IMD5> GetMD5();

// The digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
std::string MD5Hash(std::string_view text);

// Scrambles an 8-bit short text (bytes of the system code page) with the 16-bit key. The result
// has the length of the input. Stored values are compared scrambled; DecryptEx gives back the
// text only where a masked form of it must be shown (a card's last four digits).
std::string Encrypt(std::string_view shortText, std::uint16_t key);

// Scrambles a UTF-8 text: it is converted to the system code page (a character the page lacks
// becomes '?') and cut to 255 characters, scrambled with Encrypt, and the bytes are wrapped in
// Base64 on one line (at most 340 characters). An empty text gives an empty text.
std::string EncryptEx(std::string_view text, std::uint16_t key);

// The UTF-8 text that EncryptEx scrambled with the key; empty for a text that is no Base64.
std::string DecryptEx(std::string_view stored, std::uint16_t key);

// The key under which payment authorisation values are scrambled wherever they are stored or
// compared.
inline constexpr std::uint16_t kPaymentAuthorisationScrambleKey = 0x5A3C;

}  // namespace zv
