#include "trackside/SpeedLimiter.h"
