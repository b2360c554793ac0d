#include "TWSGrid/ControlTexts.h"

#include <QLocale>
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
} // namespace

QString ControlText(const char* english) {
    const QLocale::Language language = QLocale().language();
    for (const Row& row : kTexts) {
        if (std::strcmp(row.english, english) != 0)
            continue;
        switch (language) {
        case QLocale::Spanish:
            return QString::fromUtf8(row.spanish);
        case QLocale::Turkish:
            return QString::fromUtf8(row.turkish);
        case QLocale::Portuguese:
            return QString::fromUtf8(row.portuguese);
        default:
            return QString::fromUtf8(row.english);
        }
    }
    return QString::fromUtf8(english);
}

} // namespace tws
