#include "path/bezier.h"
