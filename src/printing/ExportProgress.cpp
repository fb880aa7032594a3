#include "ExportProgress.h"
#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>

namespace printing {

ExportProgress::ExportProgress(QWidget* parent, QString what) : parent_(parent), what_(std::move(what))
{
    clock_.start();
}

ExportProgress::~ExportProgress()
{
    delete dialog_.data();
}

void ExportProgress::update(qint64 written)
{
    if (!dialog_) {
        if (clock_.elapsed() < 1000)
            return;
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(QStringLiteral("Exportar"));
        dialog_->setCancelButton(nullptr);
        dialog_->setRange(0, 0);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    dialog_->setLabelText(QStringLiteral("%1: %2 linhas").arg(what_, QLocale().toString(written)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace printing
