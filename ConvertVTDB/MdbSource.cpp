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

#include "platform/core/FileAccess.h"

namespace {

// Text and memo values are converted into buffers of this size: a memo holds at most 65535
// characters, each at most 3 bytes in UTF-8.
constexpr size_t kTextBufferSize = 256 * 1024;
// Long binary values of the old format are at most 1 GB; herd files hold none of any size.
constexpr size_t kLongBinaryLimit = 64 * 1024 * 1024;

// The flags of a row's place in its data page. A deleted row keeps its bytes; so does a row that
// moved to another page, where its new place is flagged as well, so that only its pointer leads
// to it.
constexpr unsigned kDeletedRow = 0x8000;
constexpr unsigned kMovedRow = 0x4000;
constexpr unsigned kRowOffset = 0x1FFF;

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
    if (!mdb_read_columns(m_table)) {
        CloseTable();
        error = "The columns of table " + table + " cannot be read.";
        return false;
    }
    for (unsigned i = 0; i < m_table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
        columns.push_back({col->name, col->col_type});
    }
    mdb_rewind_table(m_table);
    m_onPage = false;
    m_awayFromPage = false;
    m_row = 0;
    m_tableName = table;
    m_columns = columns;
    return true;
}

int CMdbSource::FindNextRow() {
    MdbHandle* mdb = Handle(m_mdb);
    const unsigned rowsAt = mdb->fmt->row_count_offset;
    for (;;) {
        if (m_awayFromPage) {
            m_awayFromPage = false;
            if (mdb_read_pg(mdb, m_table->cur_phys_pg) != mdb->fmt->pg_size)
                return -1;
        }
        // The rows are read page by page, in the order of the table's usage map. mdbtools' own row
        // fetch takes a deleted row for a live one and skips a moved one, so the flags are judged
        // here.
        if (!m_onPage ||
            m_row >= static_cast<unsigned>(mdb_get_int16(mdb->pg_buf, static_cast<int>(rowsAt)))) {
            if (!mdb_read_next_dpg(m_table))
                return 0;
            m_onPage = true;
            m_row = 0;
        }
        const unsigned row = m_row++;
        const unsigned place =
            static_cast<unsigned>(mdb_get_int16(mdb->pg_buf, static_cast<int>(rowsAt + 2 + 2 * row)));
        if (place & kDeletedRow)
            continue;
        // A row whose bytes cannot be made out is left out; the table goes on.
        int start = 0;
        size_t length = 0;
        if (mdb_find_row(mdb, static_cast<int>(row), &start, &length) != 0)
            continue;
        start &= kRowOffset;
        if (place & kMovedRow) {
            // The row's place holds the page and number of the row where it lives now.
            if (length < 4)
                continue;
            const unsigned pointer = static_cast<unsigned>(mdb_get_int32(mdb->pg_buf, start));
            m_awayFromPage = true;
            if (mdb_read_pg(mdb, pointer >> 8) != mdb->fmt->pg_size || mdb->pg_buf[0] != MDB_PAGE_DATA ||
                mdb_find_row(mdb, static_cast<int>(pointer & 0xFF), &start, &length) != 0)
                continue;
            start &= kRowOffset;
        }
        MdbField fields[MDB_MAX_COLS];
        if (length == 0 || mdb_crack_row(m_table, start, length, fields) < 0)
            continue;
        for (unsigned i = 0; i < m_table->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, i));
            // A yes/no value is its null flag: set (no length) for yes, as mdbtools keeps it.
            col->cur_value_start = fields[i].start;
            col->cur_value_len = col->col_type == MDB_BOOL ? fields[i].is_null
                                 : fields[i].is_null       ? 0
                                                           : fields[i].siz;
        }
        return 1;
    }
}

int CMdbSource::NextRow(std::vector<CSourceValue>& row, std::string& error) {
    if (!m_table)
        return 0;
    MdbHandle* mdb = Handle(m_mdb);
    const int found = FindNextRow();
    if (found == 0)
        return 0;
    if (found < 0) {
        error = "A page of table " + m_tableName + " cannot be read.";
        return -1;
    }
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
        if (start < 0 || static_cast<size_t>(start) + static_cast<size_t>(length) > MDB_PGSIZE) {
            error = "A row of table " + m_tableName + " cannot be read.";
            return -1;
        }
        v.null = false;
        switch (col->col_type) {
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
            v.text = TakeText(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, length));
            break;
        case MDB_NUMERIC:
            v.text = TakeText(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
            break;
        case MDB_OLE:
            if (!ReadLongBinary(col, v.bytes)) {
                error = "A row of table " + m_tableName + " cannot be read.";
                return -1;
            }
            break;
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_DATETIME:
        case MDB_BINARY:
            if (!DecodeStoredValue(col->col_type, mdb->pg_buf + start, static_cast<size_t>(length), v)) {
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

bool CMdbSource::ReadLongBinary(void* column, std::vector<unsigned char>& bytes) {
    MdbHandle* mdb = Handle(m_mdb);
    auto* col = static_cast<MdbColumn*>(column);
    if (col->cur_value_len < MDB_MEMO_OVERHEAD)
        return false;
    // The value's header in the row tells where its parts are. Each part is copied into a buffer
    // of two pages, bound to the column only while the parts are read, never longer than a page.
    unsigned char header[MDB_MEMO_OVERHEAD];
    std::memcpy(header, mdb->pg_buf + col->cur_value_start, MDB_MEMO_OVERHEAD);
    std::vector<unsigned char> part(2 * MDB_PGSIZE);
    col->bind_ptr = part.data();
    size_t got = mdb_ole_read(mdb, col, header, part.size());
    bytes.assign(part.data(), part.data() + std::min(got, part.size()));
    bool ok = true;
    while (got > 0 && (got = mdb_ole_read_next(mdb, col, header)) > 0) {
        // A chain of parts that never ends belongs to a damaged file.
        if (got > part.size() || bytes.size() > kLongBinaryLimit) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), part.data(), part.data() + got);
    }
    col->bind_ptr = nullptr;
    return ok;
}

void CMdbSource::CloseTable() {
    if (m_table)
        mdb_free_tabledef(m_table);
    m_table = nullptr;
    m_columns.clear();
}

void CMdbSource::Close() {
    CloseTable();
    if (m_mdb)
        mdb_close(Handle(m_mdb));
    m_mdb = nullptr;
}
