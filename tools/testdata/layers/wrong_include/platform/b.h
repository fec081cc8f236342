#pragma once
#include "screen/a.h"
