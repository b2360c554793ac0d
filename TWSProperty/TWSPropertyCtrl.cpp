/*
 * Shows a scrolling list of rows, each with a painted label, a relationship list and a value
 * editor chosen by the row's type. InsertRow creates the widgets, and RecalcLayout places, shows
 * and hides them from m_topRow, which scrolling, layout and painting share. Rows with a fetch flag
 * ask the host for their choices through GetEnumList; the host may remove rows while answering, so
 * the code looks the row up again before touching it. BeginUpdate holds layout back until
 * EndUpdate, which suits adding many rows. Key presses pass through eventFilter, which moves Tab
 * between the row windows.
 */
#include "TWSProperty/TWSPropertyCtrl.h"

#include "TWSGrid/ControlTexts.h"
#include "TWSGrid/FlatComboBox.h"
#include "TWSGrid/FlatEdit.h"
#include "TWSGrid/ScrollPaging.h"
#include "TWSGrid/TypedDates.h"
#include "TWSProperty/ChoiceList.h"
#include "TWSProperty/MultipickCtrl.h"
#include "TWSProperty/PropertyTexts.h"
#include "TWSProperty/WealthyEditCtrl.h"
#include "platform/core/Text.h"
#include "platform/core/TypedDate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace twsproperty;

// A flat combo box that tells its row before its list drops down, so the row can fetch its choices
// first.
class CTWSPropertyCtrl::ChoiceBox : public CCJFlatComboBox {
public:
    using CCJFlatComboBox::CCJFlatComboBox;
    // Set for choice rows only. The relationship and True/False lists leave it empty, because
    // their items are fixed.
    std::function<void()> aboutToDropDown;

    void showPopup() override {
        // The guarded pointer turns null if the callback deletes this box. A box that was only
        // detached still exists but is hidden, so both tests are needed before the popup opens.
        const QPointer<ChoiceBox> alive(this);
        if (aboutToDropDown)
            aboutToDropDown();
        if (alive && alive->isVisible()) // the host may have cleared the rows while answering
            CCJFlatComboBox::showPopup();
    }
};

namespace {

// Letters typed into a field with the upper-case flag become capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is rewritten in place and always accepted, so no key is refused: "ab1" simply
    // becomes "AB1".
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

struct RelationshipWord {
    const char* word;
    short code;
};

// CreateRowWindows indexes this table by relationship code, so the order of entries matters: code
// 3 finds "Contains" and code 8 finds "Is One of".
const RelationshipWord kWords[] = {
    {"Don't Care", RelDontCare},      {"Equals", RelEquals},
    {"Not Equals", RelNotEquals},     {"Contains", RelContains},
    {"Less Than", RelLessThan},       {"Less Than or Equal", RelLessOrEqual},
    {"Greater Than", RelGreaterThan}, {"Greater Than or Equal", RelGreaterOrEqual},
    {"Is One of", RelIsOneOf},        {"Is Not One of", RelIsNotOneOf},
};

// The codes a row kind offers, in the order its list shows them. Text adds "Contains", numbers and
// dates add the size comparisons, and multi-choice adds membership. Each code returned here must
// have an entry in kWords.
std::vector<short> RelationshipCodes(int kind) {
    switch (kind) {
    case RowText:
    case RowRichText:
        return {0, 1, 2, 3};
    case RowWholeNumber:
    case RowDate:
        return {0, 1, 2, 4, 5, 6, 7};
    case RowMultiChoice:
        return {0, 1, 2, 8, 9};
    // Choice and true/false rows come here, as does an unknown kind.
    default:
        return {0, 1, 2};
    }
}

// A whole number carried by the variant, whatever integer type the host used.
bool IntegerOf(const QVariant& v, qint64* out) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        *out = v.toLongLong();
        return true;
    // Bool, floating-point and text variants end here, so the text "5" is not taken as a number.
    // The output is left untouched, and callers set it beforehand.
    default:
        return false;
    }
}

// A whole number typed into a row, read as every number a user types is; nothing when the text is
// no whole number of the row's size (a sign alone included).
std::optional<int> TypedWhole(const QString& text) {
    return platform::ParseTypedInt(text.toStdString(), platform::InterfaceNumberMarks());
}

// The text of a variant given to a text row: an empty variant is an empty text.
QString TextOf(const QVariant& v) {
    // An error value is treated like an empty variant, so its content does not appear as text in a
    // row.
    if (!v.isValid() || IsErrorValue(v))
        return {};
    if (v.metaType() == QMetaType::fromType<platform::DateTime>())
        return QString::fromStdString(v.value<platform::DateTime>().ToIsoString());
    return v.toString();
}

} // namespace

// CreateRowWindows sets at most one of these five pointers, so the order of the tests does not
// matter. A row of an unknown kind has none of them and gives null, which callers have to allow
// for.
QWidget* CTWSPropertyCtrl::ROW_INFO::ValueField() const {
    if (textField)
        return textField;
    if (richField)
        return richField;
    if (choiceField)
        return choiceField;
    if (dateField)
        return dateField;
    return multiField;
}

