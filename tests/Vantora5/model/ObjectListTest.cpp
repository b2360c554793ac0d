/*
 * Checks a herd's object list through small objects whose identifier and text each test chooses.
 * Objects go in by unique_ptr and the list places them by identifier, so the tests add them out of
 * order and compare what comes back by position, by identifier, by cursor walk, by type and by
 * property value. A cursor is a plain int owned by the caller; the walking calls update it, and it
 * must be handed on unchanged from one step to the next.
 */
#include "model/VantoraObject.h"

#include <gtest/gtest.h>

namespace {

// A herd object with one text property, "Name".
class Named : public CVantoraObject {
public:
    Named(int id, std::string name) : CVantoraObject(id, nullptr), m_name(std::move(name)) {}
    // Answers with the same text whatever property or date is asked for, so the property tests
    // exercise only the comparison and the walk.
    std::string GetPropertyValue(std::string_view, const platform::DateTime&) override { return m_name; }
    std::string m_name;
};
// Adds nothing but a distinct type, so that walks by kind can tell a derived class from its base.
class Other : public Named {
public:
    using Named::Named;
};

// Reads by position, so a comparison with the result checks order and duplicates as well as
// membership.
std::vector<int> Ids(const CVantoraObjectList& list) {
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetAt(i)->GetID());
    return ids;
}

} // namespace

TEST(ObjectList, KeepsIdentifierOrderAndFindsByIdentifier) {
    CVantoraObjectList list;
    EXPECT_EQ(list.FindByID(3), nullptr);
    EXPECT_EQ(list.FindIndexByID(3), -1);
    list.AddObject(std::make_unique<Named>(5, "e"));
    list.AddObject(std::make_unique<Named>(1, "a"));
    CVantoraObject* firstThree = list.AddObject(std::make_unique<Named>(3, "c"));
    // An equal identifier is kept as a second object and placed after the one already there.
    CVantoraObject* secondThree = list.AddObject(std::make_unique<Named>(3, "c2"));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 3, 5}));
    EXPECT_EQ(list.GetAt(1), firstThree);
    EXPECT_EQ(list.GetAt(2), secondThree);
    EXPECT_EQ(list.FindByID(5)->GetID(), 5);
    EXPECT_EQ(list.FindByID(4), nullptr);
    // 0 and 6 lie below and above every identifier held, 4 in a gap between them: the three ways a
    // search can miss.
    EXPECT_EQ(list.FindIndexByID(0), -1);
    EXPECT_EQ(list.FindIndexByID(6), -1);
    // The argument is an identifier, not a position: position 1 holds a 3, yet it is the 1 that
    // goes. An identifier not in the list, 42, changes nothing.
    list.DeleteObject(1);
    list.DeleteObject(42);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 3, 5}));

    CVantoraObjectList many;
    // Added in descending order, so each object belongs in front of all the earlier ones. The even
    // identifiers 2 to 2000 end at positions 0 to 999, and each odd number asked for falls in a
    // gap or, at 2001, past the end.
    for (int id = 1000; id >= 1; --id)
        many.AddObject(std::make_unique<Named>(id * 2, ""));
    for (int id = 1; id <= 1000; ++id) {
        ASSERT_EQ(many.FindIndexByID(id * 2), id - 1);
        ASSERT_EQ(many.FindIndexByID(id * 2 + 1), -1);
    }
}

