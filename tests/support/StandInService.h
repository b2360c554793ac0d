#pragma once
// A stand-in web service in another process (tests/standin): the client under test and its
// progress handler run their own event loops, as they do against a real service.
#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace vttest {

class StandInService {
public:
    enum class Kind { Echo, Backup };

    // Starts the service and trusts its certificate in this process.
    explicit StandInService(Kind kind);
    ~StandInService();

    bool IsRunning() const { return m_port > 0; }
    std::string Url(const std::string& path) const;
    // Makes it the address the program's backup windows use (Backup KeplorURL).
    void UseForTheProgram() const;
    int RequestCount() const;
    // The body of the n-th request the service received (1 is the first).
    std::string RequestBody(int n) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

} // namespace vttest
