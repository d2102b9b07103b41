#include "tests/platform/objects/library/NotAFactory.h"
