// The base dialog, page, property frame and view: the translation pass, help and the frame title.
#include "database/TranslationMap.h"
#include "platform/core/Profile.h"
#include "support/DatabaseFiles.h"
#include "support/MessageRecorder.h"
#include "windowkit/ui/BaseDialog.h"
#include "windowkit/ui/BasePropertyFrame.h"
#include "windowkit/ui/BasePropertyPage.h"
#include "windowkit/ui/BaseView.h"
#include "windowkit/ui/ChildFrame.h"
#include "windowkit/ui/CommandIDs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Rows 4 and 7 have a Spanish text although the tests expect 'Active' and 'Version 5.007' to stay:
// without a translation to be had, an unchanged text would not prove the exclusion. Rows 11 to 13
// leave the English column empty and are still expected to be found, so LookupText is enough to
// find a row.
const char* kSpanishSql = R"sql(
CREATE TABLE [Lookup] ([LookupID] int NOT NULL, [LookupText] varchar(255) NOT NULL, [English] varchar(255),
    [Spanish] varchar(255), [Turkish] varchar(255), [Portuguese] varchar(255), [Flags] int DEFAULT 0);
INSERT INTO Lookup VALUES (1, 'Breeds', 'Breeds', 'Razas', '', '', 0);
INSERT INTO Lookup VALUES (2, 'Name:', 'Name:', 'Nombre:', '', '', 0);
INSERT INTO Lookup VALUES (3, 'Cancel', 'Cancel', 'Cancelar', '', '', 0);
INSERT INTO Lookup VALUES (4, 'Active', 'Active', 'Activo', '', '', 0);
INSERT INTO Lookup VALUES (5, 'Breed', 'Breed', 'Raza', '', '', 0);
INSERT INTO Lookup VALUES (6, 'Dairy', 'Dairy', 'Lechera', '', '', 0);
INSERT INTO Lookup VALUES (7, 'Version 5.007', 'Version 5.007', 'Versión 5.007', '', '', 0);
INSERT INTO Lookup VALUES (8, 'Holstein', 'Holstein', 'Holandesa', '', '', 0);
INSERT INTO Lookup VALUES (9, 'General', 'General', 'Generales', '', '', 0);
INSERT INTO Lookup VALUES (10, 'Herd Explorer', 'Herd Explorer', 'Explorador', '', '', 0);
INSERT INTO Lookup VALUES (11, 'No help topic was found for this window.', '', 'No hay ayuda.', '', '', 0);
INSERT INTO Lookup VALUES (12, 'Help for ', '', 'Ayuda para ', '', '', 0);
INSERT INTO Lookup VALUES (13, 'Add Event', '', 'Agregar evento', '', '', 0);
)sql";

// The object name carries the control's id, which is how ExcludeFromTranslation picks a control
// out. The parent owns the widget, so the pointer returned is valid just as long as the parent
// lives.
template <class W> W* Add(QWidget* parent, QLayout* layout, const QString& id, const QString& text) {
    auto* w = new W(text, parent);
    w->setObjectName(id);
    layout->addWidget(w);
    return w;
}