CTWSPropertyCtrl::CTWSPropertyCtrl(QWidget* parent) : QWidget(parent) {
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->hide();
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // UpdateScrollBar raises m_scrolling while it writes the bar's range and value. Without that
    // test its own changes would come back into ScrollTo, which calls UpdateScrollBar again.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_scrolling)
            ScrollTo(value);
    });
    // The page size is asked for through a callback because the number of visible rows changes
    // with the control's height.
    tws::PageByOneRowLess(m_scrollBar, [this] { return VisibleRows(); });
    setFocusPolicy(Qt::NoFocus);
    // The row height while the font is made is editor height + 2; every layout recomputes it.
    m_editorHeight = GetEditorHeight();
    m_rowHeight = m_editorHeight + 2;
    // At 96 dpi the editor height is 18, so the row height here is 20 and the font 14 pixels. The
    // lower bound of 1 is there because Qt refuses a pixel size of zero or less.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, m_rowHeight - 6));
    font.setWeight(QFont::Normal);
    setFont(font);
    tws::InstallEditMenuTexts();
}

// The row windows are deleted while this object is still whole. Left to the QWidget base
// destructor, they would outlive m_rows and the other members.
CTWSPropertyCtrl::~CTWSPropertyCtrl() {
    for (auto& row : m_rows)
        DestroyRowWindows(*row, true);
}

// ---- rows ------------------------------------------------------------------------------------------

void CTWSPropertyCtrl::CheckRow(long row) const {
    if (row < 0 || row >= GetNumRows())
        throw platform::DispatchException(kInvalidArgument, "Invalid row index");
}

CTWSPropertyCtrl::ROW_INFO& CTWSPropertyCtrl::Row(long row) {
    CheckRow(row);
    return *m_rows[size_t(row)];
}

const CTWSPropertyCtrl::ROW_INFO& CTWSPropertyCtrl::Row(long row) const {
    CheckRow(row);
    return *m_rows[size_t(row)];
}

// Compares addresses without reading through the pointer, so it can be asked about a row that may
// already be destroyed; -1 means the row is gone. The fetch code relies on this after each request
// to the host.
long CTWSPropertyCtrl::IndexOf(const ROW_INFO* info) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == info)
            return long(i);
    return -1;
}

// Climbs from the given window through its parents, because the focus can sit on a widget inside a
// row's field. A row that has no value field is still found by its relationship list.
CTWSPropertyCtrl::ROW_INFO* CTWSPropertyCtrl::FindRow(const QObject* window) const {
    for (const auto& row : m_rows) {
        for (const QWidget* w : {static_cast<QWidget*>(row->relationshipList), row->ValueField()}) {
            for (const QObject* o = window; o; o = o->parent())
                if (w && o == w)
                    return row.get();
        }
    }
    return nullptr;
}

void CTWSPropertyCtrl::AdoptWindow(QWidget* window) {
    window->setObjectName(QString::number(m_nextControlId++));
    // Made empty and hidden: the layout places and shows it.
    window->setGeometry(0, 0, 0, 0);
    window->hide();
    window->installEventFilter(this);
    // Keys may go to a widget inside the field, so the children that exist now get the filter too.
    // Children created after this call are not covered, so a field should be fully set up before
    // it is adopted.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(this);
    // Tab follows the order of adoption, which within a row is the relationship list and then the
    // value field.
    m_tabOrder.emplace_back(window);
}

void CTWSPropertyCtrl::AddListString(QComboBox* box, const QString& text, const QVariant& data) {
    box->addItem(text, data);
    // The drop-down part widens to show the longest item.
    const int wanted =
        box->fontMetrics().horizontalAdvance(text) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // The width only grows: a text of 100 pixels with a 17-pixel scroll bar asks for 125, and a
    // shorter item added later leaves that as it is.
    if (box->view()->minimumWidth() < wanted)
        box->view()->setMinimumWidth(wanted);
}

// Replaces the items and leaves the row with no value. A caller that wants to keep the value saves
// the text first and puts it back afterwards, as SetChoiceList and OnChoiceDropDown do.
void CTWSPropertyCtrl::FillChoiceList(ROW_INFO& info, const QString& list) {
    ChoiceBox* box = info.choiceField;
    const QSignalBlocker blocker(box);
    box->clear();
    QStringList items = SplitChoiceList(list);
    if (info.Flag(FlagSorted))
        items = SortedChoices(items);
    for (const QString& item : items)
        AddListString(box, item);
    // Qt makes the first item added to an empty box current. Without this reset a freshly filled
    // row would seem to have its first choice selected.
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
    // This ends the asking for a fetch-once row, including when the host supplied the list through
    // SetChoiceList.
    info.listLoaded = true;
}

