#include "MdbSource.h"

// glib first: mdbtools.h would include it inside its extern "C" block, where glib's C++ parts fail.
#include <glib.h>
#include <mdbtools.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/core/FileAccess.h"

namespace {

// Text values are converted into buffers of this size: a text holds at most 255 characters, and
// the reader's texts are sized for memos of 65535, each at most 3 bytes in UTF-8.
constexpr size_t kTextBufferSize = 256 * 1024;
// Memo and long binary values of the old format may be up to 1 GB; herd files hold none of that
// size, so a longer stated length belongs to a damaged file.
constexpr size_t kLongValueLimit = 64 * 1024 * 1024;

// The flags of a row's place in its data page. A deleted row keeps its bytes; so does a row that
// moved to another page, where its new place is flagged as well, so that only its pointer leads
// to it.
constexpr unsigned kDeletedRow = 0x8000;
constexpr unsigned kMovedRow = 0x4000;
constexpr unsigned kRowOffset = 0x1FFF;

// How a memo or long binary value is kept, in the two top bits of its stated length: inside the
// row, in one row of a long value page, or else in a chain of parts, each row beginning with the
// place of the next (0 after the last).
constexpr uint32_t kInlineValue = 0x80000000u;
constexpr uint32_t kSingleRowValue = 0x40000000u;
constexpr uint32_t kValueLength = 0x3FFFFFFFu;

MdbHandle* Handle(void* p) {
    return static_cast<MdbHandle*>(p);
}

template <class T> T LittleEndian(const unsigned char* bytes) {
    static_assert(sizeof(T) <= 8);
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    T out;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&out, &bits, 8);
    } else if constexpr (sizeof(T) == 4) {
        const uint32_t narrow = static_cast<uint32_t>(bits);
        std::memcpy(&out, &narrow, 4);
    } else if constexpr (sizeof(T) == 2) {
        const uint16_t narrow = static_cast<uint16_t>(bits);
        std::memcpy(&out, &narrow, 2);
    } else {
        const uint8_t narrow = static_cast<uint8_t>(bits);
        std::memcpy(&out, &narrow, 1);
    }
    return out;
}

// A Single as the double of its shortest decimal form: 12.1 stays 12.1, not 12.100000381469727.
double SingleAsDouble(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, out);
    return out;
}

// Where row `row` of a page listing `rows` rows lies: its flags, its first byte and its length.
// False when it does not lie between the page's row table and the page's end, or has no bytes.
bool RowPlace(const unsigned char* page, size_t pageSize, size_t rowCountAt, unsigned rows, unsigned row,
              unsigned& flags, size_t& start, size_t& length) {
    if (row >= rows)
        return false;
    const size_t tableEnd = rowCountAt + 2 + 2 * static_cast<size_t>(rows);
    const unsigned entry = LittleEndian<uint16_t>(page + rowCountAt + 2 + 2 * static_cast<size_t>(row));
    // A row ends where the row before it in the table begins; the first one at the page's end.
    const size_t end =
        row == 0 ? pageSize
                 : LittleEndian<uint16_t>(page + rowCountAt + 2 * static_cast<size_t>(row)) & kRowOffset;
    flags = entry & ~kRowOffset;
    start = entry & kRowOffset;
    if (start < tableEnd || start >= end || end > pageSize)
        return false;
    length = end - start;
    return true;
}

std::string TakeText(char* text) {
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// Access files begin with a fixed header naming their engine.
bool LooksLikeAccessFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header))
        return false;
    return std::memcmp(header + 4, "Standard Jet DB", 15) == 0 ||
           std::memcmp(header + 4, "Standard ACE DB", 15) == 0;
}

} // namespace

CMdbSource::CMdbSource() = default;

CMdbSource::~CMdbSource() {
    Close();
}

