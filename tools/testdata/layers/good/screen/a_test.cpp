#include "driver/anything.h"
