/*
 * Shows the program and herd options as a sheet of tabbed pages, which load their values, check
 * them in OnKillActive and store them in OnApply. The sheet checks a page when its tab is left and
 * checks the current one on OK, then applies the initialised pages in tab order until one refuses.
 * Herd settings and farm data go to the herd's database through the document, while program
 * preferences go to the Profile. Another user may change the herd meanwhile, so the General and
 * Farm pages compare the value first read, the value entered and the value now stored, and ask
 * when both sides changed it.
 */
#include "setup/ui/HerdInfoPropertySheet.h"

#include "database/HerdInfoRS.h"
#include "database/Messages.h"
#include "database/TranslationMap.h"
#include "database/VTTransactionGuard.h"
#include "document/VantoraDoc.h"
#include "model/Animal.h"
#include "platform/core/Profile.h"
#include "platform/core/Text.h"
#include "setup/HerdSetup.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChangedElsewhereQuestion.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/ProgramServices.h"
#include "windowkit/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The limit is tested in UpdateButtons, which disables Add, and again in OnAdd, which a double
// click reaches without the button.
constexpr int kMaxShownProperties = 8;
// Holds a property's untranslated name. The item text is translated, so it can't serve as the
// stored key.
constexpr int kNameRole = Qt::UserRole;

QRadioButton* Choice(const char* text, const char* id, QButtonGroup* group, int value, QWidget* parent) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(id);
    group->addButton(button, value);
    return button;
}

QCheckBox* Check(const char* text, const char* id, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(id);
    return box;
}

// The tablet mode used while the Profile holds no value: 1 on a primary screen above 144 logical
// dots per inch, otherwise 0. Exactly 144 still gives 0, and so does having no screen.
int DefaultTabletMode() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchX() > 144 ? 1 : 0;
}

std::string Q2S(const QString& text) {
    return text.toStdString();
}

} // namespace

// The same text form serves for showing a price and for comparing two prices, so a difference too
// small to be seen does not count as a change.
QString MilkPriceText(double price) {
    return NumberText(price, 2);
}

// --- General ---------------------------------------------------------------------------------------

CHerdInfoPropertyPageGeneral::CHerdInfoPropertyPageGeneral(CVantoraDoc* document, QWidget* parent)
    : CHerdInfoPropertyPage(IDD, "General", parent), m_document(document) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_milkPriceLabel = new QLabel("Milk Price:    $", this);
    m_milkPriceLabel->setObjectName("milkPriceLabel");
    m_milkPrice = new QLineEdit(this);
    m_milkPrice->setObjectName("1510");
    m_milkPrice->setMaximumWidth(80);
    grid->addWidget(m_milkPriceLabel, 0, 0);
    grid->addWidget(m_milkPrice, 0, 1);
    using S = CHerdSettings;
    // Each row ties a caption and an object name to the setting it edits. The position in this
    // table is also the index into m_numbers, m_numberLabels, m_shownValues and m_values and into
    // the ranges in OnKillActive, so a row added or moved here needs the same change there.
    const std::pair<const char*, std::pair<int, int S::*>> numbers[] = {
        {"Gestation Time:", {1516, &S::GestationDuration}},
        {"Normal Lactation:", {1518, &S::NormalLactationDuration}},
        {"Preferred Dry Time:", {1207, &S::PreferredDryTime}},
        {"Voluntary Waiting Period:", {1684, &S::VoluntaryWaitingPeriod}},
        {"Milkings / Day:", {1520, &S::NumMilkingsPerDay}},
        {"Average DIM at Lactation Peak, 1st Lactation:", {1522, &S::AvgPeakLactationDIMForFirstLactation}},
        {"Average DIM at Lactation Peak, Later Lactations:",
         {1529, &S::AvgPeakLactationDIMForLaterLactations}},
        {"Average % Production Decrease Per Month After Peak, 1st Lactation:",
         {1210, &S::AvgProductionDecreaseAfterPeakPerMonthForFirstLactation}},
        {"Average % Production Decrease Per Month After Peak, Later Lactations:",
         {1531, &S::AvgProductionDecreaseAfterPeakPerMonthForLaterLactations}},
    };
    // Row 0 of the grid already holds the milk price.
    int row = 1;
    for (const auto& [label, value] : numbers) {
        m_numbers.emplace_back(AddNumber(grid, row++, label, value.first), value.second);
        m_numberLabels.push_back(label);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(0, 420);
    layout->addLayout(grid);

    auto* choices = new QHBoxLayout;
    auto* identification = new QGroupBox("Animal Identification", this);
    auto* idLayout = new QVBoxLayout(identification);
    m_identification = new QButtonGroup(this);
    // The button ids carry meaning: OnInitDialog and OnApply take 1 as "By Number" here and as
    // "Metric" in the units group below.
    idLayout->addWidget(Choice("By Name", "byName", m_identification, 0, identification));
    idLayout->addWidget(Choice("By Number", "byNumber", m_identification, 1, identification));
    choices->addWidget(identification);
    auto* measurements = new QGroupBox("Measurements", this);
    auto* unitLayout = new QVBoxLayout(measurements);
    m_units = new QButtonGroup(this);
    unitLayout->addWidget(Choice("English", "english", m_units, 0, measurements));
    unitLayout->addWidget(Choice("Metric", "metric", m_units, 1, measurements));
    choices->addWidget(measurements);
    layout->addLayout(choices);

    auto* backup = new QHBoxLayout;
    m_backupReminder = Check("Remind me to backup my herd database every", "backupReminder", this);
    m_backupDays = new QLineEdit(this);
    m_backupDays->setObjectName("1534");
    m_backupDays->setMaximumWidth(60);
    backup->addWidget(m_backupReminder);
    backup->addWidget(m_backupDays);
    backup->addWidget(new QLabel("days.", this));
    backup->addStretch();
    layout->addLayout(backup);
    m_showReminders = Check("Show me current reminders for all animals on startup.", "showReminders", this);
    layout->addWidget(m_showReminders);
    auto* form = new QFormLayout;
    m_startup = new QComboBox(this);
    m_startup->setObjectName("startup");
    form->addRow(new QLabel("At startup", this), m_startup);
    m_currency = new QComboBox(this);
    m_currency->setObjectName("currency");
    m_currency->setEditable(true);
    // A currency symbol typed by the user is accepted as the current text but does not become a
    // new entry in the list.
    m_currency->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(new QLabel("Currency:", this), m_currency);
    layout->addLayout(form);
    m_tablet = Check("Optimize user interface for tablets and/or high DPI screens", "tablet", this);
    layout->addWidget(m_tablet);
    layout->addStretch();
    // idClicked is emitted when the user clicks, not when setChecked is called. OnInitDialog can
    // therefore select the stored unit without the price being converted.
    connect(m_units, &QButtonGroup::idClicked, this, &CHerdInfoPropertyPageGeneral::OnUnitsClicked);
}

