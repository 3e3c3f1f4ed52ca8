#include "fiscal/core/dfe_win_crypt.h"
