/*
 * Sends one HTTP/1.0 GET over a Qt socket, reads until the server closes the connection, then
 * checks status and length and unpacks the body if asked. One deadline, fixed at the start, covers
 * connecting and reading together. The caller's string is assigned only on success, so a failed
 * call leaves its old text in place.
 */
#include "player/model/weather/http_get.h"

#include <zlib.h>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>

namespace kav::model {

namespace {

// Limits the raw reply, headers included, and separately the inflated result, so a small
// compressed body cannot expand without bound.
constexpr qsizetype kMaxReply = 16 * 1024 * 1024;
// Longest single blocking socket wait; the time-out itself is read from the clock between waits.
constexpr int kSliceMs = 100;

bool Inflate(const std::string& in, std::string& out, int windowBits) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    std::string result;
    char buffer[16384];
    int rc = Z_OK;
    // Truncated input ends here too: once the input is used up, the next inflate call can make no
    // progress and returns Z_BUF_ERROR, which fails the Z_STREAM_END test below.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        result.append(buffer, sizeof buffer - zs.avail_out);
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;
        // Checked after appending, so the result can pass the limit by at most one buffer (16384
        // bytes) before the call fails.
        if (result.size() > static_cast<size_t>(kMaxReply)) rc = Z_MEM_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return false;
    out = std::move(result);
    return true;
}

}  // namespace

bool InflateBody(const std::string& compressed, std::string& out) {
    // 15 + 32: zlib or gzip header detected automatically; -15: raw deflate.
    return Inflate(compressed, out, 15 + 32) || Inflate(compressed, out, -15);
}

bool HttpGet(const std::string& url, std::string& Html, bool cpmpress, const kav::win::Clock& clock,
             std::chrono::milliseconds timeout) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != "http" || address.host().isEmpty()) return false;
    const auto deadline = clock.Steady() + timeout;
    const auto expired = [&] { return clock.Steady() >= deadline; };

    QTcpSocket socket;
    socket.connectToHost(address.host(), static_cast<quint16>(address.port(80)));
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (expired()) return false;
        if (!socket.waitForConnected(kSliceMs) && socket.state() == QAbstractSocket::UnconnectedState)
            return false;
    }
    QByteArray path = address.path(QUrl::FullyEncoded).toUtf8();
    if (path.isEmpty()) path = "/";
    if (address.hasQuery()) path += "?" + address.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = address.host(QUrl::FullyEncoded).toUtf8();
    if (address.port() > 0) host += ":" + QByteArray::number(address.port());
    // HTTP/1.0 rules out a chunked reply, and the closing connection marks the end of the body,
    // which the loop below relies on.
    socket.write("GET " + path + " HTTP/1.0\r\nHost: " + host +
                 "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nConnection: close\r\n\r\n");

    QByteArray reply;
    while (true) {
        reply += socket.readAll();
        if (reply.size() > kMaxReply) return false;
        if (socket.state() == QAbstractSocket::UnconnectedState) break;
        if (expired()) return false;
        if (!socket.waitForReadyRead(kSliceMs) && socket.state() == QAbstractSocket::UnconnectedState) {
            // Bytes that arrived together with the close are still buffered and belong to the
            // body.
            reply += socket.readAll();
            break;
        }
    }

    const qsizetype headerEnd = reply.indexOf("\r\n\r\n");
    if (headerEnd < 0) return false;
    const QList<QByteArray> headerLines = reply.left(headerEnd).split('\n');
    const QList<QByteArray> status = headerLines.front().trimmed().split(' ');
    if (status.size() < 2 || !status[0].startsWith("HTTP/")) return false;
    bool numeric = false;
    const int code = status[1].toInt(&numeric);
    // Redirects are not followed: a 302 fails like a 404.
    if (!numeric || code < 200 || code > 299) return false;
    QByteArray body = reply.mid(headerEnd + 4);
    for (const QByteArray& line : headerLines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length") continue;
        bool ok = false;
        const qlonglong length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        // With 8 body bytes received, a stated length of 10 fails, while a length of 6 drops the
        // last 2. A reply without the header is taken whole.
        if (!ok || length < 0 || length > body.size()) return false;  // cut short
        body.truncate(static_cast<qsizetype>(length));
    }
    std::string bytes(body.constData(), static_cast<size_t>(body.size()));
    if (cpmpress) return InflateBody(bytes, Html);
    Html = std::move(bytes);
    return true;
}

}  // namespace kav::model
