#include "cupsjob.h"

#include "controlstrace.h"
#include "cupslibrary.h"

#include <QFile>

namespace {

// The part of the file written to the print service at a time: small enough for the
// caller to look at Cancel often, large enough that a card sheet goes in a few writes.
constexpr qint64 ChunkBytes = 256 * 1024;

// The options as the client library holds them; freed with the list.
class CupsOptions {
public:
    explicit CupsOptions(const CupsJob::Options &options)
    {
        for (const auto &[name, value] : options)
            m_count = cupsLibrary().addOption(name.constData(), value.constData(), m_count, &m_options);
    }
    ~CupsOptions() { cupsLibrary().freeOptions(m_count, m_options); }
    CupsOptions(const CupsOptions &) = delete;
    CupsOptions &operator=(const CupsOptions &) = delete;

    int count() const { return m_count; }
    cups_option_t *options() const { return m_options; }

private:
    int m_count = 0;
    cups_option_t *m_options = nullptr;
};

// A connection of this job's own to the print server: a job stopped halfway is ended
// by closing it, which the server takes as a document that never came, and cancelled
// over the library's usual connection.
class Connection {
public:
    Connection()
    {
        const CupsLibrary &cups = cupsLibrary();
        m_http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, ConnectMs, nullptr);
    }
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    http_t *get() const { return m_http; }
    void close()
    {
        if (m_http)
            cupsLibrary().close(m_http);
        m_http = nullptr;
    }

private:
    static constexpr int ConnectMs = 30000;
    http_t *m_http = nullptr;
};

} // namespace

CupsJob::CupsJob(const QString &queue, const QString &title, Options options)
    : m_queue(queue.section(QLatin1Char('/'), 0, 0).toUtf8()), m_title(title.toUtf8()), m_options(std::move(options))
{}

CupsJob::Outcome CupsJob::send(const QString &pdfFile, const std::function<bool()> &keepGoing)
{
    if (!cupsLibrary().loaded) {
        m_failure = QStringLiteral("%1 is not installed").arg(QLatin1String(CupsLibraryName));
        qCWarning(controlsTrace) << "print job on" << m_queue << "failed:" << m_failure;
        return Outcome::Refused;
    }
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failure = file.errorString();
        return Outcome::NotTaken;
    }
    Connection http;
    if (!http.get())
        return fail(Outcome::Refused);
    {
        const CupsOptions options(m_options);
        m_id = cupsLibrary().createJob(http.get(), m_queue.constData(), m_title.constData(), options.count(),
                                       options.options());
    }
    if (m_id <= 0) {
        m_id = 0;
        return fail(Outcome::Refused);
    }
    if (cupsLibrary().startDocument(http.get(), m_queue.constData(), m_id, m_title.constData(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return fail(Outcome::NotTaken);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(ChunkBytes);
        if (chunk.isEmpty()) {
            m_failure = file.errorString();
            http.close();
            cancel();
            return Outcome::NotTaken;
        }
        if (cupsLibrary().writeRequestData(http.get(), chunk.constData(), size_t(chunk.size())) !=
            HTTP_STATUS_CONTINUE) {
            http.close();
            return fail(Outcome::NotTaken);
        }
        if (keepGoing && !keepGoing()) {
            http.close();
            cancel();
            qCInfo(controlsTrace) << "print job" << m_id << "on" << m_queue << "cancelled while it was sent";
            return Outcome::Cancelled;
        }
    }
    if (cupsLibrary().finishDocument(http.get(), m_queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        http.close();
        return fail(Outcome::NotTaken);
    }
    qCInfo(controlsTrace) << "print job" << m_id << "on" << m_queue << "sent:" << file.size() << "bytes";
    return Outcome::Sent;
}

void CupsJob::cancel() const
{
    cupsLibrary().cancelJob(CUPS_HTTP_DEFAULT, m_queue.constData(), m_id, 0);
}

CupsJob::Outcome CupsJob::fail(Outcome outcome)
{
    m_failure = QString::fromUtf8(cupsLibrary().lastErrorString());
    qCWarning(controlsTrace) << "print job" << m_id << "on" << m_queue << "failed:" << m_failure;
    if (m_id > 0)
        cancel();
    return outcome;
}
