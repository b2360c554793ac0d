/*
 * Turns a set of typed elements into one byte message and back. The setters build elements and
 * pass them through Set to InsertElement, which keeps the list sorted by identifier so that the
 * getters can search it through Find. Encode lays header and elements into m_WireData and fills in
 * the digest last; Decode starts from m_WireData, tests the digest and then reads the fields back
 * into the same list. The two must stay mirror images: a new element type needs a case in
 * WireSize, Encode and Decode alike.
 */
#include "backup/KeplorDataPackage.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "backup/MiniEncryption.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"

namespace {

// The key the service was built with, unless the machine's settings name another.
constexpr const char* kDefaultDigestKey = "HerdBackupDigestKey";

struct BufferException {};

// Reads big-endian fields from the wire data, never past its end.
class Reader {
public:
    // Holds a reference: the vector must outlive the reader and not change while pointers from
    // Take are in use. Decode leaves m_WireData alone while it reads.
    Reader(const std::vector<uint8_t>& data) : m_data(data) {}
    size_t Remaining() const { return m_data.size() - m_pos; }
    const uint8_t* Take(size_t n) {
        // m_pos stays within the size, so Remaining cannot wrap; testing m_pos + n instead could
        // overflow with a huge n.
        if (Remaining() < n)
            throw BufferException{};
        const uint8_t* p = m_data.data() + m_pos;
        m_pos += n;
        return p;
    }
    // Builds the value from the highest byte down: 00 00 01 2C gives 300. Up to 8 bytes fit; the
    // sign comes back through the caller's cast.
    uint64_t Number(size_t bytes) {
        const uint8_t* p = Take(bytes);
        uint64_t v = 0;
        for (size_t i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }

private:
    const std::vector<uint8_t>& m_data;
    size_t m_pos = 0;
};

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}
    // Writes the low bytes of v, highest first: 300 in two bytes is 01 2C. Higher bits are
    // dropped, so Encode first casts a signed number to the unsigned type of the field's width.
    void Number(uint64_t v, size_t bytes) {
        for (size_t i = bytes; i > 0; --i)
            m_out.push_back(static_cast<uint8_t>(v >> (8 * (i - 1))));
    }
    void Bytes(const uint8_t* p, size_t n) { m_out.insert(m_out.end(), p, p + n); }

private:
    std::vector<uint8_t>& m_out;
};

// A text on the wire: its 8-bit Windows form, as older copies of the program sent it, when that form
// keeps every character; otherwise UTF-8, so that no letter becomes "?".
std::string WireText(const std::string& text) {
    return platform::FitsWindows1252(text) ? platform::ToWindows1252(text) : text;
}

// A received text: UTF-8 only when it holds a character that the 8-bit Windows form lacks (a text
// WireText sent as UTF-8); anything else is that 8-bit form.
std::string TextFromWire(std::string_view bytes) {
    // Being valid UTF-8 does not decide alone. The bytes C3 A9 are valid UTF-8 for é, but WireText
    // would have sent é as the single byte E9, so they are read as two Windows characters.
    if (platform::IsValidUtf8(bytes) && !platform::FitsWindows1252(bytes))
        return std::string(bytes);
    return platform::FromWindows1252(bytes);
}

// The six calendar fields of a date/time, or none when it has none.
std::optional<std::array<int, 6>> Fields(const platform::DateTime& dt) {
    if (!dt.IsValid() || dt.GetYear() < 0)
        return std::nullopt;
    return std::array<int, 6>{dt.GetYear(), dt.GetMonth(),  dt.GetDay(),
                              dt.GetHour(), dt.GetMinute(), dt.GetSecond()};
}

// Bytes an element takes on the wire: 4 for the identifier, 1 for the type, then the value. Texts
// and binaries add a 4-byte length, so a text of three ASCII letters takes 12. Zero marks an
// unknown type, among them 999, the type of a fresh element.
size_t WireSize(const CKeplorDataPackage::CElement& e) {
    switch (e.m_nType) {
    case CKeplorDataPackage::typeShort:
        return 7;
    case CKeplorDataPackage::typeLong:
        return 9;
    case CKeplorDataPackage::typeInt64:
        return 13;
    case CKeplorDataPackage::typeString:
        return 9 + WireText(e.m_strValue).size();
    case CKeplorDataPackage::typeBinary:
        return 9 + e.m_Binary.size();
    case CKeplorDataPackage::typeBool:
        return 6;
    case CKeplorDataPackage::typeDateTime:
        return 17;
    default:
        return 0;
    }
}

} // namespace

