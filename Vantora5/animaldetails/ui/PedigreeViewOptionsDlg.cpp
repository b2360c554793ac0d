/*
 * Edits the generation count, the omit flag and three ordered lists of property names, all held in
 * members that the caller fills before running the dialog and reads after it is accepted. One
 * property list is on screen at a time: SelectList picks it, Edited returns it and ShowList
 * rebuilds the lines from it. Adding, moving and removing change that list at once and then show
 * it again. The generation count and the flag are read from their controls only on acceptance.
 */
#include "animaldetails/ui/PedigreeViewOptionsDlg.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "model/QueryFieldDef.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

// Progeny mode starts on the second list, since the button of the first is hidden in that mode.
CPedigreeViewOptionsDlg::CPedigreeViewOptionsDlg(CVantoraDoc* document, bool progeny, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_progeny(progeny), m_edited(progeny ? 1 : 0) {
    setWindowTitle("Pedigree View Setup");
    auto* layout = new QVBoxLayout(this);

    auto* generations = new QGroupBox("Number of Generations", this);
    auto* generationRow = new QHBoxLayout(generations);
    auto* generationGroup = new QButtonGroup(this);
    const int generationIds[] = {1791, 1793, 1794, 1795};
    for (int i = 0; i < 4; ++i) {
        // Button i stands for i + 2 generations, so the four buttons offer 2 to 5.
        m_generationButtons[i] = new QRadioButton(QString::number(i + 2), generations);
        m_generationButtons[i]->setObjectName(QString::number(generationIds[i]));
        generationGroup->addButton(m_generationButtons[i], i);
        generationRow->addWidget(m_generationButtons[i]);
        ExcludeFromTranslation(generationIds[i]);
    }
    layout->addWidget(generations);

    m_omit = new QCheckBox("Do not show animals (or their children) that are no longer in the herd.", this);
    m_omit->setObjectName("2046");
    layout->addWidget(m_omit);

    auto* listRow = new QHBoxLayout;
    auto* showFor = new QLabel("Show these Properties for:", this);
    showFor->setObjectName("static1");
    listRow->addWidget(showFor);
    const struct {
        int id;
        const char* text;
    } lists[] = {{1001, "The Animal"}, {1020, "Dams"}, {1017, "Sires"}};
    for (int i = 0; i < 3; ++i) {
        m_listButtons[i] = new QRadioButton(lists[i].text, this);
        m_listButtons[i]->setObjectName(QString::number(lists[i].id));
        listRow->addWidget(m_listButtons[i]);
        // The clicked signal comes from the user only, so the setChecked calls in SelectList do
        // not lead back here.
        connect(m_listButtons[i], &QRadioButton::clicked, this, [this, i] { SelectList(i); });
    }
    listRow->addStretch();
    layout->addLayout(listRow);

    auto* body = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName("1388");
    body->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    m_up = new QPushButton("Up", this);
    m_up->setObjectName("1502");
    m_down = new QPushButton("Down", this);
    m_down->setObjectName("1504");
    m_remove = new QPushButton("Remove", this);
    m_remove->setObjectName("1505");
    for (QPushButton* b : {m_up, m_down, m_remove})
        buttons->addWidget(b);
    buttons->addStretch();
    body->addLayout(buttons);
    layout->addLayout(body);
    m_add = new QComboBox(this);
    m_add->setObjectName("1799");
    layout->addWidget(m_add);
    layout->addLayout(MakeButtonRow(m_help, "3"));

    connect(m_up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // The activated signal also comes from the user only; putting the box back on its placeholder
    // in code adds nothing.
    connect(m_add, &QComboBox::activated, this, [this](int index) { OnAdd(index); });
}

bool CPedigreeViewOptionsDlg::OnInitDialog() {
    // The reverse of the button numbering: 4 generations check button 2. A count outside 2 to 5
    // leaves all four unchecked.
    const int index = m_generations - 2;
    for (int i = 0; i < 4; ++i)
        m_generationButtons[i]->setChecked(i == index);
    m_omit->setChecked(m_omitCulled);
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("PedigreeViewOptionsDlg");
    if (m_progeny) {
        m_listButtons[0]->hide();
        setWindowTitle(Q(Translate("Progeny View Setup")));
        m_listButtons[1]->setText(Q(Translate("Daughters")));
        m_listButtons[2]->setText(Q(Translate("Sons")));
    } else {
        // The hidden box still carries the flag, so accept hands back the value the caller set.
        m_omit->hide();
    }
    {
        CWaitCursor wait;
        // Each line carries its position in the field catalogue; the placeholder (-1) comes first
        // whatever the language's collation makes of its leading blank.
        std::vector<std::pair<QString, int>> fields;
        CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
        for (int i = 0; i < catalogue.GetCount(); ++i)
            fields.emplace_back(Q(catalogue.GetAt(i)->GetDisplayName()), i);
        // Sorting moves the names but not the positions they carry: "Weight" at 0 and "Age" at 1
        // become Age (1), Weight (0). Equal names keep their catalogue order.
        std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
            return a.first.localeAwareCompare(b.first) < 0;
        });
        m_add->addItem(Q(Translate(" (Select property to add)")), -1);
        for (const auto& [name, position] : fields)
            m_add->addItem(name, position);
        m_add->setCurrentIndex(0);
    }
    SelectList(m_edited);
    return true;
}

