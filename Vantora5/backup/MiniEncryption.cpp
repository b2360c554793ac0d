/*
 * Wraps data for the backup service in AES and unwraps it, with MD5 and random bytes beside it. A
 * CMiniEncryption serves one operation at a time: SetAESKey, then EncryptAES or DecryptAES, then
 * the output getters, and Clear before the next use. Both operations share one layout (length,
 * random bytes, data, random tail) and hand the whole buffer to AesCbcZeroIv.
 */
#include "backup/MiniEncryption.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

Md5Digest ComputeMd5(const void* data, size_t length) {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(data, length, digest.data(), &size, EVP_md5(), nullptr) != 1 || size != digest.size())
        throw std::runtime_error("MD5 is not available");
    return digest;
}

bool AesCbcZeroIv(bool encrypt, const uint8_t* key, size_t keyLength, const uint8_t* in, size_t length,
                  uint8_t* out) {
    const EVP_CIPHER* cipher = keyLength == 16   ? EVP_aes_128_cbc()
                               : keyLength == 32 ? EVP_aes_256_cbc()
                                                 : nullptr;
    if (!cipher || length % 16 != 0 || length > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    if (length == 0)
        return true;
    const uint8_t iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    // Padding is off because whole blocks come in and as many bytes must come out; with it on,
    // OpenSSL would add a block when encrypting. The chain stops at the first failure, and the
    // context is freed either way.
    bool ok = ctx && EVP_CipherInit_ex(ctx, cipher, nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(length)) == 1 &&
              EVP_CipherFinal_ex(ctx, out + written, &last) == 1 &&
              static_cast<size_t>(written + last) == length;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
}

void CMiniEncryption::GetRandomBytes(uint8_t* buffer, size_t count) {
    while (count > 0) {
        // getrandom may hand out fewer bytes than asked, so the loop goes on from where it
        // stopped; the fallback fills just the rest.
        const ssize_t got = getrandom(buffer, count, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Without getrandom, OpenSSL's generator (seeded by the system) serves.
            if (RAND_bytes(buffer, static_cast<int>(count)) != 1)
                throw std::runtime_error("no random source");
            return;
        }
        buffer += got;
        count -= static_cast<size_t>(got);
    }
}

void CMiniEncryption::Clear() {
    m_key.clear();
    m_hasKey = false;
    m_output.clear();
    m_hasOutput = false;
}

bool CMiniEncryption::SetAESKey(const uint8_t* key, size_t length) {
    if (m_hasKey) {
        m_error = "AES key already set. Call Clear() first";
        return false;
    }
    // The length is not judged here: a key of other than 16 or 32 bytes is refused by EncryptAES
    // and DecryptAES.
    m_key.assign(key, key + length);
    m_hasKey = true;
    return true;
}

// A failed operation sets no output, so it may be tried again with the same key. A successful one,
// even with empty output, blocks the object until Clear.
bool CMiniEncryption::CheckReady() {
    if (m_hasOutput) {
        m_error = "Data has already been encrypted or decryptd. Call Clear() first";
        return false;
    }
    if (!m_hasKey) {
        m_error = "No AES key has been set or generated";
        return false;
    }
    return true;
}

bool CMiniEncryption::EncryptAES(const uint8_t* data, size_t length) {
    if (!CheckReady())
        return false;
    if (m_key.size() != 16 && m_key.size() != 32) {
        m_error = "Invalid key size";
        return false;
    }
    // The length travels as 32 bits.
    if (length > std::numeric_limits<uint32_t>::max() - 32) {
        m_error = "Data length is incorrect";
        return false;
    }
    // For 20 data bytes the buffer is 48: 4 of length, 12 random, 20 of data and 12 random. With
    // the initialisation vector fixed at zero, the random bytes in the first block are what makes
    // equal data encrypt differently under one key.
    const size_t total = BufferLength(length);
    std::vector<uint8_t> plain(total, 0);
    plain[0] = static_cast<uint8_t>(length >> 24);
    plain[1] = static_cast<uint8_t>(length >> 16);
    plain[2] = static_cast<uint8_t>(length >> 8);
    plain[3] = static_cast<uint8_t>(length);
    GetRandomBytes(plain.data() + 4, 12);
    if (length > 0)
        std::memcpy(plain.data() + 16, data, length);
    if (total - 16 - length > 0)
        GetRandomBytes(plain.data() + 16 + length, total - 16 - length);

    std::vector<uint8_t> cipher(total);
    if (!AesCbcZeroIv(true, m_key.data(), m_key.size(), plain.data(), total, cipher.data())) {
        m_error = "Data length is incorrect";
        return false;
    }
    m_output = std::move(cipher);
    m_hasOutput = true;
    return true;
}

bool CMiniEncryption::DecryptAES(const uint8_t* data, size_t length) {
    if (!CheckReady())
        return false;
    // Anything shorter than the length block cannot be ours.
    if (length % 16 != 0 || length < 16) {
        m_error = "Data length is incorrect";
        return false;
    }
    if (m_key.size() != 16 && m_key.size() != 32) {
        m_error = "Invalid key size";
        return false;
    }
    std::vector<uint8_t> plain(length);
    if (!AesCbcZeroIv(false, m_key.data(), m_key.size(), data, length, plain.data())) {
        m_error = "Data length is incorrect";
        return false;
    }
    const uint64_t stored = (uint64_t{plain[0]} << 24) | (uint64_t{plain[1]} << 16) |
                            (uint64_t{plain[2]} << 8) | uint64_t{plain[3]};
    // A wrong key or damaged data gives a length the buffer cannot hold: never read past it.
    if (stored > length - 16) {
        m_error = "Data length is incorrect";
        return false;
    }
    // Drops the random tail: with 48 bytes in and a stored length of 20, the output is bytes 16 to
    // 35. A stored length of 0 is a success with empty output.
    m_output.assign(plain.begin() + 16, plain.begin() + 16 + static_cast<std::ptrdiff_t>(stored));
    m_hasOutput = true;
    return true;
}
