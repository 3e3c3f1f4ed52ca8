#include "fiscal/core/dfe_win_sec_cng_crypt.h"
