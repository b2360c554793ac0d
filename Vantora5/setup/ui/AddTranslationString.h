#pragma once
// The translator's dialog of the interactive translation-collecting mode: the English key that has
// no translation yet, and the texts the translator types for it. A tool for translators, so its own
// texts stay in English.
#include "database/TranslationMap.h"

#include <QDialog>
#include <string>

class QLineEdit;
class QPlainTextEdit;

class CAddTranslationString : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 252 };
    explicit CAddTranslationString(QWidget* parent = nullptr);

    // Set the key before DoModal; after OK the other members hold what the translator left.
    std::string m_strKey;
    std::string m_strEnglish;
    std::string m_strSpanish;
    std::string m_strPortuguese;
    std::string m_strTurkish;

    int DoModal();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_key;
    QPlainTextEdit* m_english;
    QPlainTextEdit* m_spanish;
    QPlainTextEdit* m_portuguese;
    QPlainTextEdit* m_turkish;
    bool m_initialized = false;
};

// What the translation map asks the translator through: the dialog above.
class CAddTranslationPrompt : public IAddTranslationPrompt {
public:
    bool Ask(const std::string& key, TranslationAnswers& answers) override;
};
