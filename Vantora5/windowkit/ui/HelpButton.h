#pragma once
// The small yellow question mark of nearly every dialog: it knows one help topic and opens a help
// window beside its dialog with the topic's page, in Spanish when the interface is Spanish and in
// English otherwise.
#include <QPointer>
#include <QPushButton>

#include "windowkit/ui/HelpDlg.h"
#include <string>



// The folder of the help pages, ending in "/": the installed pages, unless the machine's settings
// and then the user's name another folder.
std::string GetHelpFolder();
// The page of a topic: the language's folder, or the English one when the page is missing there;
// empty when neither has it.
std::string FindHelpPage(const std::string& topic, int language);

class CHelpButton : public QPushButton {
    Q_OBJECT
public:
    explicit CHelpButton(QWidget* parent = nullptr);
    ~CHelpButton() override;

    void SetHelpTopic(const std::string& topic) { m_topic = topic; }
    const std::string& GetHelpTopic() const { return m_topic; }
    CHelpDlg* GetHelpWindow() const { return m_window; }

    // Where the help window goes beside a dialog `dialog` inside the work area `area`.
    static QRect PlaceBeside(const QRect& dialog, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();

    std::string m_topic;
    QPointer<CHelpDlg> m_window;
};
