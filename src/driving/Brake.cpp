#include "driving/Brake.h"
