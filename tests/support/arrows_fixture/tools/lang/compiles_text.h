// The expression language sits below project text: it may not read it.
#pragma once

#include "tools/text/project_builder.h"
