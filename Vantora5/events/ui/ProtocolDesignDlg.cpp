/*
 * Shows a protocol design as a name and a grid of steps, and writes the edited version back into
 * the protocol object on OK. OnInitDialog fills the grid from ProtocolDesignRows; the buttons then
 * change grid rows and nothing else, so Cancel leaves the protocol untouched. accept turns the
 * grid back into rows and gives them to ApplyProtocolDesign, which takes or refuses the design as
 * a whole. The grid can fail to be created, so the methods that fill, edit or read it test
 * IsCreated first.
 */
#include "events/ui/ProtocolDesignDlg.h"

#include "database/Messages.h"
#include "document/VantoraDoc.h"
#include "events/ProtocolDesign.h"
#include "events/ProtocolType.h"
#include "windowkit/ui/HelpButton.h"
#include "windowkit/ui/TWSGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

CProtocolDesignDlg::CProtocolDesignDlg(CVantoraDoc* document, CProtocolType* protocol, QWidget* parent)
    : CBaseDialog(IDD, parent), m_document(document), m_protocol(protocol), m_grid(new CTWSGrid(this)) {
    setWindowTitle("Protocol Design");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* about =
        new QLabel("A protocol is a prescribed sequence of events that is expected to be followed for an "
                   "animal.  Enter the event types for each expected event and the number of days from "
                   "the preceding event that it is expected to occur.",
                   this);
    about->setWordWrap(true);
    layout->addWidget(about);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("Protocol Name:", this));
    m_name = new QLineEdit(this);
    m_name->setObjectName("1984");
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);
    layout->addWidget(new QLabel("Event Sequence:", this));
    auto* gridRow = new QHBoxLayout;
    QString error;
    // On failure the reason takes the grid's place in the layout, and the dialog still opens.
    if (m_grid->Create(this, 1877, QRect(), &error)) {
        m_grid->GetControl()->setMinimumSize(420, 240);
        gridRow->addWidget(m_grid->GetControl(), 1);
    } else {
        gridRow->addWidget(new QLabel(error, this), 1);
    }
    auto* rowButtons = new QVBoxLayout;
    for (auto [id, text, slot] : {std::tuple{"1172", "Add", &CProtocolDesignDlg::OnAdd},
                                  {"1347", "Insert", &CProtocolDesignDlg::OnInsert},
                                  {"1505", "Remove", &CProtocolDesignDlg::OnRemove}}) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(id);
        // Push buttons in a QDialog are auto-default unless told otherwise. Without this, Enter in
        // the name field could add or remove a step instead of pressing OK.
        button->setAutoDefault(false);
        rowButtons->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    }
    rowButtons->addStretch();
    gridRow->addLayout(rowButtons);
    layout->addLayout(gridRow, 1);
    layout->addLayout(MakeButtonRow(m_help, "3"));
}

