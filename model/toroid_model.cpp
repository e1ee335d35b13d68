// Placeholder until the models land.
#include "model/models.h"
