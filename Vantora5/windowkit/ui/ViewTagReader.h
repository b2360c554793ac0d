#pragma once
// What a view asks of the RFID tag reader: while it is the active view it is a target of the tags
// read, each tag reaches it as an event, and it takes the tag with the animal that carries it. The
// reader installs itself when the program's windows are loaded; without a reader views receive no
// tags.
#include <string>

class CVTDatabase;
class QEvent;
class QObject;

class IViewTagReader {
public:
    virtual ~IViewTagReader() = default;
    // True when the settings name a reader.
    virtual bool IsReaderChosen() = 0;
    // The view becomes the front target; its tags are looked up in `herd` (borrowed).
    virtual void AddTarget(QObject* view, CVTDatabase* herd) = 0;
    // Removes one listing of the view.
    virtual void RemoveTarget(QObject* view) = 0;
    virtual bool IsTarget(QObject* view) = 0;
    // The reader type a tag event carries; -1 when the event is no tag event.
    virtual int TagEventReaderType(const QEvent* event) = 0;
    // The pending tag and the animal that carries it (-1 when none does); the tag stays empty when
    // none is pending.
    virtual void TakeTag(std::string& tag, int& animalId) = 0;
};

// The reader views use (borrowed; it lives as long as the program), or null.
void SetViewTagReader(IViewTagReader* reader);
IViewTagReader* GetViewTagReader();
