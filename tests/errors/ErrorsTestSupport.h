#pragma once
#include "session/SessionFixture.h"
#include "support/Shots.h"
#include <QStringList>
#include <functional>

namespace errorstest {

// Runs `trigger`, and `action` once a modal window of that object name is up and active; the
// action must close it. A window left open is closed, failing the test. Answers whether the
// window came.
bool whenModal(const QString& objectName, const std::function<void(QWidget*)>& action,
               const std::function<void()>& trigger);

using testsupport::keepShot;

// The shared data module over the test plant's database, with the accounting package's
// procedures recorded as they run and stored routines that tests may make fail.
class ErrorsFixture : public SessionFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Leaves an inconsistency pending in the session, as the on-line accounting does.
    void recordInconsistency(int key, const QString& description, int company = 1);
    // Forgets what is pending, without the review.
    void resetPending();
    // A session binds the stored routines as it logs in: make them fail before that.
    void failMessageLookUp(const QString& error);
    void failCurrentCompany(const QString& error);
    // The message look-up answers null.
    void nullMessages();
    // Recording the inconsistencies (the accounting branch's first statement) fails; the call
    // is still counted in `calls`.
    void failRecording(const QString& error);
    static int count(const QString& table);

    QStringList calls;   // GRAVA_INCONSISTENCIA, ZERA_INCONSISTENCIA in the order they ran

private:
    struct Saved {
        QString name;
        bool procedure;
        int args;
        db::sqlite::StoredRoutine fn;
    };
    void replace(const QString& name, bool procedure, int args, db::sqlite::StoredRoutine fn);
    std::vector<Saved> saved_;
};

} // namespace errorstest
