#pragma once
// The details window of one animal: a sheet of pages that show and edit the animal's Animal row,
// stepping through a list of animals (first, back, next, last). Pending edits are saved before the
// window moves to another animal, closes or reloads; a refused save keeps the user's edits.
#include "animaldetails/AnimalDetailsRecord.h"
#include "platform/core/TempFiles.h"
#include "windowkit/ui/BasePropertyPage.h"
#include "windowkit/ui/BaseView.h"

#include <vector>

class CVantoraDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class CAnimalDetailsView;

// What every page of the sheet shares: the view it belongs to and its own load and save.
class CAnimalDetailsBasePage : public CBasePropertyPage {
    Q_OBJECT
public:
    CAnimalDetailsBasePage(int templateId, const std::string& caption, CAnimalDetailsView& view);
    // Shows the record's values (false) or takes and checks them (true); a page never shown keeps
    // the record as it is and answers true.
    bool UpdatePage(bool saveAndValidate);
    // Opens that animal's details in a new details window, also when one shows it already.
    void OpenAnimalInNewWindow(int animalID);
    // The values a shown page gives back (a page never shown leaves the record as it is).
    void ReadShown(AnimalDetailsRecord& record) const {
        if (IsInitialized())
            Read(record);
    }

protected:
    bool OnInitDialog() override;
    virtual void Load() = 0;
    // Checks the page's values and takes them into the record; false (with its message) refuses.
    virtual bool Save() {
        Read(Record());
        return true;
    }
    // The values the page shows, as it takes them, without checks or questions.
    virtual void Read(AnimalDetailsRecord& record) const { (void)record; }
    void SetModified();
    AnimalDetailsRecord& Record();
    CAnimalDetailsView& m_view;
};

class CAnimalDetailsGeneralPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    explicit CAnimalDetailsGeneralPage(CAnimalDetailsView& view);
    void SetStatusTexts(const std::vector<std::string>& texts);
    // Shows the animal's group; "Change..." only for an animal still in the herd.
    void ShowGroup();

protected:
    void Load() override;
    bool Save() override;
    void Read(AnimalDetailsRecord& record) const override;

private:
    bool Fail(QWidget* control, const char* message);
    QLineEdit* Edit(int id, int limit);

    QLineEdit* m_barnName;
    QLineEdit* m_registeredName;
    QLineEdit* m_visibleTag;
    QLineEdit* m_registrationID;
    QLineEdit* m_otherID;
    QLineEdit* m_monitorTag;
    QLineEdit* m_notes;
    QLineEdit* m_rfid;
    QLineEdit* m_computerNumber;
    QLineEdit* m_parlorNumber;
    QRadioButton* m_male;
    QRadioButton* m_female;
    QComboBox* m_breed;
    QCheckBox* m_doNotBreed;
    QLabel* m_group;
    QPushButton* m_changeGroup;
    std::vector<QLabel*> m_status;
    bool m_barnNameEdited = false;
    bool m_loading = false;
    std::string m_loadedBarnName;
};

class CVTDateCtrl;
class QSpinBox;

class CAnimalDetailsBirthPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    explicit CAnimalDetailsBirthPage(CAnimalDetailsView& view);

protected:
    void Load() override;
    void Read(AnimalDetailsRecord& record) const override;

private:
    struct Parent {
        QRadioButton* inHerd;
        QRadioButton* other;
        QComboBox* list;
        QLineEdit* otherID;
        QLabel* missing;
        QPushButton* details;
    };
    Parent MakeParent(const char* title, int radio, int list, int otherEdit, int missing,
                      const char* missingText, int details, class QVBoxLayout* into);
    void OnParentDetails(const Parent& parent);
    void ShowParent(Parent& parent, int id, const std::string& otherID);
    void UpdateParentControls();
    CVTDateCtrl* m_birthday;
    CVTDateCtrl* m_weaning;
    CVTDateCtrl* m_neutering;
    QComboBox* m_purpose;
    Parent m_sire{};
    Parent m_dam{};
};

class CAnimalDetailsDescPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    explicit CAnimalDetailsDescPage(CAnimalDetailsView& view);
    ~CAnimalDetailsDescPage() override;

    // Writes this animal's picture page and shows it; without force an animal whose page is shown
    // already keeps it.
    void ShowPicture(bool force);
    const std::string& GetPictureFile() const { return m_pictureFile; }
    // The page last written (empty when none).
    std::string GetPageFile() const { return m_pageFile.Path(); }
    class QWebEngineView* GetBrowser() const { return m_browser; }

