/*
 * Verifies the MD5 digest object and the keyed scrambling functions. Digests are compared with
 * published vectors and with OpenSSL as an independent reference, in one update and in many
 * pieces. The scrambling tests check length, key dependence, the Base64 wrapping of code-page text
 * and the round trip through EncryptEx and DecryptEx. A digest object collects bytes through
 * Update until its text is asked for, and Init makes it ready for another message.
 */
#include "foundation/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Changes only A to Z, which is enough for hex digits; AsString returns upper case while MD5Hash
// and the reference use lower case.
std::string ToLowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string ReferenceDigest(const std::string& bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &len, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < len; ++i) {
    // High half first: byte 0x90 gives '9' and then '0'.
    s.push_back(hex[out[i] >> 4]);
    s.push_back(hex[out[i] & 15]);
  }
  return s;
}

TEST(Md5, PublishedTestVectors) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Icelandic letters are digested in their two-byte UTF-8 forms (C3 A1 for the first).
      {"á", "36b7148acc1b607c473a15a47fa17706"},
      {"Þórður", "248999a00b5eef2bacd31beffc4afbf5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zv::MD5Hash(c.text), c.digest) << c.text;
    auto md5 = zv::GetMD5();
    md5->Update(std::string_view(c.text));
    const std::string upper = md5->AsString();
    EXPECT_EQ(ToLowerAscii(upper), c.digest) << c.text;
    // The comparison above ignores case, so this is what pins AsString to upper case.
    EXPECT_EQ(upper.find_first_of("abcdef"), std::string::npos) << upper;
  }
}

TEST(Md5, GuidFormKeepsDigestByteOrder) {
  auto md5 = zv::GetMD5();
  md5->Update(std::string_view("abc"));
  // The digest bytes are printed in their own order, so 90 01 50 98 opens the text unswapped.
  EXPECT_EQ(md5->AsGUID(), "{90015098-3CD2-4FB0-D696-3F7D28E17F72}");
}

TEST(Md5, SplitUpdatesAgreeWithOneUpdateAndWithReference) {
  // Lengths around the 56- and 64-byte boundaries are where padding and block carry go wrong.
  std::mt19937 rng(1321);
  for (std::size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 70000u}) {
    std::string bytes(length, '\0');
    // The fixed seed gives the same bytes on each run, so a failing length can be reproduced.
    for (char& c : bytes) c = char(rng());
    const std::string expected = ReferenceDigest(bytes);

    auto whole = zv::GetMD5();
    whole->Update(bytes.data(), bytes.size());
    EXPECT_EQ(ToLowerAscii(whole->AsString()), expected) << length;

    auto pieces = zv::GetMD5();
    std::size_t at = 0, step = 1;
    // For length 0 the loop is skipped, and a digest without any Update must equal that of empty
    // input.
    while (at < bytes.size()) {
      const std::size_t n = std::min(step, bytes.size() - at);
      pieces->Update(bytes.data() + at, n);
      at += n;
      // Piece sizes run 1, 4, 13, 40, 24 and so on. The remainder plus one stays between 1 and 97,
      // so the loop always advances and pieces fall unevenly across the 64-byte blocks.
      step = step * 3 % 97 + 1;
    }
    EXPECT_EQ(ToLowerAscii(pieces->AsString()), expected) << length;
  }
}

TEST(Md5, InitStartsAFreshDigest) {
  auto md5 = zv::GetMD5();
  md5->Update(std::string_view("something else"));
  (void)md5->Final();
  // The digest has already been finished on other bytes; Init has to drop that state for the plain
  // "abc" value to come out.
  md5->Init();
  md5->Update(std::string_view("abc"));
  EXPECT_EQ(md5->AsString(), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(Scramble, KeepsLengthAndDependsOnKeyAndEarlierBytes) {
  EXPECT_EQ(zv::Encrypt("", 1234), "");
  const std::string plain = "1234-5678";
  const std::string a = zv::Encrypt(plain, 1234);
  EXPECT_EQ(a.size(), plain.size());
  EXPECT_NE(a, plain);
  EXPECT_EQ(zv::Encrypt(plain, 1234), a);  // stored values are compared, so it is deterministic
  EXPECT_NE(zv::Encrypt(plain, 1235), a);
  // The running key is fed by the output, so a change early on changes everything after it.
  const std::string b = zv::Encrypt("0234-5678", 1234);
  // The first characters differ anyway, so the comparison starts at the second, where the inputs
  // are equal.
  EXPECT_NE(a.substr(1), b.substr(1));
  // Bytes above 127 and zero bytes pass through as bytes.
  const std::string bin("\0\xff\x80", 3);
  // The explicit length of 3 keeps the leading zero byte, at which a plain C string would end.
  EXPECT_EQ(zv::Encrypt(bin, 7).size(), 3u);
}

TEST(Scramble, EncryptExWrapsTheCodePageBytesInBase64) {
  EXPECT_EQ(zv::EncryptEx("", 99), "");
  // Icelandic letters are one byte each in the code page, so this is Encrypt of 3 bytes.
  const std::string expected = zv::Encrypt(std::string("\xDE\xF3r", 3), 99);
  const std::string wrapped = zv::EncryptEx("Þór", 99);
  // Three bytes make exactly four Base64 characters with no padding, and the decoder below reads
  // four.
  ASSERT_EQ(wrapped.size(), 4u);
  unsigned char raw[8];
  ASSERT_EQ(EVP_DecodeBlock(raw, reinterpret_cast<const unsigned char*>(wrapped.data()), 4), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 3), expected);
  // Cut to 255 characters (not bytes of UTF-8): 340 Base64 characters at most.
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += "á";
  // 255 code-page bytes are 85 groups of three, hence 85 * 4 = 340 characters.
  EXPECT_EQ(zv::EncryptEx(longText, 1).size(), 340u);
  // Each letter takes two bytes in UTF-8, so 510 bytes are the 255 letters that survive the cut.
  EXPECT_EQ(zv::EncryptEx(longText, 1), zv::EncryptEx(longText.substr(0, 510), 1));
}

TEST(Scramble, DecryptExGivesBackTheScrambledText) {
  for (const char* text : {"", "411111******1111", "Þór", "a"})
    for (std::uint16_t key : {std::uint16_t{0}, std::uint16_t{99}, std::uint16_t{0x5A3C}})
      EXPECT_EQ(zv::DecryptEx(zv::EncryptEx(text, key), key), text) << text << " " << key;
  // Text that is not Base64 gives an empty string, with no exception.
  EXPECT_EQ(zv::DecryptEx("not base64!", 99), "");
}

}  // namespace
