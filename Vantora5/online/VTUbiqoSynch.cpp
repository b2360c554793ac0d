/*
 * Exchanges herd data with a companion web service through XML requests posted over HTTPS. Each
 * operation builds a payload and hands it to Exchange, which adds the login, posts it, parses the
 * reply and returns the service's response code or a local failure code; the matching text is left
 * in m_strError. Downloads read the reply through a callback that runs inside Exchange.
 * ComputePropertyList must run before UploadAnimals and UploadFavoriteProperties, because both
 * draw on the property list it leaves in the object.
 */
#include "online/VTUbiqoSynch.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/XmlText.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/GroupInfo.h"
#include "model/HerdReadPass.h"
#include "model/Semen.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "reports/Query.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kSection = "VTUbiqo";

// A reply that cannot be used; its text becomes the client's error text.
struct ReplyError {
    std::string text;
};

std::string ToStd(const QString& text) {
    return text.toStdString();
}

// The element's direct child of that name; a missing one ends the request.
QDomElement Child(const QDomElement& parent, const char* name) {
    const QDomElement child = parent.firstChildElement(QString::fromLatin1(name));
    if (child.isNull())
        throw ReplyError{"Missing XML element"};
    return child;
}

// The text of an element is its first child when that is a text node; anything else reads empty.
std::string GetXmlText(const QDomElement& parent, const char* name) {
    const QDomNode first = Child(parent, name).firstChild();
    if (first.nodeType() != QDomNode::TextNode)
        return {};
    return ToStd(first.toText().data());
}

int GetXmlInt(const QDomElement& parent, const char* name) {
    // An absent element still throws here, through Child; only a present one gets as far as the
    // number.
    return ReadLeadingInteger(GetXmlText(parent, name));
}

// "yyyy/mm/dd hh:mm:ss", the time optional. A date the calendar does not have is refused: it
// would otherwise reach the herd as an event or a birthday.
platform::DateTime ParseXmlDate(const std::string& text) {
    // For "2024/03/05 14:30" the slashes are at 4 and 7, the rest is "05 14:30", and the result is
    // day 5, hour 14, minute 30, second 0. A missing slash leaves month or day at 0, which is
    // refused at the end.
    const size_t slash1 = text.find('/');
    const size_t slash2 = slash1 == std::string::npos ? std::string::npos : text.find('/', slash1 + 1);
    const int year = ReadLeadingInteger(std::string_view(text).substr(0, slash1));
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (slash1 != std::string::npos)
        month = ReadLeadingInteger(std::string_view(text).substr(
            slash1 + 1, slash2 == std::string::npos ? std::string::npos : slash2 - slash1 - 1));
    if (slash2 != std::string::npos) {
        const std::string rest = text.substr(slash2 + 1);
        const size_t blank = rest.find(' ');
        day = ReadLeadingInteger(std::string_view(rest).substr(0, blank));
        if (blank != std::string::npos) {
            std::vector<std::string> parts;
            std::string part;
            for (char c : rest.substr(blank + 1)) {
                if (c == ':') {
                    parts.push_back(part);
                    part.clear();
                } else {
                    part += c;
                }
            }
            // The last part has no colon after it, so the loop has not stored it: "14:30" stores
            // "14" in the loop and "30" here.
            parts.push_back(part);
            int* targets[] = {&hour, &minute, &second};
            // Parts beyond the third are ignored, and absent ones keep their 0.
            for (size_t i = 0; i < parts.size() && i < 3; ++i)
                *targets[i] = ReadLeadingInteger(parts[i]);
        }
    }
    platform::DateTime date;
    // Zero marks a part that was not found, so it is refused before the calendar is asked. An
    // empty date element ends here too, which means an optional date has to be tested for by its
    // element, as Login does.
    if (year == 0 || month == 0 || day == 0 || !date.SetDateTime(year, month, day, hour, minute, second))
        throw ReplyError{"Invalid date/time"};
    return date;
}

platform::DateTime GetXmlDate(const QDomElement& parent, const char* name) {
    return ParseXmlDate(GetXmlText(parent, name));
}

