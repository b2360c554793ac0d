/*
 * Turns an exception thrown while an event is delivered into a message box, so that it does not
 * unwind through Qt.
 */
#include "application/ui/GuardedApplication.h"

#include "database/Messages.h"

#include <exception>
#include <string>

CGuardedApplication::CGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CGuardedApplication::notify(QObject* receiver, QEvent* event) {
    // Stays empty for anything not derived from std::exception; the box then gives no reason.
    std::string what;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    TranslatedMessageBox(FormatTranslated("Unknown error: %s", what.c_str()), platform::MsgButtons::Ok,
                         platform::MsgIcon::Error);
    return false;
}
