/*
 * Asks one question that lists each changed value on a line of its own and returns the button the
 * user chose.
 */
#include "windowkit/ui/ChangedElsewhereQuestion.h"

#include "database/Messages.h"

int AskAboutChangesElsewhere(const std::vector<ChangedElsewhere>& changes) {
    std::string text =
        Translate("These values were changed by another user or window after this window showed them:");
    // An entry with neither value is listed by its label alone. With just one of them empty the
    // full form stays, as an emptied field is a change too.
    for (const ChangedElsewhere& change : changes)
        text += "\n" + (change.theirs.empty() && change.yours.empty()
                            ? change.label
                            : FormatTranslated("%s %s (your value: %s)", change.label.c_str(),
                                               change.theirs.c_str(), change.yours.c_str()));
    text += "\n\n" + Translate("Do you want to save your values over theirs? Yes saves your values, No keeps "
                               "theirs and saves your other changes, Cancel saves nothing.");
    return ShowMessageText(text, platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question);
}
