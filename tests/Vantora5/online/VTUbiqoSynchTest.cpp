// The companion service client: the exact request documents, the reading of the replies, the upload
// of a fixture herd's animal records to a fake service on 127.0.0.1 over HTTPS, and the refusal of
// plain http.
#include "online/VTUbiqoSynch.h"

#include "Vantora5/document/VantoraDocTestSupport.h"
#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Semen.h"
#include "reports/Query.h"
#include "support/LocalHttpsServer.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace vttest;

namespace {

// The smallest reply that counts as success. The empty ErrorMessage element is needed: a reply
// without it is refused as "Missing XML element".
constexpr const char* kOk =
    "<Response><ResponseCode>0</ResponseCode><ErrorMessage></ErrorMessage></Response>";
// The opening of the request documents; the expected texts in the tests continue directly after
// its line feed.
constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><Request>\n";

// The companion service as the client meets it: it keeps every request and answers each with the
// reply of the test; uploaded animals are read back by their barn names.
class FakeCompanionService {
public:
    std::vector<std::string> requests;
    std::string reply = kOk;
    int status = 200;
    std::vector<std::string> uploadedBarnNames;

    // Stores the body before checking anything, so a request it turns away is still counted and
    // can be compared. A wrong content type or a body that is not XML is answered with status 400,
    // which the client sees as a failed request.
    HttpResponse Handle(const HttpRequest& http) {
        requests.push_back(http.body);
        // The count is asked first because at() throws when the header is missing.
        if (http.headers.count("content-type") == 0 || http.headers.at("content-type") != "application/xml")
            return HttpResponse{400, "wrong content type"};
        QDomDocument request;
        if (!request.setContent(QByteArray::fromStdString(http.body)))
            return HttpResponse{400, "not XML"};
        const QDomElement root = request.documentElement();
        // Code 12 is the upload of animals. The names are taken from the parsed document, so
        // character references are already turned back into letters and can be compared with the
        // names in the herd.
        if (root.firstChildElement("RequestCode").text() == "12")
            for (QDomElement a = root.firstChildElement("Animals").firstChildElement("Animal"); !a.isNull();
                 a = a.nextSiblingElement("Animal"))
                uploadedBarnNames.push_back(a.firstChildElement("BarnName").text().toStdString());
        // Status and reply are read anew for each request, so a test can change them between two
        // calls.
        HttpResponse response{status, reply};
        response.contentType = "application/xml";
        return response;
    }
};

// Writes a date as the service expects it, with padded month and day and without the time: 14
// March 2020 becomes 2020/03/14. That is ten characters and the closing zero, within the 16 of the
// buffer.
std::string XmlDate(const platform::DateTime& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.GetYear(), d.GetMonth(), d.GetDay());
    return text;
}

class SynchTest : public DocumentTestBase {
protected:
    // The handler only keeps the this pointer and uses service when a request arrives. The
    // certificate is trusted before a client exists, so the first connection can already succeed.
    SynchTest() : server([this](const HttpRequest& r) { return service.Handle(r); }) {
        server.TrustCertificate();
        client = std::make_unique<CVTUbiqoSynch>();
        client->URL = server.Url("/VTUbiqo/Synch.aspx");
        client->UserName = "farm";
        client->Password = "secret";
    }

    // A herd with a Portuguese and a Turkish barn name, events and reminders around the limits of
    // the upload options (365 days back, 30 days ahead), and a check list marked for the service.
    CVantoraDoc& Open(const std::string& moreSql = {}) {
        // Both animals leave many columns unset, which shows how missing values are written. The
        // four event dates are computed from today, so the rows stay just inside and just outside
        // the limits whatever day the test runs: 101 and 103 are inside, 102 and 104 one day
        // outside.
        const std::string sql =
            "INSERT INTO Animal (AnimalID, BarnName, ComputerNumber, Tag, Notes, Birthday, BreedID, Sex, "
            "DoNotBreed, "
            "OtherSireID, LeftTatoo, Color, Markings, USAIN, PurposeCode) VALUES (1, 'Conceição', 12, 'T-1', "
            "'Calma & \"mansa\"', '20200314000000', 4, 'F', 0, 'HO840 Sire', 'L1', 'Preta', 'Estrela "
            "<testa>', "
            "'840003001', 1);\n"
            "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (2, 'Şükran Doğan', 5, "
            "'F', 0);\n"
            "INSERT INTO GroupMembership VALUES (1, 58), (2, 0);\n"
            "INSERT INTO EventType VALUES (3000100, 'Foot Trim', 1, -1, 0, -1, 'Trim', -1);\n"
            "INSERT INTO EventTypeArg VALUES (9001, 3000100, 0, 'Score', 3, NULL, 0, 0, -2.5, 7.9, 1, 1, "
            "'Scr'), "
            "(9002, 3000100, 1, 'Foot', 4, 'Left|Right', 0, 0, 0, 0, 0, 1, 'Ft');\n"
            "INSERT INTO Event (EventID, AnimalID, EventDate, IsFutureEvent, EventTypeID, EventNotes) VALUES "
            "(101, 1, '" +
            today.AddDays(-365).ToDBString() +
            "', 0, 3000100, 'Trim'), "
            "(102, 1, '" +
            today.AddDays(-366).ToDBString() +
            "', 0, 3000100, 'Too old'), "
            "(103, 1, '" +
            today.AddDays(30).ToDBString() +
            "', 1, 3000100, ''), "
            "(104, 1, '" +
            today.AddDays(31).ToDBString() +
            "', 1, 3000100, 'Too far');\n"
            "INSERT INTO EventArg VALUES (101, 9001, '2.5', 'Score');\n" +
            moreSql;
        // The caller's statements run after the fixture's own, so they can change its rows or
        // refer to them.
        path = MakeHerdFile(folder, "herd.hrdx", sql);
        doc = std::make_unique<CVantoraDoc>(&host);
        // An ASSERT cannot be used in a function that returns a value, so a failed opening is
        // reported here and the test continues.
        EXPECT_TRUE(doc->OnOpenDocument(path));
        messages.messages.clear();
        return *doc;
    }
    // Returns the two fixture animals in ID order, as the expected upload lists them. The pointers
    // come from the document now open, so they have to be fetched again after it is replaced.
    std::vector<CAnimal*> Animals() {
        return {doc->GetObjectList().FindByID<CAnimal>(1), doc->GetObjectList().FindByID<CAnimal>(2)};
    }