QLineEdit* CHerdInfoPropertyPageGeneral::AddNumber(QGridLayout* grid, int row, const char* label, int id) {
    auto* caption = new QLabel(label, this);
    caption->setWordWrap(true);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setMaximumWidth(80);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

// Besides filling the fields, this remembers what they showed. OnApply compares against those
// copies to tell the user's edits from values that were merely displayed.
bool CHerdInfoPropertyPageGeneral::OnInitDialog() {
    const CHerdSettings& s = m_document->Settings();
    m_milkPrice->setText(MilkPriceText(s.MilkPrice));
    // The price is remembered as text because the field may show fewer digits than the setting
    // holds. An untouched field then compares equal and the stored price keeps its full precision.
    m_shownPrice = m_milkPrice->text();
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        m_shownValues[i] = s.*m_numbers[i].second;
        m_numbers[i].first->setText(QString::number(m_shownValues[i]));
    }
    m_identification->button(s.UseAnimalNumbers ? 1 : 0)->setChecked(true);
    m_shownAnimalNumbers = s.UseAnimalNumbers;
    m_shownUnits = s.UseMetricMeasurements ? 1 : 0;
    m_units->button(m_shownUnits)->setChecked(true);
    m_backupReminder->setChecked(platform::Profile::GetInt("Settings", "BackupReminder", 1) != 0);
    m_backupDays->setText(QString::number(platform::Profile::GetInt("Settings", "BackupDays", 7)));
    m_showReminders->setChecked(platform::Profile::GetInt("Settings", "ShowRemindersOnOpen", 0) != 0);
    m_tabletAtStart = platform::Profile::GetInt("Settings", "TabletMode", DefaultTabletMode()) != 0 ? 1 : 0;
    m_tablet->setChecked(m_tabletAtStart != 0);
    CHerdInfoPropertyPage::OnInitDialog();

    for (const char* text : {"Show welcome page", "Open last herd", "Do nothing"})
        m_startup->addItem(QString::fromStdString(Translate(text)));
    // A stored number outside the list is brought to its nearest end, so 7 selects "Do nothing"
    // and -1 selects "Show welcome page". With nothing stored, 1 selects "Open last herd".
    m_startup->setCurrentIndex(std::clamp(platform::Profile::GetInt("Settings", "Startup", 1), 0, 2));
    const std::string symbol = m_document->GetCurrencySymbol();
    const QStringList offered = {"$", QString::fromUtf8("€"), QString::fromUtf8("£"), QString::fromUtf8("¥"),
                                 QString::fromUtf8("¤")};
    m_currency->addItems(offered);
    // A herd may use a symbol that is not among the five offered. It is appended so that the list
    // contains the current choice.
    if (!offered.contains(QString::fromStdString(symbol)))
        m_currency->addItem(QString::fromStdString(symbol));
    m_currency->setCurrentText(QString::fromStdString(symbol));
    QString label = m_milkPriceLabel->text();
    // The caption is read back from the label and its last dollar sign is replaced by the herd's
    // symbol. A caption without a dollar sign is left alone.
    const int dollar = label.lastIndexOf('$');
    if (dollar >= 0)
        m_milkPriceLabel->setText(label.replace(dollar, 1, QString::fromStdString(symbol)));
    return true;
}

void CHerdInfoPropertyPageGeneral::OnUnitsClicked(int units) {
    // A click on the unit already chosen is reported too. Without this test the price would be
    // converted a second time.
    if (units == m_shownUnits)
        return;
    double price = 0;
    if (ReadDecimalNumber(m_milkPrice, price))
        m_milkPrice->setText(MilkPriceText(ConvertMilkPrice(price, units == 1)));
    m_shownUnits = units;
}