protected:
    bool OnInitDialog() override;
    void Load() override;
    void Read(AnimalDetailsRecord& record) const override;

private:
    void OnBrowse();
    void OnNone();

    QLineEdit* m_color;
    QLineEdit* m_leftTatoo;
    QLineEdit* m_rightTatoo;
    class QPlainTextEdit* m_markings;
    QComboBox* m_scaling;
    QPushButton* m_none;
    class QWebEngineView* m_browser = nullptr;
    std::string m_pictureFile;
    platform::TemporaryFile m_pageFile;
    int m_pageAnimal = -1;
    bool m_initialising = false;
};

class CAnimalDetailsInOutPage : public CAnimalDetailsBasePage {
    Q_OBJECT
public:
    explicit CAnimalDetailsInOutPage(CAnimalDetailsView& view);

protected:
    void Load() override;
    bool Save() override;
    void Read(AnimalDetailsRecord& record) const override;

private:
    void FillReasonLists();
    void UpdateControlStates();
    CVTDateCtrl* m_entered;
    CVTDateCtrl* m_left;
    QComboBox* m_how;
    QComboBox* m_why;
    QLineEdit* m_exitNotes;
    QLineEdit* m_previous;
    QLabel* m_previousLabel;
    QLabel* m_note;
    QComboBox* m_customer;
    QComboBox* m_profile;
};

class CAnimalDetailsView : public CBaseView {
    Q_OBJECT
public:
    explicit CAnimalDetailsView(QWidget* parent = nullptr);
    ~CAnimalDetailsView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::View* sender, long hint) override;
    int GetObjectID() const override { return m_currentAnimal; }
    bool CanCloseView() override { return SaveChanges(true); }
    bool HasUnsavedWork() const override { return m_modified && m_loadedAnimal != -1; }

    void SetAnimalList(const std::vector<int>& animalIDs) { m_navigation = animalIDs; }
    bool ShowAnimal(int animalID);
    // Writes the pages' values; true when the caller may go on (leave the animal, close, print).
    bool SaveChanges(bool updateOtherViews);

    // The animal's details as a printed page in a page window.
    void OnPrint();
    void OnFirst();
    void OnBack();
    void OnNext();
    void OnLast();
    bool CanGoBack() const;
    bool CanGoNext() const;

    QTabWidget* GetSheet() const { return m_sheet; }
    class QToolBar* GetToolBar() const { return m_toolbar; }
    CAnimalDetailsGeneralPage* GetGeneralPage() const { return m_general; }
    bool IsModified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    AnimalDetailsRecord& Record() { return m_record; }
    // The values as the pages showed them, taken back from the pages before any edit.
    AnimalDetailsRecord& Shown() { return m_shownRecord; }
    CVantoraDoc* GetHerd() const;

private:
    void GoTo(int index);
    void Reload();
    // The animal's row is no longer in the file: the user is told once, its edits are dropped, it
    // leaves the step list, and the window goes back to the animal it showed or closes.
    void AnimalGone(int animalID);
    // Drops the animals the herd no longer holds from the step list.
    void ForgetDeletedAnimals();
    // The animal's place in the step list, or -1 when it is not in it.
    int NavigationIndexOf(int animalID) const;
    void MakeToolBar();
    void RefreshToolBar();
    std::vector<CAnimalDetailsBasePage*> Pages() const;

    QTabWidget* m_sheet = nullptr;
    class QToolBar* m_toolbar = nullptr;
    CAnimalDetailsGeneralPage* m_general = nullptr;
    AnimalDetailsRecord m_record;
    AnimalDetailsRecord m_loadedRecord; // the row as read: what a save compares the file with
    AnimalDetailsRecord m_shownRecord;  // the pages' own form of it: a save writes only what differs
    bool m_modified = false;
    bool m_closing = false;         // the window is being closed: no update reaches it any more
    std::vector<int> m_goneAnimals; // animals the user was told are gone
    bool m_pageSelected = false;
    int m_currentAnimal = -1;
    int m_loadedAnimal = -1;
    std::string m_loadedBarnName;
    std::vector<int> m_navigation;
    int m_navigationIndex = -1;
};
