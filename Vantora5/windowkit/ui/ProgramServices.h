#pragma once
// What windows below the application ask of the running program: its interface language, the herd
// folder and its status line. The application offers them while it runs; windows shown without it
// (tests) find none and do without.
#include <string>

class IProgramServices {
public:
    virtual ~IProgramServices() = default;
    virtual int GetLanguage() const = 0;
    // Sets the interface language and translates the program's windows into it.
    virtual void SetLanguage(int language) = 0;
    // The folder the user keeps herds in; empty when none is known.
    virtual const std::string& GetHerdFolder() const = 0;
    // Shows a text in the main window's status line at once.
    virtual void ShowStatusText(const std::string& text) = 0;
    // True when the program has the herd file open (under any of its names).
    virtual bool HasHerdOpen(const std::string& path) const = 0;
};

// The running program's services (borrowed), or null.
void SetProgramServices(IProgramServices* services);
IProgramServices* GetProgramServices();

// True when this program (under any name of the same file) or another copy of it has the herd file
// open. Anything that would replace or delete a herd file asks this first.
bool IsHerdOpen(const std::string& path);
