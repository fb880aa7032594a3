#pragma once
#include "DialogTypes.h"
#include "Messages.h"
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QPrinter;

namespace ui {

// A scripted answer to the next dialog.
class Answer {
public:
    enum class Kind { Button, File, Print, Cancel };

    static Answer button(Button button) { return Answer(Kind::Button, button); }
    static Answer file(const QString& path) { return Answer(Kind::File, Button::None, path); }
    // Confirms the printer dialog, with a page range when fromPage is above 0.
    static Answer print(int fromPage = 0, int toPage = 0)
    {
        Answer a(Kind::Print);
        a.fromPage_ = fromPage;
        a.toPage_ = toPage;
        return a;
    }
    // Confirms the printer dialog with printing to a PDF file.
    static Answer printToFile(const QString& path)
    {
        Answer a(Kind::Print, Button::None, path);
        return a;
    }
    // Confirms the printer dialog with the named printer chosen in it.
    static Answer printOn(const QString& printerName)
    {
        Answer a(Kind::Print);
        a.printer_ = printerName;
        return a;
    }
    // Dismisses a file or printer dialog.
    static Answer cancel() { return Answer(Kind::Cancel); }

    Kind kind() const { return kind_; }
    Button pressed() const { return button_; }
    const QString& path() const { return path_; }
    int fromPage() const { return fromPage_; }
    int toPage() const { return toPage_; }
    const QString& printer() const { return printer_; }

private:
    explicit Answer(Kind kind, Button button = Button::None, QString path = {})
        : kind_(kind), button_(button), path_(std::move(path)) {}

    Kind kind_;
    Button button_;
    QString path_;
    int fromPage_ = 0;
    int toPage_ = 0;
    QString printer_;
};

// Answers every dialog of the message service from a queue, in order, and records what was
// shown. A dialog with no fitting answer (none left, another kind of dialog, a button the box
// does not offer) is a failure: it is passed to the reporter (a test hands in ADD_FAILURE) and
// the dialog is dismissed as the user's Esc would. Answers left unused on destruction are
// reported too. Scripts nest: the newest one answers.
class DialogScript {
public:
    using FailureReporter = std::function<void(const QString& failure)>;

    explicit DialogScript(FailureReporter reportFailure = {}, Messages& service = messages());
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& answer(Answer next);

    const std::vector<ShownDialog>& shown() const { return shown_; }
    const QStringList& failures() const { return failures_; }
    qsizetype pendingAnswers() const { return static_cast<qsizetype>(answers_.size()); }

private:
    friend class Messages;

    Button answerMessage(const ShownDialog& dialog);
    std::optional<QString> answerFile(const ShownDialog& dialog);
    bool answerPrinter(const ShownDialog& dialog, QPrinter& printer);

    // The next answer when it is of one of the kinds, else a reported failure.
    std::optional<Answer> take(const ShownDialog& dialog, std::initializer_list<Answer::Kind> kinds);
    void fail(const QString& why);

    Messages& service_;
    DialogScript* previous_;
    FailureReporter report_;
    std::deque<Answer> answers_;
    std::vector<ShownDialog> shown_;
    QStringList failures_;
};

} // namespace ui