// Checks the page and also parses it: the numbers land in m_milkPriceValue, m_values and
// m_backupDaysValue, which OnApply uses without reading the fields again. OnApply therefore relies
// on a successful call after the last edit. The sheet provides that by calling this when the tab
// is left and, for the current page, on OK.
bool CHerdInfoPropertyPageGeneral::OnKillActive() {
    if (!ReadDecimalNumber(m_milkPrice, m_milkPriceValue))
        return false;
    if (m_milkPriceValue < 0 || m_milkPriceValue > 100000) {
        ShowMessageText(FormatTranslated("Please enter a number between %d and %d.", 0, 100000));
        FocusControl(m_milkPrice);
        return false;
    }
    // The lowest and highest value for each field, in the order of the table in the constructor.
    // Index 4, for example, is "Milkings / Day:" with 1 to 5, and the last two are percentages
    // from 0 to 100.
    const std::pair<int, int> ranges[] = {{1, 1000}, {1, 1000}, {0, 500}, {0, 500}, {1, 5},
                                          {1, 500},  {1, 500},  {0, 100}, {0, 100}};
    for (size_t i = 0; i < m_numbers.size(); ++i)
        if (!ReadWholeNumber(m_numbers[i].first, m_values[i], ranges[i].first, ranges[i].second))
            return false;
    return ReadWholeNumber(m_backupDays, m_backupDaysValue, 0, 100);
}

// Edits the document's live settings in place, so a copy is taken first and put back if the user
// cancels the question about changes or the save fails. The Profile values are written only after
// the herd has been saved, so that a refused save leaves them unchanged as well.
bool CHerdInfoPropertyPageGeneral::OnApply() {
    CHerdSettings& s = m_document->Settings();
    const CHerdSettings before = s;
    const bool metric = m_units->checkedId() == 1;
    const bool unitsChanged = metric != s.UseMetricMeasurements;
    // A change of units stores the price even if its text is the same as before, because the
    // number now counts in the other unit.
    if (unitsChanged || m_milkPrice->text() != m_shownPrice)
        s.MilkPrice = m_milkPriceValue;
    // Only the fields the user altered are copied. The others keep the document's value, so
    // ResolveChangesElsewhere does not take them for edits made here.
    for (size_t i = 0; i < m_numbers.size(); ++i)
        if (m_values[i] != m_shownValues[i])
            s.*m_numbers[i].second = m_values[i];
    // The choice has two states, so one that differs from the state shown at the start must be its
    // opposite.
    if ((m_identification->checkedId() == 1) != m_shownAnimalNumbers)
        s.UseAnimalNumbers = !m_shownAnimalNumbers;
    s.UseMetricMeasurements = metric;
    if (!ResolveChangesElsewhere(s)) {
        s = before;
        return false;
    }
    if (!m_document->SaveSettings()) {
        // The herd keeps what its file holds.
        s = before;
        TranslatedMessageBox("Unable to save settings");
        return false;
    }
    platform::Profile::WriteInt("Settings", "BackupReminder", m_backupReminder->isChecked() ? 1 : 0);
    platform::Profile::WriteInt("Settings", "BackupDays", m_backupDaysValue);
    platform::Profile::WriteInt("Settings", "ShowRemindersOnOpen", m_showReminders->isChecked() ? 1 : 0);
    const int tablet = m_tablet->isChecked() ? 1 : 0;
    platform::Profile::WriteInt("Settings", "TabletMode", tablet);
    platform::Profile::WriteInt("Settings", "Startup", m_startup->currentIndex());
    m_document->SetCurrencySymbol(Q2S(m_currency->currentText()));
    if (tablet != m_tabletAtStart)
        TranslatedMessageBox("In order for the new tablet setting to take effect, please restart Vantora.",
                             platform::MsgButtons::Ok, platform::MsgIcon::Information);
    return true;
}

