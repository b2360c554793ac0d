#pragma once
// One animal of the open herd. Everything known about it is a named property from one static table
// of 270 entries (identity, pedigree, breeding history, status, test days, production, costs,
// growth, parlour sessions) plus the derived properties of the herd's event types. Values are
// computed on first demand for an as-of date, a whole family at a time, and kept in the animal's
// cache until a change drops them. The animal reads its events and measurements from the herd file
// when first needed.
#include "model/PropertyValueCache.h"
#include "model/VTEvent.h"
#include "model/VantoraObject.h"
#include "platform/core/Currency.h"

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CAnimalRS;
class CDerivedAnimalProperty;
class CVTDBException;
class CProtocolType;
class CQueryField;
class CVTWebPage;

// One entry of the property table.
struct ANIMAL_PROPERTY_INFO {
    const char* name;
    int type;              // PropertyType
    int dateDependent;     // 1 when the value depends on the as-of date
    int selectable;        // 1 when offered in list, report and chart designs
    const char* unitsOrChoices; // units (types 0-3) or the fixed choices joined by "|" (type 4)
    std::string (*choicesCallback)(CHerdDocument*); // choices of a type-4 entry without fixed ones
};

// Status bits of GetStatus.
enum AnimalStatus : unsigned {
    kStatusBred = 0x1,
    kStatusConfirmedPG = 0x2,
    kStatusOpen = 0x4,
    kStatusETRecip = 0x8,
    kStatusFresh = 0x10000,
    kStatusDry = 0x20000,
};

class CAnimal : public CVantoraObject {
public:
    CAnimal(int animalID, CHerdDocument* document);

    // --- The property table ---
    static const ANIMAL_PROPERTY_INFO s_propertyTable[];
    int GetPropertyCount() const override;
    std::string GetPropertyName(int index) const override;
    int GetPropertyType(int index) const override;
    bool IsPropertySelectable(int index) const override;
    // Units for display: "kg"/"cm" in a metric herd, the herd's currency symbol for "$".
    std::string GetPropertyUnits(int index) const override;
    virtual int GetPropertyTypeByName(std::string_view name) const;
    // Units with the metric replacement only ("$" stays "$").
    virtual std::string GetPropertyUnitsByName(std::string_view name) const;
    virtual bool IsPropertyDateDependentByName(std::string_view name) const;
    virtual bool IsPropertyDateDependent(int index) const;
    // The translated choices joined by "|".
    virtual std::string GetPropertyChoices(int index) const;
    // The same choices as the program names them, in English, before translation; empty where the
    // choices are the herd's own (groups, breeds, reasons).
    std::string GetPropertyChoiceKeys(int index) const;
    static int FindPropertyIndex(std::string_view name);

    // --- Values, cache and as-of date ---
    std::string GetPropertyValue(std::string_view name, const platform::DateTime& asOf) override;
    void CachePropertyValue(std::string_view name, const std::string& value) override;
    void ClearPropertyCache() override;
    void InvalidatePropertyValue(std::string_view name) override;
    bool InvalidateCachedValue(std::string_view name); // true when a value was removed
    void InvalidateDateDependentValues() override;
    // Drops the values shown in pounds or inches (the herd's metric setting changed).
    void InvalidateUnitValues();
    void SetAsOfDate(const platform::DateTime& date);
    void SetSummaryValues(const std::string& barnName, int computerNumber, const std::string& tag,
                          const platform::DateTime& birthday, const std::string& gender, int previousLactations,
                          const platform::DateTime& dateEntered, const platform::DateTime& dateCulled, int breedID,
                          const std::string& usain, bool doNotBreed, const std::string& registrationNumber);
    // Computes a property (a whole family at a time); false when it has no computable value.
    bool EvaluateProperty(std::string_view name, std::string& value, const platform::DateTime& asOf);
    // The derived properties of event types.
    bool EvaluateDerivedProperty(std::string_view name, std::string& value, const platform::DateTime& asOf);

