#include "online/HttpSession.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <limits>

#include "platform/core/Text.h"

namespace {

std::string Fill(const char* format, const std::string& value) {
    std::string text = format;
    size_t at = text.find("%s");
    if (at == std::string::npos)
        at = text.find("%d");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// A body larger than a 32-bit signed count cannot be handed to the callers.
constexpr qint64 kMaxBody = std::numeric_limits<int32_t>::max();

} // namespace

bool CHttpSession::IsSecureUrl(std::string_view url) {
    return url.size() >= 6 && platform::EqualsNoCase(url.substr(0, 5), "HTTPS");
}

bool CHttpSession::OnTransferProgress(bool, uint32_t, uint32_t) {
    return true;
}

bool CHttpSession::GetWithError(const std::string& url, std::string& body, std::string& error) {
    return Request(false, url, {}, {}, body, error);
}

bool CHttpSession::PostData(const std::string& url, std::string_view data, std::string& body,
                            const std::string& contentType, std::string& error) {
    return Request(true, url, data, contentType, body, error);
}

bool CHttpSession::Request(bool post, const std::string& url, std::string_view data,
                           const std::string& contentType, std::string& body, std::string& error) {
    error.clear();
    body.clear();
    // A progress owner that lets window events run could start another request on this session
    // while one is under way; the session serves one request at a time.
    if (m_bInRequest) {
        error = m_bSpanish ? "No se puede mandar petición" : "Unable to send request";
        return false;
    }
    struct InRequest {
        bool& flag;
        explicit InRequest(bool& f) : flag(f) { flag = true; }
        ~InRequest() { flag = false; }
    } inRequest(m_bInRequest);

    const QUrl qurl(QString::fromUtf8(url.data(), static_cast<int>(url.size())), QUrl::StrictMode);
    const QString scheme = qurl.scheme().toLower();
    if (!qurl.isValid() || qurl.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        error = Fill(m_bSpanish ? "Mal URL: %s" : "Bad URL: %s", url);
        return false;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(qurl);
    request.setHeader(QNetworkRequest::UserAgentHeader, "Vantora5");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(m_nTimeoutMs);
    // A POST carries keys and herd data: it is never sent on to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         post ? QNetworkRequest::ManualRedirectPolicy
                              : QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkReply* reply = nullptr;
    const QByteArray payload(data.data(), static_cast<qsizetype>(data.size()));
    if (post) {
        request.setRawHeader("Content-Type", QByteArray::fromStdString(contentType));
        request.setRawHeader("Accept", "*/*");
        reply = manager.post(request, payload);
    } else {
        reply = manager.get(request);
    }

    bool cancelled = false;
    bool tooLarge = false;
    uint64_t sentReported = 0;
    qint64 sentByTransport = 0;
    const uint64_t toSend = data.size();
    const uint32_t sendTotal = static_cast<uint32_t>(std::min<uint64_t>(toSend, 0xFFFFFFFEu));

    auto cancel = [&] {
        if (!cancelled) {
            cancelled = true;
            reply->abort();
        }
    };
    auto replyTotal = [&]() -> uint32_t {
        bool ok = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        return ok && length >= 0 && length < kUnknownLength ? static_cast<uint32_t>(length) : kUnknownLength;
    };
    // The owner hears of the body in steps of 4096 bytes, whatever grain the transport writes in.
    auto reportSent = [&] {
        while (post && !cancelled && sentReported < toSend) {
            const uint64_t next = std::min<uint64_t>(sentReported + kPieceSize, toSend);
            if (static_cast<qint64>(next) > sentByTransport)
                break;
            sentReported = next;
            if (!OnTransferProgress(true, static_cast<uint32_t>(std::min<uint64_t>(next, sendTotal)),
                                    sendTotal))
                cancel();
        }
    };
    // The reply is taken in pieces of at most 4096 bytes, each reported to the owner of a POST.
    auto readPieces = [&] {
        while (!cancelled && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(kPieceSize);
            if (piece.isEmpty())
                break;
            if (static_cast<qint64>(body.size()) + piece.size() > kMaxBody) {
                tooLarge = true;
                cancel();
                return;
            }
            body.append(piece.constData(), static_cast<size_t>(piece.size()));
            if (post && !OnTransferProgress(false, static_cast<uint32_t>(body.size()), replyTotal()))
                cancel();
        }
    };

    // The transport's signals only note how far it has come. The owner is told from this loop, never
    // from inside the transport's own signal: an owner that lets window events run (a progress bar, a
    // Cancel button) would otherwise re-enter the transport half-way through its bookkeeping, which
    // stalls an upload after its first block.
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [&](qint64 sent, qint64) { sentByTransport = std::max(sentByTransport, sent); });
    QEventLoop loop;
    while (!cancelled) {
        reportSent();
        readPieces();
        if (cancelled || reply->isFinished())
            break;
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    if (!cancelled) {
        reportSent();
        readPieces();
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError failure = reply->error();
    const QString failureText = reply->errorString();
    reply->deleteLater();

    if (cancelled && !tooLarge) {
        body.clear();
        error = m_bSpanish ? "Cancelado por usuario" : "Cancelled by user";
        return false;
    }
    if (tooLarge) {
        body.clear();
        error = m_bSpanish ? "Error recibiendo respuesta" : "Error getting response";
        return false;
    }
    if (!statusAttribute.isValid()) {
        // No reply was read at all: the transport's own message says why.
        body.clear();
        std::string text = failureText.toStdString();
        if (failure == QNetworkReply::OperationCanceledError)
            text = m_bSpanish ? "Tiempo de espera agotado" : "The server did not answer in time";
        if (text.empty())
            text = m_bSpanish ? "No se puede mandar petición" : "Unable to send request";
        error = platform::TruncateChars(text, post ? 1999 : 1023);
        return false;
    }
    // The owner hears of the end of the reply too, and may still refuse it.
    if (post && !OnTransferProgress(false, static_cast<uint32_t>(body.size()), replyTotal())) {
        body.clear();
        error = m_bSpanish ? "Cancelado por usuario" : "Cancelled by user";
        return false;
    }
    m_dwStatusCode = static_cast<uint32_t>(statusAttribute.toInt());
    if (m_dwStatusCode < 200 || m_dwStatusCode > 299) {
        error = Fill("HTTP status code = %d", std::to_string(m_dwStatusCode));
        return false;
    }
    if (failure != QNetworkReply::NoError) {
        // The status was good but the body broke off.
        body.clear();
        error = m_bSpanish ? "Error recibiendo respuesta" : "Error getting response";
        return false;
    }
    return true;
}
