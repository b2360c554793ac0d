#pragma once
// Creates the program's controls by programmatic identifier from the control libraries found in
// the "controls" folder beside the program (or in the folders of VT_CONTROL_PATH).
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

class ControlFactory {
public:
    // nullptr when no library offers the identifier or the library cannot be loaded; error then
    // says why.
    static QWidget* Create(const QString& progId, QWidget* parent, QString* error = nullptr);
    static QStringList SearchFolders();
    // Searches only these folders from now on and forgets the libraries found so far (tests use it
    // to stand for a machine where a control library is missing).
    static void SetSearchFolders(const QStringList& folders);
};

} // namespace platform
