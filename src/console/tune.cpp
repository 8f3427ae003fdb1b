#include "console/tune.hpp"
