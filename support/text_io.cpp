// Placeholder until text input and output land.
#include "support/text_io.h"