bool CTWSPropertyCtrl::CreateRowWindows(ROW_INFO& info, const QString& choiceList) {
    const int kind = info.Kind();
    auto* relationship = new ChoiceBox(this);
    relationship->setEditable(false);
    for (short code : RelationshipCodes(kind))
        AddListString(relationship, QString::fromLatin1(kWords[code].word), int(code));
    relationship->setCurrentIndex(-1);
    info.relationshipList = relationship;
    AdoptWindow(relationship);
    // The connections below keep this address. It stays valid when rows are inserted before this
    // one, because m_rows holds pointers to the rows and not the rows themselves.
    ROW_INFO* row = &info;
    // The activated signal comes from user choices only, so setting a relationship from code does
    // not show, hide or focus the value field.
    connect(relationship, qOverload<int>(&QComboBox::activated), this,
            [this, row](int) { OnRelationshipChange(*row); });

    switch (kind) {
    case RowText:
    case RowWholeNumber: {
        auto* edit = new CEditFlat(this);
        if (info.Flag(FlagUpperCase))
            edit->setValidator(new UpperCaseValidator(edit));
        info.textField = edit;
        break;
    }
    case RowChoice:
    case RowTrueFalse: {
        auto* box = new ChoiceBox(this);
        box->setEditable(info.Flag(FlagEditable));
        box->setMaxVisibleItems(8);
        box->m_autoComplete = !info.Flag(FlagNoTypeAhead);
        if (info.Flag(FlagUpperCase) && box->isEditable())
            box->setValidator(new UpperCaseValidator(box));
        info.choiceField = box;
        if (kind == RowTrueFalse) {
            // SetValue looks these exact words up and GetValue compares with "True", so
            // translating them here would break both.
            FillChoiceList(info, QStringLiteral("True|False"));
            info.listLoaded = false;
        } else {
            // A row with a fetch flag starts with an empty list and ignores the list it was given.
            // It is filled by the first SetValue or when the list first drops down.
            if (!info.Flag(FlagFetchOnce) && !info.Flag(FlagFetchAlways))
                FillChoiceList(info, choiceList);
            box->aboutToDropDown = [this, row] { OnChoiceDropDown(*row); };
        }
        break;
    }
    case RowDate: {
        // The field starts at the current date and time because QDateTimeEdit has no empty state.
        // GetValue returns that moment until the user or the host changes it.
        auto* date = new QDateTimeEdit(QDateTime::currentDateTime(), this);
        date->setDisplayFormat(platform::ShortDateFormat());
        date->setCalendarPopup(true);
        tws::AttachTypedDates(date);
        info.dateField = date;
        break;
    }
    case RowMultiChoice: {
        auto* multi = new CMultipickCtrl(this);
        multi->SetChoices(choiceList);
        connect(multi, &CMultipickCtrl::PickerOpening, this, [this, row] { OnMultipickOpening(*row); });
        info.multiField = multi;
        break;
    }
    case RowRichText: {
        auto* rich = new CWealthyEditCtrl(this);
        // The signal gives the position in the field's own coordinates, while the menu opens at a
        // screen position.
        connect(rich, &QWidget::customContextMenuRequested, this,
                [this, rich](const QPoint& pos) { OnContextMenu(rich, rich->mapToGlobal(pos)); });
        info.richField = rich;
        break;
    }
    default:
        break;
    }
    // A row of an unknown kind keeps just its relationship list and is still a valid row.
    if (QWidget* field = info.ValueField())
        AdoptWindow(field);
    return true;
}

void CTWSPropertyCtrl::DestroyRowWindows(ROW_INFO& info, bool now) {
    // A host may clear the rows from inside a row window's own event (answering a choice request):
    // such windows leave the control at once and are deleted once their event is over.
    for (QWidget* window : {static_cast<QWidget*>(info.relationshipList), info.ValueField()}) {
        if (!window)
            continue;
        if (now) {
            delete window;
        } else {
            // Hidden before it loses its parent, since a parentless widget is a top-level window.
            // ChoiceBox::showPopup also depends on the box being hidden when its callback returns.
            window->hide();
            window->setParent(nullptr);
            window->deleteLater();
        }
    }
    // With the pointers cleared, ValueField gives null and a second call finds nothing to delete.
    info.relationshipList = nullptr;
    info.textField = nullptr;
    info.richField = nullptr;
    info.choiceField = nullptr;
    info.dateField = nullptr;
    info.multiField = nullptr;
}

// ---- automation ------------------------------------------------------------------------------------

void CTWSPropertyCtrl::SetShowRelationshipColumn(bool show) {
    m_showRelationshipColumn = show;
    RecalcLayout();
}

void CTWSPropertyCtrl::SetVisible(bool visible) {
    m_visible = visible;
    QWidget::setVisible(visible);
    for (auto& row : m_rows) {
        if (QWidget* field = row->ValueField())
            field->setVisible(visible);
        // CreateRowWindows makes a relationship list for each row even when the column is off, so
        // no null test is needed here.
        row->relationshipList->setVisible(visible && m_showRelationshipColumn);
    }
}

void CTWSPropertyCtrl::SetNumRows(long) {
    throw platform::DispatchException(kSetNotSupported, "The number of rows cannot be set");
}

