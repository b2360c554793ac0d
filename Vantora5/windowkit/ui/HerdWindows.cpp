/*
 * Finds a document's herd side by run-time cast, so a null or unrelated document yields null.
 */
#include "windowkit/ui/HerdWindows.h"

#include "platform/ui/Document.h"

IHerdWindows* GetHerdWindows(platform::Document* document) {
    return dynamic_cast<IHerdWindows*>(document);
}

CVantoraDoc* GetHerdOfDocument(platform::Document* document) {
    IHerdWindows* windows = GetHerdWindows(document);
    return windows ? &windows->GetHerd() : nullptr;
}
