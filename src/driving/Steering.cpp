#include "driving/Steering.h"