// Inserts before the given row, and a row equal to the count appends. With three rows, 3 adds at
// the end, 4 is ignored without an error, and a negative row throws.
void CTWSPropertyCtrl::InsertRow(long row, const QString& label, long type, const QString& choiceList) {
    if (row < 0)
        throw platform::DispatchException(kInvalidArgument, "Invalid row index");
    if (row > GetNumRows())
        return;
    auto info = std::make_unique<ROW_INFO>();
    info->label = label;
    info->type = type;
    if (!CreateRowWindows(*info, choiceList)) {
        DestroyRowWindows(*info, true);
        return;
    }
    // Later rows move down by one, so an index the host kept may now mean another row.
    m_rows.insert(m_rows.begin() + row, std::move(info));
    RecalcLayout();
}

bool CTWSPropertyCtrl::SetRow(long row, short relationship, const QVariant& value) {
    // A bad row throws here before anything has changed, which is why this method has no other
    // result than true.
    SetRelationship(row, relationship);
    SetValue(row, value);
    return true;
}

void CTWSPropertyCtrl::BeginUpdate() {
    // A flag and not a counter: one EndUpdate resumes layout however many times BeginUpdate was
    // called. Rows inserted meanwhile stay hidden and without size.
    m_updateEnabled = false;
}

void CTWSPropertyCtrl::EndUpdate() {
    m_updateEnabled = true;
    RecalcLayout();
}

void CTWSPropertyCtrl::Clear() {
    for (auto& row : m_rows)
        DestroyRowWindows(*row);
    m_rows.clear();
    m_tabOrder.clear();
    // Window names start over, so the next row's relationship list is named "100" and its value
    // field "101".
    m_nextControlId = 100;
}

// Replaces the choices but tries to keep the current value. An editable box keeps its text in any
// case; a fixed box keeps it only if the new list has it. With "B" chosen and a new list of "A"
// and "C", nothing is selected afterwards. Kinds other than choice and multi-choice ignore the
// call.
void CTWSPropertyCtrl::SetChoiceList(long row, const QString& choiceList) {
    ROW_INFO& info = Row(row);
    if (info.Kind() == RowChoice) {
        ChoiceBox* box = info.choiceField;
        const QString kept = box->currentText();
        info.listLoaded = false;
        FillChoiceList(info, choiceList);
        const QSignalBlocker blocker(box);
        if (box->isEditable())
            box->setEditText(kept);
        else
            box->setCurrentIndex(box->findText(kept, Qt::MatchExactly));
    } else if (info.Kind() == RowMultiChoice) {
        info.multiField->SetChoices(choiceList);
    }
}