// The reply as a document. Document type declarations are refused, so no entity of the reply can
// name a file or grow without bound.
QDomElement ParseReply(const std::string& body, QDomDocument& document) {
    // The caller supplies the document so that the tree outlives this function while the returned
    // root is being read.
    XmlParseError error;
    if (!ParseXmlText(body, document, error))
        throw ReplyError{FormatText("Cannot parse XML document: %s. Source was '%s' (line %d)",
                                    error.reason.c_str(), error.source.c_str(), error.line)};
    QDomElement root = document.documentElement();
    if (root.tagName() != "Response")
        throw ReplyError{"Root node of XML document is not 'Response'"};
    return root;
}

std::string FormatXmlDate(const platform::DateTime& date) {
    // Writes the date alone, zero-padded as in "2024/03/05"; a time of day in the value is
    // dropped.
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    return text;
}

// A display date read back; empty when the property has no value.
std::string DisplayDateForXml(const std::string& value) {
    platform::DateTime date;
    // The no-value marker is tested first, so it is never handed to the parser. Text that does not
    // parse also gives an empty result instead of an error.
    if (value == kNoDate || !ParseDisplayDate(value, date) || !date.IsValid())
        return {};
    return FormatXmlDate(date);
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    // {"A", "", "C"} gives "A||C": empty items keep their place, and an empty list gives an empty
    // text. The bar is not escaped, so an item that contains one reads as two.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += '|';
        out += items[i];
    }
    return out;
}

} // namespace

CVTUbiqoSynch::CVTUbiqoSynch() {
    m_bSpanish = GetInterfaceLanguage() == kSpanish;
    // The defaults apply when the profile has no entry: downloads on, full names, and events and
    // reminders limited to a span of days.
    DownloadNewEventsOption = platform::Profile::GetInt(kSection, "DownloadNewEvents", 1) != 0;
    UseAbbreviatedNames = platform::Profile::GetInt(kSection, "UseAbbreviatedNames", 0) != 0;
    // BuildAnimalXml interprets these two numbers. For events 0 sends all, 2 sends none and other
    // values send the recent ones; for reminders 0 sends all, 3 sends none and other values send
    // the near ones. The value for "none" differs between the two.
    UploadEventsOption = platform::Profile::GetInt(kSection, "UploadEventsOption", 1);
    UploadRemindersOption = platform::Profile::GetInt(kSection, "UploadRemindersOption", 1);
    UploadCulledAnimals = platform::Profile::GetInt(kSection, "UploadCulledAnimals", 0) != 0;
}

CVTUbiqoSynch::~CVTUbiqoSynch() = default;

void CVTUbiqoSynch::SaveOptions() const {
    // Keys and section must match those the constructor reads. The service address and the login
    // are not written here.
    platform::Profile::WriteInt(kSection, "DownloadNewEvents", DownloadNewEventsOption ? 1 : 0);
    platform::Profile::WriteInt(kSection, "UseAbbreviatedNames", UseAbbreviatedNames ? 1 : 0);
    platform::Profile::WriteInt(kSection, "UploadEventsOption", UploadEventsOption);
    platform::Profile::WriteInt(kSection, "UploadRemindersOption", UploadRemindersOption);
    platform::Profile::WriteInt(kSection, "UploadCulledAnimals", UploadCulledAnimals ? 1 : 0);
}

// --- Request documents -----------------------------------------------------------------------------

void CVTUbiqoSynch::OpenXmlElement(std::string& xml, std::string_view name) {
    // The name goes in unescaped, so it must be a valid element name. Each opened element needs a
    // CloseXmlElement call with the same name; nothing here tracks the nesting.
    xml += '<';
    xml += name;
    xml += ">\n";
}

void CVTUbiqoSynch::CloseXmlElement(std::string& xml, std::string_view name) {
    xml += "</";
    xml += name;
    xml += ">\n";
}

void CVTUbiqoSynch::AddXmlText(std::string& xml, std::string_view name, std::string_view text) {
    xml += '<';
    xml += name;
    xml += '>';
    // Values are escaped here, so callers pass plain text; escaping beforehand would do it twice.
    // No line break is put between the tags, because it would become part of the value.
    xml += EscapeXML(text);
    xml += "</";
    xml += name;
    xml += ">\n";
}

