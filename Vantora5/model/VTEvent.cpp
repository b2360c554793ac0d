/*
 * Creates events, dated today unless a date is given, and composes the text of their arguments.
 * GetArgumentText queries the herd file at each call and neither reads nor fills the list behind
 * GetArgList, so argument changes held only in memory do not show in it.
 */
#include "model/VTEvent.h"

#include "database/EventArgRS.h"
#include "database/EventArgValueQueryRS.h"
#include "database/Globals.h"
#include "model/HerdDocument.h"
#include "model/VantoraObject.h"

CVTEvent::CVTEvent(CHerdDocument* document, const CVantoraObject& animal, int eventID)
    : CVTEvent(document, animal.GetID(), eventID) {}

CVTEvent::CVTEvent(CHerdDocument* document, int animalID, int eventID)
    : EventID(eventID), AnimalID(animalID), EventDate(GetToday()), m_document(document) {}

CVTEvent::CVTEvent(CHerdDocument* document, int animalID, int eventID, const platform::DateTime& date)
    : EventID(eventID), AnimalID(animalID), EventDate(date), m_document(document) {}

std::string CVTEvent::GetArgumentText() const {
    CVTDatabase* db = m_document ? m_document->GetDatabase() : nullptr;
    if (!db)
        return {};
    // First the prompts stored with the values; when any value lacks its prompt, the argument
    // definitions' current prompts instead.
    std::string text;
    bool everyPrompt = true;
    try {
        CEventArgRS rs(db);
        rs.m_strFilter = "EventID = " + std::to_string(EventID);
        rs.m_strSort = "EventTypeArgID";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            // Empty values are skipped before their prompt is looked at, so they cannot bring on
            // the second pass.
            if (rs.m_ArgValue.empty())
                continue;
            if (rs.m_ArgPromptDuplicate.empty())
                everyPrompt = false;
            if (!text.empty())
                text += ", ";
            text += rs.m_ArgPromptDuplicate + ": " + rs.m_ArgValue;
        }
    } catch (CVTDBException&) {
        // What was gathered so far is the summary.
    }
    // With no values the flag is still true, and the empty text is returned without a second
    // query.
    if (everyPrompt)
        return text;
    // The second pass starts afresh, so prompts of both sources are not mixed; its order is
    // SeqNbr, not the argument type.
    text.clear();
    try {
        CEventArgValueQueryRS rs(db);
        rs.m_strFilter = "EventID = " + std::to_string(EventID);
        rs.m_strSort = "SeqNbr";
        for (rs.Open(); !rs.IsEOF(); rs.MoveNext()) {
            if (rs.m_ArgValue.empty())
                continue;
            if (!text.empty())
                text += ", ";
            text += rs.m_ArgPrompt + ": " + rs.m_ArgValue;
        }
    } catch (CVTDBException&) {
    }
    return text;
}
