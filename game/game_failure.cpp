// The range checks' failure.
#include "game_failure.h"

void throw_range_check_error() { throw game_failure("Range check error"); }
