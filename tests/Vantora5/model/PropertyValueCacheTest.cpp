#include "model/PropertyValueCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The cache answers like a map whether it holds a few values or has moved to its table array,
// including empty values, names beyond the table and values removed by a condition.
TEST(PropertyValueCache, BehavesAsAMapBeforeAndAfterGrowing) {
    for (int count : {5, 24, 25, 300}) {
        CPropertyValueCache cache(270);
        std::map<int, std::string> expected;
        for (int i = 0; i < count; ++i) {
            const int number = (i * 37) % 400; // some beyond the table
            const std::string value = i % 7 == 0 ? "" : std::to_string(i);
            cache.Set(number, value);
            expected[number] = value;
        }
        cache.Set(3, "again");
        expected[3] = "again";
        EXPECT_TRUE(cache.Erase(expected.begin()->first));
        expected.erase(expected.begin());
        EXPECT_FALSE(cache.Erase(399 * 1000));
        cache.EraseIf([](int n) { return n % 2 == 1; });
        std::erase_if(expected, [](const auto& e) { return e.first % 2 == 1; });
        for (int n = 0; n < 400; ++n) {
            const std::string* found = cache.Find(n);
            auto it = expected.find(n);
            ASSERT_EQ(found != nullptr, it != expected.end()) << count << ' ' << n;
            if (found)
                EXPECT_EQ(*found, it->second) << count << ' ' << n;
        }
        EXPECT_EQ(cache.IsEmpty(), expected.empty());
        cache.Clear();
        EXPECT_TRUE(cache.IsEmpty());
        EXPECT_EQ(cache.Find(3), nullptr);
    }
}