    // Taken once for each test, so the dates in the herd and those in the expected documents come
    // from the same day.
    platform::DateTime today = GetToday();
    // Declared before the server whose handler uses it, so it is built earlier and destroyed later
    // than the server.
    FakeCompanionService service;
    LocalHttpsServer server;
    std::unique_ptr<CVTUbiqoSynch> client;
    std::string path;
    std::unique_ptr<CVantoraDoc> doc;
};

} // namespace

// --- Request documents -----------------------------------------------------------------------------

TEST_F(SynchTest, RequestDocumentsAreByteExactWithTheLoginEscaped) {
    // The characters with a meaning in XML are replaced by their entities, while the backslash
    // goes through unchanged. The control character in the password cannot stand in an XML
    // document and is dropped, so the service receives "p&ss"wrd".
    client->UserName = "Jo's <farm> & co\\";
    client->Password = std::string("p&ss\"w\x01rd");
    platform::DateTime expiration, last;
    // Starts with a value so that the check below shows Login emptying it when the reply names no
    // herd.
    std::string herdName = "old";
    ASSERT_EQ(client->Login(expiration, last, herdName), 0) << client->GetErrorText();
    EXPECT_EQ(service.requests.at(0),
              std::string(kHead) +
                  "<RequestCode>1</RequestCode>\n<UserName>Jo&apos;s &lt;farm&gt; &amp; co\\</UserName>\n"
                  "<Password>p&amp;ss&quot;wrd</Password>\n</Request>\n");
    // The reply has no date elements, and a missing date is read as null and not as an error.
    EXPECT_TRUE(expiration.IsNull());
    EXPECT_TRUE(last.IsNull());
    EXPECT_EQ(herdName, "");

    client->UserName = "farm";
    client->Password = "secret";
    const std::string login =
        "<RequestCode>%d</RequestCode>\n<UserName>farm</UserName>\n<Password>secret</Password>\n";
    // Builds the opening of a request for a given code, with the login that each request carries.
    // The number is the one place in the template to be filled in.
    auto head = [&](int code) { return kHead + FormatText(login.c_str(), code); };

    CGroupInfo group;
    group.GroupID = 58;
    group.GroupTypeID = 1;
    // Letters outside ASCII are sent as hexadecimal character references with capital digits: ç
    // becomes &#xE7; and ã becomes &#xE3;. The document thus stays plain ASCII in spite of the
    // encoding it declares.
    group.GroupName = "Vacas em lactação";
    group.ParentGroupID = 0;
    group.PremiseID = "TR-Ç1";
    ASSERT_EQ(client->UploadGroup(group), 0);
    EXPECT_EQ(service.requests.back(),
              head(4) + "<Group>\n<GroupName>Vacas em lacta&#xE7;&#xE3;o</GroupName>\n"
                        "<GroupID>58</GroupID>\n<GroupTypeID>1</GroupTypeID>\n"
                        "<ParentGroupID>0</ParentGroupID>\n<PremiseID>TR-&#xC7;1</PremiseID>\n"
                        "</Group>\n</Request>\n");

    // These two requests have no payload, so the document closes directly after the login.
    for (auto [request, code] :
         {std::pair{&CVTUbiqoSynch::ClearRemoteData, 2}, {&CVTUbiqoSynch::FinishSynch, 10}}) {
        // The raw pointer is needed because unique_ptr has no ->* operator for calling through a
        // pointer to member.
        ASSERT_EQ((client.get()->*request)(), 0);
        EXPECT_EQ(service.requests.back(), head(code) + "</Request>\n");
    }
    // Favourites need the property list; a name not in it is left out, and no name leaves no payload.
    Open();
    // Must come before the upload: names are looked up in this list, which also supplies the type
    // sent with each one, 1 for Tag and 0 for DIM.
    client->ComputePropertyList(doc.get());
    ASSERT_EQ(client->UploadFavoriteProperties({"Tag", "No Such Property", "DIM"}), 0);
    EXPECT_EQ(service.requests.back(),
              head(9) + "<FavoriteProperty>\n<PropertyName>Tag</PropertyName>\n"
                        "<PropertyType>1</PropertyType>\n</FavoriteProperty>\n"
                        "<FavoriteProperty>\n<PropertyName>DIM</PropertyName>\n"
                        "<PropertyType>0</PropertyType>\n</FavoriteProperty>\n</Request>\n");
    // An empty selection is still sent, so the service hears of it.
    ASSERT_EQ(client->UploadFavoriteProperties({}), 0);
    EXPECT_EQ(service.requests.back(), head(9) + "</Request>\n");
}

