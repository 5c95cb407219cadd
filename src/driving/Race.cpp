#include "driving/Race.h"
