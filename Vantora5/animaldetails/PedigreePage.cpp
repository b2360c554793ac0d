/*
 * Turns a record's parent references into the HTML of a pedigree or progeny page. Write lays down
 * the styles and then hands over to one of two recursive walks. The pedigree walk goes up:
 * WriteParentCell reads a child's sire or dam, looks it up in the herd's object list and calls
 * itself for the next column. The progeny walk goes down: WriteProgenyRow lists one animal and
 * calls itself for what ChildrenOf returns, an index filled on first use. Both take their property
 * texts from Values and stop at m_options.generations, which the body methods bring into range
 * first.
 */
#include "animaldetails/PedigreePage.h"

#include "database/Messages.h"
#include "model/Animal.h"
#include "model/HerdDocument.h"
#include "model/QueryFieldDef.h"
#include "model/Semen.h"
#include "platform/core/Profile.h"
#include "reports/HtmlText.h"
#include "reports/VTWebPage.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <charconv>

namespace {

const char* Section(bool progeny) {
    return progeny ? "Progeny" : "Pedigree";
}

// A missing count (-1) means nothing was saved yet and gives the default list; a saved count of 0
// gives an empty list, so a user who removed every property does not get Birthday back. Entries
// are numbered from 1, and blank ones are skipped, so the result can be shorter than the count.
std::vector<std::string> LoadList(const char* section, const char* kind) {
    const std::string countName = std::string("Num") + kind + "Properties";
    const int count = platform::Profile::GetInt(section, countName, -1);
    if (count == -1)
        return {"Birthday"};
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        std::string name =
            platform::Profile::GetString(section, std::string(kind) + "Property" + std::to_string(i), "");
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

// Entries left from a longer earlier list stay in the profile. Saving two names over five leaves
// numbers 3 to 5 behind, but LoadList stops at the new count and does not read them.
void SaveList(const char* section, const char* kind, const std::vector<std::string>& names) {
    platform::Profile::WriteInt(section, std::string("Num") + kind + "Properties",
                                static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        platform::Profile::WriteString(section, std::string(kind) + "Property" + std::to_string(i + 1),
                                       names[i]);
}

bool IsEmptyMarker(const std::string& value) {
    return value == kNoWhole || value == kNoDecimal || value == kNoDate;
}

// The positive identifier a reference property holds, or 0.
int Reference(const std::string& value) {
    // The whole text must be a number: "12" gives 12, while "", "12a", "-3" and a number too large
    // for an int all give 0. Callers can therefore test for > 0 alone.
    int id = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
    return error == std::errc() && end == value.data() + value.size() && id > 0 ? id : 0;
}

std::string Read(CVantoraObject& object, const char* name) {
    return object.GetPropertyValue(name, platform::DateTime::Today());
}

const char* const kGenerationNames[] = {"I", "II", "III", "IV", "V"};

} // namespace

PedigreeOptions PedigreeOptions::Load(bool progeny) {
    const char* section = Section(progeny);
    PedigreeOptions options;
    options.generations =
        std::clamp(platform::Profile::GetInt(section, "NumGenerations", 4), kMinGenerations, kMaxGenerations);
    options.omitCulled = platform::Profile::GetInt(section, "OmitCulledAnimals", 0) != 0;
    options.animalProperties = LoadList(section, "Animal");
    options.damProperties = LoadList(section, "Dam");
    options.sireProperties = LoadList(section, "Sire");
    return options;
}

void PedigreeOptions::Save(bool progeny) const {
    const char* section = Section(progeny);
    platform::Profile::WriteInt(section, "NumGenerations", generations);
    platform::Profile::WriteInt(section, "OmitCulledAnimals", omitCulled ? 1 : 0);
    SaveList(section, "Animal", animalProperties);
    SaveList(section, "Dam", damProperties);
    SaveList(section, "Sire", sireProperties);
}

// Can still be empty when the animal has neither name; WriteParentCell then leaves the cell blank.
std::string CPedigreePage::NameOf(CVantoraObject& animal) {
    std::string name = Read(animal, "Registered Name");
    return name.empty() ? Read(animal, "Barn Name") : name;
}

std::string CPedigreePage::PictureUrl(bool female) const {
    const std::string& path = female ? m_femalePicture : m_malePicture;
    if (path.empty())
        return {};
    return EscapeHTML(
        QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString());
}

// Collects the properties that have a value today, in the order of the given names, with the names
// translated. The texts are not yet escaped for HTML; whoever writes them must do that.
std::vector<CPedigreePage::Shown> CPedigreePage::Values(CVantoraObject& object,
                                                        const std::vector<std::string>& properties,
                                                        bool catalogueOnly) {
    std::vector<Shown> shown;
    const bool animal = dynamic_cast<CAnimal*>(&object) != nullptr;
    CQueryFieldDefList& catalogue = m_document.GetQueryFieldDefs();
    for (const std::string& name : properties) {
        // Only animals are looked up in the catalogue. For a semen record def stays null, so its
        // values get no units, and with catalogueOnly set nothing is returned for it.
        CQueryFieldDef* def = animal ? catalogue.FindByName(name) : nullptr;
        if (catalogueOnly && !def)
            continue;
        std::string value = object.GetPropertyValue(name, platform::DateTime::Today());
        // A marker of "no value" is no value, whatever kind of record answers it.
        if (IsEmptyMarker(value))
            value.clear();
        if (value.empty())
            continue;
        // Added after the test for empty values, so a unit never stands alone without a number
        // before it.
        if (def && !def->GetUnits().empty())
            value += " " + def->GetUnits();
        shown.push_back({Translate(name), value});
    }
    return shown;
}

void CPedigreePage::WritePropertyTable(CVTWebPage& page, CVantoraObject& object,
                                       const std::vector<std::string>& properties) {
    const std::vector<Shown> values = Values(object, properties, false);
    // An animal with nothing to show gets no table at all, not an empty one.
    if (values.empty())
        return;
    page.BeginTable(0, 0, 0, 100);
    for (const Shown& s : values) {
        page.BeginRow();
        page.BeginCell(1, 0, -1, 1, 1, {}, "propcell");
        page.BeginBold();
        // Only the name is escaped; the space entity is markup and would show as text if it went
        // through EscapeHTML too.
        page.WriteString(EscapeHTML(s.name) + "&nbsp;");
        page.EndBold();
        page.EndCell();
        page.BeginCell(0, 0, -1, 1, 1, {}, "propcell");
        page.WriteString(EscapeHTML(s.value));
        page.EndCell();
        page.EndRow();
    }
    page.EndTable();
}

void CPedigreePage::Write(CVTWebPage& page, CVantoraObject& animal, const std::string& header) {
    const std::string name = NameOf(animal);
    for (const char* element : {"body", "td"}) {
        page.BeginStyle(element, true);
        page.AddStyleProperty("font-family", "verdana, arial");
        page.AddStyleProperty("font-size", "small");
        page.AddStyleProperty("color", "#000000");
    }
    page.BeginStyle("h3", true);
    page.AddStyleProperty("font-family", "verdana, arial");
    page.AddStyleProperty("font-size", "large");
    page.AddStyleProperty("color", "#000000");
    page.BeginStyle("propcell", false);
    page.AddStyleProperty("border-bottom-width", "thin");
    page.AddStyleProperty("border-bottom-style", "solid");
    page.AddStyleProperty("border-bottom-color", "#DDDDDD");
    page.AddStyleProperty("font-size", "x-small");
    page.BeginDocument(FormatTranslated(m_progeny ? "Progeny for %s" : "Pedigree for %s", name.c_str()),
                       0xFFFFFF, 0);
    page.WriteString(header);
    if (m_progeny)
        WriteProgenyBody(page, animal);
    else
        WritePedigreeBody(page, animal);
    page.EndDocument();
}

// --- Pedigree ---

void CPedigreePage::WritePedigreeBody(CVTWebPage& page, CVantoraObject& animal) {
    // Limited again here because the options given to the constructor need not have come from
    // Load.
    const int generations =
        std::clamp(m_options.generations, PedigreeOptions::kMinGenerations, PedigreeOptions::kMaxGenerations);
    // Stored back because WriteParentCell reads the member for its column widths, row spans and
    // the end of its recursion; all of them must agree with the heading row written below.
    m_options.generations = generations;
    page.BeginParagraph(2);
    page.BeginFont({}, 4);
    page.BeginBold();
    page.WriteString(FormatTranslated("Pedigree for %s", EscapeHTML(NameOf(animal)).c_str()));
    page.EndBold();
    page.EndFont();
    page.EndParagraph();
    page.BeginCenteredDiv(2);
    WritePropertyTable(page, animal, m_options.animalProperties);
    page.EndCenteredDiv();
    page.WriteString("<br>");

    page.BeginTable(2, 0, 0, 100, "#222222", "#EEFFEE");
    page.BeginRow();
    for (int g = 0; g < generations; ++g) {
        page.BeginCell(2, 0, 100 / generations, 2, 1);
        page.BeginBold();
        page.WriteString(g < 5 ? kGenerationNames[g] : "?");
        page.EndBold();
        page.EndCell();
    }
    page.EndRow();
    page.BeginRow();
    // Each half of the bracket starts in a row opened here. WriteParentCell opens and closes
    // further rows as it recurses but leaves the last one open, which the EndRow after it closes.
    WriteParentCell(page, &animal, 1, true);
    page.EndRow();
    page.BeginRow();
    WriteParentCell(page, &animal, 1, false);
    page.EndRow();
    page.EndTable();
}

// Writes one ancestor's cell and then everything to the right of it. A null child still yields a
// cell and its whole branch, blank, because the row spans of the other columns count on those rows
// being there.
void CPedigreePage::WriteParentCell(CVTWebPage& page, CVantoraObject* child, int depth, bool sire) {
    const int generations = m_options.generations;
    const int left = generations - depth;
    // A cell is as tall as all the last-column cells that branch from it, two for each parent at
    // every further step. With 4 generations, depth 1 spans 8 rows, depth 2 spans 4, depth 3 spans
    // 2 and depth 4 one.
    const int rowspan = left >= 1 && left <= 4 ? 1 << left : 1;
    page.BeginCell(0, 1, 100 / generations, 2, rowspan);

    CVantoraObject* parent = nullptr;
    std::string text;
    int id = 0;
    if (child) {
        id = Reference(Read(*child, sire ? "Sire ID" : "Dam ID"));
        if (id > 0) {
            parent = m_document.GetObjectList().FindByID(id);
            // A sire can be a semen record or an animal; a dam is accepted only as an animal.
            if (auto* semen = sire ? dynamic_cast<CSemen*>(parent) : nullptr) {
                // The first of these properties that is filled in names the bull.
                for (const char* name :
                     {"Registered Name", "Registration Number", "NAAB Code", "Barn Name"}) {
                    text = Read(*semen, name);
                    if (!text.empty())
                        break;
                }
            } else if (dynamic_cast<CAnimal*>(parent)) {
                text = NameOf(*parent);
            } else {
                parent = nullptr; // an identifier of another kind of record names no parent
            }
        } else {
            // Without a usable identifier the parent may still be known by a text. It is shown
            // without link or properties, and as parent stays null, the branch beyond it is blank.
            text = Read(*child, sire ? "Sire Other ID" : "Dam Other ID");
            if (IsEmptyMarker(text))
                text.clear();
        }
    }
    if (text.empty()) {
        page.WriteNonBreakingSpace();
    } else {
        const std::string picture = PictureUrl(!sire);
        if (!picture.empty())
            page.WriteImage(picture);
        // A text together with an id means the record was found above, so the link leads to an
        // existing one.
        if (id > 0)
            page.BeginLink(std::to_string(id));
        page.WriteString(EscapeHTML(text));
        if (id > 0)
            page.EndLink();
        if (parent)
            WritePropertyTable(page, *parent, sire ? m_options.sireProperties : m_options.damProperties);
    }
    page.EndCell();

    // The sire's branch continues in the current row, next to this cell. The dam's branch needs a
    // new row, below all the rows the sire's branch took up. Writing them in the other order would
    // put the dam on top.
    if (depth + 1 <= generations) {
        WriteParentCell(page, parent, depth + 1, true);
        page.EndRow();
        page.BeginRow();
        WriteParentCell(page, parent, depth + 1, false);
    }
}

// --- Progeny ---

const std::vector<CVantoraObject*>& CPedigreePage::ChildrenOf(int parentID) {
    // The index is not refreshed once built, so changes to the herd's parentage show only on a
    // page made by a new object.
    if (!m_childrenBuilt) {
        // One pass over the herd instead of one per listed animal.
        CVantoraObjectList& objects = m_document.GetObjectList();
        int cursor = -1;
        for (CAnimal* animal = objects.FindFirstOfKind<CAnimal>(cursor); animal;
             animal = objects.FindNextOfKind<CAnimal>(cursor)) {
            const int dam = Reference(Read(*animal, "Dam ID"));
            const int sire = Reference(Read(*animal, "Sire ID"));
            if (dam > 0)
                m_children[dam].push_back(animal);
            // An animal whose dam and sire hold the same identifier goes under that parent once,
            // not twice.
            if (sire > 0 && sire != dam)
                m_children[sire].push_back(animal);
        }
        m_childrenBuilt = true;
    }
    // Shared empty list, so that a reference can be returned for an animal without offspring.
    static const std::vector<CVantoraObject*> none;
    auto found = m_children.find(parentID);
    return found == m_children.end() ? none : found->second;
}

void CPedigreePage::WriteProgenyBody(CVTWebPage& page, CVantoraObject& animal) {
    m_options.generations =
        std::clamp(m_options.generations, PedigreeOptions::kMinGenerations, PedigreeOptions::kMaxGenerations);
    page.BeginParagraph(2);
    page.BeginFont({}, 4);
    page.BeginBold();
    page.WriteString(FormatTranslated("Progeny for %s", EscapeHTML(NameOf(animal)).c_str()));
    page.EndBold();
    page.EndFont();
    page.EndParagraph();
    page.WriteString("<br><br>");
    page.BeginTable(2, 0, 0, 100, "#222222", "#FFEEEE");
    // The identifiers from the page's animal down to the one being written; each call adds its own
    // before its children and removes it afterwards. The same animal can so appear in two
    // branches, but not below itself.
    std::vector<int> path;
    WriteProgenyRow(page, animal, 0, path);
    page.EndTable();
}

void CPedigreePage::WriteProgenyRow(CVTWebPage& page, CVantoraObject& animal, int depth,
                                    std::vector<int>& path) {
    // An animal recorded as its own ancestor is listed once, not again below itself.
    if (std::find(path.begin(), path.end(), animal.GetID()) != path.end())
        return;
    const std::string gender = Read(animal, "Gender");
    // The property is compared with the translated letter, not with a plain "F". An animal
    // matching neither gender gets no picture and no property rows.
    const bool female = gender == Translate("F");
    const bool male = gender == Translate("M");
    static const std::vector<std::string> noProperties;
    const std::vector<std::string>& properties =
        female ? m_options.damProperties : (male ? m_options.sireProperties : noProperties);
    // Returning here also drops the offspring of a culled animal, even those still in the herd.
    if (m_options.omitCulled && Read(animal, "Culled") == Translate("Yes"))
        return;
    const std::vector<Shown> values = Values(animal, properties, true);

    auto indent = [&](bool propertyRow) {
        // Draws depth + 1 blank cells, a narrow one of 2 percent and then 10 percent per level: at
        // depth 2 the widths are 2, 10 and 10. Property rows use the same cells so that they line
        // up under the name.
        for (int i = 0; i <= depth; ++i) {
            page.BeginCell(0, 0, i == 0 ? 2 : 10, 2, 1, propertyRow ? "" : "border-right-style: solid",
                           propertyRow ? "propcell" : "");
            page.WriteNonBreakingSpace();
            page.EndCell();
        }
    };

    page.BeginRow();
    page.BeginCell(0, 0, -1, 1, 1);
    page.BeginTable(0, 0, 0, 100);
    page.BeginRow();
    indent(false);
    // Without property rows the name cell draws the closing line itself; otherwise the propcell
    // style draws it.
    page.BeginCell(0, 0, 25, 2, 1, values.empty() ? "border-bottom-style: solid" : "");
    const std::string picture = female || male ? PictureUrl(female) : std::string();
    if (!picture.empty()) {
        page.WriteImage(picture, 20, 20);
        page.WriteNonBreakingSpace();
    }
    page.BeginLink(std::to_string(animal.GetID()));
    page.WriteString(EscapeHTML(Read(animal, "Barn Name")));
    page.EndLink();
    page.EndCell();
    page.BeginCell(0, 0, -1, 1, 1);
    page.WriteNonBreakingSpace();
    page.EndCell();
    page.EndRow();
    for (const Shown& s : values) {
        page.BeginRow();
        indent(true);
        page.BeginCell(1, 0, 25, 2, 1, {}, "propcell");
        page.WriteString(EscapeHTML(s.name) + ":&nbsp;");
        page.EndCell();
        page.BeginCell(0, 0, -1, 2, 1, {}, "propcell");
        page.WriteString(EscapeHTML(s.value));
        page.EndCell();
        page.EndRow();
    }
    page.EndTable();
    page.EndCell();
    page.EndRow();

    // The page's own animal is depth 0, so 4 generations list it and four levels of offspring
    // below it.
    if (depth < m_options.generations) {
        path.push_back(animal.GetID());
        // A copy: the children of one parent do not change while its rows are written.
        const std::vector<CVantoraObject*> children = ChildrenOf(animal.GetID());
        for (CVantoraObject* child : children)
            WriteProgenyRow(page, *child, depth + 1, path);
        path.pop_back();
    }
}
