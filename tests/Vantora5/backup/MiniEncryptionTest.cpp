/*
 * Checks the AES and MD5 routines against known vectors, then the CMiniEncryption class built on
 * such encryption: output sizes, round trips, refusals and damaged input. Hex turns test vectors
 * into bytes and ToHex turns results back into text, so a mismatch prints readably. A
 * CMiniEncryption object takes a key first and then one operation; a second key or a second
 * operation is refused until Clear, so a round trip here uses separate objects.
 */
#include "backup/MiniEncryption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty string from wrapping round,
    // and drops an odd last digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const uint8_t* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        // High half first and in lower case, since the result is compared as text: 0x69 gives
        // "69".
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

TEST(MiniEncryption, AesMatchesTheStandardsExampleVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    // FIPS-197 appendix C: one block, so CBC with a zero vector is the plain block cipher.
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        const auto key = Hex(c.key), plain = Hex(c.plain);
        std::vector<uint8_t> out(16), back(16);
        // key.size() is 16 in the first case and 32 in the second, so this one call covers both
        // key lengths.
        ASSERT_TRUE(AesCbcZeroIv(true, key.data(), key.size(), plain.data(), 16, out.data()));
        EXPECT_EQ(ToHex(out.data(), 16), c.cipher);
        ASSERT_TRUE(AesCbcZeroIv(false, key.data(), key.size(), out.data(), 16, back.data()));
        EXPECT_EQ(back, plain);
    }
    const Md5Digest abc = ComputeMd5("abc", 3);
    EXPECT_EQ(ToHex(abc.data(), abc.size()), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MiniEncryption, BufferSizesAndRoundTrips) {
    const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The expected sizes are the data plus 16 bytes, rounded up to whole 16-byte blocks: 17 + 16 =
    // 33 gives 48, and 1000 + 16 = 1016 gives 1024.
    const std::pair<size_t, size_t> sizes[] = {{0, 16}, {1, 32}, {15, 32}, {16, 32}, {17, 48}, {1000, 1024}};
    for (auto [n, expected] : sizes) {
        std::vector<uint8_t> data(n);
        for (size_t i = 0; i < n; ++i)
            data[i] = static_cast<uint8_t>(i * 7);
        CMiniEncryption enc;
        ASSERT_TRUE(enc.SetAESKey(key, 16));
        ASSERT_TRUE(enc.EncryptAES(data.data(), n));
        EXPECT_EQ(enc.GetOutputLength(), expected) << n;
        const std::vector<uint8_t> first(enc.GetOutput(), enc.GetOutput() + enc.GetOutputLength());

        CMiniEncryption again;
        again.SetAESKey(key, 16);
        again.EncryptAES(data.data(), n);
        // The random header bytes make every encryption differ.
        EXPECT_NE(first,
                  std::vector<uint8_t>(again.GetOutput(), again.GetOutput() + again.GetOutputLength()));

        CMiniEncryption dec;
        dec.SetAESKey(key, 16);
        ASSERT_TRUE(dec.DecryptAES(first.data(), first.size())) << dec.GetErrorMessage();
        // The result must have exactly n bytes, not the padded size, so the length has to come
        // back out of the encrypted data.
        EXPECT_EQ(std::vector<uint8_t>(dec.GetOutput(), dec.GetOutput() + dec.GetOutputLength()), data);
    }
}

TEST(MiniEncryption, RefusalsWithTheirTexts) {
    const uint8_t key[32] = {};
    const uint8_t data[48] = {};

    CMiniEncryption twice;
    twice.SetAESKey(key, 16);
    EXPECT_FALSE(twice.SetAESKey(key, 16));
    EXPECT_EQ(twice.GetErrorMessage(), "AES key already set. Call Clear() first");
    // The refused second key leaves the first one in place, so encryption still works.
    ASSERT_TRUE(twice.EncryptAES(data, 5));
    EXPECT_FALSE(twice.EncryptAES(data, 5));
    EXPECT_EQ(twice.GetErrorMessage(), "Data has already been encrypted or decryptd. Call Clear() first");
    twice.Clear();
    EXPECT_TRUE(twice.SetAESKey(key, 32));
    EXPECT_TRUE(twice.EncryptAES(data, 5));

    CMiniEncryption noKey;
    EXPECT_FALSE(noKey.EncryptAES(data, 5));
    EXPECT_EQ(noKey.GetErrorMessage(), "No AES key has been set or generated");

    CMiniEncryption odd;
    odd.SetAESKey(key, 16);
    EXPECT_FALSE(odd.DecryptAES(data, 33));
    EXPECT_EQ(odd.GetErrorMessage(), "Data length is incorrect");

    CMiniEncryption wrongSize;
    // A 24-byte key is taken here and refused only when it is used.
    EXPECT_TRUE(wrongSize.SetAESKey(key, 24));
    EXPECT_FALSE(wrongSize.EncryptAES(data, 5));
    EXPECT_EQ(wrongSize.GetErrorMessage(), "Invalid key size");
}

TEST(MiniEncryption, DecryptionNeverReadsPastItsData) {
    const uint8_t key[16] = {9};
    // A buffer whose stored length claims more than it holds, and one too short for a length.
    std::vector<uint8_t> plain(32, 0);
    // With the other bytes zero, the stored length is 127 or more in either byte order, beyond
    // what 32 bytes hold.
    plain[0] = 0x7f;
    std::vector<uint8_t> cipher(32);
    // Encrypted directly, because EncryptAES would write a true length.
    ASSERT_TRUE(AesCbcZeroIv(true, key, 16, plain.data(), 32, cipher.data()));
    CMiniEncryption dec;
    dec.SetAESKey(key, 16);
    EXPECT_FALSE(dec.DecryptAES(cipher.data(), cipher.size()));
    EXPECT_EQ(dec.GetErrorMessage(), "Data length is incorrect");
    EXPECT_EQ(dec.GetOutputLength(), 0u);
    EXPECT_FALSE(dec.DecryptAES(cipher.data(), 0));

    uint8_t a[16], b[16];
    CMiniEncryption::GetRandomBytes(a, 16);
    CMiniEncryption::GetRandomBytes(b, 16);
    EXPECT_NE(ToHex(a, 16), ToHex(b, 16));
}

} // namespace