// A dialog laid out as the program lays them out: labels, buttons and a group box with controls
// inside, one label filled by the dialog's own initialisation.
class BreedsDlg : public CBaseDialog {
public:
    BreedsDlg() : CBaseDialog(146) {
        setWindowTitle("Breeds");
        auto* layout = new QVBoxLayout(this);
        name = Add<QLabel>(this, layout, "1000", "Name:");
        version = Add<QLabel>(this, layout, "1001", "Version 5.007");
        picture = new QLabel(this);
        picture->setObjectName("1002");
        picture->setPixmap(QPixmap(8, 8));
        layout->addWidget(picture);
        // The edit field holds a text the table can translate, so it shows whether the pass leaves
        // a user's input alone.
        edit = new QLineEdit("Breeds", this);
        layout->addWidget(edit);
        group = new QGroupBox("Breed", this);
        group->setObjectName("1003");
        auto* inner = new QVBoxLayout(group);
        dairy = Add<QRadioButton>(group, inner, "1004", "Dairy");
        active = Add<QCheckBox>(group, inner, "1005", "Active");
        layout->addWidget(group);
        cancel = Add<QPushButton>(this, layout, "2", "Cancel");
        auto* tabs = new QTabWidget(this);
        auto* plainPage = new QWidget;
        auto* pageLayout = new QVBoxLayout(plainPage);
        tabbed = Add<QLabel>(plainPage, pageLayout, "1007", "Name:");
        tabs->addTab(plainPage, "General");
        ownPage = new CBasePropertyPage(0, "General");
        auto* ownLayout = new QVBoxLayout(ownPage);
        ownPageLabel = Add<QLabel>(ownPage, ownLayout, "1008", "Name:");
        tabs->addTab(ownPage, ownPage->GetTitle());
        layout->addWidget(tabs);
        auto* box = new QDialogButtonBox(this);
        boxed = box->addButton("Cancel", QDialogButtonBox::RejectRole);
        layout->addWidget(box);
        filled = Add<QLabel>(this, layout, "1006", QString());
        // Both overloads are used, the number for a label and the string for a check box inside
        // the group, so the exclusion must also hold for nested controls.
        ExcludeFromTranslation(1001);
        ExcludeFromTranslation("1005");
    }
    // The base call comes last because it runs the translation; a text set after it would stay
    // English.
    bool OnInitDialog() override {
        filled->setText("Holstein"); // the value the dialog puts in before the base pass
        return CBaseDialog::OnInitDialog();
    }
    QLabel *name, *version, *picture, *filled, *tabbed, *ownPageLabel;
    CBasePropertyPage* ownPage;
    QPushButton* boxed;
    QLineEdit* edit;
    QGroupBox* group;
    QRadioButton* dairy;
    QCheckBox* active;
    QPushButton* cancel;
};

class TestView : public CBaseView {
public:
    // Both labels start with the same text, so the exclusion of 1450 alone explains a difference
    // between them. An empty topic stands for a window without help.
    explicit TestView(std::string topic = {}) : CBaseView(173) {
        m_helpTopic = std::move(topic);
        m_helpTitle = "Herd Explorer";
        auto* layout = new QVBoxLayout(this);
        label = Add<QLabel>(this, layout, "1002", "Breeds");
        kept = Add<QLabel>(this, layout, "1450", "Breeds");
        ExcludeFromTranslation(1450);
    }
    QLabel *label, *kept;
};

class TestFrame : public CBasePropertyFrame {
public:
    bool fail = false;

protected:
    // The caller receives ownership of the sheet. A null result makes Create() return false and
    // leaves GetSheet() null.
    std::unique_ptr<QWidget> CreatePropertySheet() override {
        if (fail)
            return nullptr;
        auto sheet = std::make_unique<QTabWidget>();
        sheet->addTab(new QLineEdit, "General");
        return sheet;
    }
};

} // namespace

class BaseWindowsTest : public QObject {
    Q_OBJECT
    vttest::TempFolder folder;
    // Declared after the folder, so it is destroyed first, while the folder that holds its
    // database file still exists.
    CTranslationMap map;

private slots:
    // Runs once before the tests. The profile is moved into the temporary folder because
    // childFrameKeepsAFixedTitle makes the frame store its maximised state, which would otherwise
    // land outside the test's own files.
    void initTestCase() {
        const std::string path = folder.Path("t.langdb");
        vttest::MakeDatabaseFile(path, kSpanishSql);
        QVERIFY(map.Open(path, nullptr));
        SetTranslationMap(&map);
        SetInterfaceLanguage(kSpanish);
        platform::Profile::SetFolderForTesting(folder.Path("profile"));
    }
    void cleanupTestCase() {
        // The map was registered by address, so it is unregistered before this object, which holds
        // it, is destroyed.
        SetTranslationMap(nullptr);
        SetInterfaceLanguage(kEnglish);
    }

