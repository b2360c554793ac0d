/*
 * Talks to the on-line backup service: asks for an account's storage and uploads, lists, downloads
 * and deletes herd backups. An operation fills a request package, Exchange adds the request type
 * and account, and SendRequest encodes it, posts it and decodes the answer. Upload reads the file,
 * compresses it, then encrypts it; download undoes these steps in reverse and then writes the
 * file. Return values mix the service's result numbers with the local codes, and m_strError,
 * cleared when an operation starts, holds the text that goes with them.
 */
#include "backup/TWSBackup.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "backup/KeplorDataPackage.h"
#include "backup/MiniEncryption.h"
#include "database/VTDatabase.h"
#include "platform/core/FileReplacer.h"
#include "platform/core/Text.h"

namespace {

enum RequestType : int16_t {
    requestStatus = 1,
    requestUpload = 2,
    requestList = 3,
    requestDownload = 4,
    requestDelete = 6
};

// Identifiers of the elements in requests and replies. The elemList values are bases to which
// ListBackups adds the index: the third backup has its name in 11000002 and its time in 14000002.
// The bases lie a million apart, so the groups do not meet below a million backups.
enum Element : int32_t {
    elemRequest = 1,
    elemAccount = 2,
    elemName = 3,
    elemKeyCheck = 4,
    elemPayload = 5,
    elemProduct = 7,
    elemTime = 8,
    elemLength = 9,
    elemMaxBackups = 10,
    elemResult = 11,
    elemAllowed = 13,
    elemUsed = 14,
    elemText = 15,
    elemCount = 16,
    elemSecurityKey = 20,
    elemListName = 11000000,
    elemListOriginal = 12000000,
    elemListCompressed = 13000000,
    elemListTime = 14000000,
    elemListOther = 15000000,
};

// Puts a in place of the first %s and b in place of the second. The search goes on behind the
// inserted text, so a %s inside a file name stays as it is. With a single %s in the text, b is
// ignored.
std::string FillS(std::string text, const std::string& a, const std::string& b = {}) {
    size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, a);
        at = text.find("%s", at + a.size());
        if (at != std::string::npos)
            text.replace(at, 2, b);
    }
    return text;
}

// Deflate's worst expansion is about 1032 to 1: a reply announcing more from its payload is false.
constexpr int64_t kMaxInflateRatio = 1032;

} // namespace

CTWSBackup::CTWSBackup(int32_t clientID, std::string url) : m_nClientID(clientID), m_strURL(std::move(url)) {}

CTWSBackup::~CTWSBackup() = default;

// The base version reports nothing and answers true. OnTransferProgress passes the answer on;
// UploadBackup and DownloadBackup call this for the message and do not look at the result.
bool CTWSBackup::OnProgress(int, const std::string&) {
    return true;
}

// An unknown total becomes -1, and the size given to DownloadBackup stands in for it. 500 of 2000
// bytes gives 25. The product is taken in 64 bits because 100 times the count can overflow 32; the
// clamp holds at 100 when more arrives than expected, and a size below 1 gives 0.
bool CTWSBackup::OnTransferProgress(bool sending, uint32_t done, uint32_t total) {
    int64_t whole = total == kUnknownLength ? -1 : static_cast<int64_t>(total);
    std::string text = "Sending data...";
    if (!sending || whole == -1) {
        text = "Receiving data...";
        if (whole == -1)
            whole = m_nExpectedSize;
    }
    int percent = 0;
    if (whole >= 1)
        percent = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(done) * 100 / whole, 0, 100));
    return OnProgress(percent, text);
}

std::array<uint8_t, 16> CTWSBackup::DeriveBackupKey(std::string_view securityKey) {
    // The key's 8-bit Windows form, as keys typed into older copies of the program were hashed. A key
    // with a letter that form lacks is hashed in UTF-8 after the byte 0x81, which no 8-bit Windows
    // text holds, so that it can never give the key of another text.
    std::string input;
    if (platform::FitsWindows1252(securityKey))
        input = platform::ToWindows1252(securityKey);
    else
        input = "\x81" + std::string(securityKey);
    // The fixed ending is part of the hashed bytes: changing it would change the keys, and backups
    // already stored could no longer be decrypted. The 16 bytes of MD5 make this an AES-128 key.
    input += "7w%Rj2";
    return ComputeMd5(input.data(), input.size());
}

// XORs the key's four 32-bit words, read lowest byte first whatever the machine's own order: words
// of 1, 2, 4 and 8 give 15. Upload, download and delete all send it, so a given key must go on
// giving the same value.
int32_t CTWSBackup::KeyCheckValue(const std::array<uint8_t, 16>& key) {
    uint32_t value = 0;
    for (size_t w = 0; w < 4; ++w)
        value ^= uint32_t{key[4 * w]} | (uint32_t{key[4 * w + 1]} << 8) | (uint32_t{key[4 * w + 2]} << 16) |
                 (uint32_t{key[4 * w + 3]} << 24);
    return static_cast<int32_t>(value);
}