void CTWSPropertyCtrl::SetActiveRow(long row) {
    ROW_INFO& info = Row(row);
    // Scroll first: a row outside the view has hidden fields, which cannot take the focus.
    const int visible = VisibleRows();
    // The view moves no further than needed. With five visible rows and row 0 on top, activating
    // row 7 gives 7 - 5 + 1 = 3, so row 7 becomes the last one shown. A row above the view becomes
    // the top one.
    int top = m_topRow;
    if (row < m_topRow)
        top = int(row);
    else if (row > m_topRow + visible - 1)
        top = int(row) - visible + 1;
    if (top != m_topRow) {
        m_topRow = std::max(0, top);
        update();
        RecalcLayout();
        UpdateScrollBar();
    }
    // With the relationship column on, its list takes the focus, since the value field may be
    // hidden by "Don't Care".
    QWidget* target = m_showRelationshipColumn ? info.relationshipList : info.ValueField();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// Returns the code stored with the item and not its position: the fourth item of a multi-choice
// row has index 3 but code 8. With nothing selected the result is -1.
short CTWSPropertyCtrl::GetRelationship(long row) const {
    const ROW_INFO& info = Row(row);
    const int index = info.relationshipList->currentIndex();
    return index < 0 ? short(-1) : short(info.relationshipList->itemData(index).toInt());
}

void CTWSPropertyCtrl::SetRelationship(long row, short relationship) {
    ROW_INFO& info = Row(row);
    const int index = info.relationshipList->findData(int(relationship));
    // A code the row's kind does not offer, such as 4 on a text row, leaves the current
    // relationship unchanged and raises no error.
    if (index >= 0) {
        const QSignalBlocker blocker(info.relationshipList);
        info.relationshipList->setCurrentIndex(index);
    }
}

QVariant CTWSPropertyCtrl::GetValue(long row) {
    ROW_INFO& info = Row(row);
    switch (info.Kind()) {
    case RowText:
        return info.textField->text();
    case RowChoice: {
        ChoiceBox* box = info.choiceField;
        if (box->isEditable())
            return box->currentText();
        if (box->currentIndex() >= 0)
            return box->itemText(box->currentIndex());
        // Nothing selected is reported as an error value, which a host can tell apart from a
        // choice whose text is empty.
        return MakeErrorValue();
    }
    case RowWholeNumber: {
        // A number too large for the field is not a value, rather than a wrapped one.
        const auto number = TypedWhole(info.textField->text());
        return number ? QVariant(*number) : MakeErrorValue();
    }
    case RowDate: {
        const platform::DateTime date = platform::DateTime::FromQDateTime(info.dateField->dateTime());
        if (!date.IsValid())
            return {};
        return QVariant::fromValue(date);
    }
    case RowTrueFalse: {
        const ChoiceBox* box = info.choiceField;
        const int index = box->currentIndex();
        // In an editable box the typed text can differ from the selected item, so both must say
        // "True". Any other state, no selection included, counts as false and gives 0.
        const bool isTrue = index >= 0 && box->itemText(index) == QLatin1String("True") &&
                            (!box->isEditable() || box->currentText() == QLatin1String("True"));
        return isTrue ? 1 : 0;
    }
    case RowMultiChoice:
        return info.multiField->GetValue();
    case RowRichText:
        return info.richField->GetMarkedText(true);
    default:
        return {};
    }
}

// Gives back the text of a whole-number row that cannot be read as a number: "12x" returns "12x",
// while "12" and a blank field return an empty text. This tells a bad entry from a blank one,
// because GetValue reports an error value for both.
QString CTWSPropertyCtrl::GetTypedText(long row) const {
    const ROW_INFO& info = Row(row);
    if (info.Kind() != RowWholeNumber)
        return {};
    const QString text = info.textField->text();
    return text.trimmed().isEmpty() || TypedWhole(text) ? QString() : text;
}

void CTWSPropertyCtrl::SetValue(long row, const QVariant& value) {
    // Kept as a pointer because the host may remove the row during a fetch; its address can then
    // still be handed to IndexOf.
    ROW_INFO* info = &Row(row);
    switch (info->Kind()) {
    case RowText:
        info->textField->setText(TextOf(value));
        break;
    case RowChoice: {
        // The fetch comes before the value is set, because the value can only be selected from a
        // list that already holds it.
        if (WantsFetch(*info)) {
            const QString list = FetchChoices(*info);
            if (IndexOf(info) < 0)
                return; // the host removed the row while answering
            FillChoiceList(*info, list);
        }
        ChoiceBox* box = info->choiceField;
        const QString wanted = TextOf(value);
        // The item written exactly is taken before one that differs only in letter case, so that a
        // host that offers both gets back the text it wrote.
        int found = box->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Runs only when the exact search failed, and stops at the first match. In a list of
        // "Bull" and "BULL", the value "BULL" has already been found exactly, while "bull" takes
        // the first of them.
        for (int i = 0; i < box->count() && found < 0; ++i)
            if (QString::compare(box->itemText(i), wanted, Qt::CaseInsensitive) == 0)
                found = i;
        const QSignalBlocker blocker(box);
        box->setCurrentIndex(found);
        if (found < 0 && box->isEditable())
            box->setEditText(QString());
        break;
    }
    case RowWholeNumber: {
        qint64 number = 0;
        // A number outside the 32-bit range clears the field and is not cut to fit: 2147483648,
        // one above the largest, shows as blank. So does a value that is not an integer.
        const bool whole = IntegerOf(value, &number) && number >= std::numeric_limits<std::int32_t>::min() &&
                           number <= std::numeric_limits<std::int32_t>::max();
        info->textField->setText(whole ? QString::number(number) : QString());
        break;
    }
    case RowDate: {
        // Starts out invalid and stays so for any type other than these three. A bare date becomes
        // the start of that day.
        QDateTime when;
        if (value.metaType() == QMetaType::fromType<platform::DateTime>())
            when = value.value<platform::DateTime>().ToQDateTime();
        else if (value.metaType().id() == QMetaType::QDateTime)
            when = value.toDateTime();
        else if (value.metaType().id() == QMetaType::QDate)
            when = value.toDate().startOfDay();
        // The field always holds a date: anything that is not one leaves it as it is.
        if (when.isValid())
            info->dateField->setDateTime(when);
        break;
    }
    case RowTrueFalse: {
        qint64 number = 0;
        // Bool is tested by itself because IntegerOf does not accept it. Any nonzero number means
        // true, so both 1 and -1 select "True"; a value that is neither bool nor integer changes
        // nothing.
        if (value.metaType().id() == QMetaType::Bool)
            number = value.toBool() ? 1 : 0;
        else if (!IntegerOf(value, &number))
            break;
        const QSignalBlocker blocker(info->choiceField);
        info->choiceField->setCurrentIndex(
            info->choiceField->findText(number ? QStringLiteral("True") : QStringLiteral("False")));
        break;
    }
    case RowMultiChoice:
        if (WantsFetch(*info)) {
            const QString list = FetchChoices(*info);
            if (IndexOf(info) < 0)
                return;
            info->multiField->SetChoices(list);
            // Set by hand here, since only choice rows go through FillChoiceList. Without it a
            // fetch-once row would ask the host again each time.
            info->listLoaded = true;
        }
        info->multiField->SetValue(TextOf(value));
        break;
    case RowRichText:
        info->richField->SetMarkedText(TextOf(value), true);
        break;
    default:
        break;
    }
}

long CTWSPropertyCtrl::GetType(long row) const {
    return Row(row).type;
}

std::int32_t CTWSPropertyCtrl::GetItemData(long row) const {
    return Row(row).itemData;
}

void CTWSPropertyCtrl::SetItemData(long row, std::int32_t data) {
    Row(row).itemData = data;
}

// The 32-bit and 64-bit item data are separate fields, so writing one does not change what the
// other returns.
std::int64_t CTWSPropertyCtrl::GetItemData64(long row) const {
    return Row(row).itemData64;
}

void CTWSPropertyCtrl::SetItemData64(long row, std::int64_t data) {
    Row(row).itemData64 = data;
}

long CTWSPropertyCtrl::GetActiveRow() const {
    QWidget* focus = QApplication::focusWidget();
    // When no widget in the application has the focus, for example while another program is in
    // front, the window still remembers which of its widgets had it last.
    if (!focus)
        focus = window()->focusWidget();
    if (!focus)
        return -1;
    const ROW_INFO* info = FindRow(focus);
    return info ? IndexOf(info) : -1;
}

// The dialog lives on the stack and owns its labels and button, so all of them go when exec
// returns. The texts passed to PropertyText must be the English ones listed in its table.
void CTWSPropertyCtrl::AboutBox() {
    QDialog about(this);
    about.setObjectName(QStringLiteral("1"));
    about.setWindowTitle(PropertyText("About TWSProperty Control"));
    auto* icon = new QLabel(&about);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* first = new QLabel(PropertyText("TWSProperty Control, Version 4.0"), &about);
    auto* second = new QLabel(PropertyText("Property list of the Vantora herd program"), &about);
    auto* ok = new QPushButton(PropertyText("OK"), &about);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    auto* texts = new QVBoxLayout;
    texts->addWidget(first);
    texts->addWidget(second);
    auto* layout = new QHBoxLayout(&about);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addLayout(texts, 1);
    layout->addWidget(ok, 0, Qt::AlignTop);
    about.exec();
}

// ---- fetching choices --------------------------------------------------------------------------------

bool CTWSPropertyCtrl::WantsFetch(const ROW_INFO& info) const {
    return (info.Flag(FlagFetchOnce) && !info.listLoaded) || info.Flag(FlagFetchAlways);
}

QString CTWSPropertyCtrl::FetchChoices(const ROW_INFO& info) {
    QString list;
    // The host writes its answer through the pointer to this local text, so it has to answer
    // before the signal returns. If nobody answers, the list is empty.
    emit GetEnumList(IndexOf(&info), &list);
    return list;
}

void CTWSPropertyCtrl::OnChoiceDropDown(ROW_INFO& info) {
    if (info.Kind() != RowChoice || !WantsFetch(info))
        return;
    // The address is kept because the row itself may be gone after the fetch. Nothing may be read
    // through it until IndexOf has found it again.
    ROW_INFO* row = &info;
    const QString kept = info.choiceField->currentText();
    const QString list = FetchChoices(info);
    if (IndexOf(row) < 0)
        return;
    FillChoiceList(*row, list);
    ChoiceBox* box = row->choiceField;
    const QSignalBlocker blocker(box);
    if (box->isEditable())
        box->setEditText(kept);
    else
        box->setCurrentIndex(box->findText(kept, Qt::MatchExactly));
}

void CTWSPropertyCtrl::OnMultipickOpening(ROW_INFO& info) {
    if (info.Kind() != RowMultiChoice || !WantsFetch(info))
        return;
    ROW_INFO* row = &info;
    // The value is read before the request and written back after the new choices are in, so that
    // opening the picker does not lose what was chosen.
    const QString kept = info.multiField->GetValue();
    const QString list = FetchChoices(info);
    if (IndexOf(row) < 0)
        return;
    row->multiField->SetChoices(list);
    row->multiField->SetValue(kept);
    row->listLoaded = true;
}

// ---- user actions ----------------------------------------------------------------------------------

void CTWSPropertyCtrl::OnRelationshipChange(ROW_INFO& info) {
    QWidget* field = info.ValueField();
    if (!field)
        return;
    const int index = info.relationshipList->currentIndex();
    // No selection counts as "Don't Care". RecalcLayout follows the same rule, so the next layout
    // does not undo what is shown or hidden here.
    const int code = index < 0 ? 0 : info.relationshipList->itemData(index).toInt();
    if (code != RelDontCare || !m_showRelationshipColumn) {
        field->show();
        field->setFocus(Qt::OtherFocusReason);
    } else {
        field->hide();
    }
}

CWealthyEditCtrl* CTWSPropertyCtrl::FocusedRichField() const {
    // The window's own focus widget is asked because it stays known while the popup menu has the
    // keyboard. Bold and italic can therefore still find their field when chosen from the menu.
    QWidget* focus = window()->focusWidget();
    for (const auto& row : m_rows)
        if (row->richField && focus && (focus == row->richField || row->richField->isAncestorOf(focus)))
            return row->richField;
    return nullptr;
}

void CTWSPropertyCtrl::OnContextMenu(CWealthyEditCtrl* field, const QPoint& globalPos) {
    if (!FindRow(field))
        return;
    if (m_contextMenu)
        m_contextMenu->close();
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu cannot be a local object; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* bold = menu->addAction(PropertyText("&Bold"), this, &CTWSPropertyCtrl::OnBold);
    QAction* italic = menu->addAction(PropertyText("&Italic"), this, &CTWSPropertyCtrl::OnItalic);
    bold->setCheckable(true);
    italic->setCheckable(true);
    // A mixed selection shows checked.
    if (CWealthyEditCtrl* focused = FocusedRichField()) {
        // The ticks are read from the focused field, the same one OnBold and OnItalic act on, so
        // they match what a click will change.
        bold->setChecked(focused->GetBoldState() != 0);
        italic->setChecked(focused->GetItalicState() != 0);
    }
    m_contextMenu = menu;
    menu->popup(globalPos);
}

void CTWSPropertyCtrl::OnBold() {
    if (CWealthyEditCtrl* field = FocusedRichField())
        field->ToggleBold();
}

void CTWSPropertyCtrl::OnItalic() {
    if (CWealthyEditCtrl* field = FocusedRichField())
        field->ToggleItalic();
}

// Moves the focus to the next or previous usable row window, wrapping round at either end. It
// returns false when the focus is on none of them, and the key then takes its normal course.
bool CTWSPropertyCtrl::MoveTabFocus(bool forward) {
    QWidget* focus = window()->focusWidget();
    if (!focus)
        return false;
    const int count = int(m_tabOrder.size());
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i) {
        QWidget* w = m_tabOrder[size_t(i)];
        if (w && (w == focus || w->isAncestorOf(focus)))
            current = i;
    }
    if (current < 0)
        return false;
    // The last step comes back to the starting window, so if it is the only usable one the focus
    // stays there.
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count. Going back
        // from window 0 of 4 gives -1, then 3, which is the last window.
        const int i = ((forward ? current + step : current - step) % count + count) % count;
        QWidget* w = m_tabOrder[size_t(i)];
        // Passes over windows that are gone, rows scrolled out of view and value fields hidden by
        // "Don't Care".
        if (!w || !w->isVisible() || !w->isEnabled())
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->selectAll();
        }
        return true;
    }
    return false;
}

