// The engine core in one include: objects, components, registered fields and
// operations, errors, time, scenes, the main-thread queue, random and the log.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/math/Math.h"