// Compares three versions of the settings: those the document first read, those now stored and
// those in s with the user's edits. If gestation was read as 280, the user enters 283 and the file
// now holds 279, that is a clash. If the file holds 280 or 283, there is nothing to ask. False
// means that the user cancelled; s may have been altered by then, so the caller must restore it.
bool CHerdInfoPropertyPageGeneral::ResolveChangesElsewhere(CHerdSettings& s) {
    CHerdSettings stored;
    try {
        if (!m_document->ReadStoredSettings(stored))
            return true; // the save says what is wrong
    } catch (CVTDBException&) {
        return true; // and so does this one
    }
    const CHerdSettings& read = m_document->GetSettingsAsRead();
    std::vector<ChangedElsewhere> changes;
    // One action for each entry in changes, run only if the user decides for the stored values.
    // The actions refer to s and stored, so they must run before this function returns.
    std::vector<std::function<void()>> keepTheirs;
    // Takes a pointer to a member, so that the same test serves whole numbers and the yes/no
    // setting alike. The text argument turns either value into what the question shows.
    auto clash = [&](auto member, const char* label, auto text) {
        if (s.*member != read.*member && stored.*member != read.*member && stored.*member != s.*member) {
            changes.push_back({Translate(label), text(stored.*member), text(s.*member)});
            keepTheirs.push_back([&s, &stored, member] { s.*member = stored.*member; });
        }
    };
    for (size_t i = 0; i < m_numbers.size(); ++i)
        clash(m_numbers[i].second, m_numberLabels[i], [](int value) { return std::to_string(value); });
    clash(&CHerdSettings::UseAnimalNumbers, "Animal Identification",
          [](bool numbers) { return Translate(numbers ? "By Number" : "By Name"); });
    // The price is compared in the units the herd will have: the user's switch, or another user's.
    const bool units = s.UseMetricMeasurements != read.UseMetricMeasurements ? s.UseMetricMeasurements
                                                                             : stored.UseMetricMeasurements;
    // Brings a price into the common unit. If the user switched to metric and the other user
    // stayed with English, units is true: the user's price is returned as it is and the stored one
    // goes through ConvertMilkPrice.
    auto inUnits = [units](double price, bool metric) {
        return metric == units ? price : ConvertMilkPrice(price, units);
    };
    const double yours = inUnits(s.MilkPrice, s.UseMetricMeasurements);
    const double theirs = inUnits(stored.MilkPrice, stored.UseMetricMeasurements);
    // A switch of units counts as a change of the price, since the same number then means a
    // different amount.
    const bool priceChanged =
        s.MilkPrice != read.MilkPrice || s.UseMetricMeasurements != read.UseMetricMeasurements;
    const bool priceChangedElsewhere =
        stored.MilkPrice != read.MilkPrice || stored.UseMetricMeasurements != read.UseMetricMeasurements;
    // The prices are compared as displayed, so a small remainder from the conversion does not
    // raise a question in which both values look the same.
    if (priceChanged && priceChangedElsewhere && MilkPriceText(yours) != MilkPriceText(theirs)) {
        changes.push_back({Translate("Milk Price:"), MilkPriceText(theirs).toStdString(),
                           MilkPriceText(yours).toStdString()});
        // The converted price is captured by value. The block below first puts the user's price
        // into s, and this action replaces it later if the other user's is kept.
        keepTheirs.push_back([&s, theirs] { s.MilkPrice = theirs; });
    }
    if (priceChanged) {
        // Whoever's price is kept is stored in the units the herd will have.
        s.MilkPrice = yours;
        s.UseMetricMeasurements = units;
    }
    if (changes.empty())
        return true;
    // Cancel stops the saving, No takes over the stored value for all the listed clashes, and any
    // other answer keeps the user's values that are already in s.
    const int answer = AskAboutChangesElsewhere(changes);
    if (answer == platform::IDCANCEL)
        return false;
    if (answer == platform::IDNO)
        for (const auto& keep : keepTheirs)
            keep();
    return true;
}

// --- Language --------------------------------------------------------------------------------------

CHerdInfoPropertyPageLanguage::CHerdInfoPropertyPageLanguage(QWidget* parent)
    : CHerdInfoPropertyPage(IDD, "Language", parent) {
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QString::fromUtf8("Language (Idioma/língua/dil):"), this);
    heading->setObjectName("languageHeading");
    layout->addWidget(heading);
    m_language = new QButtonGroup(this);
    const char* languages[] = {"English", "Spanish (español)", "Portuguese (português)", "Turkish (Türk)"};
    // The ids follow the order of the names: 0 English, 1 Spanish, 2 Portuguese, 3 Turkish. The
    // selection below and the mapping in OnApply rely on these numbers.
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(languages[i]), this);
        button->setObjectName(QString("language%1").arg(i));
        m_language->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    m_helpLabel = new QLabel(QString::fromLatin1("Translation Help:"), this);
    m_helpLabel->setObjectName("translationHelp");
    layout->addWidget(m_helpLabel);
    m_buildMode = new QButtonGroup(this);
    const char* modes[] = {
        "None (Phrases not found will be shown in English)",
        "Interactive (You will be prompted to translate phrases that are not found)",
        "Log to DB (Phrases not found will be logged to language database for later translation)"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(modes[i]), this);
        button->setObjectName(QString("buildMode%1").arg(i));
        m_buildMode->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    auto* restart = new QLabel("If you change the language you should restart Vantora in order for the new "
                               "language to take full effect. ",
                               this);
    restart->setWordWrap(true);
    layout->addWidget(restart);
    layout->addStretch();
    const int buildMode = platform::Profile::GetInt("Settings", "LangBuildMode", 0);
    // The clamp keeps an out-of-range stored mode from asking for a button that does not exist,
    // which would give a null pointer.
    m_buildMode->button(std::clamp(buildMode, 0, 2))->setChecked(true);
    // The running program's language takes precedence, and the interface language serves when no
    // program services are set, as in OnApply. A language that is not one of the three tested here
    // selects English.
    const IProgramServices* program = GetProgramServices();
    const int language = program ? program->GetLanguage() : GetInterfaceLanguage();
    m_language->button(language == kSpanish      ? 1
                       : language == kTurkish    ? 3
                       : language == kPortuguese ? 2
                                                 : 0)
        ->setChecked(true);
}

bool CHerdInfoPropertyPageLanguage::OnInitDialog() {
    // The language choices are read by people who do not read the current language.
    ExcludeFromTranslation("languageHeading");
    ExcludeFromTranslation("translationHelp");
    for (int i = 0; i < 4; ++i)
        ExcludeFromTranslation("language" + std::to_string(i));
    for (int i = 0; i < 3; ++i)
        ExcludeFromTranslation("buildMode" + std::to_string(i));
    CHerdInfoPropertyPage::OnInitDialog();
    // The translation choices are hidden unless this setting is nonzero. The hidden buttons keep
    // their checked state, so OnApply still has a mode to write.
    if (platform::Profile::GetInt("Settings", "ShowTranslationHelp", 0) == 0) {
        m_helpLabel->hide();
        for (QAbstractButton* button : m_buildMode->buttons())
            button->hide();
    }
    return true;
}

