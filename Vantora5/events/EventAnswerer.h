#pragma once
// The questions that recording an event asks its user, and the answers already decided that
// imports, enrolments and downloads give in their place. The windows answer with dialogs and
// message boxes; tests script them.
#include "platform/core/DateTime.h"

#include <map>
#include <string>
#include <vector>

class CEventRecorder;

// The breeding to add for an animal that a Confirmed Pregnant finds not bred: dated DaysAgo days
// before the event (-1: add none), with an optional sire.
struct CBreedingFollowUp {
    int AnimalID = -1;
    int DaysAgo = -1;
    std::string SireRegistrationID;
    std::string SireBarnName;
};

// What the newborns of one dam get as parentage: worked out from the dam's breeding or embryo
// transfer when the calving is recorded.
struct CNewbornParentage {
    int CalvingAnimalID = -1;
    int DamID = -1;               // the calving animal, or the embryo donor when she is in the herd
    std::string OtherDamID;       // an outside donor's registration
    int SireID = -1;              // an animal or semen item; -1 none
    std::string OtherSireID;      // the sire as text when no identifier is known
    int BreedID = -1;             // the calving animal's breed
    std::string DamBarnName;      // the calving animal's barn name
    std::string DonorName;        // the donor's barn name when she is in the herd
    platform::DateTime BirthDate; // the calving date
};

// One newborn as the user entered it.
struct CNewbornEntry {
    std::string BarnName; // at most 20 characters are kept
    int Sex = -1;         // 0 female, 1 male, -1 not chosen
    int GroupID = -1;
    int PurposeCode = 0; // 1, 2, 3, 4 or 99; 0 not chosen
    std::string Weight;  // as typed: pounds, or kilograms in a metric herd; empty for none
    std::string BCS;     // as typed; empty for none
};

class IEventAnswerer {
public:
    virtual ~IEventAnswerer() = default;
    // A message for the user (already translated).
    virtual void ShowMessage(const std::string& text);
    // An animal refused for the event: IDYES records it anyway, IDNO leaves it out (one animal: ends
    // the save), IDCANCEL ends the save. The text names the animal and the reason.
    virtual int AskRecordAnyway(const std::string& text, bool severalAnimals);
    // True when every refused animal is recorded anyway: then no animal need be checked at all.
    virtual bool RecordsEveryAnimal() const { return false; }
    // The breedings to add for animals not bred (one answer per animal, in order); false cancels.
    virtual bool AskMissingBreedings(const std::vector<int>& animalIDs,
                                     std::vector<CBreedingFollowUp>& answers) = 0;
    // After a calving with live young was saved: the newborns of one dam, each written through
    // recorder.WriteNewborn.
    virtual void EnterNewborns(CEventRecorder& recorder, const CNewbornParentage& parentage,
                               int numberOfYoung) = 0;
};

// Answers fixed in advance: for imports, enrolments and downloaded events, and for tests. Messages
// are kept, not shown.
class CDecidedEventAnswers : public IEventAnswerer {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    int AskRecordAnyway(const std::string& text, bool severalAnimals) override;
    bool RecordsEveryAnimal() const override;
    bool AskMissingBreedings(const std::vector<int>& animalIDs,
                             std::vector<CBreedingFollowUp>& answers) override;
    void EnterNewborns(CEventRecorder& recorder, const CNewbornParentage& parentage,
                       int numberOfYoung) override;

    // IDYES, IDNO or IDCANCEL for every refused animal; by animal (in the order asked) when
    // eligibilityAnswers holds answers, else recordAnyway.
    int recordAnyway = 7; // IDNO
    std::vector<int> eligibilityAnswers;
    // The breeding to add per animal; an animal not listed gets none. cancelBreedings cancels.
    std::map<int, CBreedingFollowUp> breedings;
    bool cancelBreedings = false;
    // The newborns to write per calving animal, in order.
    std::map<int, std::vector<CNewbornEntry>> newborns;

    // What was asked and said, in order.
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::vector<int>> breedingQuestions;
    std::vector<CNewbornParentage> parentages;
    std::vector<int> newbornIDs; // the animals written through newborns
};
