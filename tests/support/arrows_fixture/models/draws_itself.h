// A header that reaches up the layering: the arrow check must refuse it.
#pragma once

#include "render/render_model.h"
