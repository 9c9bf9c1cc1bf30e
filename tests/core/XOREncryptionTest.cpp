/*
 * Checks a repeating-key XOR over bytes and the Base64 text form built on it. The byte-level
 * Encode is fixed by hand-worked values first, then serves as the reference for EncryptInPlace on
 * long texts. Decrypt has to undo Encrypt and throw on malformed Base64.
 */
#include <gtest/gtest.h>

#include "core/XOREncryption.h"
#include "engine/core/Base64.h"

using Plumora::XOREncryption;

TEST(XOREncryptionTest, KeyRepeatsFromItsFirstByte) {
    std::vector<std::uint8_t> data{1, 2, 3, 4, 5};
    std::vector<std::uint8_t> key{0xF0, 0x0F};
    auto& out = XOREncryption::Encode(data, key);
    EXPECT_EQ(&out, &data);  // in place
    // The two key bytes alternate: 1^F0=F1, 2^0F=0D, 3^F0=F3, 4^0F=0B, 5^F0=F5.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0xF1, 0x0D, 0xF3, 0x0B, 0xF5}));
}

TEST(XOREncryptionTest, EncryptIsBase64OfXoredUtf8AndDecryptInvertsIt) {
    // 61 62 63 XOR 6B gives the bytes 0A 09 08, which are CgkI in Base64.
    EXPECT_EQ(XOREncryption::Encrypt("abc", "k"), "CgkI");
    EXPECT_EQ(XOREncryption::Encrypt("", "key"), "");
    for (std::string text :
         std::vector<std::string>{"x", "{\"UserCar\":null}", "Машина и колёса", std::string(1000, 'q')})
        EXPECT_EQ(XOREncryption::Decrypt(XOREncryption::Encrypt(text, "0f1e2d3c-guid-KEYSUFFIX!!"),
                                         "0f1e2d3c-guid-KEYSUFFIX!!"),
                  text);
}

TEST(XOREncryptionTest, DecryptRejectsTextThatIsNotBase64) {
    // In turn: a length that is no multiple of four, padding before a letter, a foreign character,
    // padding alone, and data after padding.
    for (const char* bad : {"abc", "ab=c", "a$bc", "====", "QUJD=A=="})
        EXPECT_THROW(XOREncryption::Decrypt(bad, "k"), std::invalid_argument) << bad;
}

TEST(XOREncryptionTest, LongTextsMeetTheSameKeyBytesWhateverTheKey) {
    // Texts longer than any block the key is laid out in, keys that do not divide it, and a
    // key change between saves: each byte still meets key[i % key length].
    std::string text;
    for (int i = 0; i < 10007; ++i) text += static_cast<char>(' ' + (i * 37) % 90);
    for (const char* keyText :
         {"0f1e2d3c-guid-KEYSUFFIX!!", "k", "another-key-of-other-len", "0f1e2d3c-guid-KEYSUFFIX!!"}) {
        // The first key comes back last, so anything kept from the keys in between would show.
        const std::string key = keyText;
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        XOREncryption::Encode(bytes, std::vector<std::uint8_t>(key.begin(), key.end()));
        std::string inPlace = text;
        // The call returns the Base64 text and leaves the XORed bytes in inPlace, which the next
        // check reads.
        EXPECT_EQ(XOREncryption::EncryptInPlace(inPlace, key), Engine::Base64::Encode(bytes)) << key;
        EXPECT_EQ(inPlace, std::string(bytes.begin(), bytes.end())) << key;
    }
}
