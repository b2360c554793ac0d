/*
 * Writes animals with their events and milk tests as XML, and turns such a file back into import
 * records. Writing runs from BeginWrite through one WriteAnimal per animal to EndWrite, whose
 * commit puts the finished file in place; a failed write drops the output and leaves the reason in
 * m_lastError. Reading parses the whole file on the first call of ReadNextRecord and queues in
 * m_records each animal's own record, then its events, then its tests. Later calls only step
 * through that queue. Event types, breeds and the sire argument travel by name, because the reader
 * matches them to the receiving herd's own.
 */
#include "import/VantoraTransferFile.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "database/VTDBException.h"
#include "database/VTRecordSet.h"
#include "database/XmlText.h"
#include "model/Animal.h"
#include "model/EventType.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/ExportFile.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

namespace {

using platform::DateTime;

// The animal properties the file carries, in the order written.
const char* const kProperties[] = {
    "Barn Name",
    "USAIN",
    "Group",
    "Registered Name",
    "Tag",
    "Registration Number",
    "Other ID",
    "Dam Other ID",
    "Sire Other ID",
    "Dam Registration Number",
    "Sire Registration Number",
    "Notes",
    "Birthday",
    "Do Not Breed",
    "Breed",
    "Sire Barn Name",
    "Dam Barn Name",
    "Sire Breed",
    "Dam Breed",
    "Gender",
    "Date Left Herd",
    "Reason Left Herd",
    "Purpose",
    "Date Entered Herd",
    "Reason Entered Herd",
    "Cull Notes",
    "Left Tatoo/Brand",
    "Right Tatoo/Brand",
    "Color",
    "Distinguishing Marks",
    "Weaning Date",
    "Premise ID",
    "Stud Number",
    "NAAB Code",
};

// Padded with zeros to eight digits, as ReadDate demands: 5 March 2004 becomes "20040305".
std::string DateText(const DateTime& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.GetYear(), d.GetMonth(), d.GetDay());
    return text;
}

// The value goes in as it stands, so free text must pass through EscapeXML first. The space at the
// end lets attributes be strung together.
std::string Attribute(const char* name, const std::string& value) {
    return std::string(name) + "=\"" + value + "\" ";
}

std::string Text(const QString& s) {
    return s.toStdString();
}

// The fallback is for a missing attribute only; one that is there but empty gives an empty text.
std::string AttributeText(const QDomElement& e, const char* name, const std::string& fallback) {
    return e.hasAttribute(name) ? Text(e.attribute(name)) : fallback;
}

double AttributeDouble(const QDomElement& e, const char* name, double fallback) {
    return e.hasAttribute(name) ? CImportFile::LeadingNumber(Text(e.attribute(name))) : fallback;
}

int AttributeInt(const QDomElement& e, const char* name, int fallback) {
    const double v = AttributeDouble(e, name, fallback);
    // Converting a double beyond the range of int is undefined in C++, so values past two thousand
    // million give the fallback. Fractions are cut off.
    return v > 2e9 || v < -2e9 ? fallback : static_cast<int>(v);
}

// The text of an element: its first child when that is text.
std::string ElementText(const QDomElement& e) {
    // An element that is empty, or begins with another element, gives an empty text.
    const QDomNode first = e.firstChild();
    return first.isText() ? Text(first.toText().data()) : std::string();
}

// yyyymmdd as a day of the calendar; anything else is no date.
bool ReadDate(const std::string& text, DateTime& date) {
    if (text.size() != 8)
        return false;
    int y = 0, m = 0, d = 0;
    if (!CImportFile::ParseWholeNumber(text.substr(0, 4), y) ||
        !CImportFile::ParseWholeNumber(text.substr(4, 2), m) ||
        !CImportFile::ParseWholeNumber(text.substr(6, 2), d))
        return false;
    const DateTime parsed(y, m, d);
    // Eight digits need not make a date: 20040231 is refused here. The caller's date is written
    // only on success.
    if (!parsed.IsValid())
        return false;
    date = parsed;
    return true;
}

