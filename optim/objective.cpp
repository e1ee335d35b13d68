// Placeholder until the optimizer lands.
#include "optim/optim.h"
