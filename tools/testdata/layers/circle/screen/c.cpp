#include "screen/c.h"
#include "screen/a.h"
