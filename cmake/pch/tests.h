// GoogleTest and GoogleMock over widgets.h, for the test programs.
#pragma once

#include "widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
