#include "database/PXRegistry.h"
#include "platform/core/Profile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(PXRegistry, TypedValuesAndDefaults) {
    QTemporaryDir tmp;
    platform::Profile::SetFolderForTesting(tmp.path().toStdString());
    CPXRegistry reg("Tarnwell Software", "Vantora", RegistryRoot::CurrentUser);

    EXPECT_EQ(reg.GetInt("Recent File List", "File1", 7), 7);
    EXPECT_EQ(reg.GetString("Recent File List", "File1", "none"), "none");
    ASSERT_TRUE(reg.SetString("Recent File List", "File1", "/farm/Granja Peña.hrdx"));
    ASSERT_TRUE(reg.SetInt("Recent File List", "Count", -3));
    EXPECT_EQ(reg.GetString("Recent File List", "File1", ""), "/farm/Granja Peña.hrdx");
    EXPECT_EQ(reg.GetInt("Recent File List", "Count", 0), -3);
    // The other kind of value reads as missing.
    EXPECT_EQ(reg.GetInt("Recent File List", "File1", 5), 5);
    EXPECT_EQ(reg.GetString("Recent File List", "Count", "x"), "x");
    // A text longer than the reader takes is not cut: it reads as missing.
    ASSERT_TRUE(reg.SetString("Recent File List", "File2", std::string(300, 'a')));
    EXPECT_EQ(reg.GetString("Recent File List", "File2", "default"), "default");
    // Another product's values are its own.
    CPXRegistry other("Tarnwell Software", "Vantora5", RegistryRoot::CurrentUser);
    EXPECT_EQ(other.GetInt("Recent File List", "Count", 9), 9);
}
