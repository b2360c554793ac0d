/*
 * Translates the controls' few words by looking up their English text in two tables. ControlText
 * reads the first directly; Qt's edit menus reach the second through a translator that
 * InstallEditMenuTexts adds to the application. Both pass through platform::InDefaultLanguage at
 * the moment a word is needed, so no translated text is stored here.
 */
#include "TWSGrid/ControlTexts.h"

#include "platform/core/LanguageTexts.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QVariant>
#include <cstring>

namespace tws {

namespace {
using platform::LanguageTexts;

// Each row holds English, Spanish, Turkish and Portuguese, in that order. The English entry is the
// key, so a change to it must be made at the callers too; a %1 has to stay in all four.
constexpr LanguageTexts kTexts[] = {
    {"Cut", "Cortar", "Kes", "Recortar"},
    {"Copy", "Copiar", "Kopyala", "Copiar"},
    {"Paste", "Pegar", "Yapıştır", "Colar"},
    {"Select All", "Seleccionar todo", "Tümünü Seç", "Selecionar tudo"},
    {"Zoom...", "Ampliar...", "Büyüt...", "Ampliar..."},
    {"OK", "Aceptar", "Tamam", "OK"},
    {"Cancel", "Cancelar", "İptal", "Cancelar"},
    {"About TWSGrid Control", "Acerca del control TWSGrid", "TWSGrid Denetimi Hakkında",
     "Sobre o controle TWSGrid"},
    {"TWSGrid Control, Version 1.0", "Control TWSGrid, versión 1.0", "TWSGrid Denetimi, Sürüm 1.0",
     "Controle TWSGrid, versão 1.0"},
    {"Please enter a date such as %1.", "Introduzca una fecha como %1.", "Lütfen %1 gibi bir tarih girin.",
     "Informe uma data como %1."},
};

// Qt's words in the standard edit menus of line edits and of date editors.
constexpr LanguageTexts kEditMenuTexts[] = {
    {"&Undo", "&Deshacer", "&Geri Al", "&Desfazer"},
    {"&Redo", "&Rehacer", "&Yinele", "&Refazer"},
    {"Cu&t", "Cor&tar", "&Kes", "Recor&tar"},
    {"&Copy", "&Copiar", "K&opyala", "&Copiar"},
    {"&Paste", "&Pegar", "Yapı&ştır", "Co&lar"},
    {"Delete", "Eliminar", "Sil", "Excluir"},
    {"Select All", "Seleccionar todo", "Tümünü Seç", "Selecionar tudo"},
    {"&Select All", "&Seleccionar todo", "&Tümünü Seç", "&Selecionar tudo"},
    {"&Step up", "&Aumentar", "&Artır", "&Aumentar"},
    {"Step &down", "&Disminuir", "A&zalt", "&Diminuir"},
};

class EditMenuTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        // A null string sends Qt on to its other translators, so texts outside these two contexts
        // are left alone.
        if (!context || !sourceText ||
            (std::strcmp(context, "QLineEdit") != 0 && std::strcmp(context, "QAbstractSpinBox") != 0))
            return {};
        return platform::InDefaultLanguage(kEditMenuTexts, sourceText);
    }
    // No translation file is loaded, so the base class would call itself empty, and Qt would not
    // announce its installation as a language change.
    bool isEmpty() const override { return false; }
};
} // namespace

QString ControlText(const char* english) {
    return platform::InDefaultLanguage(kTexts, english);
}

void InstallEditMenuTexts() {
    // Both control libraries carry this code: the application remembers that one is installed.
    constexpr const char* kInstalled = "twsEditMenuTexts";
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application nothing is marked, so a later call can still install the texts.
    if (!app || app->property(kInstalled).toBool())
        return;
    app->setProperty(kInstalled, true);
    QCoreApplication::installTranslator(new EditMenuTranslator(app)); // owned by the application
}

} // namespace tws