void CVTUbiqoSynch::AddXmlInt(std::string& xml, std::string_view name, int value) {
    AddXmlText(xml, name, std::to_string(value));
}

void CVTUbiqoSynch::AddXmlDate(std::string& xml, std::string_view name, const platform::DateTime& date) {
    // An invalid date yields an empty element, not a missing one.
    AddXmlText(xml, name, date.IsValid() ? FormatXmlDate(date) : std::string());
}

std::string CVTUbiqoSynch::BuildRequest(int code, std::string_view payload) const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
    OpenXmlElement(xml, "Request");
    AddXmlInt(xml, "RequestCode", code);
    AddXmlText(xml, "UserName", UserName);
    AddXmlText(xml, "Password", Password);
    // The payload is inserted as it stands and must already be complete, escaped XML. It may be
    // empty, as for Login and FinishSynch.
    xml += payload;
    CloseXmlElement(xml, "Request");
    return xml;
}

// --- The request cycle -----------------------------------------------------------------------------

template <class Read> int CVTUbiqoSynch::Exchange(int code, std::string_view payload, Read read) {
    // The login goes with every request: never over a connection that is not encrypted and checked.
    if (!IsSecureUrl(URL)) {
        m_strError = FormatTranslated("The companion service address must begin with https: %s", URL.c_str());
        return resultPostFailed;
    }
    // From here there are three outcomes: the post fails and the transport's error is kept, the
    // reply is unusable and gives resultBadReply, or the service's own code is returned, which may
    // itself report a refusal.
    std::string body, error;
    if (!PostData(URL, BuildRequest(code, payload), body, "application/xml", error)) {
        m_strError = error;
        return resultPostFailed;
    }
    // The reading helpers report trouble by throwing ReplyError, and this is the one place that
    // catches it. They must therefore run inside this block, which is why the operations pass
    // their reading in as a callback.
    try {
        QDomDocument document;
        const QDomElement root = ParseReply(body, document);
        body.clear();
        // ResponseCode and ErrorMessage must both be present, even on success; an empty
        // ErrorMessage is fine, a missing one makes the reply unusable.
        const int responseCode = GetXmlInt(root, "ResponseCode");
        m_strError = GetXmlText(root, "ErrorMessage");
        // Runs whatever the response code is, so a callback that depends on success has to test
        // the code itself. If it throws, the service's code is lost and resultBadReply is
        // returned.
        read(root, responseCode);
        return responseCode;
    } catch (const ReplyError& e) {
        // The parser's message can quote a piece of the reply, so the length is capped. This
        // replaces any ErrorMessage already stored.
        m_strError = platform::TruncateChars(e.text, 1023);
        return resultBadReply;
    }
}

int CVTUbiqoSynch::Exchange(int code, std::string_view payload) {
    // For requests where only the response code and the error text matter; the reply is still
    // parsed and checked.
    return Exchange(code, payload, [](const QDomElement&, int) {});
}

int CVTUbiqoSynch::Login(platform::DateTime& expiration, platform::DateTime& lastSynch,
                         std::string& herdName) {
    // Cleared before the request so that a failure cannot leave an earlier herd's name. The two
    // dates are not reset here: if the post fails or the reply is unusable they may keep the
    // caller's values.
    herdName.clear();
    return Exchange(1, {}, [&](const QDomElement& root, int) {
        // The element is looked up directly because Child would throw when it is missing. Absent
        // gives a null date, while present but empty or malformed still ends the request as a bad
        // reply.
        const QDomElement expires = root.firstChildElement("ExpirationDate");
        expiration = expires.isNull() ? platform::DateTime::Null() : GetXmlDate(root, "ExpirationDate");
        const QDomElement last = root.firstChildElement("LastSynchDateTime");
        lastSynch = last.isNull() ? platform::DateTime::Null() : GetXmlDate(root, "LastSynchDateTime");
        if (!root.firstChildElement("HerdName").isNull())
            herdName = GetXmlText(root, "HerdName");
    });
}

int CVTUbiqoSynch::ClearRemoteData() {
    return Exchange(2, {});
}