    // --- Records: events, measurements, test days, parlour sessions ---
    bool LoadEvents(bool withArguments = false);
    void ResetEvents();
    const CEventList& GetEvents() const { return m_events; }
    bool AreEventsLoaded() const { return m_eventsLoaded; }
    int FindLastEventOnOrBefore(const platform::DateTime& date);
    int FindFirstEventAfter(const platform::DateTime& date, bool strict);
    int FindLastEventOfTypeOnOrBefore(const platform::DateTime& date, int eventTypeID);
    bool IsCutOffAfterLastEvent(const CDerivedAnimalProperty* derived, const platform::DateTime& asOf);
    bool LoadMeasurements();
    const CMeasurementList& GetMeasurements() const { return m_measurements; }
    bool DeleteMeasurement(int index);
    // Replaces the Growth row of the measurement's day. Takes the measurement when it is written;
    // when the write fails the caller still holds it (to correct it and try again).
    // A failure is reported under the context given.
    bool AddMeasurement(std::unique_ptr<CMeasurement>&& measurement,
                        const char* failureContext = "Unable to add growth data");
    bool LoadLactationTestData(int lactation, CLactationDataList& out);
    bool LoadLactationTestDataBetween(const platform::DateTime& from, const platform::DateTime& to,
                                      CLactationDataList& out);
    bool LoadLactationParlorData(int lactation, CLactationDataList& out);
    bool GetBreedingSireInfo(int eventID, std::string& sireBarnName, std::string& sireRegistration,
                             std::string& naabCode);
    double ToHerdWeight(double pounds) const;
    double ToHerdLength(double inches) const;
    std::string FormatWeight(double pounds) const;
    std::string FormatHeight(double inches) const;
    int GetAgeInDaysAt(const platform::DateTime& date);
    int GetAgeInMonthsAt(const platform::DateTime& date);

    // --- Lactation and production ---
    int GetDaysInMilk(const platform::DateTime& asOf, bool requireInHerd);
    int GetLactationNumber(const platform::DateTime& asOf);
    bool GetLactationTotals(int lactation, double& milk, double& fat, double& protein, const platform::DateTime& asOf);
    bool GetProductionBetween(const platform::DateTime& from, const platform::DateTime& to, double& milk,
                              double& fat, double& protein);
    bool GetMilkAtDIM(int dim, double& milk, bool& estimated, const platform::DateTime& asOf);
    bool GetPeakMilk(int lactation, double& peakMilk, int& peakDIM);
    bool GetProjected305Milk(double& milk, const platform::DateTime& asOf);
    // Milk, EC milk, FC milk, value, fat and protein of a period stored under the given names.
    bool StorePeriodProduction(const platform::DateTime& from, const platform::DateTime& to,
                               std::span<const std::string_view> names);
    platform::Currency GetCostBetween(const platform::DateTime& from, const platform::DateTime& to);
    // The same cost worked out afresh for every day: slow over a lifetime; kept to check the fast
    // computation, which works the animal's state out once per stretch between its events.
    platform::Currency GetCostBetweenDayByDay(const platform::DateTime& from, const platform::DateTime& to);

    // --- Status, eligibility, list conditions ---
    unsigned GetStatus(const platform::DateTime& asOf);
    // True for the event types the status, the lactation number and the days in milk depend on.
    static bool AffectsStatusOrLactation(int eventTypeID);
    // The lactation number, status and days in milk on days that go forward in time, each as
    // GetLactationNumber, GetStatus and GetDaysInMilk(day, false) give it, counted on along the
    // events from the day before instead of looked for afresh (AnimalStatus.cpp). Asked for a day
    // before the last one, or over events not in date order, it looks afresh.
    class EventWalk {
    public:
        // Without `walk`, every day is looked up afresh.
        explicit EventWalk(CAnimal& animal, bool walk = true);
        struct State {
            int lactation = 0; // 0 when not asked for
            unsigned status = 0;
            int daysInMilk = -1;
        };
        State At(const platform::DateTime& day, bool withLactation);