void SetDate(CImportValue<DateTime>& v, const std::string& text) {
    // A text that is no date lowers the flag, and the record goes on without that date.
    v.present = ReadDate(text, v.value);
}

// Texts from the file as the program keeps them: no control characters.
std::string Clean(const std::string& text) {
    return CImportFile::DecodeFieldText(text);
}

// Collects direct children only, in the order of the file, which becomes the order of the records.
std::vector<QDomElement> Children(const QDomElement& parent, const char* name) {
    std::vector<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out.push_back(e);
    return out;
}

} // namespace

CVantoraTransferFile::CVantoraTransferFile(CHerdDocument* document) : CImportFile(document) {}

CVantoraTransferFile::~CVantoraTransferFile() = default;

// --- Writing ---

bool CVantoraTransferFile::BeginWrite() {
    // Clears the reason left by an earlier export, so that m_lastError speaks of this one.
    m_lastError.clear();
    m_output = std::make_unique<platform::ExportFile>(GetImportPath());
    if (!m_output->Open()) {
        // The reason is taken from the output before the reset below destroys it.
        m_lastError = platform::WithReason(FormatTranslated("Cannot create file %s", GetImportPath().c_str()),
                                           m_output->ErrorString());
        m_output.reset();
        return false;
    }
    char version[64];
    std::snprintf(version, sizeof version, "   <Version Major=\"%d\" Minor=\"%d\" Release=\"%c\" />", kMajor,
                  kMinor, kRelease);
    // The && chain stops at the first line that fails, which keeps that line's reason in
    // m_lastError.
    return WriteLine("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") && WriteLine("<Vantora>") &&
           WriteLine(version);
}

// Ends the export. Callers must stop at the first false: with m_output gone, a further WriteLine
// would replace the real reason with "not open".
bool CVantoraTransferFile::WriteFailed(const std::string& reason) {
    m_output.reset(); // the temporary file goes; the path keeps what it held
    std::string why = reason;
    // Keeps an overlong reason from swamping the message shown to the user.
    if (why.size() > 1024)
        why.resize(1024);
    m_lastError = FormatTranslated("Cannot write to file %s: %s", GetImportPath().c_str(), why.c_str());
    return false;
}

bool CVantoraTransferFile::WriteLine(const std::string& line) {
    if (!m_output)
        return WriteFailed(Translate("The file is not open."));
    try {
        // The line end is added here, so callers pass lines without one. The bytes go out
        // unchanged and have to be UTF-8, as the XML heading declares.
        m_output->WriteBytes(QByteArray::fromStdString(line + "\r\n"));
    } catch (const platform::FileException& e) {
        return WriteFailed(e.what());
    }
    return true;
}

bool CVantoraTransferFile::WriteAnimal(CAnimal& animal) {
    // A failure may leave the Animal element open, which does no harm because WriteFailed has
    // dropped the output by then.
    return WriteLine("   <Animal>") && WriteProperties(animal) && WriteEvents(animal) && WriteTests(animal) &&
           WriteLine("   </Animal>");
}

bool CVantoraTransferFile::WriteProperties(CAnimal& animal) {
    const DateTime today = GetToday();
    for (const char* name : kProperties) {
        // The type decides how the value is written and is stored beside it, since ReadAnimal
        // chooses its treatment by the Type attribute.
        const int type = animal.GetPropertyTypeByName(name);
        const std::string value = animal.GetPropertyValue(name, today);
        std::string content;
        switch (type) {
        case 0:
            // A property without a value is left out of the file. It is told by "xxx" for whole
            // numbers, "yyy" for decimals, "zzz" for dates and an empty text for types 1 and 4.
            if (value == "xxx")
                continue;
            content = std::to_string(std::atoi(value.c_str()));
            break;
        case 1:
        case 4:
            if (value.empty())
                continue;
            content = EscapeXML(value);
            break;
        case 2:
            if (value == "yyy")
                continue;
            // Decimals are written with two places, so 12.5 becomes "12.50".
            content = platform::FormatFixed(LeadingNumber(value), 2);
            break;
        case 3: {
            DateTime date;
            // Dates arrive in display form and are turned into yyyymmdd, which keeps the file
            // independent of how this program shows dates.
            if (value == "zzz" || !ParseDisplayDate(value, date))
                continue;
            content = DateText(date);
            break;
        }
        default:
            continue;
        }
        if (!WriteLine("      <Property Name=\"" + EscapeXML(name) + "\" Type=\"" + std::to_string(type) +
                       "\">" + content + "</Property>"))
            return false;
    }
    return true;
}

