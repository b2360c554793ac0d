/*
 * Edits one custom import definition through boxes, a sorted list of field choices and an ordered
 * list of chosen fields. OnInitDialog copies the stored definition into the controls, and from
 * then on the controls hold the state: adding, removing and moving fields change just the rows of
 * m_fields. Each row shows translated text and 1-based columns and carries its numeric field type
 * as hidden data. OnAddField and accept both call TakeValues first, because they read the members
 * it fills. accept then builds a fresh definition from the controls, has it checked and saves it
 * under the same id.
 */
#include "import/ui/CustomImportSetupDlg.h"

#include "database/Globals.h"
#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "import/CustomImportFile.h"
#include "import/CustomImportSetup.h"
#include "windowkit/ui/DialogData.h"
#include "windowkit/ui/HelpButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

#include <memory>

namespace {

// Holds the field type code on both the choices and the first column of the rows. The visible
// texts are translated and the choices are sorted, so neither text nor position can tell which
// type an item stands for.
constexpr int kTypeRole = Qt::UserRole;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The validator keeps out signs, letters and blanks but lets the box be empty, and it knows no
// limits. The ranges are checked later, in TakeValues.
QLineEdit* DigitsBox(QWidget* parent, const char* id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->setMaximumWidth(60);
    return edit;
}

} // namespace

