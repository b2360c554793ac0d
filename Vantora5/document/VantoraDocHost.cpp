/*
 * Refuses the services that need a larger application: each call gives the user or the caller a
 * message and returns false, which callers treat like a cancelled wizard.
 */
#include "document/VantoraDocHost.h"

#include "database/Messages.h"

bool CStandaloneDocHost::RunConverter(const std::string&, const std::string&) {
    TranslatedMessageBox("The program that converts herd files of the old format is not installed.",
                         platform::MsgButtons::Ok, platform::MsgIcon::Warning);
    return false;
}

bool CStandaloneDocHost::RunNewHerdWizard(int, NewHerdRequest&) {
    TranslatedMessageBox("This function is not available in this version.");
    return false;
}

bool CStandaloneDocHost::GenerateSampleHerd(CVTDatabase&, std::string& error) {
    // Shows nothing itself, unlike the other refusals: OnNewDocument displays this text.
    error = Translate("This function is not available in this version.");
    return false;
}

bool CStandaloneDocHost::RunBackupWizard(CVantoraDoc&) {
    TranslatedMessageBox("This function is not available in this version.");
    return false;
}
