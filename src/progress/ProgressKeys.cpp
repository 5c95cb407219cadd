#include "progress/ProgressKeys.h"
