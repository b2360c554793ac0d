#pragma once
// One binary message of the on-line backup service: a 48-byte header (keyed digest, serial number,
// client identifier, versions, element count) and typed elements in ascending order of identifier.
// Numbers travel big-endian; texts in the 8-bit Windows form the service speaks, or in UTF-8 when
// that form would lose a character.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"

class CElementException : public std::runtime_error {
public:
    CElementException(int32_t id, const std::string& message)
        : std::runtime_error(message), m_nID(id), m_strMessage(message) {}
    // "Element ID %d: %s"
    std::string GetErrorMessage() const;

    int32_t m_nID;
    std::string m_strMessage;
};

class CKeplorDataPackage {
public:
    enum ElementType : int32_t {
        typeShort = 1,
        typeLong,
        typeInt64,
        typeString,
        typeBinary,
        typeBool,
        typeDateTime
    };
    static constexpr size_t kHeaderSize = 48;

    struct CElement {
        int32_t m_nType = 999;
        int32_t m_nID = -1;
        std::string m_strValue;
        int32_t m_lValue = 0;
        int16_t m_sValue = 0;
        int64_t m_llValue = 0;
        std::vector<uint8_t> m_Binary;
        bool m_bValue = false;
        platform::DateTime m_dtValue;
    };

    // A request package: the client identifier and a fresh random serial number.
    explicit CKeplorDataPackage(int32_t clientID);
    // A reply package: nothing until its wire data is decoded.
    CKeplorDataPackage();

    void SetShort(int32_t id, int16_t value);
    void SetLong(int32_t id, int32_t value);
    void SetString(int32_t id, const std::string& value);
    void SetBinary(int32_t id, const uint8_t* data, size_t length);
    void SetDateTime(int32_t id, const platform::DateTime& value);

    int16_t GetShort(int32_t id) const;
    int32_t GetLong(int32_t id) const;
    int64_t GetInt64(int32_t id) const;
    std::string GetString(int32_t id) const;
    std::vector<uint8_t> GetBinary(int32_t id) const;
    platform::DateTime GetDateTime(int32_t id) const;

    // Inserted after any element of the same identifier (the decoder keeps duplicates).
    void InsertElement(std::unique_ptr<CElement> element);
    const std::vector<std::unique_ptr<CElement>>& Elements() const { return m_Elements; }

    // Drops the elements and the serial number.
    void RemoveAllElements();
    bool Encode();
    // 1 on success; 2 a digest mismatch; 4 a field past the end or an unknown type; 6 too short.
    int Decode();
    std::string GetErrorText() const { return m_strError; }

    // The keyed digest: MD5 of the bytes followed by the digest key shared with the service.
    static std::array<uint8_t, 16> ComputeDigest(const uint8_t* data, size_t length);
    // The digest key: the machine-wide setting Backup/DigestKey, or the key the service was built with.
    static std::string DigestKey();

    int32_t m_nClientID = 0;
    int32_t m_nVersionMajor = 1;
    int32_t m_nVersionMinor = 0;
    int32_t m_nHeaderWord = 1;
    std::vector<uint8_t> m_Serial;
    std::vector<uint8_t> m_Digest;
    std::vector<uint8_t> m_WireData;

private:
    const CElement& Find(int32_t id, int32_t type, const char* wrongType) const;
    void Set(std::unique_ptr<CElement> element);

    std::string m_strError;
    std::vector<std::unique_ptr<CElement>> m_Elements;
};
