// The whole platform layer.
#pragma once

#include "plat/bitmap.h"
#include "plat/locale.h"
#include "plat/module.h"
#include "plat/resource.h"
#include "plat/sync.h"
#include "plat/thread.h"
#include "plat/types.h"
#include "plat/window.h"
