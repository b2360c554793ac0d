/*
 * Answers what the recording of an event asks. The base class shows message boxes for plain
 * messages and for the record-anyway question. The decided answers reply from lists filled
 * beforehand and log each question, so that a caller can read afterwards what was asked. Newborns
 * go back into the recorder that asks for them, through its WriteNewborn.
 */
#include "events/EventAnswerer.h"

#include "database/Messages.h"
#include "events/EventRecorder.h"
#include "platform/core/MessageSink.h"

void IEventAnswerer::ShowMessage(const std::string& text) {
    platform::ShowMessage({text, kAppName, platform::MsgButtons::Ok, platform::MsgIcon::None});
}

int IEventAnswerer::AskRecordAnyway(const std::string& text, bool severalAnimals) {
    return platform::ShowMessage(
        {text, kAppName, severalAnimals ? platform::MsgButtons::YesNoCancel : platform::MsgButtons::YesNo,
         platform::MsgIcon::Question});
}

int CDecidedEventAnswers::AskRecordAnyway(const std::string& text, bool) {
    // The index is the number of questions logged before this one: the second refused animal gets
    // eligibilityAnswers[1], and once that list runs out recordAnyway answers.
    const size_t asked = questions.size();
    questions.push_back(text);
    return asked < eligibilityAnswers.size() ? eligibilityAnswers[asked] : recordAnyway;
}

bool CDecidedEventAnswers::RecordsEveryAnimal() const {
    return eligibilityAnswers.empty() && recordAnyway == platform::IDYES;
}

bool CDecidedEventAnswers::AskMissingBreedings(const std::vector<int>& animalIDs,
                                               std::vector<CBreedingFollowUp>& answers) {
    breedingQuestions.push_back(animalIDs);
    if (cancelBreedings)
        return false;
    for (int id : animalIDs) {
        const auto it = breedings.find(id);
        CBreedingFollowUp answer = it == breedings.end() ? CBreedingFollowUp() : it->second;
        answer.AnimalID = id;
        answers.push_back(answer);
    }
    return true;
}

void CDecidedEventAnswers::EnterNewborns(CEventRecorder& recorder, const CNewbornParentage& parentage,
                                         int numberOfYoung) {
    parentages.push_back(parentage);
    const auto entries = newborns.find(parentage.CalvingAnimalID);
    if (entries == newborns.end())
        return;
    // The smaller count wins: with 2 live young and 3 entries, the third entry is not written.
    for (int i = 0; i < numberOfYoung && i < static_cast<int>(entries->second.size()); ++i) {
        const int id = recorder.WriteNewborn(parentage, entries->second[static_cast<size_t>(i)]);
        if (id != -1)
            newbornIDs.push_back(id);
    }
}
