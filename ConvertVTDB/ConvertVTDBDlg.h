#pragma once
// The conversion program's one window: the two paths, the current step with its progress, the
// message area, and Cancel (Close when the run is over).
#include "Conversion.h"

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class CConvertVTDBDlg : public QDialog, public CConversionUI {
    Q_OBJECT
public:
    // arguments: the command line's arguments after the program name, as the bytes the system gave
    // (a file name need not be UTF-8).
    CConvertVTDBDlg(std::vector<std::string> arguments, std::unique_ptr<IOldHerdSource> source,
                    QWidget* parent = nullptr);
    ~CConvertVTDBDlg() override;

    bool IsSuccess() const { return m_success; }
    // An unattended run (its messages going to a log) ends the dialog by itself when it is over,
    // after writing the message area to the log when it holds errors or warnings.
    void SetUnattended(bool unattended) { m_unattended = unattended; }
    CConversion* GetConversion() const { return m_conversion.get(); }

    void ShowActivity(const std::string& text) override;
    void ShowProgress(int percent) override;
    void ShowMessages(const std::string& text) override;
    void ShowFailure(const std::string& text) override;
    void ShowNotice(const std::string& text) override;
    void Pump() override;

public slots:
    void RunConversion();

protected:
    void reject() override;

private:
    QLabel* Label(int id, const QString& text);
    void Convert();

    std::vector<std::string> m_arguments;
    std::unique_ptr<IOldHerdSource> m_source;
    std::unique_ptr<CConversion> m_conversion;
    bool m_success = false;
    bool m_running = false;
    bool m_unattended = false;
    QLabel* m_headline;
    QLabel* m_sourceLine;
    QLabel* m_middle;
    QLabel* m_destinationLine;
    QLabel* m_activity;
    QProgressBar* m_progress;
    QPlainTextEdit* m_messages;
    QPushButton* m_button;
};