TEST_F(SynchTest, AnimalRecordsGoToTheServiceWithTheirRecentEventsAndNearReminders) {
    Open();
    ASSERT_EQ(client->UploadAnimals(doc.get(), Animals()), 0) << client->GetErrorText();
    // Of the four events, 101 is sent as an Event and 103 as a Reminder; 102 and 104 lie one day
    // beyond the limits and are missing. Values the herd does not have appear as empty elements
    // and are not left out. No Property elements follow, because ComputePropertyList has not been
    // called on this client.
    const std::string expected =
        kHead +
        std::string("<RequestCode>12</RequestCode>\n<UserName>farm</UserName>\n<Password>secret</Password>\n"
                    "<Animals>\n"
                    "<Animal>\n<AnimalID>1</AnimalID>\n<GroupID>58</GroupID>\n"
                    "<BarnName>Concei&#xE7;&#xE3;o</BarnName>\n<ComputerNumber>12</ComputerNumber>\n"
                    "<Tag>T-1</Tag>\n<Notes>Calma &amp; &quot;mansa&quot;</Notes>\n"
                    "<Birthday>2020/03/14</Birthday>\n<Breed>Holstein</Breed>\n<Sex>F</Sex>\n"
                    "<IsSemen>0</IsSemen>\n<Sire>HO840 Sire</Sire>\n<Dam></Dam>\n<LeftID>L1</LeftID>\n"
                    "<RightID></RightID>\n<Color>Preta</Color>\n<Markings>Estrela &lt;testa&gt;</Markings>\n"
                    "<USAIN>840003001</USAIN>\n<Purpose>1</Purpose>\n<DateLeftHerd></DateLeftHerd>\n"
                    "<Event>\n<EventDate>") +
        XmlDate(today.AddDays(-365)) +
        "</EventDate>\n<EventTypeID>3000100</EventTypeID>\n<EventID>101</EventID>\n"
        "<EventNotes>Trim</EventNotes>\n<EventArg>\n<EventTypeArgID>9001</EventTypeArgID>\n"
        "<EventTypeArgValue>2.5</EventTypeArgValue>\n</EventArg>\n</Event>\n"
        "<Reminder>\n<EventDate>" +
        XmlDate(today.AddDays(30)) +
        "</EventDate>\n<EventTypeID>3000100</EventTypeID>\n<EventID>103</EventID>\n<EventNotes></"
        "EventNotes>\n"
        "</Reminder>\n</Animal>\n"
        "<Animal>\n<AnimalID>2</AnimalID>\n<GroupID>0</GroupID>\n"
        "<BarnName>&#x15E;&#xFC;kran Do&#x11F;an</BarnName>\n<ComputerNumber></ComputerNumber>\n<Tag></Tag>\n"
        "<Notes></Notes>\n<Birthday></Birthday>\n<Breed>Jersey</Breed>\n<Sex>F</Sex>\n<IsSemen>0</IsSemen>\n"
        "<Sire></Sire>\n<Dam></Dam>\n<LeftID></LeftID>\n<RightID></RightID>\n<Color></Color>\n"
        "<Markings></Markings>\n<USAIN></USAIN>\n<Purpose></Purpose>\n<DateLeftHerd></DateLeftHerd>\n"
        "</Animal>\n</Animals>\n</Request>\n";
    // Both animals travel in one request.
    ASSERT_EQ(service.requests.size(), 1u);
    EXPECT_EQ(service.requests[0], expected);
    EXPECT_EQ(service.uploadedBarnNames, (std::vector<std::string>{"Conceição", "Şükran Doğan"}));

    // The one pass over the herd reads what each animal reads on its own.
    doc.reset();
    Open();
    std::string single;
    // BuildAnimalXml is told the group by its caller, so the test passes 58 for the first animal
    // and 0 for the second, as the fixture's memberships have them.
    for (CAnimal* animal : Animals())
        single += client->BuildAnimalXml(animal, animal->GetID() == 1 ? 58 : 0);
    // The two records joined together must appear in the expected upload as one unbroken piece,
    // which checks their content and their order at once.
    EXPECT_NE(expected.find(single), std::string::npos) << single;
}

