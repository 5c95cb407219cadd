#include "trackside/TrafficControllerAI.h"
