// Lactation numbers, days in milk and production of the animal.
#include "model/Animal.h"

#include "database/Globals.h"
#include "database/LactationRS.h"
#include "database/Messages.h"
#include "model/EventType.h"
#include "model/HerdDocument.h"
#include "model/HerdReadPass.h"
#include "model/HerdSettings.h"
#include "model/Interpolation.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

int CAnimal::GetDaysInMilk(const platform::DateTime& asOf, bool requireInHerd) {
    if (!LoadEvents())
        return -1;
    if (requireInHerd && GetPropertyValue("Date Culled Internal", GetToday()) != kNoDate)
        return -1;
    return DaysInMilkAfterEvent(FindLastEventOnOrBefore(asOf), asOf);
}

int CAnimal::DaysInMilkAfterEvent(int last, const platform::DateTime& asOf) const {
    for (int i = last; i >= 0; --i) {
        const CVTEvent& e = *m_events[static_cast<size_t>(i)];
        if (e.IsFutureEvent)
            continue;
        if (e.EventTypeID == kCalving || e.EventTypeID == kAbortionNewLactation)
            return WholeDays(e.EventDate, asOf) + 1; // the calving day is day 1
        // A cow dried off today is still counted in milk today.
        if (e.EventTypeID == kDryOff && !(e.EventDate == asOf))
            return -1;
    }
    return -1;
}

int CAnimal::GetLactationNumber(const platform::DateTime& asOf) {
    LoadEvents();
    int count = 0;
    for (const auto& e : m_events) {
        if (e->EventDate.IsValid() && e->EventDate > asOf)
            break;
        if (!e->IsFutureEvent && (e->EventTypeID == kCalving || e->EventTypeID == kAbortionNewLactation))
            ++count;
    }
    // Text that is not a number counts 0.
    return count + std::atoi(GetPropertyValue("Previous Lactations", asOf).c_str());
}

namespace {

double OrZero(double v) {
    return v == kNullDouble ? 0.0 : v;
}

bool StartsOrEndsLactation(const CVTEvent& e) {
    return !e.IsFutureEvent &&
           (e.EventTypeID == kCalving || e.EventTypeID == kDryOff || e.EventTypeID == kAbortionNewLactation);
}

// A property text that holds a whole number; anything else ("xxx", "") is no number.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

double PeakCap(CHerdDocument* document) {
    return document->GetSpeciesID() == 1 ? 150.0 : 20.0;
}

// The first test followed by one with less milk: the lactation's peak.
template <class Test> const Test* FindDecrease(const std::vector<Test>& tests) {
    for (size_t i = 0; i + 1 < tests.size(); ++i)
        if (tests[i + 1].Milk < tests[i].Milk)
            return &tests[i];
    return nullptr;
}

} // namespace

bool CAnimal::LoadLactationSummaries() {
    if (m_summariesLoaded)
        return true;
    CHerdReadPass::Provide(m_document, CHerdReadPass::kSummaries, m_id);
    if (m_summariesLoaded)
        return true;
    m_lactationSummaries.clear();
    try {
        CLactationRS rs(m_document->GetDatabase());
        rs.m_strFilter = "AnimalID = ? AND TestID = -1";
        rs.m_filterValues = {m_id};
        // A lactation with more than one summary row takes the first one stored.
        rs.m_strSort = "rowid";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext())
            m_lactationSummaries.emplace(rs.m_Lactation, std::array<double, 3>{OrZero(rs.m_MilkQuantity),
                                                                               OrZero(rs.m_FatQuantity),
                                                                               OrZero(rs.m_ProteinQuantity)});
    } catch (CVTDBException& e) {
        m_lactationSummaries.clear();
        ReportDBException("Unable to get summary lactation data", e);
        return false;
    }
    m_summariesLoaded = true;
    return true;
}