TEST_F(SynchTest, UploadOptionsChooseTheEventsAndRemindersAndPropertiesFollowTheList) {
    // The three fields differ in their flags: Tag has both Show and IncludeInHotSynch, Color only
    // Show, and Left Tatoo/Brand only IncludeInHotSynch. The expected property list below holds
    // all three, so either flag is enough there.
    Open("INSERT INTO Query (QueryID, Description, IncludeInHotSynch, AbbreviatedQueryName) "
         "VALUES (1000001, 'Fresh cows', 1, 'Fresh');\n"
         "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, "
         "IncludeInHotSynch) "
         "VALUES (1000001, 0, 'Tag', 8, '', 1, 0, 1), (1000001, 1, 'Color', 8, '', 1, 0, 0), "
         "(1000001, 2, 'Left Tatoo/Brand', 8, '', 0, 0, 1);\n");
    // Animal 1 of the fixture, the one that owns all four events.
    CAnimal* daisy = Animals()[0];
    // Counts how often a tag occurs. The closing bracket belongs to the searched text, so
    // "<Event>" does not match "<EventDate>" or "<EventTypeID>".
    auto count = [](const std::string& xml, const std::string& what) {
        size_t n = 0;
        for (size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1))
            ++n;
        return n;
    };
    // The values 2 for events and 3 for reminders switch each kind off.
    client->UploadEventsOption = 2;
    client->UploadRemindersOption = 3;
    std::string xml = client->BuildAnimalXml(daisy, 58);
    EXPECT_EQ(count(xml, "<Event>"), 0u);
    EXPECT_EQ(count(xml, "<Reminder>"), 0u);
    // 0 lifts the limits: both past events are sent, including the one 366 days old, and both
    // reminders, including the one 31 days ahead.
    client->UploadEventsOption = 0;
    client->UploadRemindersOption = 0;
    xml = client->BuildAnimalXml(daisy, 58);
    EXPECT_EQ(count(xml, "<Event>"), 2u);
    EXPECT_EQ(count(xml, "<Reminder>"), 2u);
    EXPECT_NE(xml.find("<EventNotes>Too far</EventNotes>"), std::string::npos);
    client->UploadRemindersOption = 2; // acts as the near reminders
    // Only event 103, 30 days ahead, is near enough; 104 is one day too far.
    EXPECT_EQ(count(client->BuildAnimalXml(daisy, 58), "<Reminder>"), 1u);

    // The fixed properties, then those of the marked list (each once, at its first place).
    client->ComputePropertyList(doc.get());
    std::vector<std::string> names;
    for (const auto& p : client->GetPropertyList())
        names.push_back(p->Name);
    // Fourteen fixed names come first. Tag is already among them and is not repeated for the
    // marked list, so that list adds only Color and Left Tatoo/Brand, in the order of its fields.
    const std::vector<std::string> expected{"Barn Name",
                                            "USAIN",
                                            "RFID",
                                            "Group",
                                            "Registered Name",
                                            "Tag",
                                            "Birthday",
                                            "Breed",
                                            "Gender",
                                            "DIM",
                                            "Fresh Date",
                                            "Due Date",
                                            "Repro Status",
                                            "Lactation Status",
                                            "Color",
                                            "Left Tatoo/Brand"};
    EXPECT_EQ(names, expected);
    // Computing the list a second time rebuilds it; the size would grow if the names were added to
    // the old ones.
    client->ComputePropertyList(doc.get());
    EXPECT_EQ(client->GetPropertyList().size(), expected.size());

    // A property without a value is left out; one with a value carries its type and units.
    xml = client->BuildAnimalXml(daisy, 58);
    EXPECT_NE(xml.find("<Property>\n<Name>Tag</Name>\n<Type>1</Type>\n<Value>T-1</Value>\n<Units></Units>\n"
                       "</Property>\n"),
              std::string::npos)
        << xml;
    // The fixture stores no registered name for this animal and no calving, so neither property
    // has a value to send.
    EXPECT_EQ(xml.find("<Name>Registered Name</Name>"), std::string::npos);
    EXPECT_EQ(xml.find("<Name>Fresh Date</Name>"), std::string::npos);
    EXPECT_NE(xml.find("<Name>Birthday</Name>\n<Type>3</Type>"), std::string::npos);
}