    private:
        int LastOnOrBefore(const platform::DateTime& day);
        CAnimal& m_animal;
        bool m_walking = false;
        double m_walkedTo = 0;
        size_t m_onOrBefore = 0; // the events on or before the day: [0, m_onOrBefore)
        size_t m_notAfter = 0;   // the events up to the first one after the day: [0, m_notAfter)
        int m_calvings = 0;      // the calvings among those
        std::optional<int> m_previousLactations;
        int m_statusEvent = -1;
        unsigned m_status = 0;
    };

    bool CheckEventEligibility(int eventTypeID, const platform::DateTime& date, std::string& message);
    bool MatchesCondition(std::string_view name, const CQueryField* condition,
                          const std::vector<platform::DateTime>& asOfDates);
    bool TestCondition(std::string_view name, const CQueryField* condition, const platform::DateTime& asOf);

    // --- Protocols ---
    int GetOpenProtocolID(const CProtocolType* protocol);
    bool IsEnrolledInProtocol(const CProtocolType* protocol);
    bool IsProtocolComplete(const CProtocolType* protocol);
    int EnrollInProtocol(const CProtocolType* protocol, const platform::DateTime& start);
    void GetEnrolledProtocolsWithEvent(int eventTypeID, std::vector<CProtocolType*>& protocols);
    void GetProtocolsStartingWithEvent(int eventTypeID, std::vector<CProtocolType*>& protocols);