bool CVantoraTransferFile::WriteEvents(CAnimal& animal) {
    // Drops the events the animal already holds, so that the load below starts afresh.
    animal.ResetEvents();
    if (!animal.LoadEvents(true))
        return true; // the animal reported it; its events are left out
    const DateTime today = GetToday();
    for (const auto& event : animal.GetEvents()) {
        auto* type = m_pDoc ? m_pDoc->GetObjectList().FindByID<CEventType>(event->EventTypeID) : nullptr;
        // The reader knows an event by its type's name, so an event whose type cannot be found is
        // left out. Without a document that holds for all events.
        if (!type)
            continue;
        // Future events are written too but marked; ReadAnimal passes over those with "Yes".
        std::string line = "      <Event Name=\"" + EscapeXML(type->GetPropertyValue("Event Name", today)) +
                           "\" Date=\"" + DateText(event->EventDate) + "\" IsFuture=\"" +
                           (event->IsFutureEvent ? "Yes" : "No") + "\"";
        if (!event->GetNotes().empty())
            line += " Notes=\"" + EscapeXML(event->GetNotes()) + "\"";
        CEventArgList& args = event->GetArgList();
        // Without arguments the element closes itself; otherwise it stays open until the arguments
        // are written.
        if (args.empty()) {
            if (!WriteLine(line + " />"))
                return false;
            continue;
        }
        if (!WriteLine(line + ">"))
            return false;
        for (const auto& arg : args) {
            if (arg->ArgValue.empty())
                continue;
            // Finds the argument's definition by ID to get its prompt, which is the name the
            // reader looks for. An argument with no definition in the type is not written.
            for (int i = 0; i < type->GetArgCount(); ++i) {
                const CEventTypeArg* typeArg = type->GetArg(i);
                if (!typeArg || typeArg->EventTypeArgID != arg->EventTypeArgID)
                    continue;
                if (!WriteLine("         <EventArg Name=\"" + EscapeXML(typeArg->ArgPrompt) + "\" Type=\"" +
                               std::to_string(typeArg->ArgType) + "\">" + EscapeXML(arg->ArgValue) +
                               "</EventArg>"))
                    return false;
                break;
            }
        }
        if (!WriteLine("      </Event>"))
            return false;
    }
    return true;
}

