#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

// One job of one PDF document on a print queue of the print service, sent through the
// CUPS client library: the job is created with its options (copies, paper, sides,
// colour), the file streamed into it as its only document, and the job closed, which
// is when the queue starts printing it. A job stopped before it is closed is cancelled
// and prints nothing.
class CupsJob {
public:
    using Options = QList<std::pair<QByteArray, QByteArray>>;

    enum class Outcome {
        Sent,      // the queue has the whole document
        Refused,   // the queue would not create the job
        NotTaken,  // the job was created but the document did not reach the queue whole
        Cancelled, // stopped by the caller while the document was sent; the job is cancelled
    };

    // 'queue' is a queue's name, or "queue/instance" (the instance's options are the
    // caller's to pass: the job goes to the queue).
    CupsJob(const QString &queue, const QString &title, Options options);

    // Sends the file; 'keepGoing', when given, runs between parts of the file and stops
    // the job by returning false.
    Outcome send(const QString &pdfFile, const std::function<bool()> &keepGoing = {});

    // The job's number on the queue, once created; 0 before.
    int id() const { return m_id; }
    // What the print service said when the job was refused or not taken.
    QString failure() const { return m_failure; }

private:
    Outcome fail(Outcome outcome);
    void cancel() const;

    QByteArray m_queue;
    QByteArray m_title;
    Options m_options;
    int m_id = 0;
    QString m_failure;
};