bool CAnimal::GetLactationTotals(int lactation, double& milk, double& fat, double& protein,
                                 const platform::DateTime& asOf) {
    milk = fat = protein = 0;
    if (!LoadLactationSummaries())
        return false;
    if (const auto summary = m_lactationSummaries.find(lactation); summary != m_lactationSummaries.end()) {
        // A stored summary wins over the test days.
        milk = summary->second[0];
        fat = summary->second[1];
        protein = summary->second[2];
        return true;
    }

    std::vector<LactationTest> tests;
    if (!LoadLactationTests(lactation, tests))
        return false;
    const int length = m_document->GetHerdSettings().NormalLactationDuration;
    int previousDIM = 1;
    double previousMilk = 0, previousFat = 0, previousProtein = 0;
    bool reachedEnd = false;
    for (const auto& t : tests) {
        if (t.TestDate > asOf)
            break;
        if (t.DIM < 1 || t.Milk == 0)
            continue;
        const int width = (t.DIM <= length ? t.DIM : length) - previousDIM;
        milk += (t.Milk + previousMilk) * 0.5 * width;
        fat += (t.Fat + previousFat) * 0.5 * width;
        protein += (t.Protein + previousProtein) * 0.5 * width;
        if (t.DIM > length) {
            reachedEnd = true;
            break;
        }
        previousDIM = t.DIM;
        previousMilk = t.Milk;
        previousFat = t.Fat;
        previousProtein = t.Protein;
    }

    // The lactation ends at the first calving or dry-off after its first test, else at the as-of date.
    platform::DateTime end = asOf;
    if (LoadEvents()) {
        const platform::DateTime& firstTest = tests.front().TestDate;
        for (const auto& e : m_events) {
            if (e->EventDate > asOf)
                break;
            if (e->EventDate > firstTest && StartsOrEndsLactation(*e)) {
                end = e->EventDate;
                break;
            }
        }
    }
    // The days after the last test count at its values, but a lactation total never runs past the
    // normal lactation length.
    int days = WholeDays(tests.back().TestDate, end);
    if (reachedEnd)
        days = 0;
    days = std::min(days, length - previousDIM);
    if (days >= 1) {
        milk += days * previousMilk;
        fat += days * previousFat;
        protein += days * previousProtein;
    }
    return milk > 0;
}

const std::vector<CAnimal::ProductionPoint>* CAnimal::BuildProductionPoints() {
    const platform::DateTime today = GetToday();
    const bool eventsRead = LoadEvents();
    if (!LoadTestDays()) {
        DropProductionPoints();
        return nullptr;
    }
    // The points stay while the records they come from do (dropping those drops them) and the day
    // is the same.
    if (m_productionPointsBuilt && m_eventsLoaded && m_testDaysLoaded &&
        m_productionPointsToday.GetStatus() == today.GetStatus() &&
        m_productionPointsToday.Days() == today.Days())
        return &m_productionPoints;

    std::vector<ProductionPoint>& points = m_productionPoints;
    points.clear();
    const platform::DateTime historyStart(1999, 1, 1);
    std::vector<ProductionPoint> tests;
    for (const TestDayRow& row : m_testDays) {
        if (row.TestDate < historyStart)
            continue;
        if (row.TestDate > today)
            break;
        tests.push_back({row.TestDate, OrZero(row.Milk), OrZero(row.Fat), OrZero(row.Protein)});
    }
    if (!tests.empty()) {
        auto counts = [&](const CVTEvent& e) {
            return StartsOrEndsLactation(e) && e.EventDate >= historyStart;
        };
        size_t days = 0;
        for (const auto& e : m_events)
            if (counts(*e))
                ++days;
        points.reserve(tests.size() + days);
        // A day without milk follows the tests of its own date.
        size_t next = 0;
        for (const auto& e : m_events) {
            if (!counts(*e))
                continue;
            for (; next < tests.size() && !(tests[next].date > e->EventDate); ++next)
                points.push_back(tests[next]);
            points.push_back({e->EventDate});
        }
        points.insert(points.end(), tests.begin() + static_cast<std::ptrdiff_t>(next), tests.end());
    }
    m_productionPointsInOrder = true;
    for (size_t k = 0; k < points.size(); ++k)
        if (!points[k].date.IsValid() || (k > 0 && points[k].date.DaysSince(points[k - 1].date) < 0))
            m_productionPointsInOrder = false;
    // Without the events the points are only good for this once: they are read again next time.
    m_productionPointsBuilt = eventsRead;
    m_productionPointsToday = today;
    return &m_productionPoints;
}

void CAnimal::DropProductionPoints() {
    // An empty vector hands the room back as well.
    m_productionPoints = std::vector<ProductionPoint>();
    m_productionPointsBuilt = false;
}