bool CVantoraTransferFile::WriteTests(CAnimal& animal) {
    const std::string lactations = animal.GetPropertyValue("Lactation", GetToday());
    // An animal without a lactation number has no tests to write, which is a success and not an
    // error.
    if (lactations == "xxx")
        return true;
    const bool metric = m_pDoc && m_pDoc->GetHerdSettings().UseMetricMeasurements;
    const int count = std::atoi(lactations.c_str());
    for (int lactation = 1; lactation <= count; ++lactation) {
        // Each lactation gives its test days first and its single milkings second. A day may thus
        // appear as a total and as milkings; ReadAnimal sorts that out.
        for (bool sessions : {false, true}) {
            CLactationDataList records;
            if (sessions)
                animal.LoadLactationParlorData(lactation, records);
            else
                animal.LoadLactationTestData(lactation, records);
            for (const auto& r : records) {
                // Also protects the percentages below, which divide by the milk. Written as a
                // negation, the test skips a value that is not a number too.
                if (!(r->Milk > 0))
                    continue;
                // The stored weights are in pounds. All three are converted alike, so the
                // percentages come out the same in either unit.
                const double milk = metric ? PoundsToKilograms(r->Milk) : r->Milk;
                const double fat = metric ? PoundsToKilograms(r->Fat) : r->Fat;
                const double protein = metric ? PoundsToKilograms(r->Protein) : r->Protein;
                std::string line = "      <Test " + Attribute("Date", DateText(r->TestDate)) +
                                   Attribute("MilkWt", platform::FormatFixed(milk, 2)) +
                                   Attribute("Units", metric ? "Liters" : "Pounds");
                // The file carries fat and protein as percentages of the milk: 2.8 pounds of fat
                // in 70 pounds of milk give "4.00". A zero is left out, and the reader treats a
                // missing attribute as not measured.
                if (fat > 0)
                    line += Attribute("Fat", platform::FormatFixed(fat / milk * 100, 2));
                if (protein > 0)
                    line += Attribute("Protein", platform::FormatFixed(protein / milk * 100, 2));
                if (r->SCC > 0)
                    line += Attribute("SCC", std::to_string(r->SCC));
                if (sessions) {
                    // The session number is what marks a test as a single milking when the file is
                    // read back.
                    line += Attribute("Session", std::to_string(r->Milking));
                    if (r->MUN > 0)
                        line += Attribute("MUN", platform::FormatFixed(r->MUN, 2));
                    if (r->MilkingTime > 0)
                        line += Attribute("MilkingTime", std::to_string(r->MilkingTime));
                    // The flag belongs to the temperature and is written only along with it.
                    if (r->PeakTemperature > 0) {
                        line += Attribute("PeakTemp", platform::FormatFixed(r->PeakTemperature, 2));
                        line += Attribute("TempFlag", std::to_string(r->TemperatureFlag));
                    }
                    if (r->PeakFlowRate > 0)
                        line += Attribute("PeakFlowRate", std::to_string(r->PeakFlowRate));
                    if (!r->SCCIndication.empty())
                        line += Attribute("SCCIndication", EscapeXML(r->SCCIndication));
                    if (r->Conductivity > 0)
                        line += Attribute("Conductivity", std::to_string(r->Conductivity));
                }
                if (!WriteLine(line + "/>"))
                    return false;
            }
        }
    }
    return true;
}

bool CVantoraTransferFile::EndWrite() {
    if (!WriteLine("</Vantora>"))
        return false;
    try {
        // Until this succeeds, nothing written is at the target path. The closing tag must come
        // first, or the file put in place would not be well-formed XML.
        m_output->Commit();
    } catch (const platform::FileException& e) {
        return WriteFailed(e.what());
    }
    m_output.reset();
    return true;
}

// --- Reading ---

int CVantoraTransferFile::GetPercentDone() {
    // Multiplying before dividing keeps the whole-number result useful: 3 of 8 records give 37.
    // The empty case avoids a division by zero and covers the time before parsing.
    return m_records.empty() ? 0 : static_cast<int>(m_next * 100 / m_records.size());
}

bool CVantoraTransferFile::ReadNextRecord() {
    if (Ended())
        return false;
    // The work is put off until the first record is asked for; m_parsed keeps later calls from
    // parsing again.
    if (!m_parsed && !Parse())
        return false;
    if (m_next >= m_records.size())
        return false;
    m_record = m_records[m_next++];
    return true;
}

bool CVantoraTransferFile::ParseFailed(std::string text) {
    // Discards the records gathered so far, so a failed parse delivers nothing.
    m_records.clear();
    // Copied before the move in the next line, which gives the text away.
    m_lastError = text;
    return Fail(std::move(text));
}