bool CHerdInfoPropertyPageLanguage::OnApply() {
    const int buildMode = m_buildMode->checkedId();
    platform::Profile::WriteInt("Settings", "LangBuildMode", buildMode);
    const int index = m_language->checkedId();
    const int language = index == 1 ? kSpanish : index == 2 ? kPortuguese : index == 3 ? kTurkish : kEnglish;
    if (IProgramServices* program = GetProgramServices())
        program->SetLanguage(language);
    else
        SetInterfaceLanguage(language);
    if (CTranslationMap* map = GetTranslationMap()) {
        map->SetBuildMode(buildMode);
        // The map is emptied after the new language has been set, so that no entries from the old
        // one remain in it.
        map->RemoveAll();
    }
    return true;
}

// --- Farm information -------------------------------------------------------------------------------

namespace {
// One text field of the page. maxChars limits what can be typed, and an empty label marks a row
// that continues the one above it.
struct FarmField {
    const char* label;
    const char* id;
    int maxChars;
};
// The order must match the columns in FarmColumns, because fields and columns are paired by index
// alone.
constexpr FarmField kFarmFields[] = {{"Farm Name:", "farmName", 50},
                                     {"Address:", "address1", 50},
                                     {"", "address2", 50},
                                     {"City:", "city", 50},
                                     {"State:", "state", 2},
                                     {"Zip:", "zip", 10},
                                     {"Phone:", "phone", 20},
                                     {"Herd ID:", "herdID", 255},
                                     {"Scoring Systems Subscription Number:", "subscription", 50}};

// Returns a pointer into the record set, through which the callers both read and write. It is
// valid only as long as rs lives, and index must be below the number of rows in kFarmFields, as it
// is not checked.
std::string* FarmColumns(CHerdInfoRS& rs, size_t index) {
    std::string* columns[] = {&rs.m_FarmName,  &rs.m_FarmAddress1, &rs.m_FarmAddress2,
                              &rs.m_FarmCity,  &rs.m_FarmState,    &rs.m_FarmZip,
                              &rs.m_FarmPhone, &rs.m_HerdID,       &rs.m_ReportingSystemSubscriptionNumber};
    return columns[index];
}
} // namespace

CHerdInfoPropertyPageFarmInfo::CHerdInfoPropertyPageFarmInfo(CVantoraDoc* document, QWidget* parent)
    : CHerdInfoPropertyPage(IDD, "Farm Information", parent), m_document(document) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const FarmField& field : kFarmFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field.id);
        edit->setMaxLength(field.maxChars);
        form->addRow(new QLabel(field.label, this), edit);
        m_edits.push_back(edit);
    }
    m_provider = new QComboBox(this);
    m_provider->setObjectName("provider");
    form->addRow(new QLabel("DHI/DRPC:", this), m_provider);
    layout->addLayout(form);
    layout->addStretch();
}

// A missing row or a failed read leaves the fields blank. The blanks are then remembered as what
// was shown, so OnApply does not write an untouched blank over a value in an existing row.
bool CHerdInfoPropertyPageFarmInfo::OnInitDialog() {
    int provider = 0;
    try {
        CHerdInfoRS rs(m_document->GetDatabase());
        rs.Open();
        if (!rs.IsEOF()) {
            for (size_t i = 0; i < m_edits.size(); ++i)
                m_edits[i]->setText(QString::fromStdString(*FarmColumns(rs, i)));
            // A null provider is shown as 0, the "(None/Other)" entry.
            provider = rs.IsFieldNull(&rs.m_DHIProviderID) ? 0 : rs.m_DHIProviderID;
        }
    } catch (CVTDBException& e) {
        ReportDBException("Unable to get farm information from database.", e);
    }
    CHerdInfoPropertyPage::OnInitDialog();
    m_provider->addItem(QString::fromStdString(Translate("(None/Other)")), 0);
    const char* providers[] = {"AgSource", "AgriTech Analytics", "DRMS (Raleigh)", "PA DHIA", "Gallenberg"};
    for (int i = 0; i < 5; ++i)
        m_provider->addItem(providers[i], i + 1);
    // The entry is found by its stored number. For a number not in the list findData gives -1,
    // which leaves nothing selected, and OnKillActive then asks for a choice.
    m_provider->setCurrentIndex(m_provider->findData(provider));
    // The texts are read back from the fields and not taken from the record. One cut to the
    // field's maximum length is thus not mistaken for an edit.
    m_shown.clear();
    for (QLineEdit* edit : m_edits)
        m_shown.push_back(edit->text());
    m_shownProvider = m_provider->currentData().toInt();
    return true;
}

bool CHerdInfoPropertyPageFarmInfo::OnKillActive() {
    if (m_provider->currentIndex() < 0) {
        TranslatedMessageBox("Select a DRPC or (None/Other).");
        m_provider->setFocus();
        return false;
    }
    return true;
}