    // --- The printed details ---
    bool WriteDetailsReport(CVTWebPage& page);

private:
    bool EraseNumbered(int number); // a name's number (Animal.cpp)
    // Forgets the records read from the file for the values (all but the events): the next
    // evaluation reads them again.
    void DropReadRecords();
    // Drops the ages at the first calving and breeding (the events or the birthday changed).
    void DropEventAges();
    void StoreNumbered(int number, const std::string& value);
    // Each family group answers the names it owns (nullopt for a name it does not own) with the
    // evaluation's result.
    using FamilyResult = std::optional<bool>;
    FamilyResult EvaluateIdentityFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluatePedigreeFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateBreedingFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateReproFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateTestDayFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateProductionFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateCostFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateGrowthFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);
    FamilyResult EvaluateParlorFamilies(std::string_view name, std::string& value, const platform::DateTime& asOf);

    // Shared by the families: the value of another property, and the family protocol's steps.
    std::string Value(std::string_view name, const platform::DateTime& asOf) { return GetPropertyValue(name, asOf); }
    void PreStore(std::initializer_list<const char*> names);
    // "Unable to compute property <name> for animal <id>" with the database's text.
    void ReportFamilyFailure(std::string_view name, const CVTDBException& e);
    bool ReadBack(std::string_view name, std::string& value, const platform::DateTime& asOf);
    const ANIMAL_PROPERTY_INFO* FindEntry(std::string_view name) const;
    void BarnNameChanged();
    platform::Currency CostBetween(const platform::DateTime& from, const platform::DateTime& to, bool byStretches);
    // The costs of several periods that end on the same day, each as CostBetween gives it.
    std::vector<platform::Currency> CostsBetween(const std::vector<platform::DateTime>& fromDates,
                                                 const platform::DateTime& to, bool byStretches);
    // GetStatus and GetDaysInMilk once the last event on or before the date is known (its index,
    // -1 for none): a walk along the days that knows it need not look for it again.
    unsigned StatusAfterEvent(int last) const;
    int DaysInMilkAfterEvent(int last, const platform::DateTime& asOf) const;

    // Values by the number of their name, which any spelling of the name that differs only in case
    // finds (Animal.cpp).
    CPropertyValueCache m_cache;
    CEventList m_events;
    bool m_eventsLoaded = false;
    CMeasurementList m_measurements;
    bool m_measurementsLoaded = false;
    // The animal's test days in date order as read, NULL quantities kept as the recordset's markers,
    // kept while the as-of date stays: the test-day, lactation and period calculations of one
    // evaluation read them once.
    struct TestDayRow {
        platform::DateTime TestDate;
        double Milk = 0, Fat = 0, Protein = 0;
        int TestID = 0;
        int SCC = 0;
        // The lactation and days in milk at the test date, worked out from the events once.
        int Lactation = 0;
        int DIM = 0;
        // The row as a lactation record (NULL quantities 0) with its lactation and DIM.
        CLactationData ToRecord() const;
    };
    std::vector<TestDayRow> m_testDays;
    bool m_testDaysResolved = false;
    // The day's milk, fat and protein at each test day from 1999 up to today, and none on each
    // calving or dry-off day: the points the period totals interpolate between. None when there is
    // no test day in that time. Worked out once for the periods of an evaluation and dropped with
    // the records they come from (a read pass lets go of them animal by animal), so that a whole
    // herd's are never kept at once.
    struct ProductionPoint {
        platform::DateTime date;
        double milk = 0, fat = 0, protein = 0;
    };
    // The points as of today; nullptr when the test days cannot be read.
    const std::vector<ProductionPoint>* BuildProductionPoints();
    void DropProductionPoints();
    std::vector<ProductionPoint> m_productionPoints;
    bool m_productionPointsBuilt = false;
    // Every point a valid date, none before the one ahead of it: a period's first pair can be
    // looked up instead of walked to.
    bool m_productionPointsInOrder = false;
    platform::DateTime m_productionPointsToday;
    // The test days with their lactations and days in milk; false when they cannot be read.
    bool ResolveTestDays();
    // The test days of one lactation as LoadLactationTestData gives them, only what the lactation
    // figures read of them and in one block: they read them several times per animal.
    struct LactationTest {
        platform::DateTime TestDate;
        double Milk = 0, Fat = 0, Protein = 0; // NULL quantities 0
        int DIM = 0;
    };
    bool LoadLactationTests(int lactation, std::vector<LactationTest>& out);
    bool m_testDaysLoaded = false;
    // A failure is reported with the caller's text.
    bool LoadTestDays(const char* failureText = "Unable to get lactation data");
    // Stored lactation summaries (milk, fat, protein) by lactation number, kept like the test days.
    std::map<int, std::array<double, 3>> m_lactationSummaries;
    bool m_summariesLoaded = false;
    bool LoadLactationSummaries();
    // Whole-herd reading of the records (HerdReadPass.cpp).
    friend class CHerdReadPass;
    // The identity family's values from the animal's row of the herd file.
    void StoreIdentity(CAnimalRS& rs);
    // Parlour sessions (AnimalParlor.cpp): the newest two up to the end of m_lastSessionsDay, read for
    // the whole herd and used once by the next evaluation of that day; NULL columns keep their markers.
    CLactationDataList m_lastSessions;
    platform::DateTime m_lastSessionsDay;
    bool m_lastSessionsLoaded = false;
};

// Choice functions of the property table.
std::string GetBreedChoices(CHerdDocument* document);
std::string GetGroupChoices(CHerdDocument* document);
std::string GetReasonLeftChoices(CHerdDocument* document);
std::string GetReasonEnteredChoices(CHerdDocument* document);
std::string GetReasonCodeChoices(CHerdDocument* document, int category);
// The short column heading of a property from the translation database; the name when none.
std::string GetPropertyAbbreviation(std::string_view name);
void LoadPropertyAbbreviations();
// Forgets the abbreviations (tests, and a language change).
void ResetPropertyAbbreviations();
// Whole days between two date-times: truncated toward zero after half a second in the sign's
// direction.
int WholeDays(const platform::DateTime& from, const platform::DateTime& to);
// Every change of an animal's group passes here; it records nothing.
bool LogGroupMove(CVantoraObject* object, int fromGroup, int toGroup, const std::string& reason,
                  const platform::DateTime& date);