TEST(ObjectList, Cursors) {
    CVantoraObjectList list;
    int cursor = 7;
    EXPECT_EQ(list.GetFirst(cursor), nullptr);
    // On an empty list the caller's cursor keeps its value.
    EXPECT_EQ(cursor, 7);
    list.AddObject(std::make_unique<Named>(1, "a"));
    list.AddObject(std::make_unique<Other>(2, "b"));
    list.AddObject(std::make_unique<Named>(3, "c"));
    EXPECT_EQ(list.GetFirst(cursor)->GetID(), 1);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(list.GetNext(cursor)->GetID(), 2);
    EXPECT_EQ(list.GetNext(cursor)->GetID(), 3);
    EXPECT_EQ(list.GetNext(cursor), nullptr);
    EXPECT_EQ(cursor, -1);
    // A finished walk stays finished: from -1 the next step gives null again and does not start
    // over.
    EXPECT_EQ(list.GetNext(cursor), nullptr);

    // Kinds: a derived class counts as its base.
    std::vector<int> named, other;
    for (auto* o = list.FindFirstOfKind<Named>(cursor); o; o = list.FindNextOfKind<Named>(cursor))
        named.push_back(o->GetID());
    for (auto* o = list.FindFirstOfKind<Other>(cursor); o; o = list.FindNextOfKind<Other>(cursor))
        other.push_back(o->GetID());
    EXPECT_EQ(named, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(other, (std::vector<int>{2}));

    // A walk after objects were added before, between and after those of a kind, and after one
    // was deleted, finds them where they now stand.
    auto kind = [&list](auto* none) {
        using T = std::remove_pointer_t<decltype(none)>;
        std::vector<int> ids;
        int at = -1;
        for (auto* o = list.FindFirstOfKind<T>(at); o; o = list.FindNextOfKind<T>(at)) {
            // The cursor of a walk by kind is a position in the whole list, not a count within the
            // kind.
            EXPECT_EQ(list.GetAt(at), o);
            ids.push_back(o->GetID());
        }
        return ids;
    };
    list.AddObject(std::make_unique<Other>(0, "z"));
    list.AddObject(std::make_unique<Named>(2, "b2"));
    list.AddObject(std::make_unique<Other>(9, "i"));
    // The null pointer only carries the type to the lambda. The list now holds 0, 1, 2, 2, 3, 9,
    // and the second 2 is a plain Named, so Other gives 0, 2, 9.
    EXPECT_EQ(kind(static_cast<Other*>(nullptr)), (std::vector<int>{0, 2, 9}));
    EXPECT_EQ(kind(static_cast<Named*>(nullptr)), (std::vector<int>{0, 1, 2, 2, 3, 9}));
    list.DeleteObject(0);
    list.AddObject(std::make_unique<Other>(4, "d"));
    EXPECT_EQ(kind(static_cast<Other*>(nullptr)), (std::vector<int>{2, 4, 9}));
    list.RemoveAll();
    EXPECT_EQ(kind(static_cast<Other*>(nullptr)), (std::vector<int>{}));
}

TEST(ObjectList, FindByPropertyIgnoresLetterCaseOnly) {
    CVantoraObjectList list;
    list.AddObject(std::make_unique<Named>(1, "Daisy"));
    list.AddObject(std::make_unique<Named>(2, "Ñusta"));
    list.AddObject(std::make_unique<Named>(3, "daisy"));
    const platform::DateTime today = platform::DateTime::Today();
    // Objects 1 and 3 both match; the first in list order is returned.
    EXPECT_EQ(list.FindByProperty<Named>("Name", "DAISY", today)->GetID(), 1);
    // Case is ignored for letters outside ASCII too.
    EXPECT_EQ(list.FindByProperty<Named>("Name", "ñUSTA", today)->GetID(), 2);
    // A trailing space makes a different value.
    EXPECT_EQ(list.FindByProperty<Named>("Name", "Daisy ", today), nullptr);
    int cursor = -1;
    EXPECT_EQ(list.FindFirstByProperty<Named>(cursor, "Name", "daisy", today)->GetID(), 1);
    // Goes on after the object the cursor stands on, passing over 2, which does not match.
    EXPECT_EQ(list.FindNextByProperty<Named>(cursor, "Name", "daisy", today)->GetID(), 3);
    EXPECT_EQ(list.FindNextByProperty<Named>(cursor, "Name", "daisy", today), nullptr);
}