bool CHerdInfoPropertyPageFarmInfo::OnApply() {
    if (!OnKillActive())
        return false;
    // A value the user changed that another user changed too since the page read it: the user
    // chooses whose value is kept.
    std::vector<bool> keep(m_edits.size(), true);
    try {
        CHerdInfoRS rs(m_document->GetDatabase());
        rs.Open();
        if (!rs.IsEOF() && m_shown.size() == m_edits.size()) {
            std::vector<ChangedElsewhere> changes;
            std::vector<size_t> changed;
            for (size_t i = 0; i < m_edits.size(); ++i) {
                const QString stored = QString::fromStdString(*FarmColumns(rs, i));
                // A clash needs three differences: the user changed the field, the stored text
                // changed too, and the two results differ. With "A" shown and "B" typed, a stored
                // "C" is a clash, while a stored "A" or "B" is not.
                if (m_edits[i]->text() != m_shown[i] && stored != m_shown[i] &&
                    stored != m_edits[i]->text()) {
                    // The second address line has no caption of its own, so the question names it
                    // by the one before it, "Address:".
                    const char* label =
                        kFarmFields[i].label[0] ? kFarmFields[i].label : kFarmFields[i - 1].label;
                    // The quotes make an empty text visible in the question.
                    changes.push_back(
                        {Translate(label), "'" + Q2S(stored) + "'", "'" + Q2S(m_edits[i]->text()) + "'"});
                    changed.push_back(i);
                }
            }
            // The record set is closed before the question appears, so it does not stay open while
            // the user decides.
            rs.Close();
            if (!changes.empty()) {
                const int answer = AskAboutChangesElsewhere(changes);
                if (answer == platform::IDCANCEL)
                    return false;
                if (answer == platform::IDNO)
                    for (size_t i : changed)
                        keep[i] = false;
            }
        }
    } catch (CVTDBException&) {
        // The save below reports what is wrong with the file.
    }
    try {
        // Read and written in one transaction: another user's save cannot fall between.
        CVTTransactionGuard guard(*m_document->GetDatabase());
        CHerdInfoRS rs(m_document->GetDatabase());
        rs.Open();
        const bool missing = rs.IsEOF();
        // A herd without an information row gets one, with its species and all the fields. An
        // existing row is only edited, and there the fields the user left alone are not assigned,
        // so another user's changes to them survive.
        if (missing) {
            rs.AddNew();
            rs.m_SpeciesID = m_document->GetSpeciesID();
        } else {
            rs.Edit();
        }
        // The text is written for a new row, when no shown text was recorded, or when the user
        // changed it and did not give way to the stored value in the question above.
        for (size_t i = 0; i < m_edits.size(); ++i)
            if (missing || i >= m_shown.size() || (m_edits[i]->text() != m_shown[i] && keep[i]))
                *FarmColumns(rs, i) = Q2S(m_edits[i]->text());
        const int provider = m_provider->currentData().toInt();
        if (missing || provider != m_shownProvider)
            rs.m_DHIProviderID = provider;
        rs.Update();
        rs.Close();
        guard.Commit();
    } catch (CVTDBException& e) {
        ReportDBException("Unable to save farm information to database.", e);
    }
    return true;
}

// --- Lists and reports ------------------------------------------------------------------------------

namespace {
// One check box of the page. The member value is the name of the Profile setting, which also
// serves as the box's object name, and defaultValue applies while that setting is not stored.
struct ReportOption {
    const char* text;
    const char* value;
    int defaultValue;
};
constexpr ReportOption kReportOptions[] = {
    {"Show grid lines in printed lists.", "ShowGridLinesInPrintedLists", 1},
    {"Include extra blank column in printed lists.", "IncludeExtraBlankColumn", 1},
    {"Use colors in printed lists", "UseColorsInPrintedLists", 1},
    {"Include basic data.", "IncludeAnimalDetailBasicData", 1},
    {"Include current repro and lactation summary.", "IncludeAnimalDetailLactationSummary", 1},
    {"Include current lactation details.", "IncludeAnimalDetailLactationDetails", 1},
    {"Include lifetime lactation summary.", "IncludeAnimalDetailLifetimeLactation", 1},
    {"Include growth summary", "IncludeAnimalDetailGrowthSummary", 1},
    {"Include animal history.", "IncludeAnimalDetailHistory", 1},
    {"Include reminders.", "IncludeAnimalDetailReminders", 1},
    {"Include picture.", "IncludeAnimalDetailPictures", 1},
    {"Show Barn Name/Number next to scatter points.", "ShowBarnNameInScatterGraphs", 0}};
// The first and last index of the Animal Detail options in the table above. They decide the group
// box of each option and the range OnKillActive checks, so they must be adjusted when rows are
// added or moved.
constexpr size_t kFirstDetailOption = 3;
constexpr size_t kLastDetailOption = 10;
} // namespace

CHerdInfoPropertyPageListsReports::CHerdInfoPropertyPageListsReports(QWidget* parent)
    : CHerdInfoPropertyPage(IDD, "Lists and Reports", parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* groups[] = {new QGroupBox("Check Lists", this), new QGroupBox("Animal Detail Reports", this),
                           new QGroupBox("Scatter Graph Reports", this)};
    for (QGroupBox* group : groups) {
        // A layout constructed with a widget installs itself there, so group->layout() finds it
        // below.
        new QVBoxLayout(group);
        layout->addWidget(group);
    }
    for (size_t i = 0; i < std::size(kReportOptions); ++i) {
        // Indexes 0 to 2 go to "Check Lists", 3 to 10 to "Animal Detail Reports" and 11 to
        // "Scatter Graph Reports".
        QGroupBox* group = groups[i < kFirstDetailOption ? 0 : i <= kLastDetailOption ? 1 : 2];
        auto* box = new QCheckBox(QString::fromLatin1(kReportOptions[i].text), group);
        box->setObjectName(kReportOptions[i].value);
        group->layout()->addWidget(box);
        m_checks.push_back(box);
    }
    layout->addStretch();
}