bool CAnimal::GetProductionBetween(const platform::DateTime& from, const platform::DateTime& to, double& milk,
                                   double& fat, double& protein) {
    milk = fat = protein = 0;
    using Point = ProductionPoint;
    const std::vector<Point>* built = BuildProductionPoints();
    if (!built || built->size() < 2)
        return false;
    const std::vector<Point>& points = *built;

    // Carry the line through the last two records on to the end of the period: one more record,
    // after the shared ones.
    const Point& last = points.back();
    const Point& beforeLast = points[points.size() - 2];
    std::optional<Point> end;
    if (last.milk > 0 && last.date < to && !(last.date == beforeLast.date)) {
        const double x1 = beforeLast.date.Days(), x2 = last.date.Days(), x = to.Days();
        end = Point{to, InterpolateAt(beforeLast.milk, last.milk, x1, x2, x),
                    InterpolateAt(beforeLast.fat, last.fat, x1, x2, x),
                    InterpolateAt(beforeLast.protein, last.protein, x1, x2, x)};
    }
    const size_t count = points.size() + (end ? 1 : 0);
    auto record = [&](size_t k) -> const Point& { return k < points.size() ? points[k] : *end; };

    if (!from.IsValid())
        return false;
    auto counts = [&](const platform::DateTime& day) { return day >= from && !(to.IsValid() && day > to); };
    // A pair that ends before the period has all its days before it too (the days of a pair stop
    // short of its second record's day): the walk starts at the first pair that reaches the period.
    auto before = [&](const Point& r) { return r.date < from; };
    size_t start = 0;
    if (m_productionPointsInOrder)
        start = static_cast<size_t>(std::partition_point(points.begin() + 1, points.end(), before) -
                                    (points.begin() + 1));
    // Each day between two records has the straight line's share; only the period's days are visited.
    for (size_t k = start; k + 1 < count; ++k) {
        const Point& q = record(k);
        const Point& r = record(k + 1);
        if (to.IsValid() && q.date > to)
            break; // this and every later pair lie after the period
        if (before(r))
            continue;
        const int n = WholeDays(q.date, r.date);
        const int first = std::max(0, WholeDays(q.date, from) - 1);
        auto add = [&](int i) {
            const double t = static_cast<double>(i) / n;
            milk += BlendValues(q.milk, r.milk, t);
            fat += BlendValues(q.fat, r.fat, t);
            protein += BlendValues(q.protein, r.protein, t);
        };
        if (!q.date.IsValid() || !r.date.IsValid()) {
            for (int i = first; i < n; ++i) {
                const platform::DateTime day = q.date.AddDays(i);
                if (to.IsValid() && day > to)
                    break;
                if (counts(day))
                    add(i);
            }
            continue;
        }
        // Between two valid dates the days only move forward: the period's days are one run of
        // them, found at its two ends, and no day in between needs a date of its own.
        auto day = [&](int i) { return q.date.AddDays(i); };
        int low = first;
        while (low < n && !(day(low) >= from))
            ++low;
        int high = n;
        if (to.IsValid()) {
            high = std::clamp(WholeDays(q.date, to) + 1, low, n);
            while (high > low && day(high - 1) > to)
                --high;
            while (high < n && !(day(high) > to))
                ++high;
        }
        for (int i = low; i < high; ++i)
            add(i);
    }
    // The last record's own day is no pair's first day: count it here, so that a period always
    // includes its last day.
    const Point& final = record(count - 1);
    if (counts(final.date)) {
        milk += final.milk;
        fat += final.fat;
        protein += final.protein;
    }
    return milk > 0;
}

bool CAnimal::GetMilkAtDIM(int dim, double& milk, bool& estimated, const platform::DateTime& asOf) {
    estimated = false;
    const std::string lactationText = GetPropertyValue("Lactation", asOf);
    const std::optional<int> lactation = WholeNumber(lactationText);
    if (!lactation)
        return false;
    std::vector<LactationTest> tests;
    if (!LoadLactationTests(*lactation, tests))
        return false;

    // Between two tests (or before the first two): the straight line through them.
    for (size_t i = 1; i < tests.size(); ++i) {
        const LactationTest& t = tests[i];
        if (t.DIM == -1)
            break; // dry at this test: project from the peak instead
        if (t.DIM < dim)
            continue;
        const LactationTest& p = tests[i - 1];
        if (p.DIM == t.DIM)
            return false;
        milk = static_cast<double>(dim - p.DIM) / (t.DIM - p.DIM) * (t.Milk - p.Milk) + p.Milk;
        return true;
    }

    // Beyond the tests: down from the last test along the decline after the peak.
    estimated = true;
    double peak = 0;
    int peakDIM = -1;
    if (!GetPeakMilk(*lactation, peak, peakDIM))
        return false;
    const LactationTest& last = tests.back();
    const CHerdSettings& settings = m_document->GetHerdSettings();
    double slope;
    if (peakDIM < last.DIM) {
        slope = (last.Milk - peak) / (last.DIM - peakDIM);
    } else {
        const int decrease = lactationText == "1"
                                 ? settings.AvgProductionDecreaseAfterPeakPerMonthForFirstLactation
                                 : settings.AvgProductionDecreaseAfterPeakPerMonthForLaterLactations;
        slope = -(decrease * peak / 30.0 / 100.0);
    }
    milk = std::max(0.0, (dim - last.DIM) * slope + last.Milk);
    return true;
}