int CVTUbiqoSynch::FinishSynch() {
    return Exchange(10, {});
}

int CVTUbiqoSynch::DownloadNewAnimals(std::vector<std::unique_ptr<CDownloadedAnimal>>& animals) {
    return Exchange(3, {}, [&](const QDomElement& root, int responseCode) {
        // A refused request may carry no records, so nothing is read and the code goes back to the
        // caller.
        if (responseCode != 0)
            return;
        for (QDomElement node = root.firstChildElement("Animal"); !node.isNull();
             node = node.nextSiblingElement("Animal")) {
            // Records are appended and the caller's list is not emptied first. If a later record
            // is malformed the call returns resultBadReply, but those already added stay in the
            // list, so callers must check the result before using it.
            auto animal = std::make_unique<CDownloadedAnimal>();
            animal->BarnName = GetXmlText(node, "BarnName");
            animal->DamBarnName = GetXmlText(node, "DamBarnName");
            animal->Birthday = GetXmlDate(node, "Birthday");
            animal->Gender = GetXmlText(node, "Gender");
            animal->Purpose = GetXmlInt(node, "Purpose");
            animals.push_back(std::move(animal));
        }
    });
}

int CVTUbiqoSynch::DownloadNewEvents(std::vector<std::unique_ptr<CDownloadedEvent>>& events) {
    return Exchange(7, {}, [&](const QDomElement& root, int responseCode) {
        if (responseCode != 0)
            return;
        for (QDomElement node = root.firstChildElement("Event"); !node.isNull();
             node = node.nextSiblingElement("Event")) {
            // The event joins the list only after all its arguments are read, so a fault in an
            // argument drops the whole event rather than leaving it half filled.
            auto event = std::make_unique<CDownloadedEvent>();
            event->AnimalID = GetXmlInt(node, "AnimalID");
            event->EventDate = GetXmlDate(node, "EventDate");
            event->EventNotes = GetXmlText(node, "EventNotes");
            event->EventTypeID = GetXmlInt(node, "EventTypeID");
            event->EventID = GetXmlInt(node, "EventID");
            // Only direct EventArg children of this event are visited; an event without any is
            // valid and keeps an empty argument list.
            for (QDomElement argNode = node.firstChildElement("EventArg"); !argNode.isNull();
                 argNode = argNode.nextSiblingElement("EventArg")) {
                auto arg = std::make_unique<CDownloadedEventArg>();
                arg->EventTypeArgID = GetXmlInt(argNode, "EventTypeArgID");
                arg->ArgValue = GetXmlText(argNode, "ArgValue");
                event->Args.push_back(std::move(arg));
            }
            events.push_back(std::move(event));
        }
    });
}

// --- Uploads ---------------------------------------------------------------------------------------

int CVTUbiqoSynch::UploadGroup(const CGroupInfo& group) {
    // The group's own ID and its parent's ID both travel with it, so the hierarchy is expressed
    // through numbers, not through nested elements.
    std::string xml;
    OpenXmlElement(xml, "Group");
    AddXmlText(xml, "GroupName", group.GroupName);
    AddXmlInt(xml, "GroupID", group.GroupID);
    AddXmlInt(xml, "GroupTypeID", group.GroupTypeID);
    AddXmlInt(xml, "ParentGroupID", group.ParentGroupID);
    AddXmlText(xml, "PremiseID", group.PremiseID);
    CloseXmlElement(xml, "Group");
    return Exchange(4, xml);
}