// Returns a reference to the member itself, so changes made through it are changes to the dialog's
// result.
std::vector<std::string>& CPedigreeViewOptionsDlg::Edited() {
    return m_edited == 0 ? m_animalProperties : (m_edited == 1 ? m_damProperties : m_sireProperties);
}

void CPedigreeViewOptionsDlg::SelectList(int list) {
    m_edited = list;
    for (int i = 0; i < 3; ++i)
        m_listButtons[i]->setChecked(i == list);
    ShowList();
}

// A name the catalogue does not know gets no line but stays in the list. m_lineEntries maps each
// line to its index among the names: with A, X, B and X unknown, the lines are A and B and the
// entries are 0 and 2. It must be rebuilt after each change to the names.
void CPedigreeViewOptionsDlg::ShowList(int selectRow) {
    m_list->clear();
    m_lineEntries.clear();
    CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    const std::vector<std::string>& names = Edited();
    for (size_t i = 0; i < names.size(); ++i) {
        if (CQueryFieldDef* def = catalogue.FindByName(names[i])) {
            m_list->addItem(Q(def->GetDisplayName()));
            m_lineEntries.push_back(i);
        }
    }
    // A row past the last line selects nothing.
    m_list->setCurrentRow(selectRow < m_list->count() ? selectRow : -1);
    // Called directly because the list sends no row change when the current row stays the same,
    // for instance at -1.
    UpdateButtons();
}

void CPedigreeViewOptionsDlg::UpdateButtons() {
    const int row = m_list->currentRow();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_list->count() - 1);
    m_remove->setEnabled(row >= 0);
}

void CPedigreeViewOptionsDlg::OnAdd(int index) {
    CQueryFieldDefList& catalogue = m_document->GetQueryFieldDefs();
    // The placeholder carries -1, so choosing it ends at the range check below.
    const int position = m_add->itemData(index).toInt();
    const int placeholder = m_add->findData(-1);
    if (position < 0 || position >= catalogue.GetCount())
        return;
    const CQueryFieldDef* def = catalogue.GetAt(position);
    for (size_t entry : m_lineEntries) {
        // Compares the definitions found, not the spelling of the names, so two names that lead to
        // one definition count as the same property.
        if (catalogue.FindByName(Edited()[entry]) == def) {
            TranslatedMessageBox("This property is already selected.");
            m_add->setCurrentIndex(placeholder);
            return;
        }
    }
    Edited().push_back(def->GetName());
    // The count is taken before the list is rebuilt, so it is the row of the added line: with
    // three lines, row 3 is selected.
    ShowList(m_list->count());
    m_add->setCurrentIndex(placeholder);
}

void CPedigreeViewOptionsDlg::OnMove(int step) {
    const int row = m_list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    // The two properties the lines show trade places; names without a line stay where they are.
    std::vector<std::string>& names = Edited();
    std::swap(names[m_lineEntries[static_cast<size_t>(row)]],
              names[m_lineEntries[static_cast<size_t>(target)]]);
    ShowList(target);
}

void CPedigreeViewOptionsDlg::OnRemove() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    std::vector<std::string>& names = Edited();
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(m_lineEntries[static_cast<size_t>(row)]));
    // Erasing shifts the later indexes, which this call maps again. The same row then selects the
    // line that followed; after removing the last line nothing is selected.
    ShowList(row);
}

// Stores the two values before the base class ends the dialog. Button 3 gives 5 generations, and
// no checked button gives 1.
void CPedigreeViewOptionsDlg::accept() {
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (m_generationButtons[i]->isChecked())
            index = i;
    m_generations = index + 2;
    m_omitCulled = m_omit->isChecked();
    CBaseDialog::accept();
}
