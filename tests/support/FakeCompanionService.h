#pragma once
// A companion service for tests of the synchronisation run and its wizard: it answers every request
// by its RequestCode (1 login, 2 clear, 3 new animals, 4 group ... 10 finish, 12 animals), keeps
// the codes in order, and sends the animals and events it was given to download.
#include "support/LocalHttpsServer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vttest {

class FakeCompanionService {
public:
    struct Failure {
        int code = 0; // the reply's ResponseCode
        std::string message;
    };

    // The Animal and Event elements of the download replies, as XML.
    std::vector<std::string> animals;
    std::vector<std::string> events;
    // Requests answered with a failure, by request code.
    std::map<int, Failure> failures;
    std::string herdName = "Green Acres";
    std::string password = "secret";
    // Called with every request code before it is answered.
    std::function<void(int)> onRequest;

    std::vector<int> codes;
    std::vector<std::string> bodies;
    std::vector<std::string> paths;

    HttpResponse Handle(const HttpRequest& http);
    int Count(int code) const;

    static std::string Animal(const std::string& dam, const std::string& name, const std::string& birthday,
                              const std::string& gender, int purpose);
    static std::string Event(int animalID, const std::string& date, int eventTypeID,
                             const std::map<int, std::string>& args = {}, const std::string& notes = {});
};

// The service behind a local HTTPS server whose certificate the process trusts.
struct FakeCompanionServer {
    FakeCompanionService service;
    LocalHttpsServer server{[this](const HttpRequest& r) { return service.Handle(r); }};

    FakeCompanionServer() { server.TrustCertificate(); }
    std::string Url() const { return server.Url("/Ubiqo/DoSynch.aspx"); }
    // Makes it the address the program uses (VantoraUbiqo\URL).
    void UseForTheProgram() const;
};

} // namespace vttest
