#pragma once
// The page of an animal's pedigree (its ancestors as a bracket table) or progeny (its offspring as
// an indented list), with the chosen properties of every animal shown. The pedigree view writes it
// into a temporary file and shows it; links on the page are the identifiers of animals and semen.
#include <string>
#include <unordered_map>
#include <vector>

class CHerdDocument;
class CVTWebPage;
class CVantoraObject;

// What a page shows; kept per mode in the profile sections "Pedigree" and "Progeny".
struct PedigreeOptions {
    // Generations stored in the profile outside these bounds are brought within them: the pedigree
    // table doubles with every generation, so a stray large number would never finish.
    static constexpr int kMinGenerations = 1;
    static constexpr int kMaxGenerations = 5;

    int generations = 4;
    bool omitCulled = false;                   // progeny only: leave out animals no longer in the herd
    std::vector<std::string> animalProperties; // property names, in order
    std::vector<std::string> damProperties;
    std::vector<std::string> sireProperties;

    static PedigreeOptions Load(bool progeny);
    void Save(bool progeny) const;
};

class CPedigreePage {
public:
    CPedigreePage(CHerdDocument& document, const PedigreeOptions& options, bool progeny)
        : m_document(document), m_options(options), m_progeny(progeny) {}

    // Pictures placed before the names; empty paths show none.
    void SetGenderPictures(std::string femalePath, std::string malePath) {
        m_femalePicture = std::move(femalePath);
        m_malePicture = std::move(malePath);
    }

    // The name shown for the animal: its registered name, else its barn name.
    static std::string NameOf(CVantoraObject& animal);
    // The whole page of the object (an animal or a semen record) into an open page; the header
    // block (herd, date) is written as given. Throws platform::FileException when writing fails.
    void Write(CVTWebPage& page, CVantoraObject& animal, const std::string& header);
    // The bodies alone, for the page above.
    void WritePedigreeBody(CVTWebPage& page, CVantoraObject& animal);
    void WriteProgenyBody(CVTWebPage& page, CVantoraObject& animal);

private:
    struct Shown {
        std::string name; // translated
        std::string value;
    };
    std::vector<Shown> Values(CVantoraObject& object, const std::vector<std::string>& properties,
                              bool catalogueOnly);
    void WritePropertyTable(CVTWebPage& page, CVantoraObject& object,
                            const std::vector<std::string>& properties);
    void WriteParentCell(CVTWebPage& page, CVantoraObject* child, int depth, bool sire);
    void WriteProgenyRow(CVTWebPage& page, CVantoraObject& animal, int depth, std::vector<int>& path);
    std::string PictureUrl(bool female) const;

    CHerdDocument& m_document;
    PedigreeOptions m_options;
    bool m_progeny;
    std::string m_femalePicture;
    std::string m_malePicture;
    // Offspring of each parent, in the order of the herd's object list; built once per page.
    std::unordered_map<int, std::vector<CVantoraObject*>> m_children;
    bool m_childrenBuilt = false;
    const std::vector<CVantoraObject*>& ChildrenOf(int parentID);
};