bool CMdbSource::DecodeStoredValue(int type, const unsigned char* bytes, size_t length, CSourceValue& value) {
    auto need = [&](size_t n) { return bytes && length >= n; };
    value.null = false;
    switch (static_cast<JetType>(type)) {
    case JetType::Byte:
        if (!need(1))
            return false;
        value.integer = bytes[0];
        return true;
    case JetType::Integer:
        if (!need(2))
            return false;
        value.integer = LittleEndian<int16_t>(bytes);
        return true;
    case JetType::Long:
        if (!need(4))
            return false;
        value.integer = LittleEndian<int32_t>(bytes);
        return true;
    case JetType::Currency:
        if (!need(8))
            return false;
        value.money = LittleEndian<int64_t>(bytes);
        return true;
    case JetType::Single:
        if (!need(4))
            return false;
        value.real = SingleAsDouble(LittleEndian<float>(bytes));
        return true;
    case JetType::Double:
        if (!need(8))
            return false;
        value.real = LittleEndian<double>(bytes);
        return true;
    case JetType::DateTime:
        if (!need(8))
            return false;
        value.date = platform::DateTime(LittleEndian<double>(bytes));
        return true;
    case JetType::Binary:
        value.bytes.assign(bytes, bytes + (bytes ? length : 0));
        return true;
    default:
        return false;
    }
}

int CMdbSource::RowsOnPage(const unsigned char* page, size_t pageSize, size_t rowCountAt) {
    if (rowCountAt + 2 > pageSize)
        return -1;
    const size_t rows = LittleEndian<uint16_t>(page + rowCountAt);
    if (rowCountAt + 2 + 2 * rows > pageSize)
        return -1;
    return static_cast<int>(rows);
}

bool CMdbSource::Open(const std::string& path, std::string& error) {
    Close();
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = errno == ENOENT ? "The file does not exist." : std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "The file is not a regular file.";
        return false;
    }
    if (const int unreadable = platform::ReadError(path); unreadable != 0) {
        error = std::strerror(unreadable);
        return false;
    }
    // mdbtools takes any file for a database; one that is not would be misread, so it is refused here.
    if (!LooksLikeAccessFile(path)) {
        error = "The file is not a herd database of the old format.";
        return false;
    }
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) {
        error = "The file cannot be read as a herd database of the old format.";
        return false;
    }
    m_mdb = mdb;
    m_fileSize = static_cast<uint64_t>(status.st_size);
    mdb_set_bind_size(mdb, kTextBufferSize);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        Close();
        error = "The file cannot be read as a herd database of the old format.";
        return false;
    }
    return true;
}

bool CMdbSource::OpenTable(const std::string& table, std::vector<CSourceColumn>& columns,
                           std::string& error) {
    CloseTable();
    columns.clear();
    if (!m_mdb) {
        error = "The database is not open.";
        return false;
    }
    std::string name = table;
    m_table = mdb_read_table_by_name(Handle(m_mdb), name.data(), MDB_TABLE);
    if (!m_table) {
        error = "The table " + table + " does not exist.";
        return false;
    }
    // A row is taken apart into one field a column, at most MDB_MAX_COLS of them.
    if (!mdb_read_columns(m_table) || m_table->num_cols > MDB_MAX_COLS) {
        CloseTable();
        error = "The columns of table " + table + " cannot be read.";
        return false;
    }
    for (unsigned i = 0; i < m_table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
        columns.push_back({col->name, col->col_type});
    }
    m_tableName = table;
    m_columns = columns;
    m_nextPage = 0;
    m_onPage = false;
    m_awayFromPage = false;
    m_row = 0;
    m_rowNumber = 0;
    // A usage map that cannot be read is reported when the pages listed before it have been read.
    m_mapError.clear();
    ListDataPages(m_mapError);
    return true;
}