// Keeps the part behind the last slash of either kind: C:\Herds\farm.dat gives farm.dat, and a
// name that ends in a slash gives an empty result. Control characters go before the test for dots,
// since removing one can leave "..". Trim serves the test alone; outer spaces stay in the result.
std::string CTWSBackup::SafeBackupFileName(std::string_view backupName) {
    const size_t cut = backupName.find_last_of("\\/");
    std::string name(cut == std::string_view::npos ? backupName : backupName.substr(cut + 1));
    // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there,
    // count as below 0x20 and be dropped.
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
        name.end());
    if (platform::Trim(name).empty() || name == "." || name == "..")
        return {};
    return name;
}

// Success means that a reply was decoded; what the service says in elemResult is left to the
// caller. Callers take a non-zero code as failure, so resultSuccess must stay 0. The digest,
// format and size failures of Decode all come out as resultFormat.
int CTWSBackup::SendRequest(CKeplorDataPackage& request, CKeplorDataPackage& reply) {
    // The account name and the security key travel only inside an encrypted connection.
    if (!IsSecureUrl(m_strURL)) {
        m_strError = FillS("The backup service address must begin with https: %s", m_strURL);
        return resultTransferFailed;
    }
    if (!request.Encode()) {
        m_strError = request.GetErrorText();
        return resultFormat;
    }
    reply.RemoveAllElements();
    std::string body;
    std::string error;
    const std::string_view data(reinterpret_cast<const char*>(request.m_WireData.data()),
                                request.m_WireData.size());
    if (!PostData(m_strURL, data, body, "application/octet-stream", error)) {
        m_strError = error;
        return resultTransferFailed;
    }
    if (body.empty()) {
        m_strError = "No data received from server";
        return resultBadReply;
    }
    reply.m_WireData.assign(body.begin(), body.end());
    if (reply.Decode() != 1) {
        m_strError = reply.GetErrorText();
        return resultFormat;
    }
    return resultSuccess;
}

int CTWSBackup::Exchange(CKeplorDataPackage& request, CKeplorDataPackage& reply, int requestType,
                         const std::string& account) {
    request.SetShort(elemRequest, static_cast<int16_t>(requestType));
    request.SetString(elemAccount, account);
    return SendRequest(request, reply);
}

int CTWSBackup::GetAccountStatus(const std::string& account, int64_t& storageAllowed, int64_t& storageUsed) {
    m_strError.clear();
    CKeplorDataPackage request(m_nClientID);
    CKeplorDataPackage reply;
    if (int code = Exchange(request, reply, requestStatus, account))
        return code;
    try {
        const int result = reply.GetShort(elemResult);
        // Results 0 and 1 carry the storage figures; with another result both outputs keep their
        // former values.
        if (result == 0 || result == 1) {
            storageAllowed = reply.GetInt64(elemAllowed);
            storageUsed = reply.GetInt64(elemUsed);
        }
        return result;
    } catch (const CElementException& e) {
        m_strError = e.GetErrorMessage();
        return resultBadReply;
    }
}