int CVTUbiqoSynch::UploadCheckList(CVantoraDoc* document, CQuery* list, int groupID) {
    // One date serves the query, the barn names and the AsOfDateTime element, so the list stays
    // consistent if midnight passes meanwhile.
    const platform::DateTime today = GetToday();
    std::vector<int> ids;
    // Run is reached only if Load succeeds. A list that cannot be read returns the same code as a
    // missing animal; the error text tells them apart.
    if (!list->Load() || !list->Run(ids, today)) {
        m_strError = FormatTranslated("Unable to read the check list %s.", list->Description.c_str());
        return resultMissingAnimal;
    }
    std::vector<std::pair<int, std::string>> rows;
    rows.reserve(ids.size());
    {
        // The read pass covers just this block. The names are copied into rows, so sorting and the
        // network exchange happen after it has ended.
        CHerdReadPass pass(document, today);
        for (int id : ids) {
            auto* animal = document->GetObjectList().FindByID<CAnimal>(id);
            // One ID without an animal abandons the whole list before anything is sent, so the
            // service does not receive a shortened one.
            if (!animal) {
                m_strError = FormatTranslated("Cannot find animal with ID %s", std::to_string(id).c_str());
                return resultMissingAnimal;
            }
            rows.emplace_back(id, animal->GetPropertyValue("Barn Name", today));
        }
    }
    const bool byNumber = document->GetHerdSettings().UseAnimalNumbers;
    // With animal numbers in use, names that start with a positive number come first in numeric
    // order and the rest follow alphabetically, ignoring case: "12", "Bella", "3" becomes "3",
    // "12", "Bella". "12" and "12A" count as equal and keep the query's order, since the sort is
    // stable.
    std::stable_sort(rows.begin(), rows.end(), [byNumber](const auto& a, const auto& b) {
        if (byNumber) {
            const int na = ReadLeadingInteger(a.second), nb = ReadLeadingInteger(b.second);
            // Numbered and unnumbered names must be separated before any text comparison; mixing
            // the two rules would give the sort a contradictory order.
            if ((na > 0) != (nb > 0))
                return na > 0;
            if (na > 0)
                return na < nb;
        }
        return platform::CompareNoCase(a.second, b.second) < 0;
    });

    std::string xml;
    OpenXmlElement(xml, "CheckList");
    AddXmlText(xml, "Name", UseAbbreviatedNames ? list->AbbreviatedQueryName : list->Description);
    AddXmlInt(xml, "ID", list->GetID());
    AddXmlText(xml, "CriteriaDescription", "TBD");
    AddXmlInt(xml, "DefaultEventTypeID", list->DefaultEventTypeID);
    AddXmlInt(xml, "GroupID", groupID);
    AddXmlDate(xml, "AsOfDateTime", today);
    for (int i = 0; i < list->GetFieldCount(); ++i) {
        const CQueryField* condition = list->GetField(i);
        // A column is described only if it is both shown in the list and marked for synchronizing.
        if (!condition->Show || !condition->IncludeInHotSynch)
            continue;
        OpenXmlElement(xml, "Column");
        AddXmlText(xml, "Name", condition->GetFieldName());
        AddXmlInt(xml, "Type", condition->GetDefinition()->Type);
        CloseXmlElement(xml, "Column");
    }
    // Rows hold just the animal ID, in the sorted order. The barn name fetched above served the
    // sorting alone; the animals' values are sent by UploadAnimals.
    for (const auto& row : rows) {
        OpenXmlElement(xml, "Row");
        AddXmlInt(xml, "AnimalID", row.first);
        CloseXmlElement(xml, "Row");
    }
    CloseXmlElement(xml, "CheckList");
    return Exchange(6, xml);
}