bool CMdbSource::ListDataPages(std::string& error) {
    m_pages.clear();
    MdbHandle* mdb = Handle(m_mdb);
    const size_t pageSize = static_cast<size_t>(mdb->fmt->pg_size);
    const uint64_t pagesInFile = m_fileSize / pageSize;
    const unsigned char* map = m_table->usage_map;
    const size_t mapSize = map ? m_table->map_sz : 0;
    const std::string unreadable = "The list of pages of table " + m_tableName + " cannot be read.";
    // Pages are listed in ascending order: past the end of the file, every further one is too.
    auto list = [&](uint64_t page) {
        if (page >= pagesInFile) {
            error = "Page " + std::to_string(page) + " of table " + m_tableName +
                    " lies beyond the end of the file.";
            return false;
        }
        m_pages.push_back(static_cast<uint32_t>(page));
        return true;
    };
    if (mapSize < 1) {
        error = unreadable;
        return false;
    }
    if (map[0] == 0) {
        // The first kind: the first page's number, then one bit a page.
        if (mapSize < 5) {
            error = unreadable;
            return false;
        }
        const uint64_t first = LittleEndian<uint32_t>(map + 1);
        for (size_t bit = 0; bit < (mapSize - 5) * 8; ++bit)
            if (map[5 + bit / 8] & (1u << (bit % 8)) && !list(first + bit))
                return false;
        return true;
    }
    if (map[0] != 1) {
        error = unreadable;
        return false;
    }
    // The second kind: the pages that hold the bits, each bit after a 4-byte header standing for one
    // page of its stretch of the file.
    const size_t bitsPerPage = (pageSize - 4) * 8;
    for (size_t slot = 0; 1 + 4 * slot + 4 <= mapSize; ++slot) {
        const uint32_t holder = LittleEndian<uint32_t>(map + 1 + 4 * slot);
        if (holder == 0)
            continue;
        if (holder >= pagesInFile || mdb_read_alt_pg(mdb, holder) != mdb->fmt->pg_size ||
            mdb->alt_pg_buf[0] != MDB_PAGE_MAP) {
            error = unreadable;
            return false;
        }
        for (size_t bit = 0; bit < bitsPerPage; ++bit)
            if (mdb->alt_pg_buf[4 + bit / 8] & (1u << (bit % 8)) && !list(slot * bitsPerPage + bit))
                return false;
    }
    return true;
}

bool CMdbSource::ReadTablePage(uint32_t page, std::string& error) {
    MdbHandle* mdb = Handle(m_mdb);
    const size_t pageSize = static_cast<size_t>(mdb->fmt->pg_size);
    const std::string which = "Page " + std::to_string(page) + " of table " + m_tableName;
    if ((static_cast<uint64_t>(page) + 1) * pageSize > m_fileSize) {
        error = which + " lies beyond the end of the file.";
        return false;
    }
    if (mdb_read_pg(mdb, page) != mdb->fmt->pg_size) {
        error = which + " cannot be read.";
        return false;
    }
    if (mdb->pg_buf[0] != MDB_PAGE_DATA ||
        static_cast<unsigned long>(LittleEndian<uint32_t>(mdb->pg_buf + 4)) != m_table->entry->table_pg) {
        error = which + " does not belong to the table.";
        return false;
    }
    const int rows = RowsOnPage(mdb->pg_buf, pageSize, mdb->fmt->row_count_offset);
    if (rows < 0) {
        error = which + " lists " +
                std::to_string(LittleEndian<uint16_t>(mdb->pg_buf + mdb->fmt->row_count_offset)) +
                " rows, more than a page can hold.";
        return false;
    }
    m_rowsOnPage = static_cast<unsigned>(rows);
    return true;
}

