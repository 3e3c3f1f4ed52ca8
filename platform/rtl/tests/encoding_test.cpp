#include "platform/rtl/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"

namespace rtl {
namespace {

TEST(Base64, RoundTripsTheRfc4648Vectors) {
  // Each padding case: 0, 1, 2 and 3 bytes left over.
  struct Case { std::string bytes, text; };
  const Case kCases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeBase64(c.bytes), c.text);
    EXPECT_EQ(DecodeBase64(c.text), c.bytes);
  }
}

TEST(Base64, UrlAlphabetHasNoPaddingAndItsOwnDigits) {
  const std::string bytes("\xfb\xff", 2);  // "+/8=" in the standard alphabet
  EXPECT_EQ(EncodeBase64(bytes), "+/8=");
  EXPECT_EQ(EncodeBase64Url(bytes), "-_8");
  EXPECT_EQ(DecodeBase64Url("-_8"), bytes);
  EXPECT_EQ(DecodeBase64Url("-_8="), bytes);
  EXPECT_THROW(DecodeBase64Url("+/8="), EConvertError);
  EXPECT_THROW(DecodeBase64("-_8="), EConvertError);
}

TEST(Base64, MimeLinesOf76ColumnsWithoutATrailingBreak) {
  // Expected lines from an independent MIME encoder (76 columns), joined with CR LF.
  std::string bytes114;
  for (int i = 0; i < 114; ++i) bytes114 += static_cast<char>(i);
  struct Case { std::string bytes, text; };
  const Case kCases[] = {
      {std::string(57, 'a'), "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh"},
      {std::string(58, 'a'),
       "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh\r\nYQ=="},
      {bytes114,
       "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\r\n"
       "OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(EncodeBase64(c.bytes, 76), c.text);
    EXPECT_EQ(DecodeBase64(c.text), c.bytes);
  }
}

TEST(Base64, DecodeSkipsBreaksAndBlanksAndAcceptsMissingPadding) {
  struct Case { std::string text, bytes; };
  const Case kCases[] = {
      {"Zm9v\r\nYmFy", "foobar"}, {" Zm9v\tYg==\n", "foob"}, {"Zm8", "fo"},
      {"Zg", "f"},                {"Zg=", "f"},           {"\r\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeBase64(c.text), c.bytes);
  }
}

TEST(Base64, DecodeRejectsWhatIsNotBase64) {
  const char* kBad[] = {
      "Zm9v!",     // outside the alphabet
      "Zm9v\xc3\xa7",  // non-ASCII
      "Z",         // one character cannot carry a byte
      "Zm9vY",     // the same after a full group
      "Zg===",     // too much padding
      "Zm9v=",     // padding after a full group
      "Zg==Zg==",  // data after padding
      "=",
  };
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(DecodeBase64(text), EConvertError);
  }
}

TEST(Hex, BothCasesAndBadInput) {
  const std::string bytes("\x00\xff\x10\xab", 4);
  EXPECT_EQ(BinToHex(bytes), "00FF10AB");
  EXPECT_EQ(BinToHex(bytes, false), "00ff10ab");
  EXPECT_EQ(HexToBin("00fF10aB"), bytes);
  EXPECT_EQ(HexToBin(""), "");
  for (const char* bad : {"abc", "zz", "0x", "1 "}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(HexToBin(bad), EConvertError);
  }
}

TEST(Crc32, StandardCheckValue) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
}

TEST(Hash, PublishedDigests) {
  // RFC 1321 appendix A.5 and the FIPS 180 examples "abc" and the two-block message.
  const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  struct Case { THashAlgorithm alg; std::string bytes; const char* hex; };
  const Case kCases[] = {
      {THashAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {THashAlgorithm::MD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {THashAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {THashAlgorithm::MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {THashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {THashAlgorithm::SHA1, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {THashAlgorithm::SHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
      {THashAlgorithm::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {THashAlgorithm::SHA256, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {THashAlgorithm::SHA384, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {THashAlgorithm::SHA512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(HashHex(c.alg, c.bytes, false), c.hex);
    EXPECT_EQ(Hash(c.alg, c.bytes), HexToBin(c.hex));
  }
  EXPECT_EQ(MD5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(SHA1Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(SHA256Hex("abc", false), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(HashBase64(THashAlgorithm::SHA1, "abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
}

TEST(Hash, HmacRfc4231) {
  const std::string key1(20, '\x0b');
  const std::string key6(131, '\xaa');  // longer than the block: hashed first
  const std::string data6 = "Test Using Larger Than Block-Size Key - Hash Key First";
  struct Case { THashAlgorithm alg; std::string key, data; const char* hex; };
  const Case kCases[] = {
      {THashAlgorithm::SHA224, key1, "Hi There", "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
      {THashAlgorithm::SHA256, key1, "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {THashAlgorithm::SHA384, key1, "Hi There",
       "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
      {THashAlgorithm::SHA512, key1, "Hi There",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
       "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
      {THashAlgorithm::SHA256, "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {THashAlgorithm::SHA256, key6, data6, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      // Empty key and message, as checked with an independent HMAC implementation.
      {THashAlgorithm::MD5, "", "", "74e6f7298a9c2d168935f58c001bad88"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(BinToHex(Hmac(c.alg, c.key, c.data), false), c.hex);
  }
}

// FIPS-197 Appendix C: one block under each key size; no padding block is added.
TEST(AesEcb, ExemplosDaFips197) {
  const std::string bloco = HexToBin("00112233445566778899aabbccddeeff");
  const std::string chave = HexToBin("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  EXPECT_EQ(BinToHex(AesEcbEncrypt(chave.substr(0, 16), bloco), false),
            "69c4e0d86a7b0430d8cdb78070b4c55a");
  EXPECT_EQ(BinToHex(AesEcbEncrypt(chave.substr(0, 24), bloco), false),
            "dda97ca4864cdfe06eaf70a0ec0d7191");
  EXPECT_EQ(BinToHex(AesEcbEncrypt(chave, bloco + bloco), false),
            "8ea2b7ca516745bfeafc49904b496089" "8ea2b7ca516745bfeafc49904b496089");
  EXPECT_THROW(AesEcbEncrypt(chave.substr(0, 15), bloco), Exception);
  EXPECT_THROW(AesEcbEncrypt(chave.substr(0, 16), bloco.substr(1)), Exception);
}

}  // namespace
}  // namespace rtl