std::string CElementException::GetErrorMessage() const {
    return "Element ID " + std::to_string(m_nID) + ": " + m_strMessage;
}

CKeplorDataPackage::CKeplorDataPackage(int32_t clientID) : m_nClientID(clientID) {
    m_Serial.resize(16);
    CMiniEncryption::GetRandomBytes(m_Serial.data(), m_Serial.size());
}

CKeplorDataPackage::CKeplorDataPackage() = default;

// An empty setting counts as none. Both sides need the same key: a message encoded under one fails
// the digest test under another.
std::string CKeplorDataPackage::DigestKey() {
    std::string key = platform::Profile::GetMachineString("Backup", "DigestKey", kDefaultDigestKey);
    return key.empty() ? kDefaultDigestKey : key;
}

// Encode and Decode pass the message from byte 16 on, since the first 16 bytes hold the digest
// itself.
std::array<uint8_t, 16> CKeplorDataPackage::ComputeDigest(const uint8_t* data, size_t length) {
    const std::string key = DigestKey();
    std::vector<uint8_t> input;
    input.reserve(length + key.size());
    input.insert(input.end(), data, data + length);
    input.insert(input.end(), key.begin(), key.end());
    return ComputeMd5(input.data(), input.size());
}

// upper_bound finds the first larger identifier: a 5 put into 1, 5, 5, 9 lands before the 9.
// Elements that arrive unsorted thus still end up in ascending order, which the search in Find
// depends on. The element must not be null.
void CKeplorDataPackage::InsertElement(std::unique_ptr<CElement> element) {
    auto at = std::upper_bound(m_Elements.begin(), m_Elements.end(), element->m_nID,
                               [](int32_t id, const std::unique_ptr<CElement>& e) { return id < e->m_nID; });
    m_Elements.insert(at, std::move(element));
}

// Gives an identifier a single value: elements that carry it are removed first, whatever their
// type, so a number set where a text stood replaces the text.
void CKeplorDataPackage::Set(std::unique_ptr<CElement> element) {
    const int32_t id = element->m_nID;
    m_Elements.erase(std::remove_if(m_Elements.begin(), m_Elements.end(),
                                    [id](const std::unique_ptr<CElement>& e) { return e->m_nID == id; }),
                     m_Elements.end());
    InsertElement(std::move(element));
}

void CKeplorDataPackage::SetShort(int32_t id, int16_t value) {
    auto e = std::make_unique<CElement>();
    e->m_nID = id;
    e->m_nType = typeShort;
    e->m_sValue = value;
    Set(std::move(e));
}

void CKeplorDataPackage::SetLong(int32_t id, int32_t value) {
    auto e = std::make_unique<CElement>();
    e->m_nID = id;
    e->m_nType = typeLong;
    e->m_lValue = value;
    Set(std::move(e));
}

void CKeplorDataPackage::SetString(int32_t id, const std::string& value) {
    auto e = std::make_unique<CElement>();
    e->m_nID = id;
    e->m_nType = typeString;
    e->m_strValue = value;
    Set(std::move(e));
}

void CKeplorDataPackage::SetBinary(int32_t id, const uint8_t* data, size_t length) {
    auto e = std::make_unique<CElement>();
    e->m_nID = id;
    e->m_nType = typeBinary;
    if (length > 0)
        e->m_Binary.assign(data, data + length);
    Set(std::move(e));
}

void CKeplorDataPackage::SetDateTime(int32_t id, const platform::DateTime& value) {
    auto e = std::make_unique<CElement>();
    e->m_nID = id;
    e->m_nType = typeDateTime;
    e->m_dtValue = value;
    Set(std::move(e));
}

