#include "trackside/SignalNumber.h"