    void dialogIsTranslatedExceptItsExcludedControls() {
        BreedsDlg dlg;
        QVERIFY(!dlg.IsInitialized());
        dlg.show();
        QVERIFY(dlg.IsInitialized());
        QCOMPARE(dlg.windowTitle(), QString("Razas"));
        QCOMPARE(dlg.name->text(), QString("Nombre:"));
        QCOMPARE(dlg.cancel->text(), QString("Cancelar"));
        QCOMPARE(dlg.group->title(), QString("Raza"));
        QCOMPARE(dlg.dairy->text(), QString("Lechera"));
        QCOMPARE(dlg.filled->text(), QString("Holandesa"));
        QCOMPARE(dlg.tabbed->text(), QString("Nombre:"));
        QCOMPARE(dlg.boxed->text(), QString("Cancelar"));
        // A page translates itself when it is first shown, not as part of its dialog.
        QCOMPARE(dlg.ownPageLabel->text(), QString("Name:"));
        // The page sits on the second tab and so was not shown with the dialog;
        // EnsureInitialized() does the work of its first show.
        dlg.ownPage->EnsureInitialized();
        QCOMPARE(dlg.ownPageLabel->text(), QString("Nombre:"));
        // Excluded by id, an edit field and a picture are left as they were.
        QCOMPARE(dlg.version->text(), QString("Version 5.007"));
        QCOMPARE(dlg.active->text(), QString("Active"));
        QCOMPARE(dlg.edit->text(), QString("Breeds"));
        QVERIFY(dlg.picture->text().isEmpty());
        // Showing it again does not translate twice.
        dlg.hide();
        // The source text is put back by hand: a second pass would turn it into 'Holandesa', so
        // 'Holstein' after show() proves that the pass ran once.
        dlg.filled->setText("Holstein");
        dlg.show();
        QCOMPARE(dlg.filled->text(), QString("Holstein"));
    }

    void pageTitleIsTranslatedAtConstruction() {
        CBasePropertyPage page(0, "General");
        QCOMPARE(page.GetTitle(), QString("Generales"));
        auto* layout = new QVBoxLayout(&page);
        QLabel* label = Add<QLabel>(&page, layout, "1000", "Name:");
        // The id is excluded before a control with that id exists, so the exclusion has to be
        // remembered and applied when the page is shown.
        page.ExcludeFromTranslation(1001);
        QLabel* excluded = Add<QLabel>(&page, layout, "1001", "Name:");
        page.show();
        QCOMPARE(label->text(), QString("Nombre:"));
        QCOMPARE(excluded->text(), QString("Name:"));
        CBasePropertyPage untitled;
        QVERIFY(untitled.GetTitle().isEmpty());
    }

    void propertyFrameHidesOnCloseAndKeepsItsSheet() {
        TestFrame frame;
        QVERIFY(frame.Create());
        auto* sheet = qobject_cast<QTabWidget*>(frame.GetSheet());
        QVERIFY(sheet);
        auto* edit = qobject_cast<QLineEdit*>(sheet->widget(0));
        edit->setText("kept");
        frame.show();
        // close() returns false because the frame refuses the close event and hides instead. The
        // sheet and the text typed into it therefore survive until the next show.
        QVERIFY(!frame.close());
        QVERIFY(frame.isHidden());
        frame.show();
        QCOMPARE(frame.GetSheet(), static_cast<QWidget*>(sheet));
        QCOMPARE(edit->text(), QString("kept"));

        TestFrame failing;
        failing.fail = true;
        QVERIFY(!failing.Create());
        QVERIFY(!failing.GetSheet());
    }

    void viewIsTranslatedInItsInitialUpdate() {
        TestView view;
        // Called by hand, as no document template opens this view. The translation happens here,
        // without the view being shown.
        view.OnInitialUpdate();
        QCOMPARE(view.label->text(), QString("Razas"));
        QCOMPARE(view.kept->text(), QString("Breeds"));
        QCOMPARE(view.GetObjectID(), -1);
        QVERIFY(view.CanCloseView());
    }

