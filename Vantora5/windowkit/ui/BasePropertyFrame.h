#pragma once
// A floating tool window that hosts one property sheet. Closing it only hides it: the sheet keeps
// its state until the owner destroys the frame.
#include <QWidget>
#include <memory>

class CBasePropertyFrame : public QWidget {
    Q_OBJECT
public:
    explicit CBasePropertyFrame(QWidget* parent = nullptr);

    // Makes the sheet (CreatePropertySheet) and sizes the frame around it; false when no sheet
    // could be made (the frame is then not usable).
    bool Create();
    QWidget* GetSheet() const { return m_sheet; }

protected:
    // A new sheet; the base makes none.
    virtual std::unique_ptr<QWidget> CreatePropertySheet() { return nullptr; }
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_sheet = nullptr; // owned as a child widget
};