int CVTUbiqoSynch::UploadEventType(CVantoraDoc* document, CEventType* eventType) {
    std::string xml;
    OpenXmlElement(xml, "EventType");
    AddXmlText(xml, "EventName",
               UseAbbreviatedNames ? eventType->AbbreviatedEventName : eventType->EventName);
    AddXmlInt(xml, "EventTypeID", eventType->GetID());
    for (int i = 0; i < eventType->GetArgCount(); ++i) {
        const CEventTypeArg* arg = eventType->GetArg(i);
        if (!arg)
            continue;
        // Works on a copy, so the sire or dam names added below do not end up in the event type
        // itself.
        std::vector<std::string> choices = arg->Choices;
        std::vector<std::string> names;
        if (arg->ArgType == kArgSire)
            document->GetSireNames(names);
        else if (arg->ArgType == kArgDam)
            document->GetDamNames(names);
        choices.insert(choices.end(), names.begin(), names.end());
        std::string joined = Join(choices);
        // A single choice may hold several lines, and each becomes a choice of its own: {"A\nB",
        // "C"} is joined to "A\nB|C" and sent as "A|B|C".
        std::replace(joined.begin(), joined.end(), '\n', '|');
        int minVal = 0, maxVal = 0;
        // The limits mean different things by type: text lengths for a text argument, values for a
        // numeric one. All other types send 0 for both.
        switch (arg->ArgType) {
        case kArgText:
            minVal = arg->MinLength;
            maxVal = arg->MaxLength;
            break;
        case kArgWhole:
            minVal = arg->MinValue;
            maxVal = arg->MaxValue;
            break;
        case kArgDecimal:
            // The limits travel as whole numbers, cut toward zero: -2.7 is sent as -2 and 4.9 as
            // 4.
            minVal = static_cast<int>(std::trunc(arg->MinValFloat));
            maxVal = static_cast<int>(std::trunc(arg->MaxValFloat));
            break;
        default:
            break;
        }
        OpenXmlElement(xml, "EventTypeArg");
        AddXmlInt(xml, "EventTypeArgID", arg->EventTypeArgID);
        AddXmlText(xml, "ArgPrompt", UseAbbreviatedNames ? arg->AbbreviatedArgPrompt : arg->ArgPrompt);
        AddXmlInt(xml, "ArgType", arg->ArgType);
        AddXmlText(xml, "ArgChoices", joined);
        AddXmlInt(xml, "MinVal", minVal);
        AddXmlInt(xml, "MaxVal", maxVal);
        AddXmlInt(xml, "Required", arg->Required ? 1 : 0);
        CloseXmlElement(xml, "EventTypeArg");
    }
    CloseXmlElement(xml, "EventType");
    return Exchange(8, xml);
}

int CVTUbiqoSynch::UploadFavoriteProperties(const std::vector<std::string>& names) {
    std::string xml;
    // Names are looked up in the list built by ComputePropertyList and must match its spelling
    // exactly, including case. One that is not found is skipped without an error, and the request
    // is posted even if none remain.
    for (const std::string& name : names) {
        const auto entry = std::find_if(m_properties.begin(), m_properties.end(),
                                        [&](const auto& p) { return p->Name == name; });
        if (entry == m_properties.end() || (*entry)->Type == -1)
            continue;
        OpenXmlElement(xml, "FavoriteProperty");
        AddXmlText(xml, "PropertyName", name);
        AddXmlInt(xml, "PropertyType", (*entry)->Type);
        CloseXmlElement(xml, "FavoriteProperty");
    }
    return Exchange(9, xml);
}

int CVTUbiqoSynch::UploadSemen(CSemen* semen) {
    std::string xml;
    OpenXmlElement(xml, "Semen");
    AddXmlInt(xml, "SemenID", semen->GetID());
    AddXmlText(xml, "BarnName", semen->GetPropertyValue("Barn Name", GetToday()));
    CloseXmlElement(xml, "Semen");
    return Exchange(11, xml);
}

int CVTUbiqoSynch::UploadAnimals(CVantoraDoc* document, const std::vector<CAnimal*>& animals) {
    const platform::DateTime today = GetToday();
    std::string xml;
    OpenXmlElement(xml, "Animals");
    {
        // The pass spans the building of all records and ends before the upload. The pointers in
        // animals are used unchecked, so none may be null.
        CHerdReadPass pass(document, today);
        for (CAnimal* animal : animals)
            xml += BuildAnimalXml(animal, ReadLeadingInteger(animal->GetPropertyValue("Group ID", today)));
    }
    CloseXmlElement(xml, "Animals");
    return Exchange(12, xml);
}

// --- The animal records ----------------------------------------------------------------------------

