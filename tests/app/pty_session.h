// The pseudo-terminal harness of the end-to-end tests lives in the shared test support.
#pragma once

#include "tests/testing/pty.h"
#include "tests/testing/temp_dir.h"
