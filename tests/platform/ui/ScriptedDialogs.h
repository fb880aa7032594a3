#pragma once
#include "platform/ui/DialogScript.h"
#include <gtest/gtest.h>

// A dialog script under which any unexpected dialog fails the running test.
inline ui::DialogScript::FailureReporter failTest()
{
    return [](const QString& failure) { ADD_FAILURE() << failure.toStdString(); };
}
