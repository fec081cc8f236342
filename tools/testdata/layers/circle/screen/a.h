#pragma once
#include "screen/c.h"
