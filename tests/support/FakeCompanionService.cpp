/*
 * Answers XML requests from lists and settings that a test fills in, and records what it was
 * asked. Handle picks the answer by the request code: a prepared failure comes first, then the
 * password check for code 1, then the normal content. Animal and Event build the XML pieces that
 * Handle copies unchanged into its reply. Count looks through the recorded codes afterwards.
 */
#include "support/FakeCompanionService.h"

#include "platform/core/Profile.h"

#include <QDomDocument>

namespace vttest {

HttpResponse FakeCompanionService::Handle(const HttpRequest& http) {
    QDomDocument request;
    if (!request.setContent(QByteArray::fromStdString(http.body)))
        return HttpResponse{400, "not XML"};
    const QDomElement root = request.documentElement();
    // A missing or non-numeric code becomes 0, which is recorded and answered with plain success
    // unless a failure is set for it.
    const int code = root.firstChildElement("RequestCode").text().toInt();
    codes.push_back(code);
    bodies.push_back(http.body);
    paths.push_back(http.path);
    // The callback runs after recording but before the answer is chosen, so it can already count
    // this request, and what it changes in failures or animals affects this very reply.
    if (onRequest)
        onRequest(code);

    std::string reply = "<Response>";
    const auto failure = failures.find(code);
    // A prepared failure travels inside the XML; the HTTP status remains 200. For code 1 it also
    // wins over a wrong password.
    if (failure != failures.end()) {
        reply += "<ResponseCode>" + std::to_string(failure->second.code) + "</ResponseCode><ErrorMessage>" +
                 failure->second.message + "</ErrorMessage>";
    } else if (code == 1 && root.firstChildElement("Password").text().toStdString() != password) {
        reply += "<ResponseCode>3</ResponseCode><ErrorMessage>Invalid login</ErrorMessage>";
    } else {
        reply += "<ResponseCode>0</ResponseCode><ErrorMessage></ErrorMessage>";
        if (code == 1)
            reply += "<ExpirationDate>2031/05/31</ExpirationDate><HerdName>" + herdName + "</HerdName>";
        if (code == 3)
            for (const std::string& a : animals)
                reply += a;
        if (code == 7)
            for (const std::string& e : events)
                reply += e;
    }
    reply += "</Response>";
    HttpResponse response{200, reply};
    response.contentType = "application/xml";
    return response;
}

int FakeCompanionService::Count(int code) const {
    int n = 0;
    for (int c : codes)
        n += c == code;
    return n;
}

// The texts are inserted without escaping, so a name containing & or < must be passed in already
// escaped. The same holds for Event.
std::string FakeCompanionService::Animal(const std::string& dam, const std::string& name,
                                         const std::string& birthday, const std::string& gender,
                                         int purpose) {
    return "<Animal><DamBarnName>" + dam + "</DamBarnName><BarnName>" + name + "</BarnName><Birthday>" +
           birthday + "</Birthday><Gender>" + gender + "</Gender><Purpose>" + std::to_string(purpose) +
           "</Purpose></Animal>";
}

std::string FakeCompanionService::Event(int animalID, const std::string& date, int eventTypeID,
                                        const std::map<int, std::string>& args, const std::string& notes) {
    std::string xml = "<Event><AnimalID>" + std::to_string(animalID) + "</AnimalID><EventDate>" + date +
                      "</EventDate><EventNotes>" + notes + "</EventNotes><EventTypeID>" +
                      std::to_string(eventTypeID) + "</EventTypeID><EventID>77</EventID>";
    // The map yields the arguments in ascending id order, whatever order the test listed them in;
    // an empty map adds no EventArg.
    for (const auto& [id, value] : args)
        xml += "<EventArg><EventTypeArgID>" + std::to_string(id) + "</EventTypeArgID><ArgValue>" + value +
               "</ArgValue></EventArg>";
    return xml + "</Event>";
}

// The address stays in the profile when this server object ends.
void FakeCompanionServer::UseForTheProgram() const {
    platform::Profile::WriteString("VantoraUbiqo", "URL", Url());
}

} // namespace vttest
