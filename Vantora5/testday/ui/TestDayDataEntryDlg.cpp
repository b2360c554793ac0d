/*
 * Runs an entry grid with one row per cow, whose cells hold the values until OK. FillGrid lists
 * the cows that are female, not culled and fresh on the test date, and LoadValues shows their
 * stored pounds in the herd's unit or as percentages. An edit just notes its row in m_changedRows;
 * accept checks the rows, then SaveRows converts the noted ones back and writes them in one
 * transaction. The opener must set m_testID, m_milking and m_percentMode before OnInitDialog,
 * because columns and queries depend on them. While open, the window also receives RFID tag reads.
 */
#include "testday/ui/TestDayDataEntryDlg.h"

#include "database/Globals.h"
#include "database/LactationRS.h"
#include "database/Messages.h"
#include "database/ParlorRS.h"
#include "database/VTDBException.h"
#include "database/VTTransactionGuard.h"
#include "model/Animal.h"
#include "model/Formatting.h"
#include "model/HerdDocument.h"
#include "model/HerdSettings.h"
#include "platform/core/FileReplacer.h"
#include "testday/RFIDReader.h"
#include "testday/TestDates.h"
#include "testday/TestDaySave.h"
#include "windowkit/ui/FileChooser.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/HerdWindowServices.h"
#include "windowkit/ui/TWSGrid.h"
#include "windowkit/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <span>