void CVTUbiqoSynch::ComputePropertyList(CVantoraDoc* document) {
    // Both containers are emptied together: the name set decides what is already in the list, so a
    // leftover name would keep its property out.
    m_properties.clear();
    m_propertyNames.clear();
    for (const char* name :
         {"Barn Name", "USAIN", "RFID", "Group", "Registered Name", "Tag", "Birthday", "Breed", "Gender",
          "DIM", "Fresh Date", "Due Date", "Repro Status", "Lactation Status"})
        AddPropertyInfo(document, name);

    CVantoraObjectList& objects = document->GetObjectList();
    // The cursor carries the scan's position from one Find call to the next and must not be
    // changed in between.
    int cursor = -1;
    for (CQuery* list = objects.FindFirstOfKind<CQuery>(cursor); list;
         list = objects.FindNextOfKind<CQuery>(cursor)) {
        // The list is loaded before its flag is read. One that fails to load is passed over and
        // does not stop the others.
        if (!list->Load() || !list->IncludeInHotSynch)
            continue;
        for (int i = 0; i < list->GetFieldCount(); ++i) {
            const CQueryFieldDef* definition = list->GetField(i)->GetDefinition();
            // The insert both tests and records the name, so a property used by several lists, or
            // already among the fixed names, is sent once. Names are compared without case. Every
            // field of the list counts here, shown or not.
            if (!m_propertyNames.insert(platform::FoldCase(definition->Name)).second)
                continue;
            auto info = std::make_unique<CPropertyInfo>();
            info->Name = definition->Name;
            info->Type = definition->Type;
            info->Units = definition->Units;
            m_properties.push_back(std::move(info));
        }
    }
}

void CVTUbiqoSynch::AddPropertyInfo(CVantoraDoc* document, const std::string& name) {
    // Already listed names and names the animal table does not know are left out without an error.
    if (m_propertyNames.count(platform::FoldCase(name)))
        return;
    const int index = CAnimal::FindPropertyIndex(name);
    if (index < 0)
        return;
    // Type and units are asked of an animal object, so a temporary one with ID -1 stands in; it is
    // not added to the herd here.
    const CAnimal probe(-1, document);
    auto info = std::make_unique<CPropertyInfo>();
    // The table's spelling is stored, not the caller's; it is what later lookups and the uploaded
    // records use. The set holds the case-folded form.
    info->Name = CAnimal::s_propertyTable[index].name;
    info->Type = static_cast<short>(probe.GetPropertyType(index));
    // A choice property is sent without units, so they are not asked for.
    info->Units = info->Type == kPropChoice ? std::string() : probe.GetPropertyUnits(index);
    m_propertyNames.insert(platform::FoldCase(name));
    m_properties.push_back(std::move(info));
}

