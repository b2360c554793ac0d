/*
 * Pins down the byte layout that CKeplorDataPackage writes and reads. A message is a 16-byte
 * digest, a 16-byte serial, 16 bytes of fixed header ending in the element count, and then the
 * elements. Encode turns the values held by an object into m_WireData, and Decode checks the
 * digest before it parses those bytes back into elements. Some tests go through both, while others
 * build the bytes by hand to reach input that Encode would not produce. Both directions depend on
 * the same digest key, which is read from the machine settings.
 */
#include "backup/KeplorDataPackage.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "platform/core/Profile.h"
#include "support/DatabaseFiles.h"

namespace {

// Wire data of a package whose elements are given raw, with a correct digest.
std::vector<uint8_t> Signed(std::vector<uint8_t> afterDigest) {
    // The input starts at the serial. Sixteen bytes are kept free in front of it for the digest,
    // which is filled in last.
    std::vector<uint8_t> wire(16 + afterDigest.size(), 0);
    std::copy(afterDigest.begin(), afterDigest.end(), wire.begin() + 16);
    // The digest covers what follows it and not itself. A hand-made fault in the elements
    // therefore gets past the digest check and reaches the parser.
    const auto d = CKeplorDataPackage::ComputeDigest(wire.data() + 16, wire.size() - 16);
    std::copy(d.begin(), d.end(), wire.begin());
    return wire;
}

// The header after the digest: serial, client 19, versions, reserved, element count.
std::vector<uint8_t> Header(uint32_t count) {
    // The serial is an arbitrary nonzero filler. With the 16 bytes below this gives 32, and the
    // digest added by Signed brings the header to 48.
    std::vector<uint8_t> h(16, 0xAB);
    // Numbers go out with the high byte first, so client 19 is 0, 0, 0, 19 and a count of 3 ends
    // in 0, 0, 0, 3.
    const uint8_t rest[] = {0,
                            0,
                            0,
                            19,
                            1,
                            0,
                            0,
                            1,
                            0,
                            0,
                            0,
                            0,
                            uint8_t(count >> 24),
                            uint8_t(count >> 16),
                            uint8_t(count >> 8),
                            uint8_t(count)};
    h.insert(h.end(), rest, rest + sizeof rest);
    return h;
}

// Takes the bytes by value, so a caller's message survives for reuse. Decode returns 1 on success,
// 2 for a wrong digest, 4 for elements that cannot be read and 6 for too little data.
int DecodeRaw(CKeplorDataPackage& p, std::vector<uint8_t> wire) {
    p.m_WireData = std::move(wire);
    return p.Decode();
}

TEST(KeplorDataPackage, EncodesTheHeaderAndElementsInIdentifierOrder) {
    CKeplorDataPackage request(19);
    CKeplorDataPackage empty(19);
    ASSERT_TRUE(empty.Encode());
    // The smallest message is 16 bytes of digest, 16 of serial and 16 of fixed fields, with no
    // elements.
    EXPECT_EQ(empty.m_WireData.size(), 48u);
    const std::vector<uint8_t> fixed(empty.m_WireData.begin() + 32, empty.m_WireData.end());
    EXPECT_EQ(fixed, (std::vector<uint8_t>{0, 0, 0, 19, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

    // The values are set in the order 20, 2, 8, 9 but must be written as 2, 8, 9, 20.
    request.SetString(20, "x");
    request.SetLong(2, 7);
    request.SetShort(8, -2);
    request.SetShort(8, 3); // the second value replaces the first
    request.SetDateTime(9, platform::DateTime());
    ASSERT_TRUE(request.Encode());
    const auto& w = request.m_WireData;
    // An element has a 4-byte identifier and a type byte before its value. The long takes 5 + 4 =
    // 9 bytes, the short 5 + 2 = 7, the date 5 + 12 = 17, and the one-letter text 5 + 4 for its
    // length + 1 = 10.
    ASSERT_EQ(w.size(), 48u + 9 + 7 + 17 + 10);
    // This is the low byte of the element count. Five calls give four elements because the second
    // SetShort(8) replaced the first.
    EXPECT_EQ(w[47], 4);
    const std::vector<uint8_t> elements(w.begin() + 48, w.end());
    // A default DateTime is written as twelve 0xFF bytes after its type code 7, so it takes the
    // same room as a real date.
    const std::vector<uint8_t> expected = {0,    0,    0,    2,    2,    0,    0,    0,    7,    0,    0,
                                           0,    8,    1,    0,    3,    0,    0,    0,    9,    7,    0xFF,
                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0,    0,    0,    20,   4,    0,    0,    0,    1,    'x'};
    EXPECT_EQ(elements, expected);

    // Serial numbers are random, and dropped with the elements.
    EXPECT_NE(std::vector<uint8_t>(w.begin() + 16, w.begin() + 32), std::vector<uint8_t>(16, 0));
    request.RemoveAllElements();
    ASSERT_TRUE(request.Encode());
    EXPECT_EQ(std::vector<uint8_t>(request.m_WireData.begin() + 16, request.m_WireData.begin() + 32),
              std::vector<uint8_t>(16, 0));

    request.m_Serial.resize(5);
    EXPECT_FALSE(request.Encode());
    EXPECT_EQ(request.GetErrorText(), "Serialization number length must be either 0 or 16");
    // An empty serial is allowed again, so the next failure can only come from the element.
    request.m_Serial.clear();
    // A new element starts with type 999, which has no encoding. Inserting it directly gets round
    // the Set methods, which would have given it a proper type.
    auto bad = std::make_unique<CKeplorDataPackage::CElement>();
    bad->m_nID = 3;
    request.InsertElement(std::move(bad));
    EXPECT_FALSE(request.Encode());
    EXPECT_EQ(request.GetErrorText(), "Unknown data type (Element ID = 3, Type = 999)");
}

TEST(KeplorDataPackage, RoundTripsEveryValue) {
    CKeplorDataPackage request(19);
    // The values sit at edges: a leap day, the lowest 16-bit number below, and bytes that include
    // 0 and 255.
    platform::DateTime when(2024, 2, 29, 13, 45, 7);
    const uint8_t bytes[] = {0, 1, 2, 255};
    request.SetShort(1, -32768);
    request.SetLong(2, -123456789);
    request.SetString(3, "Año ñu");
    request.SetBinary(5, bytes, sizeof bytes);
    request.SetDateTime(8, when);
    request.SetDateTime(9, platform::DateTime::Invalid());
    ASSERT_TRUE(request.Encode());

    CKeplorDataPackage reply;
    ASSERT_EQ(DecodeRaw(reply, request.m_WireData), 1);
    // The reply was made without a client number, so 19 can only have come from the message.
    EXPECT_EQ(reply.m_nClientID, 19);
    EXPECT_EQ(reply.GetShort(1), -32768);
    EXPECT_EQ(reply.GetLong(2), -123456789);
    EXPECT_EQ(reply.GetString(3), "Año ñu");
    EXPECT_EQ(reply.GetBinary(5), std::vector<uint8_t>(bytes, bytes + 4));
    EXPECT_EQ(reply.GetDateTime(8), when);
    EXPECT_FALSE(reply.GetDateTime(9).IsValid());
    // Texts travel in their 8-bit Windows form.
    const std::vector<uint8_t> text(request.m_WireData.begin() + 48 + 7 + 9 + 9,
                                    request.m_WireData.begin() + 48 + 7 + 9 + 9 + 6);
    // The text begins after the short (7 bytes), the long (9) and its own identifier, type and
    // length (9). It takes six bytes here, one per letter, where UTF-8 would need eight.
    EXPECT_EQ(text, (std::vector<uint8_t>{'A', 0xF1, 'o', ' ', 0xF1, 'u'}));

    // A getter does not convert: element 1 exists as a short, and asking for a long throws. FAIL
    // returns from the test, so the catch cannot hide a missing exception.
    try {
        reply.GetLong(1);
        FAIL();
    } catch (const CElementException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Element ID 1: Element not a long integer");
    }
    try {
        reply.GetString(15);
        FAIL();
    } catch (const CElementException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Element ID 15: Element not found");
    }
}

// A text with a letter the 8-bit Windows form lacks travels in UTF-8 and comes back whole; texts
// that form holds still travel in it.
TEST(KeplorDataPackage, TextsKeepEveryLetter) {
    CKeplorDataPackage request(19);
    // Windows-1252 has ç but not ş, and that one letter moves the whole text to UTF-8. The choice
    // is made for each text, so element 4 stays in the 8-bit form.
    request.SetString(3, "/çiftlik/Çiftlik_şeker.hrdx");
    request.SetString(4, "Aña");
    ASSERT_TRUE(request.Encode());
    const std::string wire(request.m_WireData.begin(), request.m_WireData.end());
    EXPECT_NE(wire.find("/çiftlik/Çiftlik_şeker.hrdx"), std::string::npos);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter a would become part of it.
    EXPECT_NE(wire.find("A\xF1"
                        "a"),
              std::string::npos);
    CKeplorDataPackage reply;
    ASSERT_EQ(DecodeRaw(reply, request.m_WireData), 1);
    EXPECT_EQ(reply.GetString(3), "/çiftlik/Çiftlik_şeker.hrdx");
    EXPECT_EQ(reply.GetString(4), "Aña");
}

TEST(KeplorDataPackage, DecodeRefusesDamagedAndShortMessages) {
    CKeplorDataPackage request(19);
    request.SetString(3, "backup");
    request.SetLong(9, 42);
    ASSERT_TRUE(request.Encode());
    const auto good = request.m_WireData;

    // The last field is the number of elements still readable after the failure. Decoding keeps
    // those it finished before the faulty one.
    struct Case {
        const char* what;
        std::vector<uint8_t> wire;
        int result;
        const char* error;
        size_t elementsKept;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, 6, "There is no data to decode!", 0});
    // One byte less than the smallest header. It shares the result 6 with the empty message, and
    // only the text tells them apart.
    cases.push_back({"47 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 47), 6,
                     "Data appears to be corrupted", 0});
    // The positions fall in the digest, the serial, the count and the last element's value.
    // Changing byte 47 turns the count from 2 into 3, yet the result is 2 and not 4, because the
    // digest is checked before the elements are read.
    for (size_t at : {0ul, 20ul, 47ul, good.size() - 1}) {
        auto damaged = good;
        damaged[at] ^= 0x01;
        cases.push_back({"one byte changed", damaged, 2, "CRC error -- Data may be corrupted", 0});
    }
    // Element count 3 with two elements present.
    {
        auto h = Header(3);
        const uint8_t e1[] = {0, 0, 0, 1, 1, 0, 5};
        const uint8_t e2[] = {0, 0, 0, 2, 1, 0, 6};
        h.insert(h.end(), e1, e1 + 7);
        h.insert(h.end(), e2, e2 + 7);
        cases.push_back({"count past the end", Signed(h), 4, "Buffer does not contain enough data.", 2});
    }
    // A string that claims 4 GiB: refused before any room is made for it.
    {
        auto h = Header(1);
        const uint8_t e[] = {0, 0, 0, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF, 'a'};
        h.insert(h.end(), e, e + sizeof e);
        cases.push_back({"huge string", Signed(h), 4, "Buffer does not contain enough data.", 0});
    }
    // An unknown type code ends decoding without a text.
    {
        auto h = Header(2);
        const uint8_t e[] = {0, 0, 0, 1, 1, 0, 5, 0, 0, 0, 2, 8, 0};
        h.insert(h.end(), e, e + sizeof e);
        cases.push_back({"type 8", Signed(h), 4, "", 1});
    }
    for (const Case& c : cases) {
        // A new object for each case, so the kept elements cannot come from an earlier message.
        CKeplorDataPackage reply;
        EXPECT_EQ(DecodeRaw(reply, c.wire), c.result) << c.what;
        EXPECT_EQ(reply.GetErrorText(), c.error) << c.what;
        EXPECT_EQ(reply.Elements().size(), c.elementsKept) << c.what;
    }
}

TEST(KeplorDataPackage, DecodeKeepsDuplicatesCutsTextsAtZeroAndMarksBadDates) {
    auto h = Header(4);
    // The year is 0x07, 0xE7, which is 7 * 256 + 231 = 2023. A day that does not exist makes the
    // date invalid but does not fail the message.
    const uint8_t elements[] = {
        0, 0, 0, 7, 2, 0,    0,    0, 1,                              // 7 = 1
        0, 0, 0, 7, 2, 0,    0,    0, 2,                              // 7 = 2 again
        0, 0, 0, 3, 4, 0,    0,    0, 4, 'a', 'b', 0, 'c',            // "ab\0c"
        0, 0, 0, 8, 7, 0x07, 0xE7, 0, 2, 0,   30,  0, 0,   0, 0, 0, 0 // 30 February 2023
    };
    h.insert(h.end(), elements, elements + sizeof elements);
    // Added before signing, so the digest covers this byte too and the message still counts as
    // undamaged.
    h.push_back(0xEE); // trailing bytes are ignored
    CKeplorDataPackage reply;
    ASSERT_EQ(DecodeRaw(reply, Signed(h)), 1);
    ASSERT_EQ(reply.Elements().size(), 4u);
    // The text with identifier 3 arrived third but stands first, since elements are kept in
    // identifier order. The two with identifier 7 follow in their order of arrival.
    EXPECT_EQ(reply.Elements()[1]->m_nID, 7);
    EXPECT_EQ(reply.Elements()[1]->m_lValue, 1);
    EXPECT_EQ(reply.Elements()[2]->m_lValue, 2);
    EXPECT_EQ(reply.GetString(3), "ab");
    EXPECT_FALSE(reply.GetDateTime(8).IsValid());
}

TEST(KeplorDataPackage, TheDigestKeyIsAMachineSetting) {
    vttest::TempFolder folder;
    // Points the profile at a temporary folder before the test changes a setting.
    platform::Profile::SetFolderForTesting(folder.Path("profile"));
    CKeplorDataPackage request(19);
    request.SetLong(1, 1);
    ASSERT_TRUE(request.Encode());
    const auto withDefault = request.m_WireData;
    {
        // The inner block matters: QSettings writes its pending changes when it is destroyed, so
        // the new key is stored before DigestKey is asked for it.
        QSettings machine(QSettings::IniFormat, QSettings::SystemScope, "Tarnwell Software", "Vantora5");
        machine.setValue("Backup/DigestKey", "AnotherDigestKeyXYZ");
    }
    EXPECT_EQ(CKeplorDataPackage::DigestKey(), "AnotherDigestKeyXYZ");
    CKeplorDataPackage reply;
    // The message was signed under the earlier key, so under the new one it looks the same as a
    // damaged message.
    EXPECT_EQ(DecodeRaw(reply, withDefault), 2);
    // Encoding again signs the same elements with the new key. The reply object that has just
    // failed must then decode it.
    ASSERT_TRUE(request.Encode());
    EXPECT_EQ(DecodeRaw(reply, request.m_WireData), 1);
    {
        QSettings machine(QSettings::IniFormat, QSettings::SystemScope, "Tarnwell Software", "Vantora5");
        // Takes the key out again so that tests running later in this process sign with the
        // default.
        machine.remove("Backup/DigestKey");
    }
}

} // namespace
