#include "DialogScript.h"
#include <QDebug>
#include <QPrinter>
#include <algorithm>

namespace ui {
namespace {

QString kindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message: return QStringLiteral("message box");
    case DialogKind::OpenFile: return QStringLiteral("open-file dialog");
    case DialogKind::SaveFile: return QStringLiteral("save-file dialog");
    case DialogKind::Printer: return QStringLiteral("printer dialog");
    }
    return {};
}

QString buttonName(Button b)
{
    switch (b) {
    case Button::Yes: return QStringLiteral("Yes");
    case Button::No: return QStringLiteral("No");
    case Button::Ok: return QStringLiteral("OK");
    case Button::Cancel: return QStringLiteral("Cancel");
    case Button::Abort: return QStringLiteral("Abort");
    case Button::Retry: return QStringLiteral("Retry");
    case Button::Ignore: return QStringLiteral("Ignore");
    case Button::All: return QStringLiteral("All");
    case Button::NoToAll: return QStringLiteral("NoToAll");
    case Button::YesToAll: return QStringLiteral("YesToAll");
    case Button::Help: return QStringLiteral("Help");
    case Button::None: break;
    }
    return QStringLiteral("None");
}

QString answerName(const Answer& a)
{
    switch (a.kind()) {
    case Answer::Kind::Button: return QStringLiteral("button %1").arg(buttonName(a.pressed()));
    case Answer::Kind::File: return QStringLiteral("file \"%1\"").arg(a.path());
    case Answer::Kind::Print:
        if (!a.path().isEmpty())
            return QStringLiteral("print to file \"%1\"").arg(a.path());
        return a.fromPage() > 0 ? QStringLiteral("print pages %1-%2").arg(a.fromPage()).arg(a.toPage())
                                : QStringLiteral("print");
    case Answer::Kind::Cancel: return QStringLiteral("cancel");
    }
    return {};
}

QString describe(const ShownDialog& d)
{
    QString s = kindName(d.kind);
    if (!d.caption.isEmpty())
        s += QStringLiteral(" \"%1\"").arg(d.caption);
    if (!d.text.isEmpty())
        s += QStringLiteral(": \"%1\"").arg(d.text);
    if (!d.buttons.isEmpty())
        s += QStringLiteral(" [%1]").arg(d.buttons.join(QStringLiteral(", ")));
    return s;
}

} // namespace

DialogScript::DialogScript(FailureReporter reportFailure, Messages& service)
    : service_(service), previous_(service.script_), report_(std::move(reportFailure))
{
    service_.script_ = this;
}

DialogScript::~DialogScript()
{
    service_.script_ = previous_;
    for (const Answer& a : answers_)
        fail(QStringLiteral("scripted answer never used: %1").arg(answerName(a)));
}

DialogScript& DialogScript::answer(Answer next)
{
    answers_.push_back(std::move(next));
    return *this;
}

void DialogScript::fail(const QString& why)
{
    failures_ << why;
    if (report_)
        report_(why);
    else
        qCritical().noquote() << "DialogScript:" << why;
}

std::optional<Answer> DialogScript::take(const ShownDialog& dialog,
                                         std::initializer_list<Answer::Kind> kinds)
{
    shown_.push_back(dialog);
    if (answers_.empty()) {
        fail(QStringLiteral("no scripted answer for %1").arg(describe(dialog)));
        return std::nullopt;
    }
    const Answer next = answers_.front();
    if (std::find(kinds.begin(), kinds.end(), next.kind()) == kinds.end()) {
        fail(QStringLiteral("scripted answer %1 does not fit %2").arg(answerName(next), describe(dialog)));
        return std::nullopt;
    }
    answers_.pop_front();
    return next;
}

Button DialogScript::answerMessage(const ShownDialog& dialog)
{
    const Button escape = escapeButton(dialog.buttonSet);
    // A button the box lacks is a faulty script or a faulty box: report it and leave the
    // answer queued for the dialog it was meant for.
    if (!answers_.empty() && answers_.front().kind() == Answer::Kind::Button
        && !dialog.buttonSet.testFlag(answers_.front().pressed())) {
        shown_.push_back(dialog);
        fail(QStringLiteral("scripted %1 is not offered by %2")
                 .arg(answerName(answers_.front()), describe(dialog)));
        return escape;
    }
    const auto next = take(dialog, {Answer::Kind::Button});
    return next ? next->pressed() : escape;
}

std::optional<QString> DialogScript::answerFile(const ShownDialog& dialog)
{
    const auto next = take(dialog, {Answer::Kind::File, Answer::Kind::Cancel});
    if (!next || next->kind() == Answer::Kind::Cancel)
        return std::nullopt;
    return withDefaultExtension(next->path(), dialog.file.defaultExtension);
}

bool DialogScript::answerPrinter(const ShownDialog& dialog, QPrinter& printer)
{
    const auto next = take(dialog, {Answer::Kind::Print, Answer::Kind::Cancel});
    if (!next || next->kind() == Answer::Kind::Cancel)
        return false;
    if (next->fromPage() > 0) {
        if (!dialog.printer.pageRange) {
            fail(QStringLiteral("scripted %1 but the printer dialog offers no page range")
                     .arg(answerName(*next)));
            return false;
        }
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(next->fromPage(), next->toPage() > 0 ? next->toPage() : next->fromPage());
    }
    if (!next->path().isEmpty()) {
        if (!dialog.printer.printToFile) {
            fail(QStringLiteral("scripted %1 but the printer dialog offers no printing to a file")
                     .arg(answerName(*next)));
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(next->path());
    }
    if (!next->printer().isEmpty()) {
        printer.setOutputFileName({});
        printer.setPrinterName(next->printer());
    }
    return true;
}

} // namespace ui