bool CTWSPropertyCtrl::eventFilter(QObject* watched, QEvent* event) {
    // Only keys in the control's own window: the multi-choice picker is a window of its own.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->window() == window()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab usually arrives as Backtab, but Tab with the Shift modifier is taken as
            // backward too. Combinations with Ctrl or Alt were left alone above.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // Returning true swallows the key; otherwise Qt would move the focus a second time.
            if (MoveTabFocus(forward))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- layout, scrolling and drawing ------------------------------------------------------------------

int CTWSPropertyCtrl::GetEditorHeight() const {
    // 18 pixels at 96 dpi, scaled and cut to a whole number: 120 dpi gives 22.5 and so 22, and 144
    // dpi gives 27.
    return int(std::trunc(logicalDpiY() / 96.0 * 18.0));
}

int CTWSPropertyCtrl::GetRowHeight() const {
    // The gap of 4 pixels is scaled and cut separately from the editor height, giving 22 at 96 dpi
    // and 5 + 22 = 27 at 120 dpi.
    return int(std::trunc(logicalDpiY() / 96.0 * 4.0)) + GetEditorHeight();
}

QRect CTWSPropertyCtrl::ClientRect() const {
    QRect client = rect();
    // isHidden tells the bar's own state. isVisible would also be false while the control itself
    // is not on screen, and the width would then be too large.
    if (!m_scrollBar->isHidden())
        client.setWidth(client.width() - m_scrollBar->width());
    return client;
}

// Wide enough for the longest label plus 3 pixels, but at least 30 percent of the width and at
// most 50, or 70 without the relationship column. At 400 pixels a label of 250 gets 200 with the
// column and 253 without. Rows out of view count too, so the column keeps its width while
// scrolling.
int CTWSPropertyCtrl::GetLabelWidth() const {
    const int width = ClientRect().width();
    int label = width * 30 / 100;
    const QFontMetrics metrics(font());
    for (const auto& row : m_rows)
        label = std::max(label, metrics.horizontalAdvance(row->label) + 3);
    return std::min(label, width * (m_showRelationshipColumn ? 50 : 70) / 100);
}

// Counts whole rows only: a height of 100 with rows of 22 gives 4, although part of a fifth can be
// seen.
int CTWSPropertyCtrl::VisibleRows() const {
    return ClientRect().height() / std::max(1, m_rowHeight);
}

// Does nothing between BeginUpdate and EndUpdate. The order matters: row heights decide whether
// the scroll bar is needed, and the bar decides the width left for labels and fields.
void CTWSPropertyCtrl::RecalcLayout() {
    if (!m_updateEnabled)
        return;
    m_editorHeight = GetEditorHeight();
    m_rowHeight = GetRowHeight();
    const int rows = int(m_rows.size());

    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (height() < m_rowHeight * rows) {
        m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
        m_scrollBar->show();
        UpdateScrollBar();
    } else {
        // When all rows fit there is nothing to scroll, so the view returns to the first row.
        m_topRow = 0;
        m_scrollBar->hide();
    }
    const QRect client = ClientRect();
    const int w = client.width();

    // The smaller of the two limits keeps the loop inside m_rows if m_topRow lies past the last
    // row.
    for (int i = 0; i < std::min(m_topRow, rows); ++i) {
        m_rows[size_t(i)]->relationshipList->hide();
        if (QWidget* field = m_rows[size_t(i)]->ValueField())
            field->hide();
    }
    const int labelWidth = GetLabelWidth();
    int y = 1;
    for (int i = m_topRow; i < rows; ++i) {
        ROW_INFO& info = *m_rows[size_t(i)];
        QWidget* field = info.ValueField();
        // Only rows that start below the edge are hidden; one that is partly in view is still
        // placed.
        if (y >= client.height()) {
            info.relationshipList->hide();
            if (field)
                field->hide();
            continue;
        }
        int x;
        int fieldWidth;
        if (m_showRelationshipColumn) {
            // With a width of 400 and labels of 120, half is 140: the list covers 121 to 259 and
            // the field 261 to 398, leaving a pixel between them.
            const int half = (w - labelWidth) / 2;
            info.relationshipList->setGeometry(labelWidth + 1, y, half - 1, m_editorHeight);
            info.relationshipList->show();
            x = labelWidth + 1 + half;
            fieldWidth = half - 2;
        } else {
            info.relationshipList->hide();
            x = labelWidth + 1;
            fieldWidth = w - labelWidth - 2;
        }
        if (field) {
            field->setGeometry(x, y, std::max(0, fieldWidth), m_editorHeight);
            field->show();
            if (m_showRelationshipColumn) {
                // The field was placed and shown first, so its position is already right when the
                // user picks another relationship and OnRelationshipChange shows it.
                const int index = info.relationshipList->currentIndex();
                if (index < 0 || info.relationshipList->itemData(index).toInt() == RelDontCare)
                    field->hide();
            }
        }
        y += m_rowHeight;
    }
    update();
}

void CTWSPropertyCtrl::UpdateScrollBar() {
    const int rows = int(m_rows.size());
    const int visible = VisibleRows();
    // Changing the range can move the bar's value and send valueChanged, so the flag has to be up
    // before setRange.
    m_scrolling = true;
    // The top row stops where the last page is full: ten rows with four visible give a range of 0
    // to 6.
    m_scrollBar->setRange(0, std::max(0, rows - visible));
    m_scrollBar->setPageStep(std::max(1, visible));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setValue(m_topRow);
    m_scrollBar->setEnabled(rows > visible);
    m_scrolling = false;
}

void CTWSPropertyCtrl::ScrollTo(int top) {
    const int rows = int(m_rows.size());
    const int visible = VisibleRows();
    top = std::clamp(top, 0, std::max(0, rows - 1));
    // The last page always shows the last rows in full.
    if (rows <= visible)
        top = 0;
    // With ten rows and four visible, a request for row 9 becomes 6, while 5 stays 5 because 5 + 4
    // does not pass the last index.
    if (top + visible > rows - 1)
        top = std::min(top, std::max(0, rows - visible));
    m_topRow = top;
    update();
    RecalcLayout();
    // Brings the bar in line after a move that did not come from it, such as the wheel, even when
    // RecalcLayout returned early during an update.
    UpdateScrollBar();
}

void CTWSPropertyCtrl::wheelEvent(QWheelEvent* event) {
    // A usual wheel notch reports 120, so one notch moves one row; turning toward the user is
    // negative and moves down the list.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && !m_scrollBar->isHidden())
        ScrollTo(m_topRow - steps);
    // Accepted even when nothing scrolls, so a scrolling parent does not move instead.
    event->accept();
}

void CTWSPropertyCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void CTWSPropertyCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect bounds = rect();
    p.fillRect(bounds, palette().color(QPalette::Button));
    const QRect& f = bounds;
    // Dark lines at the top and left and white ones at the bottom and right make the control look
    // sunken.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(f.topLeft(), f.topRight());
    p.drawLine(f.topLeft(), f.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.topRight(), f.bottomRight());

    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect client = ClientRect();
    const int labelWidth = GetLabelWidth();
    // The start at 1 and the step of m_rowHeight must match RecalcLayout, or the labels would no
    // longer line up with their fields.
    int y = 1;
    for (size_t i = size_t(m_topRow); i < m_rows.size() && y < client.height(); ++i) {
        // Right-aligned and cut at the column's left edge, so a long label keeps its end readable.
        const QRect cell(1, y, labelWidth - 1, m_editorHeight);
        p.save();
        p.setClipRect(cell);
        const int textWidth = p.fontMetrics().horizontalAdvance(m_rows[i]->label);
        // The rectangle is as wide as the text and ends at the cell's right edge. With a label
        // width of 120 the cell runs from 1 to 119, so a text of 150 starts at -30 and the clip
        // removes what lies left of 1.
        const QRect wide(cell.right() + 1 - std::max(textWidth, cell.width()), cell.top(),
                         std::max(textWidth, cell.width()), cell.height());
        p.drawText(wide, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_rows[i]->label);
        p.restore();
        y += m_rowHeight;
    }
}