bool CAnimal::GetPeakMilk(int lactation, double& peakMilk, int& peakDIM) {
    std::vector<LactationTest> tests;
    if (!LoadLactationTests(lactation, tests))
        return false;
    peakDIM = -1;
    peakMilk = 0;
    if (const LactationTest* peak = FindDecrease(tests)) {
        if (peak->DIM == -1)
            return false;
        peakMilk = peak->Milk;
        peakDIM = peak->DIM;
    }
    const LactationTest& last = tests.back();
    if (last.DIM == -1)
        return false;
    if (peakDIM != -1)
        return true; // a peak the tests show is never capped

    // Still rising: the peak is assumed at the herd's average peak day.
    const CHerdSettings& settings = m_document->GetHerdSettings();
    const int averagePeakDIM = lactation == 1 ? settings.AvgPeakLactationDIMForFirstLactation
                                              : settings.AvgPeakLactationDIMForLaterLactations;
    if (last.DIM < averagePeakDIM) {
        if (tests.size() < 2)
            return false;
        const LactationTest& secondLast = tests[tests.size() - 2];
        if (secondLast.DIM == last.DIM) {
            // Two tests of one day give no rise to follow: the last test stands.
            peakMilk = last.Milk;
            peakDIM = last.DIM;
        } else {
            peakMilk = static_cast<double>(averagePeakDIM - last.DIM) * (last.Milk - secondLast.Milk) /
                           (last.DIM - secondLast.DIM) +
                       last.Milk;
            peakDIM = averagePeakDIM;
        }
    } else {
        peakMilk = last.Milk;
        peakDIM = last.DIM;
    }
    peakMilk = std::min(peakMilk, PeakCap(m_document));
    return true;
}

bool CAnimal::GetProjected305Milk(double& milk, const platform::DateTime& asOf) {
    milk = 0;
    const std::string lactationText = GetPropertyValue("Lactation", asOf);
    const std::optional<int> lactation = WholeNumber(lactationText);
    const std::optional<int> daysInMilk = WholeNumber(GetPropertyValue("DIM", asOf));
    if (!lactation || !daysInMilk)
        return false;
    const CHerdSettings& settings = m_document->GetHerdSettings();
    const int length = settings.NormalLactationDuration;
    if (*daysInMilk >= length) {
        double fat = 0, protein = 0;
        return GetLactationTotals(*lactation, milk, fat, protein, asOf);
    }

    std::vector<LactationTest> tests;
    if (!LoadLactationTests(*lactation, tests))
        return false;
    const bool first = lactationText == "1";
    const LactationTest& last = tests.back();
    const int d = last.DIM;
    const double e = last.Milk;
    // A last test outside the lactation's days gives nothing to project from.
    if (d < 1)
        return false;

    double b = 0, c = 0;
    const LactationTest* peak = FindDecrease(tests);
    if (peak) {
        b = peak->DIM;
        c = peak->Milk;
    } else {
        b = std::max(first ? settings.AvgPeakLactationDIMForFirstLactation
                           : settings.AvgPeakLactationDIMForLaterLactations,
                     d);
        c = std::min(b * e / d, PeakCap(m_document));
    }

    milk = tests.front().DIM * tests.front().Milk * 0.5;
    for (size_t i = 1; i < tests.size(); ++i) {
        const LactationTest& s = tests[i - 1];
        const LactationTest& t = tests[i];
        const int u = std::min(length, t.DIM);
        milk += (s.Milk + t.Milk) * 0.5 * (u - s.DIM);
        if (u == length)
            break;
    }

    if (d < length) {
        const int decrease = first ? settings.AvgProductionDecreaseAfterPeakPerMonthForFirstLactation
                                   : settings.AvgProductionDecreaseAfterPeakPerMonthForLaterLactations;
        double m;
        if (peak && d != b)
            m = e - (c - e) / (d - b) * (length - d);
        else
            m = c - decrease * std::trunc((length - b) / 30.0) * c / 100.0;
        m = std::max(0.0, m);
        if (peak) {
            milk += (length - d) * (m + e) * 0.5;
        } else {
            milk += (b - d) * (e + c) * 0.5;
            milk += (length - b) * (m + c) * 0.5;
        }
    }
    return true;
}
