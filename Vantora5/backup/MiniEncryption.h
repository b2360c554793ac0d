#pragma once
// The cipher of on-line backups: the data wrapped in a length-prefixed, randomly padded buffer and
// encrypted with AES in CBC mode with a zero initialisation vector, as the backup service expects.
// Beside it, the process's random source (the operating system's).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Md5Digest = std::array<uint8_t, 16>;
Md5Digest ComputeMd5(const void* data, size_t length);

// AES-128 or AES-256 (by the key's length) in CBC mode with a zero initialisation vector over whole
// 16-byte blocks. False for another key length or a length that is not a multiple of 16.
bool AesCbcZeroIv(bool encrypt, const uint8_t* key, size_t keyLength, const uint8_t* in, size_t length,
                  uint8_t* out);

class CMiniEncryption {
public:
    CMiniEncryption() = default;
    virtual ~CMiniEncryption() = default;
    CMiniEncryption(const CMiniEncryption&) = delete;
    CMiniEncryption& operator=(const CMiniEncryption&) = delete;

    bool SetAESKey(const uint8_t* key, size_t length);
    bool EncryptAES(const uint8_t* data, size_t length);
    bool DecryptAES(const uint8_t* data, size_t length);
    const uint8_t* GetOutput() const { return m_output.data(); }
    size_t GetOutputLength() const { return m_output.size(); }
    std::string GetErrorMessage() const { return m_error; }
    void Clear();

    // Random bytes come from the operating system, so there is nothing to seed; kept so callers
    // read as they always have.
    static void InitRandom() {}
    static void GetRandomBytes(uint8_t* buffer, size_t count);

    // The length of the encrypted buffer for n data bytes: n + 16 rounded up to a whole block.
    static size_t BufferLength(size_t dataLength) { return (dataLength + 16 + 15) / 16 * 16; }

private:
    bool CheckReady();

    std::string m_error;
    std::vector<uint8_t> m_key;
    bool m_hasKey = false;
    std::vector<uint8_t> m_output;
    bool m_hasOutput = false;
};