bool CVantoraTransferFile::Parse() {
    const std::string path = GetImportPath();
    // Opened at its end, so that tellg gives the size straight away.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return ParseFailed(FormatTranslated("The file %s could not be read: %s",
                                            platform::FileNamePart(path).c_str(), std::strerror(errno)));
    const long long size = static_cast<long long>(in.tellg());
    // Checked before the buffer is allocated. A negative size means that the position could not be
    // told.
    if (size < 0 || size > kMaxFileSize)
        return ParseFailed(FormatTranslated("The file %s is too large to be a transfer file.",
                                            platform::FileNamePart(path).c_str()));
    std::string bytes(static_cast<size_t>(size), '\0');
    // The stream still stands at the end from finding the size, so it has to go back before
    // reading.
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return ParseFailed(FormatTranslated("The file %s could not be read: %s",
                                            platform::FileNamePart(path).c_str(), std::strerror(errno)));

    QDomDocument document;
    XmlParseError error;
    // Nothing in a transfer file nests deeper than an event's argument inside its animal.
    constexpr int kDeepestNesting = 8;
    // Nesting beyond the limit gets a message of its own; other parse errors are reported below
    // with their source text and line.
    if (!ParseXmlText(bytes, document, error, kDeepestNesting) && error.tooDeep)
        return ParseFailed(FormatTranslated("The file %s is not a transfer file: its elements are nested "
                                            "deeper than any transfer file's.",
                                            platform::FileNamePart(path).c_str()));
    if (!error.reason.empty())
        return ParseFailed(FormatTranslated("Cannot parse XML document: %s. Source was '%s' (line %d)",
                                            error.reason.c_str(), Clean(error.source).c_str(), error.line));
    const QDomElement root = document.documentElement();
    // Well-formed XML of another kind is turned away here, before its elements are looked at.
    if (root.tagName() != "Vantora")
        return ParseFailed(Translate("Root node of XML document is not 'Vantora'"));

    // A file of a newer version may hold what this one does not know.
    const QDomElement version = root.firstChildElement("Version");
    // A file without a Version element counts as 0.0.A and so passes as an old one.
    const int major = AttributeInt(version, "Major", 0);
    const int minor = AttributeInt(version, "Minor", 0);
    const std::string release = AttributeText(version, "Release", "A");
    // Major, minor and release letter fold into one comparable number: 2.3.B gives 20000 + 300 + 1
    // = 20301. The long long factors keep a huge number in the file from overflowing.
    const long long fileVersion = major * 10000LL + minor * 100LL + (release.empty() ? 0 : release[0] - 'A');
    if (fileVersion > kMajor * 10000 + kMinor * 100 + (kRelease - 'A'))
        ReportMessage(kWarning,
                      FormatTranslated("The file was written by a newer version of Vantora (%d.%d.%s); "
                                       "what this version does not know of it is not imported.",
                                       major, minor, Clean(release.substr(0, 1)).c_str()));

    // The receiving herd's names of the event types applied, its breeds and the sire's prompt.
    m_eventTypeNames.clear();
    m_breeds.clear();
    m_sirePrompt.clear();
    // Without a database these lists stay empty; the animals and tests are still read, but no
    // event name can match and no breed is set.
    if (m_pDoc && m_pDoc->GetDatabase()) {
        try {
            CVTRecordSet rs(m_pDoc->GetDatabase());
            for (int id : {kBreeding, kCalving, kConfirmedPregnant, kAbortionOpen, kDryOff, kHeat}) {
                rs.Open(FormatText("SELECT EventName FROM EventType WHERE EventTypeID = %d", id));
                // A type missing from the table gets an empty name, which ReadAnimal skips, so
                // that an event without a name cannot match it.
                m_eventTypeNames.emplace_back(id, rs.IsEOF() ? std::string() : rs.GetTextValue("EventName"));
                rs.Close();
            }
            rs.Open(
                FormatText("SELECT ArgPrompt FROM EventTypeArg WHERE EventTypeID = %d AND EventTypeArgID = 3",
                           kBreeding));
            if (!rs.IsEOF())
                m_sirePrompt = rs.GetTextValue("ArgPrompt");
            rs.Close();
            m_breeds = ReadHerdBreeds();
        } catch (const CVTDBException& e) {
            // Going on after a failed query would drop events and breeds without a word, so the
            // whole parse fails instead.
            return ParseFailed(e.GetMessage());
        }
    }

    for (const QDomElement& animal : Children(root, "Animal"))
        ReadAnimal(animal);
    // Set only after everything has succeeded; the early returns above leave it false.
    m_parsed = true;
    m_next = 0;
    return true;
}