int CMdbSource::FindNextRow(std::string& error) {
    MdbHandle* mdb = Handle(m_mdb);
    const size_t pageSize = static_cast<size_t>(mdb->fmt->pg_size);
    const size_t rowsAt = mdb->fmt->row_count_offset;
    for (;;) {
        if (m_awayFromPage) {
            m_awayFromPage = false;
            if (!ReadTablePage(m_page, error))
                return -1;
        }
        // The rows are read page by page, in the order of the table's usage map. mdbtools' own row
        // fetch takes a deleted row for a live one and skips a moved one, so the flags are judged
        // here.
        if (!m_onPage || m_row >= m_rowsOnPage) {
            m_onPage = false;
            if (m_nextPage >= m_pages.size()) {
                if (m_mapError.empty())
                    return 0;
                error = std::exchange(m_mapError, std::string());
                return -1;
            }
            m_page = m_pages[m_nextPage++];
            if (!ReadTablePage(m_page, error))
                return -1;
            m_onPage = true;
            m_row = 0;
        }
        const unsigned row = m_row++;
        unsigned flags = 0;
        size_t start = 0, length = 0;
        // A row whose bytes cannot be made out is left out; the table goes on.
        if (!RowPlace(mdb->pg_buf, pageSize, rowsAt, m_rowsOnPage, row, flags, start, length) ||
            (flags & kDeletedRow))
            continue;
        if (flags & kMovedRow) {
            // The row's place holds the page and number of the row where it lives now, a page of
            // this table.
            if (length < 4)
                continue;
            const uint32_t pointer = LittleEndian<uint32_t>(mdb->pg_buf + start);
            m_awayFromPage = true;
            std::string elsewhere;
            if (!ReadTablePage(pointer >> 8, elsewhere) ||
                !RowPlace(mdb->pg_buf, pageSize, rowsAt, m_rowsOnPage, pointer & 0xFF, flags, start, length))
                continue;
        }
        MdbField fields[MDB_MAX_COLS];
        if (mdb_crack_row(m_table, static_cast<int>(start), length, fields) < 0)
            continue;
        for (unsigned i = 0; i < m_table->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
            // A yes/no value is its null flag: set (no length) for yes, as mdbtools keeps it.
            col->cur_value_start = fields[i].start;
            col->cur_value_len = col->col_type == MDB_BOOL ? fields[i].is_null
                                 : fields[i].is_null       ? 0
                                                           : fields[i].siz;
        }
        ++m_rowNumber;
        return 1;
    }
}

int CMdbSource::NextRow(std::vector<CSourceValue>& row, std::string& error) {
    if (!m_table)
        return 0;
    MdbHandle* mdb = Handle(m_mdb);
    const int found = FindNextRow(error);
    if (found <= 0)
        return found;
    const size_t pageSize = static_cast<size_t>(mdb->fmt->pg_size);
    row.assign(m_columns.size(), CSourceValue{});
    for (size_t i = 0; i < m_columns.size(); ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
        CSourceValue& v = row[i];
        // A yes/no value lives in the row's null mask: a set bit (no length) is yes.
        if (col->col_type == MDB_BOOL) {
            v.null = false;
            v.integer = col->cur_value_len ? 0 : 1;
            continue;
        }
        const int start = col->cur_value_start;
        const int length = col->cur_value_len;
        if (length <= 0)
            continue; // null, or an empty text, which the new herd keeps as null as well
        const size_t size = static_cast<size_t>(length);
        if (start < 0 || static_cast<size_t>(start) + size > pageSize ||
            (col->col_type == MDB_NUMERIC && size < 17) || (col->col_type == MDB_REPID && size < 16)) {
            error = "A row of table " + m_tableName + " cannot be read.";
            return -1;
        }
        const unsigned char* bytes = mdb->pg_buf + start;
        v.null = false;
        switch (col->col_type) {
        case MDB_TEXT:
        case MDB_REPID:
            v.text = TakeText(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, length));
            break;
        case MDB_NUMERIC:
            v.text = TakeText(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
            break;
        case MDB_MEMO:
        case MDB_OLE: {
            std::vector<unsigned char> value;
            if (const std::string why = ReadLongValue(bytes, size, value); !why.empty()) {
                v = CSourceValue{};
                m_warnings.push_back("The value of column " + m_columns[i].name + " in row " +
                                     std::to_string(m_rowNumber) + " of table " + m_tableName +
                                     " is left out: " + why + ".");
            } else if (col->col_type == MDB_OLE) {
                v.bytes = std::move(value);
            } else if (!value.empty()) {
                // Each byte of a memo becomes at most three of UTF-8.
                std::vector<char> text(3 * value.size() + 1, '\0');
                mdb_unicode2ascii(mdb, reinterpret_cast<const char*>(value.data()), value.size(), text.data(),
                                  text.size());
                v.text.assign(text.data(), ::strnlen(text.data(), text.size()));
            }
            break;
        }
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_DATETIME:
        case MDB_BINARY:
            if (!DecodeStoredValue(col->col_type, bytes, size, v)) {
                error = "A row of table " + m_tableName + " cannot be read.";
                return -1;
            }
            break;
        default:
            v = CSourceValue{}; // a type the conversion does not know: the run refuses its column
            break;
        }
    }
    return 1;
}