// Builds and connects the controls without reading the database; the values arrive in
// OnInitDialog.
CCustomImportSetupDlg::CCustomImportSetupDlg(CVantoraDoc* document, int customImportID, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_customImportID(customImportID) {
    setWindowTitle("Custom Import Setup");
    auto* layout = new QVBoxLayout(this);

    auto* basic = new QGroupBox("Basic Information", this);
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(new QLabel("Description for this custom import:", basic), 0, 0);
    m_name = new QLineEdit(basic);
    m_name->setObjectName("1506");
    basicGrid->addWidget(m_name, 0, 1, 1, 3);
    basicGrid->addWidget(new QLabel("Skip the first", basic), 1, 0);
    m_skipLines = DigitsBox(basic, "1643");
    basicGrid->addWidget(m_skipLines, 1, 1);
    basicGrid->addWidget(new QLabel("line(s).", basic), 1, 2);
    basicGrid->addWidget(new QLabel("Go through the file", basic), 2, 0);
    m_passes = DigitsBox(basic, "1644");
    basicGrid->addWidget(m_passes, 2, 1);
    basicGrid->addWidget(new QLabel("time(s).", basic), 2, 2);
    basicGrid->addWidget(new QLabel("Prompt for file with this pattern:", basic), 3, 0);
    m_pattern = new QLineEdit(basic);
    m_pattern->setObjectName("1645");
    basicGrid->addWidget(m_pattern, 3, 1, 1, 3);
    basicGrid->addWidget(new QLabel("Format for Date Fields:", basic), 4, 0);
    m_dateList = new QComboBox(basic);
    m_dateList->setObjectName("1658");
    basicGrid->addWidget(m_dateList, 4, 1, 1, 3);
    m_delimited = new QCheckBox("This is a comma delimited file.", basic);
    m_delimited->setObjectName("2045");
    m_semicolons = new QCheckBox("Use semi-colons instead of commas.", basic);
    m_semicolons->setObjectName("1134");
    basicGrid->addWidget(m_delimited, 5, 0, 1, 2);
    basicGrid->addWidget(m_semicolons, 5, 2, 1, 2);
    basicGrid->setColumnStretch(3, 1);
    layout->addWidget(basic);

    auto* fieldsBox = new QGroupBox("Fields", this);
    auto* fieldsGrid = new QGridLayout(fieldsBox);
    fieldsGrid->addWidget(new QLabel("Choose Field to Add:", fieldsBox), 0, 0, 1, 4);
    // The names 1648 here and 1647 on the field list are the numbers given to
    // ExcludeFromTranslation at the end, so each pair has to be changed together.
    m_choices = new QListWidget(fieldsBox);
    m_choices->setObjectName("1648");
    // Sorting means a choice's row differs from its index in the definition, which is why the type
    // code travels with the item.
    m_choices->setSortingEnabled(true);
    fieldsGrid->addWidget(m_choices, 1, 0, 4, 4);
    fieldsGrid->addWidget(new QLabel("Columns", fieldsBox), 5, 0);
    m_from = DigitsBox(fieldsBox, "1649");
    fieldsGrid->addWidget(m_from, 5, 1);
    fieldsGrid->addWidget(new QLabel("to", fieldsBox), 5, 2);
    m_to = DigitsBox(fieldsBox, "1650");
    fieldsGrid->addWidget(m_to, 5, 3);
    m_add = new QPushButton(">>", fieldsBox);
    m_add->setObjectName("1172");
    m_remove = new QPushButton("<<", fieldsBox);
    m_remove->setObjectName("1173");
    fieldsGrid->addWidget(m_add, 2, 4);
    fieldsGrid->addWidget(m_remove, 3, 4);
    m_fields = new QTreeWidget(fieldsBox);
    m_fields->setObjectName("1647");
    m_fields->setRootIsDecorated(false);
    // The handlers below take the front of selectedItems() as the one chosen row, which holds
    // because just one row can be selected.
    m_fields->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fields->setSelectionBehavior(QAbstractItemView::SelectRows);
    // SwapRows exchanges exactly these three columns, so a further column has to be added there as
    // well.
    m_fields->setColumnCount(3);
    fieldsGrid->addWidget(m_fields, 0, 5, 6, 1);
    m_up = new QPushButton("Up", fieldsBox);
    m_up->setObjectName("1502");
    m_down = new QPushButton("Dwn", fieldsBox);
    m_down->setObjectName("1504");
    fieldsGrid->addWidget(m_up, 1, 6);
    fieldsGrid->addWidget(m_down, 2, 6);
    fieldsGrid->setColumnStretch(5, 1);
    layout->addWidget(fieldsBox, 1);
    layout->addLayout(MakeButtonRow(m_help, "3"));

    // toggled also fires when code changes the tick, but not when setChecked leaves it as it was.
    // OnInitDialog therefore calls OnDelimitedClicked itself.
    connect(m_delimited, &QCheckBox::toggled, this, [this] { OnDelimitedClicked(); });
    connect(m_choices, &QListWidget::itemSelectionChanged, this, [this] { OnFieldChoiceChanged(); });
    connect(m_choices, &QListWidget::itemDoubleClicked, this, [this] { OnAddField(); });
    connect(m_fields, &QTreeWidget::itemSelectionChanged, this, [this] { OnFieldListChanged(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAddField(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemoveField(); });
    connect(m_up, &QPushButton::clicked, this, [this] { OnMoveUp(); });
    connect(m_down, &QPushButton::clicked, this, [this] { OnMoveDown(); });
    // The choices and rows are labels this window translates itself.
    ExcludeFromTranslation(1648);
    ExcludeFromTranslation(1647);
}

bool CCustomImportSetupDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_help->SetHelpTopic("CustomImportSetupDlg");
    auto loaded = std::make_unique<CCustomImportFile>(m_document, platform::DateTime());
    if (!loaded->LoadDefinition(m_document->GetDatabase(), m_customImportID)) {
        TranslatedMessageBox("Unable to load custom import definitions.");
        // The window goes on with an empty definition; OK then finds no definition to save.
        loaded = std::make_unique<CCustomImportFile>(m_document, platform::DateTime());
    }
    // Bound after the possible replacement above, so it refers to whichever object loaded finally
    // owns.
    const CCustomImportFile& definition = *loaded;
    m_fields->setHeaderLabels({Q(Translate("Field Name")), Q(Translate("From Col")), Q(Translate("To Col"))});
    for (int i = 0; i < definition.GetFieldCount(); ++i) {
        int type = 0, begin = 0, end = 0;
        // Columns are stored from 0 and shown from 1: a stored 0 to 9 appears as 1 to 10, and
        // accept subtracts the 1 again. Delimited fields have no columns and show a dash.
        definition.GetField(i, type, begin, end);
        if (definition.IsDelimited())
            AddRow(type, "-", "-");
        else
            AddRow(type, QString::number(begin + 1), QString::number(end + 1));
    }
    for (int column = 0; column < 3; ++column)
        m_fields->resizeColumnToContents(column);
    // Opens with no row chosen, so that Remove, Up and Down start disabled.
    m_fields->setCurrentItem(nullptr);
    m_fields->clearSelection();

    m_name->setText(Q(definition.GetName()));
    m_passes->setText(QString::number(definition.GetNumPasses()));
    m_pattern->setText(Q(definition.GetFileNamePattern()));
    m_skipLines->setText(QString::number(definition.GetNumSkipLines()));
    m_delimited->setChecked(definition.IsDelimited());
    m_semicolons->setChecked(definition.GetUseSemicolons());

    for (int i = 0; i < definition.GetFieldTypeCount(); ++i) {
        auto* item = new QListWidgetItem(Q(definition.GetFieldTypeNameByIndex(i)));
        item->setData(kTypeRole, definition.GetFieldTypeCodeByIndex(i));
        m_choices->addItem(item);
    }
    m_choices->setCurrentItem(nullptr);
    m_choices->clearSelection();

    for (const CustomImportDateChoice& choice : CustomImportDateChoices(GetToday()))
        m_dateList->addItem(Q(choice.text), choice.code);
    // findData gives -1 when the stored format is not among the choices. The list then shows no
    // selection, and accept asks for a date format before it saves.
    m_dateList->setCurrentIndex(m_dateList->findData(definition.GetDateFormat()));

    // Sets the buttons and boxes to match what was just filled in, since the signals may not have
    // fired along the way.
    OnDelimitedClicked();
    OnFieldChoiceChanged();
    OnFieldListChanged();
    return true;
}

// The CCustomImportFile made here serves just to look up the type's label. Giving m_fields as the
// parent appends the row at the end, and OnAddField counts on that to find it again.
void CCustomImportSetupDlg::AddRow(int fieldType, const QString& from, const QString& to) {
    CCustomImportFile labels(m_document, platform::DateTime());
    auto* row = new QTreeWidgetItem(m_fields, {Q(labels.GetFieldTypeName(fieldType)), from, to});
    row->setData(0, kTypeRole, fieldType);
}

// The checks stop at the first refusal, so members after it keep their earlier values. The name is
// taken unchecked; accept itself refuses an empty one.
bool CCustomImportSetupDlg::TakeValues() {
    m_strName = m_name->text().toStdString();
    if (!ReadWholeNumber(m_passes, m_numPasses, 1, 20) || !ReadText(m_pattern, m_strPattern, 255) ||
        !ReadWholeNumber(m_skipLines, m_numSkipLines, 0, 200))
        return false;
    // Delimited fields are found by their place in the list, so the column boxes are neither read
    // nor checked and both members become 0.
    if (m_delimited->isChecked()) {
        m_firstColumn = m_lastColumn = 0;
        return true;
    }
    return ReadWholeNumber(m_from, m_firstColumn, 1, 2500) && ReadWholeNumber(m_to, m_lastColumn, 1, 2500);
}

// Changes what can be used, not what is ticked: the semicolon box keeps its tick while disabled,
// and accept allows for that.
void CCustomImportSetupDlg::OnDelimitedClicked() {
    const bool delimited = m_delimited->isChecked();
    m_from->setEnabled(!delimited);
    m_to->setEnabled(!delimited);
    m_semicolons->setEnabled(delimited);
}

void CCustomImportSetupDlg::OnFieldChoiceChanged() {
    m_add->setEnabled(!m_choices->selectedItems().isEmpty());
}

// Works out the buttons from the selected position, with -1 for none. With three rows, the first
// allows Down but not Up, and the last allows Up but not Down; a single row allows neither.
void CCustomImportSetupDlg::OnFieldListChanged() {
    const QList<QTreeWidgetItem*> selected = m_fields->selectedItems();
    const int s = selected.isEmpty() ? -1 : m_fields->indexOfTopLevelItem(selected.front());
    const int n = m_fields->topLevelItemCount();
    m_remove->setEnabled(s >= 0);
    m_up->setEnabled(s > 0);
    m_down->setEnabled(s >= 0 && s < n - 1);
}

// Reached from the >> button and from a double-click on a choice. TakeValues checks the other
// number boxes too, so a refused pass count also stops a field from being added.
void CCustomImportSetupDlg::OnAddField() {
    if (!TakeValues())
        return;
    const QList<QListWidgetItem*> chosen = m_choices->selectedItems();
    if (chosen.isEmpty()) {
        TranslatedMessageBox("Please select a field.");
        m_choices->setFocus();
        return;
    }
    const bool delimited = m_delimited->isChecked();
    // TakeValues checked each column alone; this checks the pair. Equal values pass, so 5 to 5 is
    // a field one column wide.
    if (!delimited && m_lastColumn < m_firstColumn) {
        TranslatedMessageBox("The 'From Col' must be less than or equal to the 'To Col'.");
        return;
    }
    AddRow(chosen.front()->data(kTypeRole).toInt(), delimited ? "-" : QString::number(m_firstColumn),
           delimited ? "-" : QString::number(m_lastColumn));
    // AddRow appended the row, so it is the last one. Selecting it triggers OnFieldListChanged,
    // which updates Up and Down for the new length.
    QTreeWidgetItem* added = m_fields->topLevelItem(m_fields->topLevelItemCount() - 1);
    m_fields->setCurrentItem(added);
    m_fields->scrollToItem(added);
    m_choices->setFocus();
}

void CCustomImportSetupDlg::OnRemoveField() {
    const QList<QTreeWidgetItem*> selected = m_fields->selectedItems();
    if (!selected.isEmpty())
        delete selected.front();
    m_remove->setEnabled(false);
    OnFieldListChanged();
}

// The two items stay where they are and trade contents.
void CCustomImportSetupDlg::SwapRows(int row, int other) {
    QTreeWidgetItem* a = m_fields->topLevelItem(row);
    QTreeWidgetItem* b = m_fields->topLevelItem(other);
    for (int column = 0; column < 3; ++column) {
        const QString text = a->text(column);
        a->setText(column, b->text(column));
        b->setText(column, text);
    }
    // The type code has to move with the texts, because accept saves the code and ignores the
    // label.
    const QVariant type = a->data(0, kTypeRole);
    a->setData(0, kTypeRole, b->data(0, kTypeRole));
    b->setData(0, kTypeRole, type);
    // The selection follows the moved field, so pressing Up or Down again carries the same field
    // further.
    m_fields->setCurrentItem(b);
    m_fields->scrollToItem(b);
}

// The bounds are tested again here because the method is public and can be called without the
// button. Moving row 2 up swaps it with row 1 and leaves row 1 selected.
void CCustomImportSetupDlg::OnMoveUp() {
    const QList<QTreeWidgetItem*> selected = m_fields->selectedItems();
    const int s = selected.isEmpty() ? -1 : m_fields->indexOfTopLevelItem(selected.front());
    if (s > 0)
        SwapRows(s, s - 1);
}

void CCustomImportSetupDlg::OnMoveDown() {
    const QList<QTreeWidgetItem*> selected = m_fields->selectedItems();
    const int s = selected.isEmpty() ? -1 : m_fields->indexOfTopLevelItem(selected.front());
    if (s >= 0 && s < m_fields->topLevelItemCount() - 1)
        SwapRows(s, s + 1);
}

// Each refusal returns before the base accept, so the window stays open with the entries as they
// were.
void CCustomImportSetupDlg::accept() {
    if (!TakeValues())
        return;
    if (m_dateList->currentIndex() < 0) {
        TranslatedMessageBox("Please select a date format.");
        m_dateList->setFocus();
        return;
    }
    if (m_strName.empty()) {
        TranslatedMessageBox("Please enter a name for the custom import.");
        m_name->setFocus();
        return;
    }
    const bool delimited = m_delimited->isChecked();
    CCustomImportFile definition(m_document, platform::DateTime());
    // The rows are added from top to bottom, so the order set with Up and Down becomes the order
    // of the fields. Columns "11" to "20" are passed on as 10 and 19.
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_fields->topLevelItem(i);
        // A delimited file's "-" reads as 0: the field's place in the list is stored instead.
        definition.AddField(row->data(0, kTypeRole).toInt(), row->text(1).toInt() - 1,
                            row->text(2).toInt() - 1);
    }
    // A null result means the fields are acceptable; otherwise it is the message to show. The
    // delimited flag is passed separately because the definition does not have it yet.
    if (const char* refusal = ValidateCustomImportFields(definition, delimited)) {
        TranslatedMessageBox(refusal);
        return;
    }
    definition.SetFileNamePattern(m_strPattern);
    definition.SetName(m_strName);
    definition.SetNumPasses(m_numPasses);
    definition.SetNumSkipLines(m_numSkipLines);
    definition.SetDelimited(delimited);
    // The semicolon box may still be ticked while disabled, so the tick counts only for a
    // delimited file.
    definition.SetUseSemicolons(delimited && m_semicolons->isChecked());
    definition.SetDateFormat(m_dateList->currentData().toInt());
    // The window closes only after a successful save; otherwise it stays open with the rows
    // intact.
    if (definition.SaveDefinition(m_document->GetDatabase(), m_customImportID))
        CBaseDialog::accept();
}