namespace {

// Column types of the grid control.
enum { kChoice = 4, kReadOnlyText = 7 };
// Number cells keep a text that is no number, so OK can refuse it rather than take the cell for
// an empty one.
constexpr int kKeepTypedText = 0x0200;
// The low bits choose the column type and the flag is added to them, so these are 0x0201 and
// 0x0202. CheckNumberCells depends on the flag: it finds the kept text through GetTypedText.
constexpr int kWholeNumber = 1 | kKeepTypedText;
constexpr int kNumber = 2 | kKeepTypedText;

// Offered as choices in this order, each translated by itself. LoadValues translates the stored
// indication in the same way, so that it matches one of the choices.
const char* const kSccIndications[] = {"Normal", "Caution", "Warning", "Env Warning"};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A text cell of comma-separated text: quoted, with its own quotes doubled, so that a barn name
// holding a comma or a quote reads back as one field.
std::string CsvText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Barn "A" comes out as "Barn ""A""", and an empty name as a pair of quotes, so the field
        // is present even without text.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

// Builds the controls and reads no data: the test and the mode still have their defaults here, as
// the opener sets them after construction.
CTestDayDataEntryDlg::CTestDayDataEntryDlg(CHerdDocument* document, IHerdWindowServices* services, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_services(services), m_grid(new CTWSGrid(this)) {
    setWindowTitle("Test Day Data Entry");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName("1391");
    layout->addWidget(m_title);
    auto* unitRow = new QHBoxLayout;
    auto* unitLabel = new QLabel("Fat && Protein in:", this);
    unitLabel->setObjectName("1884");
    m_unit = new QLabel(this);
    m_unit->setObjectName("1883");
    unitRow->addWidget(unitLabel);
    unitRow->addWidget(m_unit);
    unitRow->addStretch();
    layout->addLayout(unitRow);
    QString error;
    // If the grid control cannot be made, the window still opens with the error text in its place.
    // FillGrid and accept therefore ask IsCreated before they touch a cell.
    if (m_grid->Create(this, 1877, QRect(), &error)) {
        m_grid->GetControl()->setMinimumSize(640, 360);
        layout->addWidget(m_grid->GetControl(), 1);
        // A row is noted once however many of its cells change, so SaveRows handles it once. The
        // entries are row positions, not animal IDs, and lose their meaning when rows are inserted
        // or deleted; FillGrid empties the list for that reason.
        connect(m_grid, &CTWSGrid::CellChanged, this, [this](int row, int) {
            if (std::find(m_changedRows.begin(), m_changedRows.end(), row) == m_changedRows.end())
                m_changedRows.push_back(row);
        });
    } else {
        layout->addWidget(new QLabel(error, this), 1);
    }
    QHBoxLayout* buttons = MakeButtonRow(m_help, "1368");
    auto* exportButton = new QPushButton("Export...", this);
    exportButton->setObjectName("1592");
    buttons->addWidget(exportButton);
    connect(exportButton, &QPushButton::clicked, this, &CTestDayDataEntryDlg::OnExport);
    layout->addLayout(buttons);
    // The title is the test's own date and notes; the unit is set translated.
    ExcludeFromTranslation(1391);
    ExcludeFromTranslation(1883);
}

// Covers a window destroyed without passing through done, so that the reader does not keep a
// pointer to it. After done the flag is false and the removal is not repeated.
CTestDayDataEntryDlg::~CTestDayDataEntryDlg() {
    if (m_registered)
        GetCurrentRFIDReader()->RemoveTargetWindow(this);
}

bool CTestDayDataEntryDlg::IsMetric() const {
    return m_document->GetHerdSettings().UseMetricMeasurements;
}

// Stored weights are pounds and typed ones are in the herd's unit. A weight cell passes through
// here on its way to the herd file and through FromPounds on its way to the screen; percentages
// pass through neither.
double CTestDayDataEntryDlg::ToPounds(double weight) const {
    return WeightToPounds(weight, IsMetric());
}

double CTestDayDataEntryDlg::FromPounds(double pounds) const {
    return PoundsToWeight(pounds, IsMetric());
}

bool CTestDayDataEntryDlg::OnInitDialog() {
    m_help->SetHelpTopic("TestDayDataEntryDlg");
    CBaseDialog::OnInitDialog();
    m_unit->setText(m_percentMode ? "%" : Q(Translate(IsMetric() ? "kg" : "Lbs")));
    FillGrid();
    // Registered after the grid is filled, so that a tag read finds rows to search. The flag
    // records that a removal is owed, which done or the destructor then makes.
    GetCurrentRFIDReader()->AddTargetWindow(this, m_document->GetDatabase());
    m_registered = true;
    return true;
}

// OK and Cancel both end here, since QDialog's accept and reject call done. Tag reads stop before
// the window closes, because a hidden window must not take them from the one the user sees next.
void CTestDayDataEntryDlg::done(int result) {
    if (m_registered) {
        GetCurrentRFIDReader()->RemoveTargetWindow(this);
        m_registered = false;
    }
    CBaseDialog::done(result);
}

// A linear search over the animal ID that FillGrid attached to each row. Names would not do as a
// key, because two cows may share one.
int CTestDayDataEntryDlg::FindRow(int animalID) const {
    for (int row = 0; row < m_grid->GetNumRows(); ++row)
        if (m_grid->GetItemData(row) == animalID)
            return row;
    return -1;
}

// Rebuilds the rows from the herd's objects and the database. It runs when the window opens and
// again after an animal was added through her tag, so it must work on a grid that is already
// filled.
void CTestDayDataEntryDlg::FillGrid() {
    if (!m_grid->IsCreated())
        return;
    m_grid->DeleteAllRows();
    m_changedRows.clear();
    const std::string unit = " (" + Translate(IsMetric() ? "kg" : "lbs") + ")";
    // The columns outlive a refill and are made once, which fixes headings and types for the life
    // of the window. Changing m_percentMode or m_milking after the first fill would leave headings
    // that no longer fit the values.
    if (!m_columnsMade) {
        const bool milking = IsMilkingMode();
        auto column = [&](int col, const std::string& heading, int type, int combined, int perMilking) {
            // One milking has ten columns and the combined day five, so each column carries two
            // widths and the mode picks one.
            m_grid->InsertColumn(col, Q(heading), type, milking ? perMilking : combined);
        };
        column(0, Translate("Barn Name/Number"), kReadOnlyText, 30, 15);
        column(1, Translate("Milk") + unit, kNumber, 17, 9);
        column(2, m_percentMode ? Translate("Fat %") : Translate("Fat") + unit, kNumber, 17, 9);
        column(3, m_percentMode ? Translate("Pro %") : Translate("Pro") + unit, kNumber, 17, 9);
        // Column 4 has two meanings: milking time in seconds for one milking, somatic cell count
        // for the combined day. Code that reads it has to ask IsMilkingMode first.
        column(4, Translate(milking ? "Time (sec)" : "SCC"), kWholeNumber, 17, 9);
        if (milking) {
            column(5, Translate("Peak Temp (F)"), kNumber, 9, 9);
            column(6, Translate("Temp Flag"), kChoice, 9, 9);
            m_grid->SetChoices(6, Q(Translate("OK") + "\t" + Translate("Alarm")));
            column(7, Translate("Peak Flow (lbs/min)"), kWholeNumber, 9, 9);
            column(8, Translate("SCC Indicator"), kChoice, 9, 9);
            QStringList indications;
            for (const char* text : kSccIndications)
                indications << Q(Translate(text));
            m_grid->SetChoices(8, indications.join('\t'));
            column(9, Translate("Conductivity"), kWholeNumber, 9, 9);
        }
        m_columnsMade = true;
    }
    TestDateInfo test;
    try {
        // Without the test's date no cow can be judged, so both failures leave the grid with
        // columns but no rows. They return before BeginUpdate, which keeps it paired with
        // EndUpdate.
        if (!ReadTestDate(*m_document->GetDatabase(), m_testID, test)) {
            TranslatedMessageBox("Error getting test date information!");
            return;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test date information", e);
        return;
    }
    const std::string notes = test.Notes.empty() ? std::string() : FormatTranslated("NOTES: %s", test.Notes.c_str());
    std::string title = FormatDisplayDate(test.TestDate);
    if (IsMilkingMode())
        title = FormatTranslated("%s (Milking %d)", title.c_str(), m_milking);
    m_title->setText(Q(title + "\n" + notes));

    CWaitCursor wait;
    m_grid->BeginUpdate();
    const bool byNumbers = m_document->GetHerdSettings().UseAnimalNumbers;
    // The cow's properties are compared as text with these translated words, which are fetched
    // once here rather than for each animal.
    const std::string female = Translate("F"), no = Translate("No"), fresh = Translate("Fresh");
    std::vector<std::string> names; // the listed names in grid order
    CVantoraObjectList& objects = m_document->GetObjectList();
    for (int i = 0; i < objects.GetCount(); ++i) {
        auto* cow = dynamic_cast<CAnimal*>(objects.GetAt(i));
        // All three properties are asked for the test date, not for today: a cow culled or dried
        // off since then still belongs in the list of an older test.
        if (!cow || cow->GetPropertyValue("Gender", test.TestDate) != female ||
            cow->GetPropertyValue("Culled", test.TestDate) != no ||
            cow->GetPropertyValue("Lactation Status", test.TestDate) != fresh)
            continue;
        const std::string name = cow->GetPropertyValue("Barn Name", test.TestDate);
        size_t at = 0;
        // Finds the first listed name that the new one precedes and inserts there; a name equal to
        // a listed one goes after it. The vector mirrors the grid, so the same index serves both,
        // and with 12 and 30 listed by number, 25 gets index 1.
        while (at < names.size() && !ListedBefore(name, names[at], byNumbers))
            ++at;
        names.insert(names.begin() + static_cast<long>(at), name);
        const int row = m_grid->InsertRow(static_cast<int>(at));
        m_grid->SetValue(row, 0, Q(name));
        m_grid->SetItemData(row, cow->GetID());
    }
    // Has to follow the loop above, because it finds each cow through the ID attached to her row.
    LoadValues();
    m_grid->EndUpdate();
    m_changedRows.clear(); // filling the cells is not the user's change
}

// Fills the cells from what is stored. A cow without an entry keeps an empty row, and one handler
// around the whole loop means that a database error is reported once instead of once per cow.
void CTestDayDataEntryDlg::LoadValues() {
    CTestDaySave save(m_document);
    try {
        for (int row = 0; row < m_grid->GetNumRows(); ++row) {
            const int animalID = m_grid->GetItemData(row);
            TestDayValues v;
            if (!(IsMilkingMode() ? save.ReadMilking(animalID, m_testID, m_milking, v)
                                  : save.ReadDay(animalID, m_testID, v)))
                continue;
            // Values of -1 mean not given and leave the cell empty. Fat and protein are shown only
            // next to a milk weight, which also keeps the division below from dividing by zero.
            if (v.Milk > 0) {
                m_grid->SetValue(row, 1, FromPounds(v.Milk));
                // A percentage of no milk is shown as nothing.
                auto share = [&](double pounds) { return m_percentMode ? pounds * 100 / v.Milk : FromPounds(pounds); };
                if (v.Fat >= 0)
                    m_grid->SetValue(row, 2, share(v.Fat));
                if (v.Protein >= 0)
                    m_grid->SetValue(row, 3, share(v.Protein));
            }
            if (IsMilkingMode()) {
                // TestDayValues supplies the milking time; the parlour's other readings come
                // straight from the milking's own row. Null fields leave their cells empty, so a
                // stored 0 can be told from no reading.
                CParlorRS rs(m_document->GetDatabase());
                rs.m_strFilter = FormatText("TestID = %d AND AnimalID = %d AND Milking = %d", m_testID, animalID,
                                            m_milking);
                rs.Open();
                if (!rs.IsEOF()) {
                    if (v.MilkingTime > 0)
                        m_grid->SetValue(row, 4, v.MilkingTime);
                    if (rs.m_PeakTemperature != kNullDouble)
                        m_grid->SetValue(row, 5, rs.m_PeakTemperature);
                    // 0 reads as OK and every other value as Alarm; WriteParlorReadings stores 0
                    // or 1.
                    if (!rs.IsFieldNull(&rs.m_TemperatureFlag))
                        m_grid->SetValue(row, 6, Q(Translate(rs.m_TemperatureFlag == 0 ? "OK" : "Alarm")));
                    if (!rs.IsFieldNull(&rs.m_PeakFlowRate))
                        m_grid->SetValue(row, 7, rs.m_PeakFlowRate);
                    if (!rs.IsFieldNull(&rs.m_SCCIndication))
                        m_grid->SetValue(row, 8, Q(Translate(rs.m_SCCIndication)));
                    if (!rs.IsFieldNull(&rs.m_Conductivity))
                        m_grid->SetValue(row, 9, rs.m_Conductivity);
                }
            } else if (v.SCC > 0) {
                m_grid->SetValue(row, 4, v.SCC);
            }
        }
    } catch (CVTDBException& e) {
        ReportDBException("Error getting milk data", e);
    }
}

// Looks at the typed text as well as the value: a cell holding "abc" has no number but is not
// empty, and treating it as such would lose what the user typed.
bool CTestDayDataEntryDlg::CellEmpty(int row, int column) const {
    const QVariant v = m_grid->GetValue(row, column);
    return (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) &&
           m_grid->GetTypedText(row, column).isEmpty();
}

bool CTestDayDataEntryDlg::CheckNumberCells(int row) {
    // A text that is no number, or a negative value, is never taken for an empty cell: that would
    // delete or clear what the row holds.
    static const int dayColumns[] = {1, 2, 3, 4};
    // Columns 6 and 8 are left out because they are choices, not numbers.
    static const int milkingColumns[] = {1, 2, 3, 4, 5, 7, 9};
    // The two arrays differ in length, four and seven, so they are wrapped in spans to give both
    // branches of the condition one type.
    for (int column :
         IsMilkingMode() ? std::span<const int>(milkingColumns) : std::span<const int>(dayColumns)) {
        const char* refusal = nullptr;
        double value = 0;
        if (!m_grid->GetTypedText(row, column).isEmpty())
            refusal = "Please enter a number.";
        else if (CellNumber(row, column, value) && value < 0)
            refusal = "The value is out of range.";
        if (refusal) {
            FocusCell(row, column);
            TranslatedMessageBox(refusal, platform::MsgButtons::Ok, platform::MsgIcon::Warning);
            return false;
        }
    }
    return true;
}

// False means that there is no usable number, either because the cell is empty or because its
// value does not convert. Callers that must tell these apart ask CellEmpty too.
bool CTestDayDataEntryDlg::CellNumber(int row, int column, double& value) const {
    if (CellEmpty(row, column))
        return false;
    bool ok = false;
    value = m_grid->GetValue(row, column).toDouble(&ok);
    return ok;
}

void CTestDayDataEntryDlg::FocusCell(int row, int column) {
    m_grid->SetActiveCell(row, column);
    m_grid->EnsureVisible(row);
}

// Checks all rows, not just the changed ones, and stops at the first refusal with the cell in
// focus and the window open. Nothing is written before the last row has passed.
void CTestDayDataEntryDlg::accept() {
    if (!m_grid->IsCreated()) {
        CBaseDialog::accept();
        return;
    }
    CWaitCursor wait;
    bool askedLarge = false;
    for (int row = 0; row < m_grid->GetNumRows(); ++row) {
        if (!CheckNumberCells(row))
            return;
        double milk = 0;
        const bool hasMilk = CellNumber(row, 1, milk) && milk > 0;
        // Asked once per OK: after a Yes, further large weights in the same pass go through
        // without a question. A No returns to the cell, and the next OK asks again.
        if (hasMilk && !askedLarge && IsUnusuallyLargeMilk(milk, IsMetric())) {
            if (TranslatedMessageBox(
                    "The milk weight you entered seems unusually large. Are you sure you want to continue?",
                    platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES) {
                FocusCell(row, 1);
                return;
            }
            askedLarge = true;
        }
        // Without milk, a day's row may hold a cell count and nothing else, while a milking's row
        // may hold none of these three. With milk, fat and protein must be in range, and column 4
        // has no upper limit here.
        for (int column = 2; column <= 4; ++column) {
            if (CellEmpty(row, column))
                continue;
            const char* refusal = nullptr;
            double value = 0;
            if (hasMilk) {
                if (column < 4 && (!CellNumber(row, column, value) || !IsFatProteinInRange(value)))
                    refusal = "The value is out of range.";
            } else if (column < 4 || IsMilkingMode()) {
                // A cell count alone is a day's entry; fat, protein or a milking time need milk.
                refusal = "No milk weight was found.  Enter a milk weight or remove the other values for this "
                          "animal.";
            }
            if (refusal) {
                FocusCell(row, column);
                TranslatedMessageBox(refusal);
                return;
            }
        }
    }
    if (SaveRows())
        CBaseDialog::accept();
}

// Works in two passes, first turning cells into changes and then writing them. True lets accept
// close the window; false keeps it open with the user's entries still in the grid.
bool CTestDayDataEntryDlg::SaveRows() {
    CVTDatabase& db = *m_document->GetDatabase();
    TestDateInfo test;
    try {
        if (!ReadTestDate(db, m_testID, test))
            return true;
    } catch (CVTDBException& e) {
        ReportDBException("Error getting test date information", e);
        return false;
    }
    // What each changed row becomes, worked out before anything is written: a row that cannot be
    // saved stops OK with the herd file untouched.
    struct Change {
        int row;
        CAnimal* cow;
        bool remove;
        int lactation;
        TestDayValues values;
    };
    std::vector<Change> changes;
    for (int row : m_changedRows) {
        auto* cow = m_document->GetObjectList().FindByID<CAnimal>(m_grid->GetItemData(row));
        if (!cow)
            continue;
        Change change{row, cow, false, 0, {}};
        double milk = 0, number = 0;
        // A milk weight of 0 counts as none, like an empty cell. A cell count can stand in for
        // milk only in the combined day, because column 4 is a time in the other mode.
        const bool hasMilk = CellNumber(row, 1, milk) && milk > 0;
        const bool hasCount = !IsMilkingMode() && CellNumber(row, 4, number) && number > 0;
        // Clearing the row is how the user deletes an entry. accept has already refused fat,
        // protein or a milking time without milk, so none of those is dropped here.
        if (!hasMilk && !hasCount) {
            change.remove = true;
            changes.push_back(change);
            continue;
        }
        // The entry is filed under the lactation of the test date, which may differ from the cow's
        // present one. 0 means that none could be worked out.
        change.lactation = LactationNumberOn(*cow, test.TestDate);
        if (change.lactation == 0) {
            FocusCell(row, 1);
            TranslatedMessageBox("A lactation number could not be computed for this animal.");
            return false;
        }
        TestDayValues& values = change.values;
        // Must be set before the weights below, which take their percentages of this value in
        // pounds.
        values.Milk = hasMilk ? ToPounds(milk) : 0;
        // Gives pounds, or -1 for not given. In percent mode 4 with 80 pounds of milk gives 4 * 80
        // / 100 = 3.2 pounds, and no unit conversion follows because the milk is already
        // converted. A typed 0 also counts as not given.
        auto weight = [&](int column) {
            double v = 0;
            if (!hasMilk || !CellNumber(row, column, v) || v <= 0)
                return -1.0;
            return m_percentMode ? v * values.Milk / 100 : ToPounds(v);
        };
        values.Fat = weight(2);
        values.Protein = weight(3);
        if (IsMilkingMode())
            values.MilkingTime = CellNumber(row, 4, number) && number > 0 ? static_cast<int>(number) : -1;
        else
            values.SCC = hasCount ? static_cast<int>(number) : -1;
        changes.push_back(change);
    }
    CTestDaySave save(m_document);
    try {
        // One OK is one change of the herd file: every changed row or none.
        CVTTransactionGuard guard(db);
        for (const Change& c : changes) {
            if (c.remove && IsMilkingMode())
                save.DeleteMilking(*c.cow, m_testID, m_milking);
            else if (c.remove)
                save.DeleteDay(*c.cow, m_testID);
            else if (IsMilkingMode()) {
                save.SaveMilking(*c.cow, m_testID, m_milking, c.values, c.lactation);
                // Comes after SaveMilking because it edits the milking's existing row and does not
                // create one.
                WriteParlorReadings(c.row, c.cow->GetID());
            } else
                save.SaveDay(*c.cow, m_testID, c.values, c.lactation);
        }
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Error adding milk data", e);
        // The saves may have changed what the animals hold in memory although the herd file did
        // not change. Each cow in the list is made to work out her values again, including those
        // the loop had not reached.
        for (const Change& c : changes)
            c.cow->InvalidateDateDependentValues();
        return false;
    }
    return true;
}

// Runs inside the transaction of SaveRows, so a failure here also undoes the milk values. If the
// milking has no row, it returns without writing.
void CTestDayDataEntryDlg::WriteParlorReadings(int row, int animalID) {
    CParlorRS rs(m_document->GetDatabase());
    rs.m_strFilter = FormatText("TestID = %d AND AnimalID = %d AND Milking = %d", m_testID, animalID, m_milking);
    rs.Open();
    if (rs.IsEOF())
        return;
    rs.Edit();
    double v = 0;
    // Takes the member by reference because SetFieldNull identifies the field by the member's
    // address; a copy would not name any field of the recordset. An empty cell or a 0 is stored as
    // null, and a fraction is cut off, so 7.9 becomes 7.
    auto whole = [&](int column, int& member) {
        if (CellNumber(row, column, v) && v != 0)
            member = static_cast<int>(v);
        else
            rs.SetFieldNull(&member);
    };
    if (CellNumber(row, 5, v) && v != 0)
        rs.m_PeakTemperature = v;
    else
        rs.SetFieldNull(&rs.m_PeakTemperature);
    if (CellEmpty(row, 6))
        rs.SetFieldNull(&rs.m_TemperatureFlag);
    else
        rs.m_TemperatureFlag = m_grid->GetValue(row, 6).toString() == Q(Translate("OK")) ? 0 : 1;
    whole(7, rs.m_PeakFlowRate);
    if (CellEmpty(row, 8))
        rs.SetFieldNull(&rs.m_SCCIndication);
    else
        rs.m_SCCIndication = m_grid->GetValue(row, 8).toString().toStdString();
    whole(9, rs.m_Conductivity);
    rs.Update();
    rs.Close();
}

// Reads the grid, not the database, so edits not yet saved are included. Just the first five
// columns are written, whichever mode the window is in.
std::string CTestDayDataEntryDlg::CsvText() const {
    const std::string unit = " (" + Translate(IsMetric() ? "kg" : "lbs") + ")";
    std::string text = Translate("\"Barn Name/Number\",");
    text += "\"" + Translate("Milk") + unit + "\",";
    if (m_percentMode)
        text += "\"" + Translate("Fat %") + "\",\"" + Translate("Pro %") + "\",";
    else
        text += "\"" + Translate("Fat") + unit + "\",\"" + Translate("Pro") + unit + "\",";
    text += "\"" + Translate(IsMilkingMode() ? "Time (sec)" : "SCC") + "\"\n";
    for (int row = 0; row < m_grid->GetNumRows(); ++row) {
        // The leading colons are needed: inside the class the member CsvText hides the helper of
        // the same name.
        text += ::CsvText(m_grid->GetValue(row, 0).toString().toStdString());
        for (int column = 1; column <= 4; ++column) {
            // The comma is written before the cell is looked at, so an empty cell still takes its
            // place and the columns stay aligned. A cow 12 with milk 85.5, no fat, protein 3.1 and
            // count 120 gives "12",85.50,,3.10,120.
            text += ",";
            double v = 0;
            if (!CellNumber(row, column, v))
                continue;
            text += column == 4 ? FormatText("%d", static_cast<int>(v)) : FormatText("%.2f", v);
        }
        text += "\n";
    }
    return text;
}

void CTestDayDataEntryDlg::OnExport() {
    FileRequest request;
    request.save = true;
    request.defaultSuffix = "csv";
    request.descriptions = {"Comma Separated Files", "All Files"};
    request.patterns = {"*.csv", "*.*"};
    const std::string path = ::ChooseFile(request);
    // An empty path means that no file was chosen, so there is nothing to report.
    if (path.empty())
        return;
    // Written under a temporary name and put in place whole: a failed export never leaves half a
    // file where the user expects one.
    platform::FileReplacer file(path);
    if (!file.Open()) {
        ShowMessageText(
            FormatTranslated("Unable to create %s: %s", path.c_str(), file.ErrorString().c_str()));
        return;
    }
    CWaitCursor wait;
    // Commit is reached only when the write succeeded, so an incomplete text never replaces an
    // existing file. Either failure ends in the same message.
    if (!file.Write(CsvText()) || !file.Commit())
        ShowMessageText(
            FormatTranslated("Error writing to %s: %s", path.c_str(), file.ErrorString().c_str()));
}

bool CTestDayDataEntryDlg::event(QEvent* event) {
    // The reader announces a tag with an event of its own type; returning true tells Qt that it
    // was handled. Other events go on to the base class.
    if (event->type() == CRFIDTagEvent::kType) {
        OnRFIDTagRead(static_cast<CRFIDTagEvent*>(event)->GetReaderType());
        return true;
    }
    return CBaseDialog::event(event);
}

void CTestDayDataEntryDlg::OnRFIDTagRead(int readerType) {
    RFID_TAG_INFO info;
    // The event carries just the kind of reader, and the tag itself is fetched here. Without a
    // reader nothing is fetched and the empty tag ends the method.
    if (readerType != kNoReader)
        GetCurrentRFIDReader()->TakeTagRead(info);
    if (info.tag.empty())
        return;
    // An ID other than -1 means that the tag belongs to a known animal. The focus goes to her milk
    // cell, ready for typing; if she has no row, for example because she was dry on the test date,
    // a message says so.
    if (info.animalId != -1) {
        const int row = FindRow(info.animalId);
        if (row >= 0) {
            FocusCell(row, 1);
            return;
        }
        auto* animal = m_document->GetObjectList().FindByID<CAnimal>(info.animalId);
        const std::string name = animal ? animal->GetPropertyValue("Barn Name", GetToday()) : info.barnName;
        ShowMessageText(FormatTranslated("Animal %s (%s) was not found in the list.", name.c_str(), info.tag.c_str()));
        return;
    }
    if (ShowMessageText(
            FormatTranslated("RFID tag %s was not found.  Do you want to add this animal?", info.tag.c_str()),
            platform::MsgButtons::YesNo, platform::MsgIcon::Question) != platform::IDYES)
        return;
    const int added = AddAnimalWithTag(m_services, info.tag);
    if (added == -1)
        return;
    // The new animal gets a row only if she meets the list's conditions on the test date, so her
    // row is searched for afterwards and may not exist.
    FillGrid();
    const int row = FindRow(added);
    if (row >= 0)
        FocusCell(row, 1);
}
