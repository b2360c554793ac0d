#include "JetFileWriter.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace vttest {
namespace {

using Bytes = std::vector<uint8_t>;

// What differs between the two versions of the format.
struct Format {
    bool jet4;
    size_t pageSize;    // 4096 or 2048
    size_t rowCountAt;  // where a data page counts its rows; the row offsets follow
    size_t mapSize;     // a table's usage map row
    size_t columnsAt;   // where a table definition lists its columns
    size_t columnEntry; // bytes per column
};

const Format kJet4{true, 4096, 12, 64, 63, 25};
const Format kJet3{false, 2048, 8, 128, 43, 18};

// Flags of a row's offset in its page.
constexpr uint16_t kDeletedRow = 0x8000;           // also set on a moved row where it lives now
constexpr uint16_t kMovedRow = 0x4000;             // the row's place holds a pointer to where it lives
constexpr uint32_t kInlineLongValue = 0x80000000u; // a memo's length carries where it is kept
constexpr uint32_t kSingleRowLongValue = 0x40000000u;
constexpr size_t kInlineLimit = 64;
constexpr uint32_t kLongValuePages = 0x4C41564C; // "LVAL" in place of the owner of a data page

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

void AppendLittleEndian(Bytes& b, uint64_t v, size_t size) {
    for (size_t i = 0; i < size; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes EncodeText(const Format& f, const std::string& utf8, bool compressed = false) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    Bytes out;
    if (!f.jet4) {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // Code page 1252 agrees with Latin-1 outside 0x80 to 0x9F.
            if (u == 0x20AC)
                out.push_back(0x80);
            else if (u > 0xFF || (u >= 0x80 && u < 0xA0))
                throw std::invalid_argument("a Jet 3 text takes Latin-1 letters and the euro sign only");
            else
                out.push_back(static_cast<uint8_t>(u));
        }
        return out;
    }
    for (QChar c : text)
        AppendLittleEndian(out, c.unicode(), 2);
    // The compressed form keeps one byte for a character below 256; a zero byte switches to two
    // bytes a character and back. A character whose low byte is zero cannot be written so, and a
    // text is kept compressed only when that makes it shorter.
    bool compressible = compressed;
    for (QChar c : text)
        compressible = compressible && (c.unicode() & 0xFF) != 0;
    if (!compressible)
        return out;
    Bytes shorter = {0xFF, 0xFE};
    bool oneByte = true;
    for (QChar c : text) {
        const bool small = c.unicode() < 0x100;
        if (small != oneByte) {
            shorter.push_back(0);
            oneByte = small;
        }
        AppendLittleEndian(shorter, c.unicode(), small ? 1 : 2);
    }
    return shorter.size() < out.size() ? shorter : out;
}

bool IsFixed(int type) {
    return type >= static_cast<int>(JetType::Boolean) && type <= static_cast<int>(JetType::DateTime);
}

size_t FixedSize(int type) {
    switch (static_cast<JetType>(type)) {
    case JetType::Byte:
        return 1;
    case JetType::Integer:
        return 2;
    case JetType::Long:
    case JetType::Single:
        return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime:
        return 8;
    default:
        return 0; // yes/no lives in the null mask
    }
}

void AppendFixed(Bytes& b, int type, const CSourceValue& v) {
    const size_t size = FixedSize(type);
    if (v.null) {
        b.insert(b.end(), size, 0);
        return;
    }
    switch (static_cast<JetType>(type)) {
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        AppendLittleEndian(b, static_cast<uint64_t>(v.integer), size);
        break;
    case JetType::Currency:
        AppendLittleEndian(b, static_cast<uint64_t>(v.money), 8);
        break;
    case JetType::Single: {
        const float single = static_cast<float>(v.real);
        uint32_t bits;
        std::memcpy(&bits, &single, 4);
        AppendLittleEndian(b, bits, 4);
        break;
    }
    case JetType::Double:
    case JetType::DateTime: {
        const double value = static_cast<JetType>(type) == JetType::Double ? v.real : v.date.Days();
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        AppendLittleEndian(b, bits, 8);
        break;
    }
    default:
        break;
    }
}

class DataPages;
uint32_t AddLongValue(const Format& f, DataPages& longValues, const Bytes& data, uint32_t& flags);

Bytes EncodeVariable(const Format& f, const JetTable& t, int type, const CSourceValue& v,
                     DataPages& longValues) {
    switch (static_cast<JetType>(type)) {
    case JetType::Text:
        return EncodeText(f, v.text, t.compressedTexts);
    case JetType::Memo:
    case JetType::OLE: {
        // A 12-byte header: the length with the kind of storage, the first part's row, a stamp.
        const Bytes data = static_cast<JetType>(type) == JetType::Memo
                               ? EncodeText(f, v.text, t.compressedTexts)
                               : Bytes(v.bytes);
        Bytes out;
        if (data.size() <= kInlineLimit) {
            AppendLittleEndian(out, kInlineLongValue | static_cast<uint32_t>(data.size()), 4);
            out.insert(out.end(), 8, 0);
            out.insert(out.end(), data.begin(), data.end());
        } else {
            uint32_t flags = 0;
            const uint32_t first = AddLongValue(f, longValues, data, flags);
            AppendLittleEndian(out, flags | static_cast<uint32_t>(data.size()), 4);
            AppendLittleEndian(out, first, 4);
            out.insert(out.end(), 4, 0);
        }
        return out;
    }
    default:
        throw std::invalid_argument("the writer has no stored form for this column type");
    }
}

// num_cols, the fixed columns, the variable ones, then backwards from the row's end: the null
// mask, the count of variable columns, their offsets and the end of the data.
Bytes EncodeRow(const Format& f, const JetTable& t, const JetRow& row, DataPages& longValues) {
    if (row.values.size() != t.columns.size())
        throw std::invalid_argument("a row of " + t.name + " has the wrong number of values");
    const size_t count = t.columns.size();
    const size_t offsetSize = f.jet4 ? 2 : 1;
    Bytes b;
    AppendLittleEndian(b, count, offsetSize);
    Bytes mask((count + 7) / 8, 0);
    for (size_t i = 0; i < count; ++i) {
        const int type = t.columns[i].type;
        const CSourceValue& v = row.values[i];
        const bool set = type == static_cast<int>(JetType::Boolean) ? !v.null && v.integer != 0 : !v.null;
        if (set)
            mask[i / 8] |= static_cast<uint8_t>(1 << (i % 8));
        if (IsFixed(type))
            AppendFixed(b, type, v);
    }
    std::vector<size_t> offsets;
    for (size_t i = 0; i < count; ++i) {
        const int type = t.columns[i].type;
        if (IsFixed(type))
            continue;
        offsets.push_back(b.size());
        if (!row.values[i].null) {
            const Bytes data = EncodeVariable(f, t, type, row.values[i], longValues);
            b.insert(b.end(), data.begin(), data.end());
        }
    }
    if (!offsets.empty()) {
        const size_t eod = b.size(); // the end of the data, kept as one more offset
        offsets.push_back(eod);
        // Jet 3 keeps one byte an offset: a row of more than 256 bytes lists, for every 256 bytes
        // of its length, the first offset at or past that point; 0xFF when only the row's tail
        // lies past the last such point.
        std::vector<uint8_t> jumps;
        if (!f.jet4) {
            const size_t base = eod + offsets.size() + 1 + mask.size();
            size_t count = 0;
            while ((base + count - 1) / 256 != count)
                count = (base + count - 1) / 256;
            for (size_t k = 1; k <= count; ++k) {
                size_t first = 0;
                while (first < offsets.size() && offsets[first] < 256 * k)
                    ++first;
                if (first == offsets.size() && k != count)
                    throw std::invalid_argument("a row of " + t.name +
                                                " has too long a tail for its jump table");
                jumps.push_back(first == offsets.size() ? 0xFF : static_cast<uint8_t>(first));
            }
        }
        for (size_t i = offsets.size(); i-- > 0;)
            AppendLittleEndian(b, offsets[i] & (f.jet4 ? 0xFFFF : 0xFF), offsetSize);
        for (size_t k = jumps.size(); k-- > 0;)
            b.push_back(jumps[k]);
        AppendLittleEndian(b, offsets.size() - 1, offsetSize);
    }
    b.insert(b.end(), mask.begin(), mask.end());
    return b;
}

// Rows go into data pages from the end of the page towards its header.
class DataPages {
public:
    DataPages(const Format& f, std::vector<Bytes>& pages, uint32_t owner)
        : m_f(f), m_pages(pages), m_owner(owner) {}

