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
            const std::optional<std::string_view> found = cache.Find(n);
            auto it = expected.find(n);
            ASSERT_EQ(found.has_value(), it != expected.end()) << count << ' ' << n;
            if (found) {
                EXPECT_EQ(*found, it->second) << count << ' ' << n;
            }
        }
        EXPECT_EQ(cache.IsEmpty(), expected.empty());
        cache.Clear();
        EXPECT_TRUE(cache.IsEmpty());
        EXPECT_EQ(cache.Find(3), std::nullopt);
    }
}

// Values written again and again, longer and shorter, keep reading back right as the text they are
// kept in is compacted.
TEST(PropertyValueCache, RewrittenValuesSurviveCompaction) {
    CPropertyValueCache cache(270);
    std::map<int, std::string> expected;
    for (int round = 0; round < 200; ++round)
        for (int n = 0; n < 270; n += 3) {
            const std::string value(static_cast<size_t>((n + round * 7) % 40),
                                    static_cast<char>('a' + round % 26));
            cache.Set(n, value);
            expected[n] = value;
        }
    for (const auto& [n, value] : expected)
        EXPECT_EQ(cache.Find(n), std::optional<std::string_view>(value)) << n;
}

// Long texts (notes of tens of kilobytes) fill the animal's text past what a slice reaches: every
// value still reads back, through rewrites, removals and compaction.
TEST(PropertyValueCache, LongValuesBeyondTheSlicesReach) {
    CPropertyValueCache cache(270);
    std::map<int, std::string> expected;
    auto set = [&](int n, std::string value) {
        cache.Set(n, value);
        expected[n] = std::move(value);
    };
    for (int n = 0; n < 30; ++n)
        set(n, std::to_string(n));
    for (int round = 0; round < 6; ++round) {
        for (int n = 30; n < 40; ++n)
            set(n, std::string(static_cast<size_t>(9000 + 1000 * ((n + round) % 4)),
                               static_cast<char>('a' + n % 26)));
        set(40 + round, std::string(70000, 'z')); // longer than a slice can say
        set(round, "short " + std::to_string(round));
        EXPECT_TRUE(cache.Erase(31 + round % 3));
        expected.erase(31 + round % 3);
    }
    cache.EraseIf([](int n) { return n == 41 || n == 36; });
    expected.erase(41);
    expected.erase(36);
    for (int n = 0; n < 270; ++n) {
        const std::optional<std::string_view> found = cache.Find(n);
        auto it = expected.find(n);
        ASSERT_EQ(found.has_value(), it != expected.end()) << n;
        if (found) {
            EXPECT_EQ(*found, it->second) << n;
        }
    }
}

// A value read from the cache and stored again under another number (the text it lies in may move
// while it is written) reads back the same.
TEST(PropertyValueCache, ValueTakenFromTheCacheItself) {
    CPropertyValueCache cache(270);
    std::map<int, std::string> expected;
    for (int n = 0; n < 270; ++n) {
        const std::string value(static_cast<size_t>(n % 50), static_cast<char>('a' + n % 26));
        cache.Set(n, value);
        expected[n] = value;
    }
    for (int round = 0; round < 400; ++round) {
        const int from = (round * 7) % 270, to = (round * 13 + 5) % 270;
        const std::string copy(*cache.Find(from));
        cache.Set(to, *cache.Find(from));
        expected[to] = copy;
        cache.Set(from, std::string(static_cast<size_t>(round % 60), 'x')); // churn towards compaction
        expected[from] = std::string(static_cast<size_t>(round % 60), 'x');
    }
    for (const auto& [n, value] : expected)
        EXPECT_EQ(cache.Find(n), std::optional<std::string_view>(value)) << n;
}