TEST_F(SynchTest, CheckListEventTypeAndSemenRequests) {
    // UseAnimalNumbers makes names that are numbers sort by value. The new animals are numbered
    // against that order, so the rows show whether names or IDs were sorted: names 3, 12, a, B7
    // belong to the IDs 4, 3, 6, 5.
    Open("UPDATE Settings SET UseAnimalNumbers = 1;\n"
         "INSERT INTO Animal (AnimalID, BarnName, BreedID, Sex, DoNotBreed) VALUES (3, '12', 4, 'F', 0), "
         "(4, '3', 4, 'F', 0), (5, 'B7', 4, 'F', 0), (6, 'a', 4, 'F', 0);\n"
         "INSERT INTO Query (QueryID, Description, IncludeInHotSynch, AbbreviatedQueryName, "
         "DefaultEventTypeID) "
         "VALUES (1000001, 'Números', 1, 'Núm', 3000100), (1000002, 'Nobody', 1, 'No', -1);\n"
         "INSERT INTO QueryField (QueryID, SeqNbr, FieldName, OperatorCode, Value, Show, ORInd, "
         "IncludeInHotSynch) "
         "VALUES (1000001, 0, 'Tag', 7, '', 1, 0, 0), (1000001, 1, 'Breed', 8, '', 1, 0, 1), "
         "(1000002, 0, 'Barn Name', 1, 'Nobody at all', 1, 0, 1);\n"
         "INSERT INTO Semen (SemenID, BarnName, BreedID) VALUES (5000001, 'Gökhan', 4);\n");
    auto* list = doc->GetObjectList().FindByID<CQuery>(1000001);
    ASSERT_NE(list, nullptr);
    // The list is loaded before the upload, and the test ends here if that fails.
    ASSERT_TRUE(list->Load());
    // The list selects the animals without a tag, in the order of their names by number: 3, 12, a, B7,
    // Şükran.
    ASSERT_EQ(client->UploadCheckList(doc.get(), list, 58), 0) << client->GetErrorText();
    const std::string body = service.requests.back();
    // Animal 1 has a tag and is missing from the rows. Tag is the list's criterion but is not
    // marked with IncludeInHotSynch, so Breed is the only column. Sorted as text, 12 would come
    // before 3, and by character code B7 before a; neither happens here.
    const std::string expected =
        "<CheckList>\n<Name>N&#xFA;meros</Name>\n<ID>1000001</ID>\n"
        "<CriteriaDescription>TBD</CriteriaDescription>\n"
        "<DefaultEventTypeID>3000100</DefaultEventTypeID>\n<GroupID>58</GroupID>\n"
        "<AsOfDateTime>" +
        XmlDate(today) +
        "</AsOfDateTime>\n<Column>\n<Name>Breed</Name>\n<Type>4</Type>\n</Column>\n"
        "<Row>\n<AnimalID>4</AnimalID>\n</Row>\n<Row>\n<AnimalID>3</AnimalID>\n</Row>\n"
        "<Row>\n<AnimalID>6</AnimalID>\n</Row>\n<Row>\n<AnimalID>5</AnimalID>\n</Row>\n"
        "<Row>\n<AnimalID>2</AnimalID>\n</Row>\n</CheckList>\n</Request>\n";
    // The sizes are unsigned, so without this check a shorter body would make the start position
    // wrap round to a huge number. Only the end of the document is compared.
    ASSERT_GE(body.size(), expected.size());
    EXPECT_EQ(body.substr(body.size() - expected.size()), expected) << body;
    // A list no animal meets still sends its columns.
    client->UseAbbreviatedNames = true;
    ASSERT_EQ(client->UploadCheckList(doc.get(), doc->GetObjectList().FindByID<CQuery>(1000002), 0), 0);
    EXPECT_NE(service.requests.back().find("<Name>No</Name>"), std::string::npos);
    // The closing tag directly after the column shows that there is no Row element.
    EXPECT_NE(service.requests.back().find("</Column>\n</CheckList>"), std::string::npos);

    auto* trim = doc->GetObjectList().FindByID<CEventType>(3000100);
    ASSERT_NE(trim, nullptr);
    ASSERT_EQ(client->UploadEventType(doc.get(), trim), 0);
    // The short names are still switched on, hence Trim, Scr and Ft instead of Foot Trim, Score
    // and Foot. The limits are sent as whole numbers cut towards zero: -2.5 becomes -2, not -3,
    // and 7.9 becomes 7. The missing choices of the first item give an empty element.
    EXPECT_NE(
        service.requests.back().find(
            "<EventType>\n<EventName>Trim</EventName>\n<EventTypeID>3000100</EventTypeID>\n"
            "<EventTypeArg>\n<EventTypeArgID>9001</EventTypeArgID>\n<ArgPrompt>Scr</ArgPrompt>\n"
            "<ArgType>3</ArgType>\n<ArgChoices></ArgChoices>\n<MinVal>-2</MinVal>\n<MaxVal>7</MaxVal>\n"
            "<Required>1</Required>\n</EventTypeArg>\n<EventTypeArg>\n<EventTypeArgID>9002</EventTypeArgID>\n"
            "<ArgPrompt>Ft</ArgPrompt>\n<ArgType>4</ArgType>\n<ArgChoices>Left|Right</ArgChoices>\n"
            "<MinVal>0</MinVal>\n<MaxVal>0</MaxVal>\n<Required>0</Required>\n</EventTypeArg>\n</"
            "EventType>\n"),
        std::string::npos)
        << service.requests.back();

    // Semen is sent with its ID and barn name only; the breed stored in the fixture is not part of
    // the record.
    ASSERT_EQ(client->UploadSemen(doc->GetObjectList().FindByID<CSemen>(5000001)), 0);
    EXPECT_NE(
        service.requests.back().find("<Semen>\n<SemenID>5000001</SemenID>\n<BarnName>G&#xF6;khan</BarnName>\n"
                                     "</Semen>\n"),
        std::string::npos);
}

