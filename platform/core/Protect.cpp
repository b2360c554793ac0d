#include "platform/core/Protect.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kMarker = "vtp1:";
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

QString& KeyFolderOverride() {
    static QString folder;
    return folder;
}

QString KeyPath() {
    QString folder = KeyFolderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder + "/user.key";
}

// The key the file holds; `exists` says whether there is a file, `cut` whether it holds fewer bytes
// than a key.
QByteArray ReadKey(const QString& path, bool& exists, bool& cut) {
    QFile file(path);
    exists = file.exists();
    cut = false;
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.read(kKeySize + 1);
    cut = key.size() < kKeySize && file.atEnd();
    return key.size() == kKeySize ? key : QByteArray();
}

// The user's key, made on first use. Empty when it can be neither read nor made.
QByteArray UserKey() {
    const QString path = KeyPath();
    bool exists = false;
    bool cut = false;
    QByteArray key = ReadKey(path, exists, cut);
    if (!key.isEmpty())
        return key;
    // A file shorter than a key was cut off by a crash between its making and its writing: nothing
    // was ever protected with it, so it is made again rather than locking every secret away.
    if (exists && cut)
        QFile::remove(path);
    else if (exists)
        return {};
    QDir().mkpath(QFileInfo(path).absolutePath());
    key = QByteArray(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        return {};
    // Owner-only from the moment the file exists; a key that did not reach the disk whole is removed,
    // so that it is made again next time instead of locking every secret away.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another copy of the program made it meanwhile.
        return errno == EEXIST ? ReadKey(path, exists, cut) : QByteArray();
    }
    const bool written = ::write(fd, key.constData(), kKeySize) == kKeySize && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(native.constData());
        return {};
    }
    return key;
}

} // namespace

bool IsProtectedValue(std::string_view stored) { return stored.substr(0, kMarker.size()) == kMarker; }

std::optional<std::string> ProtectForUser(std::string_view secret) {
    if (secret.empty())
        return std::string();
    const QByteArray key = UserKey();
    if (key.isEmpty())
        return std::nullopt;
    QByteArray buffer(kNonceSize + static_cast<int>(secret.size()) + kTagSize, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(buffer.data());
    if (RAND_bytes(nonce, kNonceSize) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 nonce) == 1 &&
              EVP_EncryptUpdate(ctx, nonce + kNonceSize, &len, reinterpret_cast<const unsigned char*>(secret.data()),
                                static_cast<int>(secret.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, nonce + kNonceSize + len, &len) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize,
                                  nonce + kNonceSize + static_cast<int>(secret.size())) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return std::string(kMarker) + buffer.toBase64().toStdString();
}

std::optional<std::string> UnprotectForUser(std::string_view stored) {
    if (!IsProtectedValue(stored))
        return std::string(stored);
    const QByteArray raw = QByteArray::fromBase64(
        QByteArray(stored.data() + kMarker.size(), static_cast<qsizetype>(stored.size() - kMarker.size())));
    if (raw.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray key = UserKey();
    if (key.isEmpty())
        return std::nullopt;
    const int textSize = static_cast<int>(raw.size()) - kNonceSize - kTagSize;
    const auto* nonce = reinterpret_cast<const unsigned char*>(raw.constData());
    std::string plain(static_cast<size_t>(textSize), '\0');
    QByteArray tag = raw.right(kTagSize);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 nonce) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, nonce + kNonceSize,
                                textSize) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return plain;
}

void SetProtectionKeyFolderForTesting(const std::string& folder) { KeyFolderOverride() = QString::fromStdString(folder); }

} // namespace platform