    void helpOnCurrentWindow() {
        vttest::MessageRecorder messages;
        TestView none;
        // The command counts as handled even without a topic; the user gets a message instead,
        // itself translated by row 11.
        QVERIFY(none.ExecuteCommand(ID_HELP_ON_CURRENT_WINDOW));
        QCOMPARE(messages.Texts(), std::vector<std::string>{"No hay ayuda."});

        std::string page, title;
        // The handler belongs to the class, not to one view, and writes into local variables by
        // reference, so it must be taken out again before they go: the empty handler set further
        // down does that.
        CBaseView::SetHelpPageHandler([&](const std::string& p, const std::string& t) {
            page = p;
            title = t;
        });
        TestView explorer("HerdExplorer");
        explorer.OnHelpOnCurrentWindow();
        QCOMPARE(page, std::string("HerdExplorer.htm"));
        // Just the prefix is translated, by row 12 with its trailing blank. The title stays as the
        // view gave it, though row 10 has a Spanish text for it.
        QCOMPARE(title, std::string("Ayuda para Herd Explorer"));
        QCOMPARE(messages.messages.size(), size_t(1));

        // Until the help window exists the command says so rather than doing nothing.
        CBaseView::SetHelpPageHandler({});
        explorer.OnHelpOnCurrentWindow();
        // The table has no row for this sentence, so it comes out in English.
        QCOMPARE(messages.Texts().back(), std::string("This function is not available in this version."));
    }

    void childFrameKeepsAFixedTitle() {
        QMdiArea area;
        area.show();
        platform::Document doc;
        doc.SetTitle("herd.hrdx");
        platform::DocTemplate tmpl(
            "explorer", [](platform::Document&) { return std::make_unique<TestView>(); },
            [] { return std::make_unique<CChildFrame>(); });
        auto* first = static_cast<TestView*>(tmpl.OpenView(doc, area));
        auto* frame = qobject_cast<CChildFrame*>(first->GetParentFrame());
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle(), QString("herd.hrdx"));
        auto* second = static_cast<TestView*>(tmpl.OpenView(doc, area));
        // A document with one window shows its bare title. The second window gets ':2', and the
        // first is renamed to ':1' at the same time.
        QCOMPARE(static_cast<CChildFrame*>(second->GetParentFrame())->windowTitle(), QString("herd.hrdx:2"));
        QCOMPARE(frame->windowTitle(), QString("herd.hrdx:1"));

        frame->SetFrameTitle("Herd Explorer - herd.hrdx");
        doc.SetTitle("other.hrdx");
        QCOMPARE(frame->windowTitle(), QString("Herd Explorer - herd.hrdx"));
        // The empty string drops the fixed title but does not redraw the caption. The old text
        // stays until OnUpdateFrameTitle() builds 'other.hrdx:1' from the document's present name
        // and the window number.
        frame->SetFrameTitle("");
        QCOMPARE(frame->windowTitle(), QString("Herd Explorer - herd.hrdx"));
        frame->OnUpdateFrameTitle();
        QCOMPARE(frame->windowTitle(), QString("other.hrdx:1"));

        frame->showMaximized();
        // The default of -1 tells a value that was never written from a stored 0.
        QCOMPARE(platform::Profile::GetInt("Startup", "MaximizeMDIChildren", -1), 1);
        frame->showNormal();
        QCOMPARE(platform::Profile::GetInt("Startup", "MaximizeMDIChildren", -1), 0);
    }

    void toolTipIsTheTranslatedSecondPart() {
        // A prompt holds the status bar text and the tool tip, split at the line break. The second
        // part is looked up, here in row 13; with no line break the tip is empty.
        QCOMPARE(CChildFrame::ToolTipText("Add a new event\nAdd Event"), std::string("Agregar evento"));
        QCOMPARE(CChildFrame::ToolTipText("No tip here"), std::string());
        // Tips are cut to 79 characters: the 100 given here lose 21.
        QCOMPARE(CChildFrame::ToolTipText("p\n" + std::string(100, 'x')), std::string(79, 'x'));
        QAction action("&Add Event...");
        CChildFrame::ApplyPrompt(&action, "Add a new event\nAdd Event");
        QCOMPARE(action.statusTip(), QString("Add a new event"));
        QCOMPARE(action.toolTip(), QString("Agregar evento"));
    }
};

QTEST_MAIN(BaseWindowsTest)
#include "BaseWindowsTest.moc"