// lower_bound stops at the first element not below the identifier, so among duplicates the one
// inserted first is found. A missing element and one of another type both throw. Nothing is
// converted: a short cannot be read through GetLong.
const CKeplorDataPackage::CElement& CKeplorDataPackage::Find(int32_t id, int32_t type,
                                                             const char* wrongType) const {
    auto at =
        std::lower_bound(m_Elements.begin(), m_Elements.end(), id,
                         [](const std::unique_ptr<CElement>& e, int32_t value) { return e->m_nID < value; });
    if (at == m_Elements.end() || (*at)->m_nID != id)
        throw CElementException(id, "Element not found");
    if ((*at)->m_nType != type)
        throw CElementException(id, wrongType);
    return **at;
}

int16_t CKeplorDataPackage::GetShort(int32_t id) const {
    return Find(id, typeShort, "Element not a short integer").m_sValue;
}
int32_t CKeplorDataPackage::GetLong(int32_t id) const {
    return Find(id, typeLong, "Element not a long integer").m_lValue;
}
int64_t CKeplorDataPackage::GetInt64(int32_t id) const {
    return Find(id, typeInt64, "Element not a 64-bit integer").m_llValue;
}
std::string CKeplorDataPackage::GetString(int32_t id) const {
    return Find(id, typeString, "Element not a string").m_strValue;
}
std::vector<uint8_t> CKeplorDataPackage::GetBinary(int32_t id) const {
    return Find(id, typeBinary, "Element not binary").m_Binary;
}
platform::DateTime CKeplorDataPackage::GetDateTime(int32_t id) const {
    return Find(id, typeDateTime, "Element not a date/time").m_dtValue;
}

void CKeplorDataPackage::RemoveAllElements() {
    m_Elements.clear();
    m_Serial.clear();
}

// Builds the message in a local buffer and moves it over at the end, so a failed Encode leaves the
// former m_WireData in place.
bool CKeplorDataPackage::Encode() {
    if (!m_Serial.empty() && m_Serial.size() != 16) {
        m_strError = "Serialization number length must be either 0 or 16";
        return false;
    }
    // Adding up the sizes first lets the buffer be allocated once and finds unknown types before
    // anything is written. A short and a long give 48 + 7 + 9 = 64.
    size_t total = kHeaderSize;
    for (const auto& e : m_Elements) {
        const size_t size = WireSize(*e);
        if (size == 0) {
            m_strError = "Unknown data type (Element ID = " + std::to_string(e->m_nID) +
                         ", Type = " + std::to_string(e->m_nType) + ")";
            return false;
        }
        total += size;
    }
    std::vector<uint8_t> wire;
    wire.reserve(total);
    Writer w(wire);
    // Room for the digest, which has to wait for the rest. Behind it come 16 bytes of serial
    // number, 4 of client, 1 and 1 of version, 2 of header word, 4 zeros and 4 of element count:
    // 48 in all.
    wire.resize(16, 0);
    if (m_Serial.empty())
        wire.resize(32, 0);
    else
        w.Bytes(m_Serial.data(), m_Serial.size());
    w.Number(static_cast<uint32_t>(m_nClientID), 4);
    w.Number(1, 1);
    w.Number(0, 1);
    w.Number(1, 2);
    w.Number(0, 4);
    w.Number(m_Elements.size(), 4);
    for (const auto& e : m_Elements) {
        w.Number(static_cast<uint32_t>(e->m_nID), 4);
        w.Number(static_cast<uint8_t>(e->m_nType), 1);
        switch (e->m_nType) {
        case typeShort:
            w.Number(static_cast<uint16_t>(e->m_sValue), 2);
            break;
        case typeLong:
            w.Number(static_cast<uint32_t>(e->m_lValue), 4);
            break;
        case typeInt64:
            w.Number(static_cast<uint64_t>(e->m_llValue), 8);
            break;
        case typeString: {
            const std::string bytes = WireText(e->m_strValue);
            w.Number(bytes.size(), 4);
            w.Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            break;
        }
        case typeBinary:
            w.Number(e->m_Binary.size(), 4);
            w.Bytes(e->m_Binary.data(), e->m_Binary.size());
            break;
        case typeBool:
            w.Number(e->m_bValue ? 1 : 0, 1);
            break;
        case typeDateTime: {
            const auto fields = Fields(e->m_dtValue);
            // A missing date goes out as six times 65535, which no real month or hour can be.
            for (size_t i = 0; i < 6; ++i)
                w.Number(fields ? static_cast<uint16_t>((*fields)[i]) : 65535, 2);
            break;
        }
        }
    }
    // The digest covers byte 16 to the end, serial number and client identifier included. It must
    // come last: a byte changed afterwards would make Decode answer 2.
    const auto digest = ComputeDigest(wire.data() + 16, wire.size() - 16);
    std::copy(digest.begin(), digest.end(), wire.begin());
    m_WireData = std::move(wire);
    return true;
}