bool CProtocolDesignDlg::OnInitDialog() {
    m_help->SetHelpTopic("ProtocolDesignDlg");
    CBaseDialog::OnInitDialog();
    m_name->setText(Q(m_protocol->GetName()));
    // The name is shown even without a grid, but there are no rows to fill.
    if (!m_grid->IsCreated())
        return true;
    m_grid->InsertColumn(0, Q(Translate("Event Type")), 2052, 50);
    // The days keep a text that is no whole number, so OK refuses it rather than take it for none.
    m_grid->InsertColumn(1, Q(Translate("Due")), tws::kColWholeNumber | tws::kColKeepTypedText, 20);
    m_grid->InsertColumn(2, QString(), 262, 30);
    QStringList names;
    for (const std::string& name : ProtocolEventTypeNames(m_document->GetObjectList()))
        names << Q(name);
    // The grid takes the choices of a column as one string with tabs between them.
    m_grid->SetChoices(0, names.join('\t'));
    const std::vector<CProtocolDesignRow> rows = ProtocolDesignRows(*m_protocol, m_document->GetObjectList());
    const QString initial = Q(Translate("(initial event)"));
    const QString later = Q(Translate("days later"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = m_grid->InsertRow(static_cast<int>(i));
        m_grid->SetValue(row, 0, Q(rows[i].EventTypeName));
        m_grid->SetValue(row, 1, *rows[i].Due);
        // The first row starts the sequence, so its caption differs from the others, whose days
        // count from the row above.
        m_grid->SetValue(row, 2, i == 0 ? initial : later);
    }
    return true;
}

// Anywhere but at the top, the other rows keep their captions. A new top row gets 0 days, and the
// captions below it are written again because the former first row has moved down: with two rows
// before, rows 1 and 2 both become "days later".
void CProtocolDesignDlg::InsertStepRow(int row) {
    m_grid->InsertRow(row);
    if (row > 0) {
        m_grid->SetValue(row, 2, Q(Translate("days later")));
    } else {
        m_grid->SetValue(0, 2, Q(Translate("(initial event)")));
        m_grid->SetValue(0, 1, 0);
        for (int later = 1; later < m_grid->GetNumRows(); ++later)
            m_grid->SetValue(later, 2, Q(Translate("days later")));
    }
    // Makes the new row current, so that a following Insert or Remove works on it.
    m_grid->SetCurSel(row);
}

// The row count is the index just past the end. In an empty grid that is 0, so the first row added
// becomes the initial event.
void CProtocolDesignDlg::OnAdd() {
    if (m_grid->IsCreated())
        InsertStepRow(m_grid->GetNumRows());
}

// Needs a current row and puts the new one above it. In an empty grid it does nothing; Add starts
// the sequence.
void CProtocolDesignDlg::OnInsert() {
    if (!m_grid->IsCreated())
        return;
    const int current = m_grid->GetCurSel();
    if (current >= 0 && current < m_grid->GetNumRows())
        InsertStepRow(current);
}

void CProtocolDesignDlg::OnRemove() {
    if (!m_grid->IsCreated())
        return;
    const int current = m_grid->GetCurSel();
    if (current < 0 || current >= m_grid->GetNumRows())
        return;
    m_grid->DeleteRow(current);
    const int rows = m_grid->GetNumRows();
    // Keeps the selection at the same place, which now holds the following row. After removing the
    // last of three rows, current is 2 and rows is 2, so row 1 is selected. An emptied grid gets
    // no selection.
    if (rows > 0)
        m_grid->SetCurSel(current < rows ? current : rows - 1);
}

void CProtocolDesignDlg::ShowRow(int row) {
    m_grid->SetCurSel(row);
    m_grid->EnsureVisible(row);
}

void CProtocolDesignDlg::accept() {
    // Without a grid there are no steps to read, and going on would apply an empty sequence. OK
    // therefore does nothing and the dialog stays open.
    if (!m_grid->IsCreated())
        return;
    std::vector<CProtocolDesignRow> rows;
    for (int row = 0; row < m_grid->GetNumRows(); ++row) {
        // The grid keeps typed text here when it is no whole number. The loop stops at the first
        // such row, before the protocol has been touched.
        if (!m_grid->GetTypedText(row, 1).isEmpty()) {
            ShowRow(row);
            m_grid->SetActiveCell(row, 1);
            TranslatedMessageBox("Please enter a number.", platform::MsgButtons::Ok,
                                 platform::MsgIcon::Warning);
            return;
        }
        CProtocolDesignRow entry;
        entry.EventTypeName = m_grid->GetValue(row, 0).toString().toStdString();
        const QVariant due = m_grid->GetValue(row, 1);
        bool ok = false;
        const int days = due.toInt(&ok);
        // Due stays unset for a blank cell, so "no number given" reaches ApplyProtocolDesign as
        // something other than 0 days.
        if (due.isValid() && !due.toString().isEmpty() && ok)
            entry.Due = days;
        rows.push_back(std::move(entry));
    }
    const CProtocolDesignCheck check =
        ApplyProtocolDesign(*m_protocol, m_document->GetObjectList(), m_name->text().toStdString(), rows);
    // The reply says where the problem is, and the user is taken to the name or the row. Returning
    // without the base call keeps the dialog open with the edits in it.
    if (!check.Accepted()) {
        TranslatedMessageBox(check.Message);
        if (check.Where == CProtocolDesignCheck::Name)
            m_name->setFocus();
        else if (check.Where == CProtocolDesignCheck::Row)
            ShowRow(check.RowIndex);
        return;
    }
    CBaseDialog::accept();
}