    // Starts in a page already reserved (the file's first map page) instead of a new one.
    void UseReservedPage(uint32_t page) { Start(page); }

    // The row's pointer: page number times 256 plus its number in the page.
    uint32_t Add(const Bytes& row, uint16_t flags = 0) {
        if (!m_current || HeaderEnd(m_rows + 1) + row.size() > m_free)
            NewPage();
        Bytes& p = m_pages[m_page];
        m_free -= row.size();
        std::memcpy(p.data() + m_free, row.data(), row.size());
        Put16(p, m_f.rowCountAt + 2 + 2 * m_rows, static_cast<uint32_t>(m_free) | flags);
        ++m_rows;
        Put16(p, m_f.rowCountAt, static_cast<uint32_t>(m_rows));
        Put16(p, 2, static_cast<uint32_t>(m_free - HeaderEnd(m_rows)));
        return (m_page << 8) | static_cast<uint32_t>(m_rows - 1);
    }

    void NewPage() { Start(static_cast<uint32_t>(m_pages.size())); }

    // Overwrites the start of a row already added.
    void Patch(uint32_t pointer, const Bytes& bytes) {
        Bytes& p = m_pages[pointer >> 8];
        const size_t at = (p[m_f.rowCountAt + 2 + 2 * (pointer & 0xFF)] |
                           (p[m_f.rowCountAt + 3 + 2 * (pointer & 0xFF)] << 8)) &
                          0x1FFF;
        std::memcpy(p.data() + at, bytes.data(), bytes.size());
    }