// The digest is tested before a field is stored, so after 2 or 6 the header members keep their
// former values. After 4 the elements read before the break are still in the list, so the return
// code has to be looked at before the elements are used.
int CKeplorDataPackage::Decode() {
    m_Elements.clear();
    if (m_WireData.empty()) {
        m_strError = "There is no data to decode!";
        return 6;
    }
    if (m_WireData.size() < kHeaderSize) {
        m_strError = "Data appears to be corrupted";
        return 6;
    }
    const auto digest = ComputeDigest(m_WireData.data() + 16, m_WireData.size() - 16);
    if (!std::equal(digest.begin(), digest.end(), m_WireData.begin())) {
        m_strError = "CRC error -- Data may be corrupted";
        return 2;
    }
    Reader r(m_WireData);
    try {
        const uint8_t* d = r.Take(16);
        m_Digest.assign(d, d + 16);
        const uint8_t* s = r.Take(16);
        m_Serial.assign(s, s + 16);
        m_nClientID = static_cast<int32_t>(r.Number(4));
        m_nVersionMajor = static_cast<int32_t>(r.Number(1));
        m_nVersionMinor = static_cast<int32_t>(r.Number(1));
        m_nHeaderWord = static_cast<int32_t>(r.Number(2));
        r.Number(4);
        const uint64_t count = r.Number(4);
        // No room is made from the count. An element takes at least 5 bytes, so a count too high
        // for the data ends in BufferException.
        for (uint64_t i = 0; i < count; ++i) {
            auto e = std::make_unique<CElement>();
            e->m_nID = static_cast<int32_t>(r.Number(4));
            e->m_nType = static_cast<int32_t>(r.Number(1));
            switch (e->m_nType) {
            case typeShort:
                e->m_sValue = static_cast<int16_t>(r.Number(2));
                break;
            case typeLong:
                e->m_lValue = static_cast<int32_t>(r.Number(4));
                break;
            case typeInt64:
                e->m_llValue = static_cast<int64_t>(r.Number(8));
                break;
            case typeString:
            case typeBinary: {
                // The length is checked against what follows before anything is allocated.
                const uint64_t n = r.Number(4);
                const uint8_t* p = r.Take(static_cast<size_t>(n));
                if (e->m_nType == typeBinary) {
                    e->m_Binary.assign(p, p + n);
                } else {
                    // A text ends at its first zero byte, though the reader has passed all n
                    // bytes: A, B and a zero with length 3 give "AB", and the next element still
                    // starts at the right place.
                    const size_t end = static_cast<size_t>(std::find(p, p + n, 0) - p);
                    e->m_strValue = TextFromWire(std::string_view(reinterpret_cast<const char*>(p), end));
                }
                break;
            }
            case typeBool:
                e->m_bValue = r.Number(1) != 0;
                break;
            case typeDateTime: {
                std::array<int, 6> f{};
                for (int& v : f)
                    v = static_cast<int>(r.Number(2));
                platform::DateTime dt;
                // Six times 65535 arrives this way too: the fields must come back as they were sent.
                if (!dt.SetDateTime(f[0], f[1], f[2], f[3], f[4], f[5]) || Fields(dt) != f)
                    dt = platform::DateTime::Invalid();
                e->m_dtValue = dt;
                break;
            }
            default:
                return 4;
            }
            InsertElement(std::move(e));
        }
    } catch (const BufferException&) {
        m_strError = "Buffer does not contain enough data.";
        return 4;
    }
    return 1;
}
