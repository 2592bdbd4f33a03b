#pragma once
// Engine services the game reaches by name, one header each: notifications,
// the settings store, audio, files, logging and the event trace, the
// processor clock.
#include "AudioEngine.h"
#include "Clock.h"
#include "FileUtils.h"
#include "Log.h"
#include "NotificationCenter.h"
#include "UserDefault.h"
