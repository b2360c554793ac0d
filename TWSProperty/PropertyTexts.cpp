/*
 * Keeps the control's own words in four languages and looks one up by its English text, which
 * serves as the key.
 */
#include "TWSProperty/PropertyTexts.h"

#include "platform/core/LanguageTexts.h"

namespace twsproperty {

namespace {
// Each entry gives English, Spanish, Turkish and Portuguese in that order. Callers pass the
// English text as written here, "&" included, so changing it means changing the calls too.
constexpr platform::LanguageTexts kTexts[] = {
    {"&Bold", "&Negrita", "&Kalın", "&Negrito"},
    {"&Italic", "&Cursiva", "&İtalik", "&Itálico"},
    {"Check Items to be Included", "Marque los elementos que desea incluir",
     "Dahil edilecek öğeleri işaretleyin", "Marque os itens a incluir"},
    {"Close", "Cerrar", "Kapat", "Fechar"},
    {"OK", "Aceptar", "Tamam", "OK"},
    {"About TWSProperty Control", "Acerca del control TWSProperty", "TWSProperty Denetimi Hakkında",
     "Sobre o controle TWSProperty"},
    {"TWSProperty Control, Version 4.0", "Control TWSProperty, versión 4.0",
     "TWSProperty Denetimi, Sürüm 4.0", "Controle TWSProperty, versão 4.0"},
    {"Property list of the Vantora herd program", "Lista de propiedades del programa de rebaño Vantora",
     "Vantora sürü programının özellik listesi", "Lista de propriedades do programa de rebanho Vantora"},
};
} // namespace

QString PropertyText(const char* english) {
    return platform::InDefaultLanguage(kTexts, english);
}

} // namespace twsproperty
