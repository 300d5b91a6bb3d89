// Leak reports to leave out in the engine's tests.
#include "testing/display_library_leaks.h"
