// Leak reports to leave out in the platform's tests.
#include "testing/display_library_leaks.h"