// Queues the animal's own record first, so that it comes before the records of its events and
// tests, which refer to it by name.
void CVantoraTransferFile::ReadAnimal(const QDomElement& animal) {
    CImportRecord record;
    std::string barnName, usain;
    for (const QDomElement& p : Children(animal, "Property")) {
        const std::string name = Text(p.attribute("Name"));
        const std::string typeText = Text(p.attribute("Type"));
        const bool text = typeText == "1" || typeText == "4";
        const std::string value = Clean(ElementText(p));
        // Date properties are finished with here, and those other than the three named are passed
        // over.
        if (typeText == "3") {
            if (name == "Birthday")
                SetDate(record.Birthday, value);
            else if (name == "Date Left Herd")
                SetDate(record.CullDate, value);
            else if (name == "Date Entered Herd")
                SetDate(record.DateEnteredHerd, value);
            continue;
        }
        // Of the remaining properties only types 1 and 4 are taken; numbers written as type 0 or 2
        // are not imported.
        if (!text)
            continue;
        // Names are matched exactly as the writer spells them. For Gender, a value that begins
        // with a capital M means male and anything else, an empty one included, means female.
        if (name == "Barn Name") {
            record.BarnName.Set(value);
            // Kept aside to label the event and test records built further down.
            barnName = value;
        } else if (name == "USAIN") {
            record.RFID.Set(value);
            usain = value;
        } else if (name == "Tag")
            record.VisibleID.Set(value);
        else if (name == "Registration Number")
            record.RegistrationNumber.Set(value);
        else if (name == "Dam Registration Number")
            record.DamRegistrationNumber.Set(value);
        else if (name == "Sire Registration Number")
            record.SireRegistrationNumber.Set(value);
        else if (name == "Sire Barn Name")
            record.SireBarnName.Set(value);
        else if (name == "Dam Barn Name")
            record.DamBarnName.Set(value);
        else if (name == "Gender")
            record.Gender.Set(!value.empty() && value[0] == 'M' ? 'M' : 'F');
        else if (name == "Breed") {
            // The breed of the same name in the receiving herd; another breed keeps the herd's.
            for (const auto& [id, breed] : m_breeds)
                if (platform::EqualsNoCase(breed, value)) {
                    // The ID is the receiving herd's own. Names are compared without regard to
                    // case, and the first match settles it.
                    record.BreedID.Set(id);
                    break;
                }
        }
    }
    // An animal without a national number is found by its barn name alone.
    if (record.RFID.present && record.RFID.value.empty())
        record.RFID.present = false;
    m_records.push_back(record);

    // Event and test records name the animal as its own record does; the sex stays its record's.
    CImportRecord named;
    named.BarnName.Set(barnName);
    if (!usain.empty())
        named.RFID.Set(usain);

    for (const QDomElement& e : Children(animal, "Event")) {
        // An event without the mark counts as past and is read.
        if (AttributeText(e, "IsFuture", "No") == "Yes")
            continue;
        const std::string name = Clean(AttributeText(e, "Name", ""));
        int typeID = -1;
        for (const auto& [id, herdName] : m_eventTypeNames)
            if (!herdName.empty() && platform::EqualsNoCase(herdName, name)) {
                typeID = id;
                break;
            }
        // Only six event types are looked up by name; an event of another type, or one the
        // receiving herd calls differently, is dropped.
        if (typeID == -1)
            continue;
        // Starts from the bare names, so an event record carries no other property of the animal.
        CImportRecord r = named;
        const std::string notes = Clean(AttributeText(e, "Notes", ""));
        if (!notes.empty())
            r.EventNotes.Set(notes);
        const std::string date = AttributeText(e, "Date", "");
        switch (typeID) {
        case kBreeding:
            SetDate(r.BreedingDate, date);
            // The prompt is compared exactly, case included, unlike the event's name. If the
            // receiving herd has no prompt on hand, the breeding is taken without its sire.
            if (!m_sirePrompt.empty())
                for (const QDomElement& arg : Children(e, "EventArg"))
                    if (Text(arg.attribute("Name")) == m_sirePrompt) {
                        // The first argument with the right prompt decides, even when its text is
                        // empty; the sire then stays unset.
                        const std::string sire = Clean(ElementText(arg));
                        if (!sire.empty())
                            r.BreedingSireID.Set(sire);
                        break;
                    }
            break;
        case kCalving:
            SetDate(r.CalvingDate, date);
            break;
        case kConfirmedPregnant:
            SetDate(r.ConfirmedPregnantDate, date);
            break;
        case kAbortionOpen:
            SetDate(r.AbortionDate, date);
            break;
        case kDryOff:
            SetDate(r.DryDate, date);
            break;
        case kHeat:
            SetDate(r.HeatDate, date);
            break;
        default:
            break;
        }
        m_records.push_back(r);
    }

    // A test day that the parlour's milkings make up is carried by the milkings alone: the
    // import adds each milking to its day, so taking the day's total as well would count it twice.
    const std::vector<QDomElement> tests = Children(animal, "Test");
    // Holds the dates as the file writes them. Only a milking with milk counts, so a day whose
    // milkings are all empty keeps its total.
    std::set<std::string> sessionDays;
    for (const QDomElement& t : tests)
        if (AttributeDouble(t, "Session", 0) > 0 && AttributeDouble(t, "MilkWt", 0) > 0)
            sessionDays.insert(AttributeText(t, "Date", ""));
    for (const QDomElement& t : tests) {
        CImportRecord r = named;
        const std::string date = AttributeText(t, "Date", "");
        SetDate(r.TestDate, date);
        // Every test names its unit; the weight is handed over as the file gives it, so a value out
        // of range is named as the file holds it, and the import converts kilograms once.
        const double milk = AttributeDouble(t, "MilkWt", 0);
        // A missing unit is taken as pounds. "Liters" is the word the writer uses for weights it
        // has converted to kilograms.
        r.WeightsInKilograms = AttributeText(t, "Units", "Pounds") == "Liters";
        // Without milk the other figures are ignored, and the record carries just the animal's
        // names, the date and the unit.
        if (milk > 0) {
            r.MilkWeight.Set(milk);
            const double fat = AttributeDouble(t, "Fat", 0);
            if (fat > 0)
                r.FatPercent.Set(fat);
            const double protein = AttributeDouble(t, "Protein", 0);
            if (protein > 0)
                r.ProteinPercent.Set(protein);
            const int scc = AttributeInt(t, "SCC", 0);
            if (scc > 0)
                r.SCC.Set(scc);
            const int session = AttributeInt(t, "Session", 0);
            // Session numbers start above 0, so 0 or a missing attribute means a whole day's test.
            // The milking details are read for real sessions only.
            if (session > 0) {
                r.MilkingNumber.Set(session);
                const int time = AttributeInt(t, "MilkingTime", 0);
                if (time > 0)
                    r.MilkingTime.Set(time);
                const double peak = AttributeDouble(t, "PeakTemp", 0);
                if (peak > 0)
                    r.PeakTemperature.Set(peak);
                // 0 is a valid flag, so -1 marks a missing one. Conductivity below is handled in
                // the same way.
                const int flag = AttributeInt(t, "TempFlag", -1);
                if (flag >= 0)
                    r.TemperatureFlag.Set(flag);
                const int flow = AttributeInt(t, "PeakFlowRate", 0);
                if (flow > 0)
                    r.PeakFlowRate.Set(flow);
                const std::string indication = Clean(AttributeText(t, "SCCIndication", ""));
                if (!indication.empty())
                    r.SCCIndication.Set(indication);
                const int conductivity = AttributeInt(t, "Conductivity", -1);
                if (conductivity >= 0)
                    r.Conductivity.Set(conductivity);
            } else if (sessionDays.count(date)) {
                // With a day's total of 60 and milkings of 28 and 32, the total is skipped here
                // and the two milkings make up the 60.
                continue;
            }
        }
        m_records.push_back(r);
    }
}