    const std::vector<uint32_t>& Used() const { return m_used; }

    // On long value pages: the places of each value's parts, first to last.
    std::vector<std::vector<uint32_t>> values;

private:
    size_t HeaderEnd(size_t rows) const { return m_f.rowCountAt + 2 + 2 * rows; }

    void Start(uint32_t page) {
        if (page == m_pages.size())
            m_pages.emplace_back();
        Bytes& p = m_pages[page];
        p.assign(m_f.pageSize, 0);
        p[0] = 0x01; // a data page
        p[1] = 0x01;
        Put32(p, 4, m_owner);
        m_page = page;
        m_rows = 0;
        m_free = m_f.pageSize;
        m_current = true;
        m_used.push_back(page);
    }

    const Format& m_f;
    std::vector<Bytes>& m_pages;
    uint32_t m_owner;
    uint32_t m_page = 0;
    size_t m_rows = 0;
    size_t m_free = 0;
    bool m_current = false;
    std::vector<uint32_t> m_used;
};

// A value that fits one row of a long value page takes one; a longer one is cut into parts of a
// page each, every part beginning with the row of the next (0 after the last).
uint32_t AddLongValue(const Format& f, DataPages& longValues, const Bytes& data, uint32_t& flags) {
    const size_t room = f.pageSize - (f.rowCountAt + 2 + 2);
    if (data.size() <= room) {
        flags = kSingleRowLongValue;
        longValues.values.push_back({longValues.Add(data)});
        return longValues.values.back().front();
    }
    flags = 0;
    const size_t part = room - 4;
    uint32_t next = 0;
    std::vector<uint32_t> parts;
    for (size_t end = data.size(); end > 0;) {
        const size_t begin = end > part ? ((end - 1) / part) * part : 0;
        Bytes row;
        AppendLittleEndian(row, next, 4);
        row.insert(row.end(), data.begin() + static_cast<std::ptrdiff_t>(begin),
                   data.begin() + static_cast<std::ptrdiff_t>(end));
        next = longValues.Add(row);
        parts.insert(parts.begin(), next);
        end = begin;
    }
    longValues.values.push_back(std::move(parts));
    return next;
}

// A usage map of the first kind: its first page is 0, then one bit per page.
Bytes UsageMap(const Format& f, const std::vector<uint32_t>& pages) {
    Bytes map(f.mapSize, 0);
    for (uint32_t page : pages) {
        if (5 + page / 8 >= map.size())
            throw std::invalid_argument("the file is too large for a usage map of the first kind");
        map[5 + page / 8] |= static_cast<uint8_t>(1 << (page % 8));
    }
    return map;
}

// A usage map of the second kind: the pages that hold its bits, each after a 4-byte header.
Bytes UsageMapOnPages(const Format& f, std::vector<Bytes>& pages, const std::vector<uint32_t>& used) {
    const size_t bitsPerPage = (f.pageSize - 4) * 8;
    Bytes map(f.mapSize, 0);
    map[0] = 0x01;
    for (uint32_t page : used) {
        const size_t slot = 1 + 4 * (page / bitsPerPage);
        if (slot + 4 > map.size())
            throw std::invalid_argument("the file is too large for its usage map");
        uint32_t holder = static_cast<uint32_t>(map[slot] | (map[slot + 1] << 8) | (map[slot + 2] << 16) |
                                                (static_cast<uint32_t>(map[slot + 3]) << 24));
        if (!holder) {
            holder = static_cast<uint32_t>(pages.size());
            Bytes p(f.pageSize, 0);
            p[0] = 0x05;
            p[1] = 0x01;
            pages.push_back(std::move(p));
            Put32(map, slot, holder);
        }
        const size_t bit = page % bitsPerPage;
        pages[holder][4 + bit / 8] |= static_cast<uint8_t>(1 << (bit % 8));
    }
    return map;
}

Bytes TableDefinition(const Format& f, const JetTable& t, bool system, uint32_t rows, uint32_t usedMap,
                      uint32_t freeMap) {
    Bytes p(f.pageSize, 0);
    p[0] = 0x02;
    p[1] = 0x01;
    size_t varColumns = 0;
    for (const CSourceColumn& c : t.columns)
        varColumns += IsFixed(c.type) ? 0 : 1;
    const size_t count = t.columns.size();
    // The block after the page header: rows, column counts, index counts, the two usage maps.
    const size_t rowsAt = f.jet4 ? 16 : 12;
    const size_t typeAt = f.jet4 ? 40 : 20;
    Put32(p, rowsAt, rows);
    p[typeAt] = system ? 0x53 : 0x4E;
    Put16(p, typeAt + 1, static_cast<uint32_t>(count));
    Put16(p, typeAt + 3, static_cast<uint32_t>(varColumns));
    Put16(p, typeAt + 5, static_cast<uint32_t>(count));
    Put32(p, typeAt + 15, usedMap);
    Put32(p, typeAt + 19, freeMap);
    if (!f.jet4) {
        p[2] = 'V';
        p[3] = 'C';
    }
    size_t at = f.columnsAt;
    size_t fixedOffset = 0, varIndex = 0;
    for (size_t i = 0; i < count; ++i) {
        const int type = t.columns[i].type;
        const bool fixed = IsFixed(type);
        const bool text = type == static_cast<int>(JetType::Text) || type == static_cast<int>(JetType::Memo);
        const size_t length = fixed                                     ? FixedSize(type)
                              : type == static_cast<int>(JetType::Text) ? (f.jet4 ? 510 : 255)
                                                                        : 0;
        if (at + f.columnEntry > p.size())
            throw std::invalid_argument("the definition of " + t.name + " does not fit one page");
        p[at] = static_cast<uint8_t>(type);
        const size_t numberAt = f.jet4 ? 5 : 1;
        Put16(p, at + numberAt, static_cast<uint32_t>(i));                        // column number
        Put16(p, at + numberAt + 2, static_cast<uint32_t>(fixed ? 0 : varIndex)); // place among variable ones
        Put16(p, at + numberAt + 4, static_cast<uint32_t>(i));                    // column id
        if (text) {
            if (f.jet4)
                Put16(p, at + 11, 0x409); // general sort order
            else {
                Put16(p, at + 9, 0x409);
                Put16(p, at + 11, 1252); // code page
            }
        }
        p[at + (f.jet4 ? 15 : 13)] = static_cast<uint8_t>((fixed ? 0x01 : 0x00) | 0x02);
        if (f.jet4 && text && t.compressedTexts)
            p[at + 16] = 0x01; // texts in the compressed form
        Put16(p, at + (f.jet4 ? 21 : 14), static_cast<uint32_t>(fixed ? fixedOffset : 0));
        Put16(p, at + (f.jet4 ? 23 : 16), static_cast<uint32_t>(length));
        if (fixed)
            fixedOffset += FixedSize(type);
        else
            ++varIndex;
        at += f.columnEntry;
    }
    for (const CSourceColumn& c : t.columns) {
        const Bytes name = EncodeText(f, c.name);
        if (at + 2 + name.size() + 2 > p.size())
            throw std::invalid_argument("the definition of " + t.name + " does not fit one page");
        if (f.jet4) {
            Put16(p, at, static_cast<uint32_t>(name.size()));
            at += 2;
        } else {
            p[at++] = static_cast<uint8_t>(name.size());
        }
        std::memcpy(p.data() + at, name.data(), name.size());
        at += name.size();
    }
    Put16(p, at, 0xFFFF); // no usage maps of single columns
    at += 2;
    Put32(p, 8, static_cast<uint32_t>(at - 8));
    if (f.jet4)
        Put16(p, 2, static_cast<uint32_t>(f.pageSize - at - 8));
    return p;
}

// The header page hides its fields from offset 0x18 under RC4 with a key every file shares.
void HideHeader(Bytes& page, size_t length) {
    const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        page[0x18 + n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

Bytes HeaderPage(const Format& f) {
    Bytes p(f.pageSize, 0);
    p[1] = 0x01;
    std::memcpy(p.data() + 4, "Standard Jet DB", 15);
    p[0x14] = f.jet4 ? 1 : 0;
    Put16(p, 0x3C, 1252); // the code page of texts
    HideHeader(p, f.jet4 ? 128 : 126);
    return p;
}

CSourceValue Long(int64_t v) {
    return JetValue(&CSourceValue::integer, v);
}

CSourceValue Text(const std::string& v) {
    return JetValue(&CSourceValue::text, v);
}

} // namespace

JetFileLayout WriteJetFile(const std::string& path, JetVersion version, const std::vector<JetTable>& tables) {
    const Format& f = version == JetVersion::Jet4 ? kJet4 : kJet3;
    // Page 0 the header, page 1 the usage maps, page 2 the catalog's definition (always there),
    // then every table's definition.
    std::vector<Bytes> pages(3 + tables.size());
    pages[0] = HeaderPage(f);
    constexpr uint32_t kCatalogPage = 2;

    JetFileLayout layout;
    layout.pageSize = f.pageSize;
    struct Placed {
        const JetTable* table;
        uint32_t definition;
        uint32_t rows;
        std::vector<uint32_t> dataPages;
    };
    std::vector<Placed> placed;
    auto place = [&](const JetTable& t, uint32_t definition) {
        DataPages longValues(f, pages, kLongValuePages);
        DataPages data(f, pages, definition);
        uint32_t live = 0;
        std::vector<std::pair<uint32_t, const JetRow*>> moved; // the pointer's place, the row
        for (const JetRow& row : t.rows) {
            if (row.moved)
                moved.emplace_back(data.Add(Bytes(4, 0), kMovedRow), &row);
            else
                data.Add(EncodeRow(f, t, row, longValues), row.deleted ? kDeletedRow : 0);
            live += row.deleted ? 0 : 1;
        }
        if (!moved.empty())
            data.NewPage();
        for (const auto& [place, row] : moved) {
            Bytes pointer;
            AppendLittleEndian(pointer, data.Add(EncodeRow(f, t, *row, longValues), kDeletedRow), 4);
            data.Patch(place, pointer);
        }
        placed.push_back({&t, definition, live, data.Used()});
        layout.longValues[t.name] = longValues.values;
    };

    // The catalog names every table by the page of its definition.
    JetTable catalog{"MSysObjects",
                     {{"Id", static_cast<int>(JetType::Long)},
                      {"ParentId", static_cast<int>(JetType::Long)},
                      {"Name", static_cast<int>(JetType::Text)},
                      {"Type", static_cast<int>(JetType::Integer)},
                      {"Flags", static_cast<int>(JetType::Long)},
                      {"LvProp", static_cast<int>(JetType::OLE)}},
                     {}};
    constexpr int64_t kTablesFolder = 0x0F000001;
    catalog.rows.push_back({{Long(kCatalogPage), Long(kTablesFolder), Text("MSysObjects"), Long(1),
                             Long(static_cast<int32_t>(0x80000002u)), CSourceValue{}}});
    for (size_t i = 0; i < tables.size(); ++i)
        catalog.rows.push_back({{Long(static_cast<int64_t>(3 + i)), Long(kTablesFolder), Text(tables[i].name),
                                 Long(1), Long(0), CSourceValue{}}});
    place(catalog, kCatalogPage);
    for (size_t i = 0; i < tables.size(); ++i)
        place(tables[i], static_cast<uint32_t>(3 + i));

    // The usage maps, one a table and one shared empty map of pages with free room.
    DataPages maps(f, pages, 0);
    maps.UseReservedPage(1);
    const uint32_t freeMap = maps.Add(UsageMap(f, {}));
    for (const Placed& p : placed) {
        const uint32_t usedMap =
            maps.Add(p.table->mapOnPages ? UsageMapOnPages(f, pages, p.dataPages) : UsageMap(f, p.dataPages));
        pages[p.definition] =
            TableDefinition(f, *p.table, p.definition == kCatalogPage, p.rows, usedMap, freeMap);
        layout.dataPages[p.table->name] = p.dataPages;
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const Bytes& page : pages)
        out.write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
    return layout;
}

namespace {

// Hands one page of the file to `change` and writes it back.
void ChangePage(const std::string& path, JetVersion version, uint32_t page,
                const std::function<void(const Format&, Bytes&)>& change) {
    const Format& f = version == JetVersion::Jet4 ? kJet4 : kJet3;
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    Bytes bytes(f.pageSize);
    file.seekg(static_cast<std::streamoff>(page * f.pageSize));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read page " + std::to_string(page) + " of " + path);
    change(f, bytes);
    file.seekp(static_cast<std::streamoff>(page * f.pageSize));
    if (!file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size())) ||
        !file.flush())
        throw std::runtime_error("cannot write page " + std::to_string(page) + " of " + path);
}

} // namespace