std::string CVTUbiqoSynch::BuildAnimalXml(CAnimal* animal, int groupID) {
    const platform::DateTime today = GetToday();
    auto value = [&](const char* name) { return animal->GetPropertyValue(name, today); };
    // Falls back to the second property only when the first is empty, so a parent without a barn
    // name is identified by its other ID.
    auto either = [&](const char* first, const char* second) {
        std::string text = value(first);
        return text.empty() ? value(second) : text;
    };

    std::string xml;
    OpenXmlElement(xml, "Animal");
    AddXmlInt(xml, "AnimalID", animal->GetID());
    AddXmlInt(xml, "GroupID", groupID);
    AddXmlText(xml, "BarnName", value("Barn Name"));
    const std::string computerNumber = value("Computer Number");
    // These elements are always written, empty when there is no value, while the Property elements
    // at the end are left out in that case.
    AddXmlText(xml, "ComputerNumber", computerNumber == kNoWhole ? std::string() : computerNumber);
    AddXmlText(xml, "Tag", value("Tag"));
    AddXmlText(xml, "Notes", value("Notes"));
    AddXmlText(xml, "Birthday", DisplayDateForXml(value("Birthday")));
    AddXmlText(xml, "Breed", value("Breed"));
    AddXmlText(xml, "Sex", value("Gender"));
    AddXmlText(xml, "IsSemen", "0");
    AddXmlText(xml, "Sire", either("Sire Barn Name", "Sire Other ID"));
    AddXmlText(xml, "Dam", either("Dam Barn Name", "Dam Other ID"));
    AddXmlText(xml, "LeftID", value("Left Tatoo/Brand"));
    AddXmlText(xml, "RightID", value("Right Tatoo/Brand"));
    AddXmlText(xml, "Color", value("Color"));
    AddXmlText(xml, "Markings", value("Distinguishing Marks"));
    AddXmlText(xml, "USAIN", value("USAIN"));
    // The herd's no-value markers are its own: the service gets an empty element, as for the number.
    const std::string purpose = value("Purpose Code");
    AddXmlText(xml, "Purpose", purpose == kNoWhole ? std::string() : purpose);
    AddXmlText(xml, "DateLeftHerd", DisplayDateForXml(value("Date Left Herd")));

    // Recent events and near reminders unless the options ask for all or none.
    const platform::DateTime firstEvent = today.AddDays(-365);
    const platform::DateTime lastReminder = today.AddDays(30);
    // Must come before GetEvents, whose list the loop below walks.
    animal->LoadEvents(true);
    for (const auto& event : animal->GetEvents()) {
        // An event without a valid date cannot be placed in the span, so it is sent only when the
        // option asks for all; its EventDate element is then empty.
        const bool valid = event->EventDate.IsValid();
        bool send;
        if (event->IsFutureEvent)
            send = UploadRemindersOption == 0 ||
                   (UploadRemindersOption != 3 && valid && event->EventDate <= lastReminder);
        else
            send = UploadEventsOption == 0 ||
                   (UploadEventsOption != 2 && valid && event->EventDate >= firstEvent);
        if (!send)
            continue;
        // Reminders and events share one layout and differ in the element name, which is kept in a
        // variable so that the opening and closing tags agree.
        const char* element = event->IsFutureEvent ? "Reminder" : "Event";
        OpenXmlElement(xml, element);
        AddXmlDate(xml, "EventDate", event->EventDate);
        AddXmlInt(xml, "EventTypeID", event->EventTypeID);
        AddXmlInt(xml, "EventID", event->EventID);
        AddXmlText(xml, "EventNotes", event->EventNotes);
        for (const auto& arg : event->GetArgList()) {
            OpenXmlElement(xml, "EventArg");
            AddXmlInt(xml, "EventTypeArgID", arg->EventTypeArgID);
            AddXmlText(xml, "EventTypeArgValue", arg->ArgValue);
            CloseXmlElement(xml, "EventArg");
        }
        CloseXmlElement(xml, element);
    }

    // Adds the properties gathered by ComputePropertyList; if that has not run, the record ends
    // without any.
    for (const auto& entry : m_properties) {
        const std::string text = value(entry->Name.c_str());
        // Each type has its own way of saying "no value", so the text is compared with the marker
        // of its type only. A type outside these four is sent whatever its text.
        const bool noValue = (entry->Type == kPropWhole && text == kNoWhole) ||
                             ((entry->Type == kPropText || entry->Type == kPropChoice) && text.empty()) ||
                             (entry->Type == kPropDecimal && text == kNoDecimal) ||
                             (entry->Type == kPropDate && text == kNoDate);
        if (noValue)
            continue;
        OpenXmlElement(xml, "Property");
        AddXmlText(xml, "Name", entry->Name);
        AddXmlInt(xml, "Type", entry->Type);
        AddXmlText(xml, "Value", text);
        AddXmlText(xml, "Units", entry->Units);
        CloseXmlElement(xml, "Property");
    }
    CloseXmlElement(xml, "Animal");
    return xml;
}

// --- Progress --------------------------------------------------------------------------------------

bool CVTUbiqoSynch::OnTransferProgress(bool sending, uint32_t done, uint32_t total) {
    // A total of zero or an unknown length gives 0 percent, which also avoids a division by zero.
    const bool known = total >= 1 && total != kUnknownLength;
    // The product needs 64 bits: 50,000,000 of 80,000,000 bytes makes 5,000,000,000 before the
    // division, too large for 32 bits, and gives 62 percent.
    const int percent = known ? static_cast<int>(static_cast<uint64_t>(done) * 100 / total) : 0;
    // The sending text needs a known total as well as the sending direction; every other case
    // shows the receiving text. OnProgress's answer is passed back to the transfer unchanged.
    return OnProgress(percent, sending && known ? "Sending data..." : "Receiving data...");
}

bool CVTUbiqoSynch::OnProgress(int, const std::string&) {
    // This version ignores both the percentage and the text and always answers true.
    return true;
}
