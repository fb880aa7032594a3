#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace printing {

// Shows how many rows a long export has written: nothing for the first second, then a small
// window over `parent` counting the rows. Input to the application waits meanwhile, so nothing
// can start a second export.
class ExportProgress {
public:
    explicit ExportProgress(QWidget* parent, QString what);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // Called after every row; cheap except every few thousand rows.
    void row(qint64 written)
    {
        if ((written & 4095) == 0)
            update(written);
    }

private:
    void update(qint64 written);

    QWidget* parent_;
    QString what_;
    QElapsedTimer clock_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace printing
