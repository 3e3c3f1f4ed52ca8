#include "fiscal/core/dfe_exception.h"