bool CHerdInfoPropertyPageListsReports::OnInitDialog() {
    for (size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i]->setChecked(platform::Profile::GetInt("Settings", kReportOptions[i].value,
                                                          kReportOptions[i].defaultValue) != 0);
    return CHerdInfoPropertyPage::OnInitDialog();
}

// At least one detail option must stay checked; the first one found settles it. The other two
// groups may be empty.
bool CHerdInfoPropertyPageListsReports::OnKillActive() {
    for (size_t i = kFirstDetailOption; i <= kLastDetailOption; ++i)
        if (m_checks[i]->isChecked())
            return true;
    ShowUntranslatedMessage("Please select at least one item for the Animal Detail Reports.");
    return false;
}

bool CHerdInfoPropertyPageListsReports::OnApply() {
    if (!OnKillActive())
        return false;
    for (size_t i = 0; i < m_checks.size(); ++i)
        platform::Profile::WriteInt("Settings", kReportOptions[i].value, m_checks[i]->isChecked() ? 1 : 0);
    return true;
}

// --- Explorer ---------------------------------------------------------------------------------------

CHerdInfoPropertyPageExplorer::CHerdInfoPropertyPageExplorer(CVantoraDoc* document, QWidget* parent)
    : CHerdInfoPropertyPage(IDD, "Explorer", parent), m_document(document) {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Choose from these Animal Properties:", this));
    m_available = new QListWidget(this);
    m_available->setObjectName("available");
    left->addWidget(m_available);
    layout->addLayout(left, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    m_add = new QPushButton(QStringLiteral(">>"), this);
    m_add->setObjectName("add");
    m_remove = new QPushButton(QStringLiteral("<<"), this);
    m_remove->setObjectName("remove");
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    layout->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Show these Animal Properties in the Explorer:", this));
    m_shown = new QListWidget(this);
    m_shown->setObjectName("shown");
    right->addWidget(m_shown);
    auto* moves = new QHBoxLayout;
    m_up = new QPushButton("Up", this);
    m_up->setObjectName("up");
    m_down = new QPushButton("Down", this);
    m_down->setObjectName("down");
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    right->addLayout(moves);
    layout->addLayout(right, 1);
    connect(m_available, &QListWidget::itemSelectionChanged, this,
            &CHerdInfoPropertyPageExplorer::UpdateButtons);
    connect(m_shown, &QListWidget::itemSelectionChanged, this, &CHerdInfoPropertyPageExplorer::UpdateButtons);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &CHerdInfoPropertyPageExplorer::OnAdd);
    connect(m_add, &QPushButton::clicked, this, &CHerdInfoPropertyPageExplorer::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CHerdInfoPropertyPageExplorer::OnRemove);
    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
}

bool CHerdInfoPropertyPageExplorer::OnInitDialog() {
    CWaitCursor wait;
    // An animal made only to be asked which properties exist and which of them can be selected.
    // The document may be null here, since the sheet adds this page without a herd too.
    const CAnimal scratch(-1, m_document);
    for (int i = 0; i < scratch.GetPropertyCount(); ++i) {
        if (!scratch.IsPropertySelectable(i))
            continue;
        const std::string name = scratch.GetPropertyName(i);
        auto* item = new QListWidgetItem(QString::fromStdString(Translate(name)), m_available);
        item->setData(kNameRole, QString::fromStdString(name));
    }
    m_available->sortItems();
    const bool byNumber = m_document && m_document->GetHerdSettings().UseAnimalNumbers;
    const std::string defaultColumns =
        std::string(byNumber ? "Number" : "Barn Name") + "|Repro Status|Fresh Date|Due Date";
    const std::string stored = platform::Profile::GetString("Explorer", "Animal Properties", defaultColumns);
    // Stored names are translated and matched against the available texts without regard to case.
    // A name with no match is skipped. The new item copies the candidate's own name, so a stored
    // "barn name" that matches "Barn Name" is saved in the latter form. The stored order becomes
    // the order shown.
    for (const QString& name : QString::fromStdString(stored).split('|', Qt::SkipEmptyParts)) {
        const QString shown = QString::fromStdString(Translate(Q2S(name)));
        for (int i = 0; i < m_available->count(); ++i) {
            QListWidgetItem* candidate = m_available->item(i);
            if (candidate->text().compare(shown, Qt::CaseInsensitive) == 0) {
                auto* item = new QListWidgetItem(candidate->text(), m_shown);
                item->setData(kNameRole, candidate->data(kNameRole));
                break;
            }
        }
    }
    CHerdInfoPropertyPage::OnInitDialog();
    UpdateButtons();
    return true;
}

// Sets the four buttons from the selections. With three rows shown, row 0 can only move down, row
// 2 only up and row 1 both ways; with no row selected, shownRow is -1 and Remove, Up and Down are
// disabled.
void CHerdInfoPropertyPageExplorer::UpdateButtons() {
    const int shownRow =
        m_shown->selectedItems().isEmpty() ? -1 : m_shown->row(m_shown->selectedItems().front());
    m_add->setEnabled(!m_available->selectedItems().isEmpty() && m_shown->count() < kMaxShownProperties);
    m_remove->setEnabled(shownRow >= 0);
    m_up->setEnabled(shownRow > 0);
    m_down->setEnabled(shownRow >= 0 && shownRow < m_shown->count() - 1);
}

