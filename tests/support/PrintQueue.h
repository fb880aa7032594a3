#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace testsupport {

// The test print system that scripts/print-queue starts (a private CUPS server with a PDF
// queue): its queue and the folder where the queue writes each job as a PDF. Under CI it must
// be there; elsewhere a test without it skips, saying so.
struct PrintQueue {
    QString name;     // empty: none running
    QString folder;

    static PrintQueue fromEnvironment();

    // The PDFs the queue has written so far.
    QStringList jobs() const;
    // The first PDF that is not in `before`, once whole (its size steady and pdfinfo reads it),
    // waiting up to `seconds`; empty when none came.
    QString nextJob(const QStringList& before, int seconds = 90) const;
    // Held by a test while it prints or stops the queue: test programs run side by side, and
    // one stopping the queue must not meet another's job.
    std::unique_ptr<QLockFile> lock() const;
    // Runs a CUPS command on the queue (cupsdisable, cupsenable, cupsreject, cupsaccept).
    bool run(const QString& command) const;
};

// "Pages", "Page size" and the other lines of pdfinfo, by name.
QString pdfInfo(const QString& file, const QString& field);
// The text of pages [first, last] of a PDF (pdftotext -layout).
QString pdfPagesText(const QString& file, int first, int last);

} // namespace testsupport