void ZeroJetPage(const std::string& path, JetVersion version, uint32_t page) {
    ChangePage(path, version, page, [](const Format&, Bytes& p) { std::fill(p.begin(), p.end(), 0); });
}

void SetJetRowCount(const std::string& path, JetVersion version, uint32_t page, uint32_t rows) {
    ChangePage(path, version, page, [rows](const Format& f, Bytes& p) { Put16(p, f.rowCountAt, rows); });
}

void LinkLongValuePart(const std::string& path, JetVersion version, uint32_t part, uint32_t next,
                       bool empty) {
    ChangePage(path, version, part >> 8, [&](const Format& f, Bytes& p) {
        const size_t entry = f.rowCountAt + 2 + 2 * (part & 0xFF);
        const uint32_t place = p[entry] | (p[entry + 1] << 8);
        size_t start = place & 0x1FFF;
        if (empty) {
            // The row now begins four bytes before its end: where the row before it in the page begins.
            const size_t end =
                (part & 0xFF) == 0 ? f.pageSize : ((p[entry - 2] | (p[entry - 1] << 8)) & 0x1FFF);
            start = end - 4;
            Put16(p, entry, static_cast<uint32_t>(start) | (place & ~0x1FFFu));
        }
        Put32(p, start, next);
    });
}

} // namespace vttest
