#include "screen/a.h"