// --- Replies ---------------------------------------------------------------------------------------

TEST_F(SynchTest, LoginRepliesAndTheirDates) {
    // The response code is read from its leading digits: an empty element gives 0 and " 3x" gives
    // 3. A code from the service is passed on as the result, and the expiration date is read even
    // then. 7 marks a reply that cannot be used. An expiration date may be missing altogether, but
    // an element that is present must hold a real date, so an empty one is an error.
    struct Case {
        const char* children;
        int result;
        const char* error;
        platform::DateTime expiration;
    } cases[] = {
        {"<ResponseCode></ResponseCode><ErrorMessage/>", 0, "", platform::DateTime()},
        {"<ResponseCode> 3x</ResponseCode><ErrorMessage>Bad password</ErrorMessage>"
         "<ExpirationDate>2025/12/31</ExpirationDate>",
         3, "Bad password", platform::DateTime(2025, 12, 31)},
        {"<ResponseCode>0</ResponseCode><ErrorMessage/><ExpirationDate>2025/12/31 23:59:30</ExpirationDate>",
         0, "", platform::DateTime(2025, 12, 31, 23, 59, 30)},
        // A day the calendar does not have is refused, not handed on as a broken date.
        {"<ResponseCode>0</ResponseCode><ErrorMessage/><ExpirationDate>2025/02/30</ExpirationDate>", 7,
         "Invalid date/time", platform::DateTime()},
        {"<ResponseCode>0</ResponseCode><ErrorMessage/><ExpirationDate>2025/13/01</ExpirationDate>", 7,
         "Invalid date/time", platform::DateTime()},
        {"<ResponseCode>0</ResponseCode><ErrorMessage/><ExpirationDate>0000/12/31</ExpirationDate>", 7,
         "Invalid date/time", platform::DateTime()},
        {"<ResponseCode>0</ResponseCode><ErrorMessage/><ExpirationDate></ExpirationDate>", 7,
         "Invalid date/time", platform::DateTime()},
        {"<ResponseCode>0</ResponseCode>", 7, "Missing XML element", platform::DateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        service.reply = std::string("<?xml version=\"1.0\"?>\n<Response>") + c.children + "</Response>";
        // Both dates start with a value, so a null result below was written by Login and not left
        // over.
        platform::DateTime expiration(1.0), last(1.0);
        std::string herdName = "old";
        EXPECT_EQ(client->Login(expiration, last, herdName), c.result);
        EXPECT_EQ(client->GetErrorText(), c.error);
        // After an unusable reply only the result, the error text and the emptied herd name are
        // checked; what the two dates hold then is left open.
        if (c.result != 7) {
            EXPECT_EQ(expiration.GetStatus(), c.expiration.GetStatus());
            EXPECT_TRUE(expiration == c.expiration);
            EXPECT_TRUE(last.IsNull());
        }
        EXPECT_EQ(herdName, "");
    }
    // The date is also accepted without leading zeros and without seconds, which then count as 0,
    // and the character references in the herd name come back as letters.
    service.reply = "<Response><ResponseCode>0</ResponseCode><ErrorMessage/><HerdName>Fazenda S&#xE3;o "
                    "Jo&#xE3;o</HerdName><LastSynchDateTime>2024/1/5 7:5</LastSynchDateTime></Response>";
    platform::DateTime expiration, last;
    std::string herdName;
    ASSERT_EQ(client->Login(expiration, last, herdName), 0);
    EXPECT_EQ(herdName, "Fazenda São João");
    EXPECT_TRUE(last == platform::DateTime(2024, 1, 5, 7, 5, 0));
}

TEST_F(SynchTest, UnusableRepliesAreRefusedWithTheirReason) {
    // The name of the root element is compared with its case, so "response" is refused. With
    // status 500 the body is not considered, although it would be a success on its own. The CDATA
    // section is not taken as error text, so that reply counts as one with an empty message. Code
    // 12 is the service's own and comes back unchanged.
    struct Case {
        int status;
        std::string reply;
        int result;
        std::string errorStart;
    } cases[] = {
        {200, "<response><ResponseCode>0</ResponseCode><ErrorMessage/></response>", 7,
         "Root node of XML document is not 'Response'"},
        {200, "<Response><ResponseCode>0</ResponseCode>", 7, "Cannot parse XML document: "},
        // A reply may not declare entities of its own.
        {200,
         "<?xml version=\"1.0\"?><!DOCTYPE Response [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<Response><ResponseCode>0</ResponseCode><ErrorMessage>&x;</ErrorMessage></Response>",
         7, "Cannot parse XML document: document type declarations are not accepted"},
        {500, kOk, 4, "HTTP status code = 500"},
        // The reply ends at its first zero byte.
        {200, std::string(kOk) + std::string(1, '\0') + "<junk", 0, ""},
        {200,
         "<Response><ResponseCode>0</ResponseCode><ErrorMessage><![CDATA[hidden]]></ErrorMessage></Response>",
         0, ""},
        {200,
         "<Response><ResponseCode>12</ResponseCode><ErrorMessage>Account locked</ErrorMessage></Response>",
         12, "Account locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        service.status = c.status;
        service.reply = c.reply;
        EXPECT_EQ(client->ClearRemoteData(), c.result);
        // Only the beginning is compared, since the parser adds its own explanation after "Cannot
        // parse XML document: ".
        EXPECT_EQ(client->GetErrorText().substr(0, c.errorStart.size()), c.errorStart)
            << client->GetErrorText();
        // An empty beginning fits any text, so the rows that expect no error need this separate
        // check.
        if (c.errorStart.empty()) {
            EXPECT_EQ(client->GetErrorText(), "");
        }
    }
}

TEST_F(SynchTest, DownloadsReadTheirRecordsAndKeepThoseBeforeAFailure) {
    // The second animal has no DamBarnName element at all, which ends the reading. The third one
    // is complete, and its empty dam would be accepted, but it comes after the failure and is not
    // reached.
    service.reply = "<Response><ResponseCode>0</ResponseCode><ErrorMessage/>"
                    "<Animal><BarnName>Bonita</BarnName><DamBarnName>Conceição</DamBarnName>"
                    "<Birthday>2025/03/01</Birthday><Gender>F</Gender><Purpose>2</Purpose></Animal>"
                    "<Animal><BarnName>Sem mãe</BarnName><Birthday>2025/03/02</Birthday><Gender>M</Gender>"
                    "<Purpose>1</Purpose></Animal>"
                    "<Animal><BarnName>Never read</BarnName><DamBarnName/><Birthday>2025/03/03</Birthday>"
                    "<Gender>F</Gender><Purpose>1</Purpose></Animal></Response>";
    std::vector<std::unique_ptr<CVTUbiqoSynch::CDownloadedAnimal>> animals;
    EXPECT_EQ(client->DownloadNewAnimals(animals), 7);
    EXPECT_EQ(client->GetErrorText(), "Missing XML element");
    // The call reports a failure and still hands over the animal read before it, so a caller
    // cannot take a result other than 0 to mean an empty list.
    ASSERT_EQ(animals.size(), 1u);
    EXPECT_EQ(animals[0]->BarnName, "Bonita");
    EXPECT_EQ(animals[0]->DamBarnName, "Conceição");
    EXPECT_TRUE(animals[0]->Birthday == platform::DateTime(2025, 3, 1));
    EXPECT_EQ(animals[0]->Gender, "F");
    EXPECT_EQ(animals[0]->Purpose, 2);

    // A refusal by the service hands over nothing, whatever the reply holds.
    service.reply = "<Response><ResponseCode>5</ResponseCode><ErrorMessage>Busy</ErrorMessage>"
                    "<Animal><BarnName>X</BarnName><DamBarnName/><Birthday>2025/03/03</Birthday>"
                    "<Gender>F</Gender><Purpose>1</Purpose></Animal></Response>";
    // Emptied here so that an empty list after the call shows that nothing was added.
    animals.clear();
    EXPECT_EQ(client->DownloadNewAnimals(animals), 5);
    EXPECT_EQ(client->GetErrorText(), "Busy");
    EXPECT_TRUE(animals.empty());

    // The first event has two items and a time, the second has neither, and the third has a day
    // that does not exist. As with the animals, reading stops there and keeps the two events
    // before it.
    service.reply =
        "<Response><ResponseCode>0</ResponseCode><ErrorMessage/>"
        "<Event><AnimalID>1</AnimalID><EventDate>2025/05/06 08:30:00</EventDate><EventNotes>Çok iyi"
        "</EventNotes><EventTypeID>3000100</EventTypeID><EventID>-7</EventID>"
        "<EventArg><EventTypeArgID>9001</EventTypeArgID><ArgValue>3.5</ArgValue></EventArg>"
        "<EventArg><EventTypeArgID>9002</EventTypeArgID><ArgValue>Left</ArgValue></EventArg></Event>"
        "<Event><AnimalID>2</AnimalID><EventDate>2025/05/07</EventDate><EventNotes/>"
        "<EventTypeID>3000001</EventTypeID><EventID>-8</EventID></Event>"
        "<Event><AnimalID>2</AnimalID><EventDate>2025/02/30</EventDate><EventNotes/>"
        "<EventTypeID>3000001</EventTypeID><EventID>-9</EventID></Event></Response>";
    std::vector<std::unique_ptr<CVTUbiqoSynch::CDownloadedEvent>> events;
    EXPECT_EQ(client->DownloadNewEvents(events), 7);
    EXPECT_EQ(client->GetErrorText(), "Invalid date/time");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->AnimalID, 1);
    EXPECT_TRUE(events[0]->EventDate == platform::DateTime(2025, 5, 6, 8, 30, 0));
    EXPECT_EQ(events[0]->EventNotes, "Çok iyi");
    EXPECT_EQ(events[0]->EventTypeID, 3000100);
    EXPECT_EQ(events[0]->EventID, -7);
    // The reply names no operator, and -1 stands for that.
    EXPECT_EQ(events[0]->OperatorID, -1);
    ASSERT_EQ(events[0]->Args.size(), 2u);
    // The items keep the order they have in the reply.
    EXPECT_EQ(events[0]->Args[1]->EventTypeArgID, 9002);
    EXPECT_EQ(events[0]->Args[1]->ArgValue, "Left");
    EXPECT_TRUE(events[1]->Args.empty());
}

// --- Transport -------------------------------------------------------------------------------------

TEST_F(SynchTest, PlainHttpIsRefusedBeforeTheLoginLeaves) {
    // The plain server uses the same handler as the secure one, so a request that did get through
    // would also be found in service.requests.
    LocalHttpsServer plain([this](const HttpRequest& r) { return service.Handle(r); }, false);
    std::string url = plain.Url("/VTUbiqo/Synch.aspx");
    // Makes sure that the address really is a plain one; otherwise the refusal below would prove
    // nothing.
    ASSERT_EQ(url.rfind("http://", 0), 0u) << url;
    client->URL = url;
    platform::DateTime expiration, last;
    std::string herdName;
    EXPECT_EQ(client->Login(expiration, last, herdName), CVTUbiqoSynch::resultPostFailed);
    EXPECT_EQ(client->GetErrorText(), "The companion service address must begin with https: " + url);
    // No request arrived, so the user name and password did not leave the client.
    EXPECT_EQ(plain.RequestCount(), 0);
    EXPECT_TRUE(service.requests.empty());

    // The session's own texts follow a Spanish interface.
    SetInterfaceLanguage(kSpanish);
    // The language is taken over when the client is constructed. It is set back to English before
    // the request is made, and the error text is Spanish all the same.
    CVTUbiqoSynch spanish;
    SetInterfaceLanguage(kEnglish);
    // This address passes the check for https but names no host, so the error comes from the
    // session and not from the client's own check.
    spanish.URL = "https://";
    EXPECT_EQ(spanish.ClearRemoteData(), CVTUbiqoSynch::resultPostFailed);
    EXPECT_EQ(spanish.GetErrorText(), "Mal URL: https://");
}

TEST_F(SynchTest, ProgressAndOptions) {
    // Catches what the client makes of the raw byte counts: OnTransferProgress turns them into a
    // percentage and a text and hands both to OnProgress.
    struct Recording : CVTUbiqoSynch {
        std::vector<std::pair<int, std::string>> calls;
        bool OnProgress(int percent, const std::string& text) override {
            calls.emplace_back(percent, text);
            return true;
        }
    } recording;
    // 4096 of 10000 is 40.96 percent and is cut to 40. An upload of 0 bytes must not divide by
    // zero and already shows the receiving text. An unknown length gives 0 percent. In the last
    // call the count times 100 does not fit into 32 bits, so the product needs a wider type to
    // come out as 99.
    recording.OnTransferProgress(true, 4096, 10000);
    recording.OnTransferProgress(true, 0, 0);
    recording.OnTransferProgress(false, 5000, CHttpSession::kUnknownLength);
    recording.OnTransferProgress(false, 0xFFFFFFF0u, 0xFFFFFFFEu);
    EXPECT_EQ(recording.calls, (std::vector<std::pair<int, std::string>>{{40, "Sending data..."},
                                                                         {0, "Receiving data..."},
                                                                         {0, "Receiving data..."},
                                                                         {99, "Receiving data..."}}));

    // The values of a client for which nothing has been saved yet.
    EXPECT_TRUE(recording.DownloadNewEventsOption);
    EXPECT_FALSE(recording.UseAbbreviatedNames);
    EXPECT_EQ(recording.UploadEventsOption, 1);
    EXPECT_EQ(recording.UploadRemindersOption, 1);
    EXPECT_FALSE(recording.UploadCulledAnimals);
    // Each option is moved away from its default, so the second client cannot pass the checks
    // below by starting from the defaults.
    recording.DownloadNewEventsOption = false;
    recording.UseAbbreviatedNames = true;
    recording.UploadEventsOption = 2;
    recording.UploadRemindersOption = 3;
    recording.UploadCulledAnimals = true;
    recording.SaveOptions();
    EXPECT_EQ(platform::Profile::GetInt("VTUbiqo", "UploadRemindersOption", -1), 3);
    // A new client reads the saved options while it is constructed; no separate call is needed to
    // load them.
    CVTUbiqoSynch again;
    EXPECT_FALSE(again.DownloadNewEventsOption);
    EXPECT_TRUE(again.UseAbbreviatedNames);
    EXPECT_EQ(again.UploadEventsOption, 2);
    EXPECT_EQ(again.UploadRemindersOption, 3);
    EXPECT_TRUE(again.UploadCulledAnimals);
}
