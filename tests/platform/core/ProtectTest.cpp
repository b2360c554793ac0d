#include "platform/core/Protect.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProtectForUser, RoundTripKeepsTheSecretOutOfTheStoredText) {
    QTemporaryDir tmp;
    platform::SetProtectionKeyFolderForTesting(tmp.path().toStdString());
    // "-" is not a base64 character, so the secret cannot appear in the stored text by chance.
    const std::string stored = platform::ProtectForUser("Señal-de-la-granja").value();
    ASSERT_TRUE(platform::IsProtectedValue(stored));
    EXPECT_EQ(stored.find("-de-"), std::string::npos);
    EXPECT_NE(platform::ProtectForUser("Señal-de-la-granja"), stored); // a fresh nonce each time
    EXPECT_EQ(platform::UnprotectForUser(stored), "Señal-de-la-granja");
    EXPECT_EQ(platform::ProtectForUser(""), "");

    // The key file is the user's alone.
    const auto perms = QFile(tmp.path() + "/user.key").permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST(ProtectForUser, PlainOlderValuesAndDamagedValues) {
    QTemporaryDir tmp;
    platform::SetProtectionKeyFolderForTesting(tmp.path().toStdString());
    EXPECT_EQ(platform::UnprotectForUser("old plain key"), "old plain key");
    std::string stored = platform::ProtectForUser("secret").value();
    char& c = stored[stored.size() / 2]; // well inside the base64 text, where every bit counts
    c = c == 'A' ? 'B' : 'A';
    EXPECT_FALSE(platform::UnprotectForUser(stored).has_value());
    EXPECT_FALSE(platform::UnprotectForUser("vtp1:AAAA").has_value());

    // Another user (another key) cannot read it.
    const std::string mine = platform::ProtectForUser("secret").value();
    QTemporaryDir other;
    platform::SetProtectionKeyFolderForTesting(other.path().toStdString());
    EXPECT_FALSE(platform::UnprotectForUser(mine).has_value());
}

// A key that can be neither read nor made protects nothing: the caller hears of it and stores
// nothing, and a later run makes the key once the folder can take it.
TEST(ProtectForUser, NoKeyNoProtectedValue) {
    QTemporaryDir tmp;
    QFile blocker(tmp.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::SetProtectionKeyFolderForTesting(tmp.filePath("blocked").toStdString());
    EXPECT_FALSE(platform::ProtectForUser("secret").has_value());
    EXPECT_EQ(platform::ProtectForUser(""), std::string());

    platform::SetProtectionKeyFolderForTesting(tmp.filePath("later").toStdString());
    const auto stored = platform::ProtectForUser("secret");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(platform::UnprotectForUser(*stored), "secret");
    EXPECT_EQ(QFile(tmp.filePath("later/user.key")).size(), 32);
}

// A key file cut short by a crash between its making and its writing (empty, or part of a key) never
// held a key anything was protected with: it is made again, and key changes go on working. A longer
// file is no such leftover: it is left as it is, and nothing is protected with it.
TEST(ProtectForUser, AKeyFileCutShortIsMadeAgain) {
    for (int length : {0, 7, 31}) {
        SCOPED_TRACE(length);
        QTemporaryDir tmp;
        platform::SetProtectionKeyFolderForTesting(tmp.path().toStdString());
        QFile cut(tmp.filePath("user.key"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(QByteArray(length, 'k'));
        cut.close();
        cut.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto stored = platform::ProtectForUser("secret");
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(platform::UnprotectForUser(*stored), "secret");
        EXPECT_EQ(QFile(tmp.filePath("user.key")).size(), 32);
        EXPECT_FALSE(QFile(tmp.filePath("user.key")).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }

    QTemporaryDir tmp;
    platform::SetProtectionKeyFolderForTesting(tmp.path().toStdString());
    QFile longer(tmp.filePath("user.key"));
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    longer.write(QByteArray(40, 'k'));
    longer.close();
    EXPECT_FALSE(platform::ProtectForUser("secret").has_value());
    EXPECT_EQ(QFile(tmp.filePath("user.key")).size(), 40);
}
