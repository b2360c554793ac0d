/*
 * Decodes a request package from the HTTP body, acts on the stored backups and encodes a reply
 * package. The result code is settled first, and only result 0 lets a request read or change the
 * backups. Handlers may then replace that result before it is written to the reply. The switches
 * for tests act at different stages: some change the answer before encoding, others the finished
 * bytes.
 */
#include "support/FakeBackupService.h"

#include "backup/KeplorDataPackage.h"
#include "platform/core/Profile.h"

#include <algorithm>
#include <memory>

namespace vttest {

HttpResponse FakeBackupService::Handle(const HttpRequest& http) {
    CKeplorDataPackage request;
    request.m_WireData.assign(http.body.begin(), http.body.end());
    CKeplorDataPackage reply(19);
    if (request.Decode() != 1 || http.headers.at("content-type") != "application/octet-stream")
        return HttpResponse{500, "bad request"};
    const int type = request.GetShort(1);
    const std::string account = request.GetString(2);
    int result = account == "farm" ? 0 : 1;
    // A forced code replaces the account check as well, and any code but 0 keeps the switch below
    // from running, so nothing is stored or deleted.
    if (serviceResult)
        result = serviceResult;
    std::string text = result == 0 ? "OK" : "Account not found";
    if (result == 0) {
        switch (type) {
        case 2: {
            const auto payload = request.GetBinary(5);
            // Uploads are appended without looking for an equal name and time; the search used for
            // downloads and deletions finds the earliest match.
            backups.push_back({request.GetString(3), request.GetLong(9), payload, request.GetLong(4),
                               request.GetDateTime(8), request.GetString(20)});
            break;
        }
        case 3:
            reply.SetLong(16, static_cast<int32_t>(backups.size()));
            for (size_t i = 0; i < backups.size(); ++i) {
                // Each listed backup adds its index to the base numbers: the second one has its
                // name in 11000001 and its length in 12000001.
                const int32_t n = static_cast<int32_t>(i);
                reply.SetString(11000000 + n, backups[i].name);
                reply.SetLong(12000000 + n, backups[i].length);
                reply.SetLong(13000000 + n, static_cast<int32_t>(backups[i].payload.size()));
                reply.SetDateTime(14000000 + n, backups[i].time);
                reply.SetDateTime(15000000 + n, backups[i].time);
            }
            break;
        case 4:
        case 6: {
            auto it = std::find_if(backups.begin(), backups.end(), [&](const Stored& s) {
                return s.name == request.GetString(3) && s.time == request.GetDateTime(8);
            });
            if (it == backups.end()) {
                result = 10;
                text = "No such backup";
            } else if (it->keyCheck != request.GetLong(4)) {
                result = 11;
                text = "The security key does not match";
            } else if (type == 4) {
                reply.SetLong(9, announcedLength ? announcedLength : it->length);
                reply.SetBinary(5, it->payload.data(), it->payload.size());
            } else {
                backups.erase(it);
            }
            break;
        }
        }
    }
    reply.SetShort(11, static_cast<int16_t>(result));
    if (!omitText)
        reply.SetString(15, text);
    // Result 1 gets these values too. 5,000,000,000 does not fit in 32 bits, so a client that
    // narrows the value shows up.
    if (type == 1 && (result == 0 || result == 1)) {
        for (auto [id, value] : {std::pair<int32_t, int64_t>{13, 5'000'000'000}, {14, 1234}}) {
            auto e = std::make_unique<CKeplorDataPackage::CElement>();
            e->m_nID = id;
            e->m_nType = CKeplorDataPackage::typeInt64;
            e->m_llValue = value;
            reply.InsertElement(std::move(e));
        }
    }
    // Encoding comes after the last element is set, because the body is copied from the wire data.
    reply.Encode();
    HttpResponse response;
    if (emptyReply)
        return response;
    response.body.assign(reply.m_WireData.begin(), reply.m_WireData.end());
    // Flipping a bit after encoding leaves the package unaware of the change. An empty reply has
    // already returned by now.
    if (damageDigest)
        response.body[3] ^= 1;
    return response;
}

void FakeBackupServer::UseForTheProgram() const {
    platform::Profile::WriteString("Backup", "KeplorURL", Url());
}

} // namespace vttest