void CHerdInfoPropertyPageExplorer::OnAdd() {
    if (m_available->selectedItems().isEmpty() || m_shown->count() >= kMaxShownProperties)
        return;
    const QListWidgetItem* chosen = m_available->selectedItems().front();
    // Duplicates are recognised by the untranslated name, so two properties whose translations
    // happen to read the same can both be shown.
    for (int i = 0; i < m_shown->count(); ++i)
        if (m_shown->item(i)->data(kNameRole) == chosen->data(kNameRole)) {
            TranslatedMessageBox("This property is already selected to be shown.");
            return;
        }
    auto* item = new QListWidgetItem(chosen->text(), m_shown);
    item->setData(kNameRole, chosen->data(kNameRole));
    UpdateButtons();
}

void CHerdInfoPropertyPageExplorer::OnRemove() {
    // Deleting the item also removes it from the list widget.
    if (!m_shown->selectedItems().isEmpty())
        delete m_shown->selectedItems().front();
    UpdateButtons();
}

// Moves the selected property by step, -1 for up and 1 for down. takeItem hands the item over to
// this function until insertItem gives it back to the list. The target counts in the shortened
// list: in A, B, C, moving B down leaves A, C, and inserting at 2 gives A, C, B.
void CHerdInfoPropertyPageExplorer::OnMove(int step) {
    if (m_shown->selectedItems().isEmpty())
        return;
    const int row = m_shown->row(m_shown->selectedItems().front());
    const int target = row + step;
    if (target < 0 || target >= m_shown->count())
        return;
    QListWidgetItem* item = m_shown->takeItem(row);
    m_shown->insertItem(target, item);
    // The moved item is selected again, so that Up or Down can be pressed repeatedly for the same
    // property.
    m_shown->clearSelection();
    item->setSelected(true);
    m_shown->setCurrentItem(item);
    UpdateButtons();
}

bool CHerdInfoPropertyPageExplorer::OnKillActive() {
    if (m_shown->count() > 0)
        return true;
    TranslatedMessageBox("You must select at least one property to show in the Explorer.");
    return false;
}

bool CHerdInfoPropertyPageExplorer::OnApply() {
    if (!OnKillActive())
        return false;
    // The names are joined in the order shown, for example "Barn Name|Due Date". They are the
    // untranslated ones, so the stored list does not depend on the interface language.
    QStringList names;
    for (int i = 0; i < m_shown->count(); ++i)
        names << m_shown->item(i)->data(kNameRole).toString();
    platform::Profile::WriteString("Explorer", "Animal Properties", Q2S(names.join('|')));
    return true;
}

// --- The sheet ------------------------------------------------------------------------------------

CHerdInfoPropertySheet::CHerdInfoPropertySheet(CVantoraDoc* document, QWidget* parent)
    : CBaseDialog(0, parent), m_document(document) {
    setWindowTitle("Options and Setup");
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pages");
    layout->addWidget(m_tabs);
    // The General and Farm pages use the document without testing for null, so they are added only
    // when there is one.
    if (document)
        AddPage(new CHerdInfoPropertyPageGeneral(document, m_tabs));
    AddPage(new CHerdInfoPropertyPageLanguage(m_tabs));
    if (document)
        AddPage(new CHerdInfoPropertyPageFarmInfo(document, m_tabs));
    AddPage(new CHerdInfoPropertyPageListsReports(m_tabs));
    AddPage(new CHerdInfoPropertyPageExplorer(document, m_tabs));

    layout->addLayout(MakeButtonRow(m_help, "9"));
    m_help->SetHelpTopic("OptionsDlg");
    // Connected after the pages are added, because adding the first tab already emits
    // currentChanged.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CHerdInfoPropertySheet::OnTabChanged);
}

CHerdInfoPropertySheet::~CHerdInfoPropertySheet() = default;

// Page and tab are added together, so an index into m_pages is also the tab's index. OnTabChanged
// and accept depend on that.
void CHerdInfoPropertySheet::AddPage(CHerdInfoPropertyPage* page) {
    m_pages.push_back(page);
    m_tabs->addTab(page, page->GetTitle());
}

bool CHerdInfoPropertySheet::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->setText(QString::fromStdString(Translate("Help")));
    return true;
}

void CHerdInfoPropertySheet::OnTabChanged(int index) {
    // m_switching marks a change of tab made by the sheet itself, which must not start another
    // check of the page.
    if (m_switching || index == m_current)
        return;
    // The page being left checks its values first; a refusal keeps it current.
    if (!m_pages[static_cast<size_t>(m_current)]->OnKillActive()) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_current);
        m_switching = false;
        return;
    }
    m_current = index;
    // The new page is told that it is active only after the old one has passed its check and
    // m_current has moved on.
    m_pages[static_cast<size_t>(index)]->OnSetActive();
}

void CHerdInfoPropertySheet::accept() {
    // Checking the current page is enough, because the other pages passed this check when their
    // tabs were left.
    if (!m_pages[static_cast<size_t>(m_current)]->OnKillActive())
        return;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // A page never shown keeps its stored values.
        if (!m_pages[i]->IsInitialized())
            continue;
        // A page that refuses keeps the sheet open and is brought to the front. The pages before
        // it have been stored by then and are applied again on the next OK.
        if (!m_pages[i]->OnApply()) {
            // The flag is needed here because m_current still names the old page while the tab
            // changes. Without it, OnTabChanged would check that page once more and could switch
            // back to it.
            m_switching = true;
            m_tabs->setCurrentIndex(static_cast<int>(i));
            m_current = static_cast<int>(i);
            m_switching = false;
            return;
        }
    }
    CBaseDialog::accept();
}