int CTWSBackup::UploadBackup(const std::string& account, const std::string& product, const std::string& path,
                             const std::string& securityKey, int32_t maxBackups) {
    m_strError.clear();
    const QString qpath = QString::fromStdString(path);
    const QFileInfo info(qpath);
    if (!info.exists()) {
        m_strError = FillS("File %s not found", path);
        return resultFileNotFound;
    }
    QFile file(qpath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        m_strError = FillS("Cannot open file %s: %s", path, file.errorString().toStdString());
        return resultFileUnreadable;
    }
    const platform::DateTime fileTime = platform::DateTime::FromQDateTime(info.lastModified().toLocalTime());
    // The service counts lengths in 32 bits.
    if (file.size() > std::numeric_limits<int32_t>::max()) {
        m_strError = FillS("Cannot read file %s: %s", path, "the file is too large");
        return resultFileUnreadable;
    }
    QByteArray content;
    {
        // The bytes are one state of the herd: other users' writes wait until they are read.
        const CHerdFileRead read(path);
        if (!read.IsReady()) {
            m_strError = FillS("Cannot read file %s: %s", path, read.GetError());
            return resultFileUnreadable;
        }
        // The read must give the full size, or a cut herd would be stored as a whole one. The lock
        // ends with this block, so other users need not wait for the compression and the transfer.
        content = file.readAll();
        if (content.size() != file.size() || file.error() != QFileDevice::NoError) {
            m_strError = FillS("Cannot read file %s: %s", path, file.errorString().toStdString());
            return resultFileUnreadable;
        }
        file.close();
    }

    OnProgress(0, "Compressing data...");
    std::vector<uint8_t> packed;
    {
        z_stream zs{};
        // A window of 15 writes the zlib format with its header and checksum; inflateInit2 in
        // DownloadBackup has to be given the same 15.
        if (deflateInit2(&zs, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            m_strError = FillS("Cannot encrypt file %s: %s", path, "compression is not available");
            return resultFormat;
        }
        packed.resize(deflateBound(&zs, static_cast<uLong>(content.size())));
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
        zs.avail_in = static_cast<uInt>(content.size());
        int rc = Z_OK;
        // deflateBound normally leaves room for a single call. Should the buffer fill up, deflate
        // answers Z_OK and the loop adds 10000 bytes; the output pointer is set anew each time
        // because resize may move the buffer.
        while (rc == Z_OK) {
            if (zs.total_out == packed.size())
                packed.resize(packed.size() + 10000);
            zs.next_out = packed.data() + zs.total_out;
            zs.avail_out = static_cast<uInt>(packed.size() - zs.total_out);
            rc = deflate(&zs, Z_FINISH);
        }
        packed.resize(zs.total_out);
        deflateEnd(&zs);
        if (rc != Z_STREAM_END) {
            m_strError = FillS("Cannot encrypt file %s: %s", path, "compression failed");
            return resultFormat;
        }
    }

    const auto key = DeriveBackupKey(securityKey);
    CMiniEncryption::InitRandom();
    CMiniEncryption cipher;
    cipher.SetAESKey(key.data(), key.size());
    OnProgress(0, "Encrypting data...");
    if (!cipher.EncryptAES(packed.data(), packed.size())) {
        m_strError = FillS("Cannot encrypt file %s: %s", path, cipher.GetErrorMessage());
        return resultFormat;
    }

    CKeplorDataPackage request(m_nClientID);
    CKeplorDataPackage reply;
    request.SetString(elemProduct, product);
    // The path as given becomes the backup's name; SafeBackupFileName cuts it down when a download
    // names no target.
    request.SetString(elemName, path);
    request.SetDateTime(elemTime, fileTime);
    request.SetLong(elemMaxBackups, maxBackups);
    // The length before compression, from which DownloadBackup sizes its buffer.
    request.SetLong(elemLength, static_cast<int32_t>(content.size()));
    request.SetLong(elemKeyCheck, KeyCheckValue(key));
    request.SetBinary(elemPayload, cipher.GetOutput(), cipher.GetOutputLength());
    // The service expects the key itself too; it travels only over the encrypted connection.
    request.SetString(elemSecurityKey, securityKey);
    if (int code = Exchange(request, reply, requestUpload, account))
        return code;
    try {
        const int result = reply.GetShort(elemResult);
        // The service's text is kept on success too, so a filled m_strError is no sign of failure.
        m_strError = reply.GetString(elemText);
        return result;
    } catch (const CElementException& e) {
        m_strError = e.GetErrorMessage();
        return resultBadReply;
    }
}

int CTWSBackup::ListBackups(const std::string& account, const std::string& product) {
    m_strError.clear();
    ClearBackupList();
    CKeplorDataPackage request(m_nClientID);
    CKeplorDataPackage reply;
    request.SetString(elemProduct, product);
    if (int code = Exchange(request, reply, requestList, account))
        return code;
    try {
        const int result = reply.GetShort(elemResult);
        m_strError = reply.GetString(elemText);
        if (result != 0)
            return result;
        // A count of 0 or less reads nothing. One that is too high ends at the first missing
        // element with resultBadReply, and the entries read until then stay in m_Backups.
        const int32_t count = reply.GetLong(elemCount);
        for (int32_t i = 0; i < count; ++i) {
            auto info = std::make_unique<CBackupInfo>();
            info->m_strName = reply.GetString(elemListName + i);
            info->m_lOriginalSize = reply.GetLong(elemListOriginal + i);
            info->m_lCompressedSize = reply.GetLong(elemListCompressed + i);
            info->m_dtOther = reply.GetDateTime(elemListOther + i);
            info->m_dtBackup = reply.GetDateTime(elemListTime + i);
            m_Backups.push_back(std::move(info));
        }
        return result;
    } catch (const CElementException& e) {
        m_strError = e.GetErrorMessage();
        return resultBadReply;
    }
}

// Product, name and time say which backup is wanted, and the key's check value goes with them. The
// target is written as the last step, so a failed transfer, decryption or expansion leaves a file
// there alone.
int CTWSBackup::DownloadBackup(const std::string& account, const std::string& product,
                               const std::string& name, const platform::DateTime& backupTime,
                               const std::string& securityKey, const std::string& targetPath,
                               int32_t expectedSize) {
    m_strError.clear();
    m_nExpectedSize = expectedSize;
    CKeplorDataPackage request(m_nClientID);
    CKeplorDataPackage reply;
    request.SetString(elemProduct, product);
    request.SetString(elemName, name);
    request.SetDateTime(elemTime, backupTime);
    const auto key = DeriveBackupKey(securityKey);
    CMiniEncryption::InitRandom();
    CMiniEncryption cipher;
    cipher.SetAESKey(key.data(), key.size());
    request.SetLong(elemKeyCheck, KeyCheckValue(key));
    if (int code = Exchange(request, reply, requestDownload, account))
        return code;

    int32_t length = 0;
    std::vector<uint8_t> payload;
    try {
        const int result = reply.GetShort(elemResult);
        m_strError = reply.GetString(elemText);
        if (result != 0)
            return result;
        length = reply.GetLong(elemLength);
        payload = reply.GetBinary(elemPayload);
    } catch (const CElementException& e) {
        m_strError = e.GetErrorMessage();
        return resultBadReply;
    }

    OnProgress(33, "Decrypting data...");
    if (!cipher.DecryptAES(payload.data(), payload.size())) {
        m_strError = "Unable to decrypt data: " + cipher.GetErrorMessage();
        return resultFormat;
    }

    // The announced length is checked against what the payload could hold before any room is made.
    OnProgress(66, "Uncompressing data...");
    // 1000 decrypted bytes allow a length up to 1,032,064. A negative length is refused as well,
    // since the cast to size_t below would make it huge.
    if (length < 0 || static_cast<int64_t>(length) >
                          static_cast<int64_t>(cipher.GetOutputLength()) * kMaxInflateRatio + 64) {
        m_strError = "Unable to unzip file, error code: " + std::to_string(Z_DATA_ERROR);
        return resultUnzip;
    }
    std::vector<uint8_t> herd(static_cast<size_t>(length));
    {
        z_stream zs{};
        int rc = inflateInit2(&zs, 15);
        if (rc == Z_OK) {
            zs.next_in = const_cast<Bytef*>(cipher.GetOutput());
            zs.avail_in = static_cast<uInt>(cipher.GetOutputLength());
            zs.next_out = herd.data();
            zs.avail_out = static_cast<uInt>(herd.size());
            // The buffer has exactly the announced length, and one call must fill it. A stream
            // that ends short of it is turned into Z_DATA_ERROR; one that needs more room does not
            // reach Z_STREAM_END. The zlib checksum also catches bytes from a wrong key whose
            // stored length happened to fit.
            rc = inflate(&zs, Z_FINISH);
            const bool whole = rc == Z_STREAM_END && zs.total_out == herd.size();
            inflateEnd(&zs);
            if (whole)
                rc = Z_STREAM_END;
            else if (rc == Z_STREAM_END)
                rc = Z_DATA_ERROR;
        }
        if (rc != Z_STREAM_END) {
            m_strError = "Unable to unzip file, error code: " + std::to_string(rc);
            return resultUnzip;
        }
    }

    std::string target = targetPath;
    if (target.empty())
        target = SafeBackupFileName(name);
    // Written under a temporary name and put in place whole, so a failure never leaves half a file.
    std::string why = "the backup has no usable file name";
    if (target.empty() ||
        !platform::ReplaceFileContents(
            target, std::string_view(reinterpret_cast<const char*>(herd.data()), herd.size()), &why)) {
        m_strError = FillS("Unable to write to file %s: %s", target.empty() ? name : target, why);
        return resultWriteFailed;
    }
    return resultSuccess;
}

// Nothing is decrypted here: the security key serves for its check value and, unlike in an upload,
// is not sent itself. Once the exchange has worked, the answer is the service's own result number.
int CTWSBackup::DeleteBackup(const std::string& account, const std::string& product, const std::string& name,
                             const platform::DateTime& backupTime, const std::string& securityKey) {
    m_strError.clear();
    CKeplorDataPackage request(m_nClientID);
    CKeplorDataPackage reply;
    request.SetString(elemProduct, product);
    request.SetString(elemName, name);
    request.SetDateTime(elemTime, backupTime);
    request.SetLong(elemKeyCheck, KeyCheckValue(DeriveBackupKey(securityKey)));
    if (int code = Exchange(request, reply, requestDelete, account))
        return code;
    try {
        const int result = reply.GetShort(elemResult);
        m_strError = reply.GetString(elemText);
        return result;
    } catch (const CElementException& e) {
        m_strError = e.GetErrorMessage();
        return resultBadReply;
    }
}
