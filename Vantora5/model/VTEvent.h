#pragma once
// One recorded event or reminder of one animal, with its argument values.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <memory>
#include <string>
#include <vector>

class CHerdDocument;
class CVantoraObject;

// One argument value of an event; the value is text in the form its argument's type prescribes.
struct CEventArg {
    int EventTypeArgID = -1;
    std::string ArgValue;
};
using CEventArgList = std::vector<std::unique_ptr<CEventArg>>;

class CVTEvent {
public:
    CVTEvent(CHerdDocument* document, const CVantoraObject& animal, int eventID);
    CVTEvent(CHerdDocument* document, int animalID, int eventID);
    // An event read from the herd file, dated as stored.
    CVTEvent(CHerdDocument* document, int animalID, int eventID, const platform::DateTime& date);

    // The members are ordered to leave no gaps: a herd holds a great many events.
    int EventID;
    int AnimalID;
    int EventTypeID = -1;
    int OperatorID = -1; // -1 when none
    int ProtocolID = -1;
    bool IsFutureEvent = false; // a reminder

private:
    bool m_argsLoaded = false;

public:
    platform::DateTime EventDate;
    std::string EventNotes;
    platform::Currency EventCost;

    const std::string& GetNotes() const { return EventNotes; }
    // Marks the arguments as loaded and gives the list to fill or read.
    CEventArgList& GetArgList() {
        m_argsLoaded = true;
        return m_args;
    }
    bool AreArgsLoaded() const { return m_argsLoaded; }
    void ClearArgs() {
        m_args.clear();
        m_argsLoaded = false;
    }
    // "Prompt: value, Prompt: value" of the event's stored, non-empty arguments, read from the herd
    // file; "" when there are none or the file cannot be read.
    std::string GetArgumentText() const;
    CHerdDocument* GetDocument() const { return m_document; }

private:
    CHerdDocument* m_document;
    CEventArgList m_args;
};
using CEventList = std::vector<std::unique_ptr<CVTEvent>>;

// One growth measurement (or the birth weight and height); -1 for a value not measured.
struct CMeasurement {
    double Weight = 0;
    double Height = 0;
    double BCS = 0;
    platform::DateTime Date;
    int AgeInDays = 0; // days from the birthday to the date
    bool AtBirth = false; // the birth weight and height of the Animal row, not a Growth row
};
using CMeasurementList = std::vector<std::unique_ptr<CMeasurement>>;

// One test-day record of a lactation, or one parlour session.
struct CLactationData {
    int TestID = 0;
    int Milking = 0; // the session of a parlour record; 0 for a test day
    platform::DateTime TestDate;
    double Milk = 0;
    double Protein = 0;
    double Fat = 0;
    int SCC = 0;
    int DIM = 0;       // at the test date; -1 when not in milk
    int Lactation = 0; // at the test date
    int Measured = 0;  // 1 read from the file, 0 an estimate
    int AnimalID = -1;
    double MUN = 0;
    int MilkingTime = 0;
    double PeakTemperature = 0;
    int TemperatureFlag = 0;
    int PeakFlowRate = 0;
    std::string SCCIndication;
    int Conductivity = 0;
};
using CLactationDataList = std::vector<std::unique_ptr<CLactationData>>;
