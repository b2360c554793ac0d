#pragma once
// The About box: the program's version line (bold), an information line (italic) and the build
// date; the three are shown as they are, only the caption and the OK button are translated.
#include "windowkit/ui/BaseDialog.h"

#include <string>

class CVTStatic;
class QLabel;

class CAboutDlg : public CBaseDialog {
    Q_OBJECT
public:
    enum { IDD = 100 };
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Vantora Version 5.007C" in the interface language.
    static std::string VersionLine();

    std::string m_buildDate;
    std::string m_versionLine;
    std::string m_informationLine;

protected:
    bool OnInitDialog() override;

private:
    CVTStatic* m_version;
    CVTStatic* m_information;
    QLabel* m_date;
};
