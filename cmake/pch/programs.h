// The headers of widgets.h, compiled for programs (-fPIE) rather than libraries.
#pragma once

#include "widgets.h"
