#include "TWSGrid/ControlTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace tws {

namespace {
struct Row {
    const char* english;
    const char* spanish;
    const char* turkish;
    const char* portuguese;
};

constexpr Row kTexts[] = {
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
};

// Qt's words in the standard edit menus of line edits and of date editors.
constexpr Row kEditMenuTexts[] = {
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

// The row's text in the default locale's language; null for English and other languages.
const char* InLanguage(const Row& row) {
    switch (QLocale().language()) {
    case QLocale::Spanish:
        return row.spanish;
    case QLocale::Turkish:
        return row.turkish;
    case QLocale::Portuguese:
        return row.portuguese;
    default:
        return nullptr;
    }
}

class EditMenuTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        if (!context || !sourceText ||
            (std::strcmp(context, "QLineEdit") != 0 && std::strcmp(context, "QAbstractSpinBox") != 0))
            return {};
        for (const Row& row : kEditMenuTexts)
            if (std::strcmp(row.english, sourceText) == 0) {
                const char* text = InLanguage(row);
                return text ? QString::fromUtf8(text) : QString();
            }
        return {};
    }
    bool isEmpty() const override { return false; }
};
} // namespace

QString ControlText(const char* english) {
    for (const Row& row : kTexts) {
        if (std::strcmp(row.english, english) != 0)
            continue;
        const char* text = InLanguage(row);
        return QString::fromUtf8(text ? text : row.english);
    }
    return QString::fromUtf8(english);
}

void InstallEditMenuTexts() {
    // Both control libraries carry this code: the application remembers that one is installed.
    constexpr const char* kInstalled = "twsEditMenuTexts";
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->property(kInstalled).toBool())
        return;
    app->setProperty(kInstalled, true);
    QCoreApplication::installTranslator(new EditMenuTranslator(app)); // owned by the application
}

} // namespace tws