std::vector<std::string> CMdbSource::TakeWarnings() {
    return std::exchange(m_warnings, {});
}

std::string CMdbSource::ReadLongValue(const unsigned char* value, size_t length,
                                      std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (length < MDB_MEMO_OVERHEAD)
        return "it is too short to say where it is kept";
    const uint32_t header = LittleEndian<uint32_t>(value);
    if (header & kInlineValue) {
        bytes.assign(value + MDB_MEMO_OVERHEAD, value + length);
        return {};
    }
    const size_t stated = header & kValueLength;
    if (stated > kLongValueLimit)
        return "its stated length is more than a value of the old herd can hold";
    uint32_t part = LittleEndian<uint32_t>(value + 4);
    const unsigned char* data = nullptr;
    size_t partLength = 0;
    if (header & kSingleRowValue) {
        if (!ReadLongValuePart(part, data, partLength))
            return "the page that keeps it cannot be read";
        if (partLength < stated)
            return "it is shorter than its stated length";
        bytes.assign(data, data + stated);
        return {};
    }
    // Every part adds at least one byte and no part comes twice, so the walk ends within the stated
    // length however the file is damaged.
    std::vector<uint32_t> visited;
    while (part != 0) {
        if (std::find(visited.begin(), visited.end(), part) != visited.end())
            return "its parts lead back to a part already read";
        visited.push_back(part);
        if (!ReadLongValuePart(part, data, partLength) || partLength < 4)
            return "a page that keeps a part of it cannot be read";
        const size_t added = partLength - 4;
        if (added == 0 || bytes.size() + added > stated)
            return "its parts do not add up to its stated length";
        part = LittleEndian<uint32_t>(data);
        bytes.insert(bytes.end(), data + 4, data + partLength);
    }
    if (bytes.size() != stated)
        return "its parts do not add up to its stated length";
    return {};
}

bool CMdbSource::ReadLongValuePart(uint32_t part, const unsigned char*& data, size_t& length) {
    MdbHandle* mdb = Handle(m_mdb);
    const size_t pageSize = static_cast<size_t>(mdb->fmt->pg_size);
    const uint32_t page = part >> 8;
    // The part's page is read into the second buffer: the first holds the row that names it.
    if (page == 0 || (static_cast<uint64_t>(page) + 1) * pageSize > m_fileSize ||
        mdb_read_alt_pg(mdb, page) != mdb->fmt->pg_size || mdb->alt_pg_buf[0] != MDB_PAGE_DATA)
        return false;
    const int rows = RowsOnPage(mdb->alt_pg_buf, pageSize, mdb->fmt->row_count_offset);
    unsigned flags = 0;
    size_t start = 0;
    if (rows < 0 || !RowPlace(mdb->alt_pg_buf, pageSize, mdb->fmt->row_count_offset,
                              static_cast<unsigned>(rows), part & 0xFF, flags, start, length))
        return false;
    data = mdb->alt_pg_buf + start;
    return true;
}

void CMdbSource::CloseTable() {
    if (m_table)
        mdb_free_tabledef(m_table);
    m_table = nullptr;
    m_columns.clear();
    m_pages.clear();
    m_mapError.clear();
}

void CMdbSource::Close() {
    CloseTable();
    if (m_mdb)
        mdb_close(Handle(m_mdb));
    m_mdb = nullptr;
    m_fileSize = 0;
}
